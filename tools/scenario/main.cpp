// lingheng-scenario [FILE...]: runs scenario files (standard input without files).
#include <fstream>
#include <iostream>

#include "scenario/scenario.h"

int main(int argc, char** argv) {
  int passed = 0;
  int failed = 0;
  int errors = 0;
  auto run = [&](std::istream& in, const std::string& name) {
    lh::scenario::Session session;
    session.runScript(in, name, std::cout);
    passed += session.passed();
    failed += session.failed();
    errors += session.errors();
  };
  if (argc < 2) {
    run(std::cin, "<stdin>");
  } else {
    for (int i = 1; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      if (!in) {
        std::cout << argv[i] << ": cannot open\n";
        ++errors;
        continue;
      }
      run(in, argv[i]);
    }
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  return (failed > 0 || errors > 0) ? 1 : 0;
}
