// The program on the desktop: application-wide settings, and one running program with Qt's
// timers, the view and the main window shown in the centre of the screen.
#pragma once

#include <QString>
#include <string_view>

#include "forms/program.h"
#include "qtview/view.h"

namespace lh::view {

// Fonts and style for every window, and the pictures; call once after the application object
// exists.
void setUpApplication();

// The installed family that a family name of the layouts stands for ("宋体" is a substitution):
// looked up once, so that fonts are asked for by a family that exists and the font database
// does not go through the substitution again for every script of every text.
QString fontFamily(std::string_view family);

// A font of the layouts, a family at a size in points, drawn as 宋体 is on a screen: from the
// face's bitmap strikes where it has one for the size on a screen of ordinary density, from
// its outlines elsewhere.
QFont layoutFont(std::string_view family, double points, bool bold = false);

class Desktop {
 public:
  // Registers the windows, builds the view and shows the main window centred on its screen.
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  Program& program() { return program_; }
  View& view() { return view_; }
  Form& main() { return *main_; }

 private:
  QtScheduler scheduler_;
  Program program_;
  View view_;
  Form* main_ = nullptr;
};

}  // namespace lh::view
