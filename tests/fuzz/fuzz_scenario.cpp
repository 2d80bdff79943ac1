// The scenario interpreter fed random command streams (seeded from the scenario files): no
// command makes a handler fail, and after each the monkey's invariants hold.
//
// LH_FUZZ_DICTIONARY=FILE makes the target write a libFuzzer dictionary of the runner's
// words, every window's control paths and the menu entries, and stop.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "monkey/monkey.h"
#include "shell/window_id.h"

namespace {

void writeDictionary(const char* path) {
  std::set<std::string> words = {"menu ", "type ", "pick ", "click ", "dblclick ", "key ", "close ", "tick",
                                 "expect ", "print ", " Enter", " Esc", "\"", "#1", "#12", ".text", ".value",
                                 ".list", ".visible", ".listindex", "\\r\\n", "1E309", "&HFFFF", "&O7", "１２"};
  lh::scenario::Session session;
  for (std::string_view name : lh::kWindowNames) {
    words.insert(std::string(name));
    lh::Form& form = session.program().form(name);
    for (const lh::Control* c : form.controls()) {
      words.insert(std::string(name) + "." + c->name());
      if (c->kind() == lh::Kind::Menu) words.insert("menu " + c->name());
      for (const auto& e : c->list()) words.insert("\"" + e + "\"");
    }
  }
  std::ofstream out(path, std::ios::binary);
  static const char* hex = "0123456789ABCDEF";
  for (const auto& w : words) {
    std::string entry = "\"";
    for (char ch : w) {
      const auto b = static_cast<unsigned char>(ch);
      if (b < 0x20 || b >= 0x7F || ch == '"' || ch == '\\') {
        entry += "\\x";
        entry += hex[b >> 4];
        entry += hex[b & 0xF];
      } else {
        entry += ch;
      }
    }
    out << entry << "\"\n";
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* path = std::getenv("LH_FUZZ_DICTIONARY")) {
    writeDictionary(path);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  lh::monkey::Run run;
  std::size_t at = 0;
  for (int n = 0; n < 64 && at <= script.size(); ++n) {
    const auto end = std::min(script.find('\n', at), script.size());
    const std::string line = script.substr(at, end - at);
    at = end + 1;
    // A user types only what a keyboard gives: valid UTF-8.
    std::vector<std::string> words;
    std::string error;
    if (lh::scenario::splitLine(line, words, error) && words.size() == 3 && words[0] == "type" &&
        !lh::fuzz::validUtf8(words[2])) {
      continue;
    }
    const auto finding = run.step(line);
    // Random commands are often wrong; the runner saying so is its job, not a fault.
    if (finding && finding->key.rfind("runner error", 0) != 0) {
      lh::fuzz::fail(finding->key, finding->message + "\n  after the line " + lh::fuzz::shown(line));
    }
  }
  return 0;
}
