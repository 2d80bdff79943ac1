// The snapshot scenarios (tests/snapshots/*.snap): scenario files in which a line
// "snapshot NAME" marks a state of the windows to render. Shared by the snapshot test and the
// desktop screenshots.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "scenario/scenario.h"

namespace lh::tools {

// Runs one snapshot scenario in the session: every line but a snapshot line is a scenario
// command (its output goes to `log`); a snapshot line calls `shot` with its name.
inline void runSnapshotScript(const std::filesystem::path& file, scenario::Session& session, std::ostream& log,
                              const std::function<void(const std::string&)>& shot) {
  std::ifstream in(file);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command != "snapshot") {
      session.runLine(line, file.filename().string(), lineNo, log);
      continue;
    }
    std::string name;
    words >> name;
    shot(name);
  }
}

}  // namespace lh::tools
