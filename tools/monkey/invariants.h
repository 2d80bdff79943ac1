// What must hold after every user action, whatever the window: the checks need no knowledge
// of a particular window. A window may add its own checks (window_checks.h).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/program.h"
#include "shell/feature_windows.h"

namespace lh::monkey {

struct Finding {
  // What went wrong and where, without the values: findings with one key are one fault.
  std::string key;
  // The same with the values that show it.
  std::string message;
  // Runner commands that show the fault ("print Form2.Text3"), or empty.
  std::string show;
  // The index of the command after which it showed.
  std::size_t step = 0;
  // For a finding of a variant of the run: the variant's name ("without ticks"...) and
  // its commands up to the finding, which reproduce it.
  std::string replay;
  std::vector<std::string> reproducer;
};

inline Finding makeFinding(std::string key, std::string message, std::string show = {}) {
  Finding f;
  f.key = std::move(key);
  f.message = std::move(message);
  f.show = std::move(show);
  return f;
}

// Text rules every shown text keeps, unless the user typed the offending part himself.
// Each returns a short description of the first fault, or an empty text.
std::string utf8Fault(std::string_view text);
std::string numberFormFault(std::string_view text, const std::vector<std::string>& typed);

// Checks the program after each step. It watches the model to check only what changed.
class Checker : private Observer {
 public:
  explicit Checker(Program& program);
  ~Checker() override;
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  // Appends every invariant that fails after the last step. `typed` holds every text typed
  // so far in this run.
  void check(const std::vector<std::string>& typed, std::vector<Finding>& findings);

 private:
  void formCreated(Form& form) override;
  void formDestroying(Form& form) override;
  void controlChanged(Control& control, Prop prop) override;
  void formCaption(Form& form) override;

  void checkControl(const Control& control, const std::vector<std::string>& typed, std::vector<Finding>& findings);
  void checkWindows(std::vector<Finding>& findings);

  Program& program_;
  std::set<Control*> dirty_;
  std::set<Form*> dirtyCaptions_;
  // Where each window opened by an opener may stand, from the openers' table.
  std::map<std::string, std::set<Placement>, std::less<>> placements_;
  std::set<std::string, std::less<>> featureWindows_;
};

// Where placeBesideMain puts a window beside a main window standing at (left, top).
std::pair<int, int> placedAt(int mainLeft, int mainTop, Placement placement);

// The state a user can see (windows, their positions and every control's properties but
// the timers'), as a hash and as lines "Form1.Text1.text=..." for a readable difference,
// each a property the runner can print or expect.
std::uint64_t stateHash(const Program& program);
std::vector<std::string> stateLines(const Program& program);

}  // namespace lh::monkey
