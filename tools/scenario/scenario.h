// The scenario language: one user action or check a line, run against a fresh program.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "forms/manual_scheduler.h"
#include "forms/program.h"

namespace lh::scenario {

// Splits one line into words; a double-quoted word may hold blanks and \" \\ \r \n \xHH.
// Returns false (with a message) on an unterminated quote or an unknown escape.
bool splitLine(const std::string& line, std::vector<std::string>& words, std::string& error);

// Formats a property of a control or window as the runner prints it; false if unknown.
bool readControlProperty(const Control& control, const std::string& prop, std::string& out);
bool readWindowProperty(const Form& form, const std::string& prop, std::string& out);

class Session {
 public:
  // Starts the program as at launch: the main window loaded and shown, its timers pending.
  Session();
  ~Session();

  Program& program() { return *program_; }
  ManualScheduler& scheduler() { return scheduler_; }

  // Runs a whole script; `name` labels messages. Output goes to `out`.
  void runScript(std::istream& in, const std::string& name, std::ostream& out);
  // Runs one line (line number for messages).
  void runLine(const std::string& line, const std::string& name, int lineNo, std::ostream& out);

  int passed() const { return passed_; }
  int failed() const { return failed_; }
  int errors() const { return errors_; }

 private:
  bool resolve(const std::string& path, Form*& form, Control*& control, std::string& prop, bool create,
               std::string& error);
  void fail(const std::string& where, const std::string& message, std::ostream& out);

  ManualScheduler scheduler_;
  std::unique_ptr<Program> program_;
  int passed_ = 0;
  int failed_ = 0;
  int errors_ = 0;
};

}  // namespace lh::scenario
