// The program's windows on a screen a desktop check reads (managed_screen.h): the native window of
// each, where the screen and the model differ, and the main window moved to a desktop with the
// user. Shared by the checks that stop and continue a real window manager.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/setup.h"
#include "common/every_opener.h"
#include "desktop_check/managed_screen.h"
#include "desktop_check/program_windows.h"
#include "desktop_check/report.h"
#include "desktop_check/screen_pixels.h"
#include "desktop_check/tally.h"
#include "desktop_check/waits.h"
#include "desktop_check/x_frame.h"
#include "qtview/platform.h"

namespace lh::tools {

class ProgramOnScreen {
 public:
  // How long the program may take to settle its windows, and the window manager to act on a
  // request: bounds that catch a window that never comes, not a slow machine.
  static constexpr int kSettleMs = 10000;
  static constexpr int kManagerMs = kCatchUpMs;

  ProgramOnScreen(lh::app::Desktop& d, ManagedScreen& screen) : d_(d), screen_(screen) {}

  xcb_window_t windowOf(const lh::Form& form) const { return nativeWindowOf(d_, form); }
  xcb_window_t windowOf(const Opener& opener) const {
    const lh::Form* form = d_.program().find(opener.window);
    return form != nullptr ? windowOf(*form) : xcb_window_t{XCB_WINDOW_NONE};
  }

  // The frame of a window where it is viewable, else empty.
  QRect frame(xcb_window_t w) const { return screen_.viewable(w) ? screen_.frame(w) : QRect(); }

  // Where the model and the screen differ: a window the model shows that does not stand viewable
  // where it holds it, Normal, or one it hides that is mapped; and what is on its way in the program.
  std::string differences() const {
    constexpr int kNormal = 1;
    std::string out;
    const auto add = [&out](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
    for (const lh::Form* form : d_.program().windows()) {
      const xcb_window_t w = windowOf(*form);
      const QPoint model = pixelOfTwips(form->left(), form->top());
      if (form->visible()) {
        const QRect at = w != XCB_WINDOW_NONE ? frame(w) : QRect();
        if (at.isNull() || at.topLeft() != model || screen_.wmState(w) != kNormal) {
          add(form->name() + " shown by the model at " + text(model) + ", on the screen " +
              (at.isNull() ? std::string("nowhere") : "at " + text(at.topLeft())) + " (" + screen_.told(w) + ")");
        }
      } else if (w != XCB_WINDOW_NONE && screen_.mapped(w)) {
        add(form->name() + " hidden by the model, mapped on the screen");
      }
    }
    for (const lh::Form* form : d_.program().windows()) {
      if (d_.view().onItsWay(*form)) add(form->name() + " on its way in the program");
    }
    return out;
  }

  // Waits until the program has settled and the screen shows every window as the model holds it;
  // a failed check where it does not.
  bool settled(const std::string& what) const {
    const bool agree = waitFor([&] { return differences().empty(); }, kSettleMs);
    if (!agree) check(false, what + ": the program settles and the screen agrees with the model (" + differences() + ")");
    return agree;
  }

  // Moves the main window to the desktop and the user with it, as a pager does, and waits until the
  // program has learnt it; whether it did.
  bool moveMainAndUser(uint32_t to) const {
    QWidget* main = d_.view().window(d_.main());
    const xcb_window_t id = windowOf(d_.main());
    screen_.moveToDesktop(id, to);
    screen_.goToDesktop(to);
    const auto there = static_cast<int>(to);
    return waitFor([&] { return screen_.desktopOf(id) == there && screen_.currentDesktop() == there; }, kManagerMs) &&
           waitFor([&] { return lh::view::desktopBeside(main) == to; }, kManagerMs) &&
           waitFor([&] { return !d_.view().onItsWay(d_.main()); }, kSettleMs);
  }

 private:
  lh::app::Desktop& d_;
  ManagedScreen& screen_;
};

}  // namespace lh::tools
