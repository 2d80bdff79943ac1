// The program's set-up on the desktop: application-wide settings, and one running program with
// Qt's timers, the view and the main window shown in the centre of the screen.
#pragma once

#include "forms/program.h"
#include "qtview/view.h"

namespace lh::app {

// The face that stands in for 宋体, the style, and every picture; call once after the
// application object exists.
void setUpApplication();

class Desktop {
 public:
  // Registers the windows, builds the view and shows the main window centred on its screen.
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  Program& program() { return program_; }
  view::View& view() { return view_; }
  Form& main() { return *main_; }

 private:
  view::QtScheduler scheduler_;
  Program program_;
  view::View view_;
  Form* main_ = nullptr;
};

}  // namespace lh::app
