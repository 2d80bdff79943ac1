// Checks a window the program shows while the user goes to another desktop with the main window,
// under openbox, whose process the check stops and continues: run it through
// tools/check-desktop.sh with LH_DESKTOP_LEFT=1, which starts openbox and names its process
// (--window-manager PID).
//
// W is 沉头孔's window, R 键公差分支's (each hides the other). Each round, from W shown on the first
// desktop with the main window and the user:
//   1. the main window and the user go to the second desktop, as a pager moves them: W stays on
//      the first, off the screen;
//   2. openbox stopped, the main window and the user go to the third desktop (the pager's requests
//      wait in openbox's queue);
//   3. a burst of openers 50 ms apart (R W; W R W; R W R W), openbox still stopped: the program
//      reads the main window's desktop as it was, the second;
// then openbox continued. Once it has caught up, W, which the model shows, comes to the main
// window's desktop (the third, where the user is), viewable and Normal, in front with the keyboard,
// the screen showing every window as the model holds it (W where the model puts it, R off the
// screen), and the program settles. A round whose start load spoils (openbox not moving the main
// window and the user, not stopped, or not caught up once continued, in their bounds) is made
// again, three times at the most, openbox continued later after the burst each time; one spoilt
// each time fails. What the program does at the start is judged: W not shown on the first desktop,
// not on it, or not leaving the screen there as the user goes on, fails the round. Any warning Qt
// prints fails the check.
#include <QApplication>
#include <QRect>
#include <QWidget>
#include <signal.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/setup.h"
#include "common/every_opener.h"
#include "desktop_check/managed_screen.h"
#include "desktop_check/screen_agrees.h"
#include "desktop_check/model_timers.h"
#include "desktop_check/process_stopped.h"
#include "desktop_check/program_windows.h"
#include "desktop_check/qt_warnings.h"
#include "desktop_check/report.h"
#include "desktop_check/screen_pixels.h"
#include "desktop_check/tally.h"
#include "desktop_check/waits.h"
#include "desktop_check/x_atom.h"
#include "desktop_check/x_frame.h"
#include "desktop_check/x_manager.h"
#include "desktop_check/x_window.h"
#include "qtview/platform.h"

namespace {

using lh::tools::check;
using lh::tools::note;
using lh::tools::Opener;
using lh::tools::pixelOfTwips;
using lh::tools::text;
using lh::tools::waitFor;

// How long the program may take to settle its windows, and the window manager to act on a request
// or to catch up once continued: bounds that catch a window that never comes, not a slow machine.
constexpr int kSettleMs = 10000;
constexpr int kManagerMs = lh::tools::kCatchUpMs;
// The bursts of openers, and how far apart they come.
constexpr const char* kBursts[] = {"RW", "WRW", "RWRW"};
constexpr int kApartMs = 50;
// How long openbox stays stopped after each try's burst: later each time.
constexpr int kStoppedAfterMs[] = {100, 1000, 3000};

// ICCCM WM_STATE values.
constexpr int kNormal = 1;
constexpr int kIconic = 3;

// The screen, and what the check reads there of the program's windows: where each stands, and
// whether in front with the keyboard.
class Screen : public lh::tools::ManagedScreen {
 public:
  // The window the window manager calls active, and whether `w` stands above every other of
  // `ours` that it shows.
  bool active(xcb_window_t w) const {
    return first(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW) == static_cast<int>(w);
  }
  bool inFront(xcb_window_t w, const std::vector<xcb_window_t>& ours) const {
    const std::vector<uint32_t> stacking = values(root_, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 1024);
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
      if (std::find(ours.begin(), ours.end(), *it) != ours.end() && wmState(*it) == kNormal) return *it == w;
    }
    return false;
  }
};

using lh::tools::ManagerProcess;

class Trial {
 public:
  Trial(Screen& screen, const ManagerProcess& manager) : screen_(screen), manager_(manager) {
    const std::vector<Opener> openers = lh::tools::findOpeners();
    const auto byId = [&](lh::Opener id) {
      return *std::find_if(openers.begin(), openers.end(), [id](const Opener& o) { return o.id == id; });
    };
    w_ = byId(lh::Opener::螺钉沉孔);
    r_ = byId(lh::Opener::键公差分支);
  }

  // Starts the program; whether it settled, with three desktops or more to go to.
  bool start() {
    check(lh::tools::hides(w_, r_) && lh::tools::hides(r_, w_),
          w_.label + " and " + r_.label + " hide each other's window");
    check(screen_.desktops() >= 3, "openbox keeps three desktops or more (" + std::to_string(screen_.desktops()) + ")");
    d_ = std::make_unique<lh::app::Desktop>();
    waitFor([&] { return !lh::tools::anyTimerArmed(d_->program()); }, kSettleMs);
    return screen_.desktops() >= 3 && settled("the program starts");
  }

  // A round: W left on a desktop, the user and the main window moved on with openbox stopped, and
  // the burst; made again where load spoils its start.
  void round(const std::string& burst) {
    const std::string what = "W left on the first desktop, the main window and the user moved on to the third with "
                             "openbox stopped, " + burstText(burst);
    const int tries = static_cast<int>(std::size(kStoppedAfterMs));
    for (int i = 0; i < tries; ++i) {
      const std::string spoilt = attempt(what, burst, kStoppedAfterMs[i]);
      if (spoilt.empty()) return;
      if (i + 1 < tries) {
        note(what + ": " + spoilt + ", the round again, openbox continued later");
      } else {
        check(false, what + ": judged in one of " + std::to_string(tries) +
                         " tries, openbox continued later each time: not in any (the last: " + spoilt + ")");
      }
    }
  }

  void end() {
    d_.reset();
    manager_.resume();
  }

 private:
  std::string burstText(const std::string& burst) const {
    std::string out;
    for (const char step : burst) {
      out += (out.empty() ? "" : ", ") + std::string(1, step) + " (" + (step == 'W' ? w_.label : r_.label) + ")";
    }
    return out + " " + std::to_string(kApartMs) + " ms apart";
  }

  lh::tools::ProgramOnScreen on() const { return {*d_, screen_}; }
  template <class Of>
  xcb_window_t windowOf(const Of& of) const { return on().windowOf(of); }
  xcb_window_t mainWindow() const { return windowOf(d_->main()); }
  void run(const Opener& opener) { lh::tools::run(d_->program(), opener.id); }

  // One try of a round; what of the machine's spoilt its start (openbox slow to move the main window
  // and the user, to stop, or to catch up once continued), or nothing once judged. What the program
  // does meanwhile is judged: where it has W elsewhere than the round needs, that is a failure.
  std::string attempt(const std::string& what, const std::string& burst, int stoppedAfterMs) {
    // W on the first desktop, with the main window and the user.
    const std::string first = movedWithUser(what, 0);
    if (first != "moved") return first;
    run(w_);
    if (!settled(what + ": W shown on the first desktop")) return "";
    const xcb_window_t left = windowOf(w_);
    if (!waitFor([&] { return screen_.desktopOf(left) == 0; }, kManagerMs)) {
      check(false, what + ": W, shown, is on the first desktop (" + screen_.told(left) + ")");
      return "";
    }
    // 1. The main window and the user go to the second desktop: W stays on the first, off the screen.
    const std::string second = movedWithUser(what, 1);
    if (second != "moved") return second;
    const auto offOnFirst = [&] {
      return !screen_.mapped(left) && screen_.wmState(left) == kIconic && screen_.desktopOf(left) == 0;
    };
    const bool off = waitFor(offOnFirst, kManagerMs) && waitFor([&] { return !onItsWay(); }, kSettleMs);
    if (!off) {
      check(false, what + ": W leaves the screen on the first desktop as the main window and the user go to the "
                          "second, and the program settles (W " + screen_.told(left) +
                          (onItsWay() ? "; windows on their way in the program" : "") + ")");
      return "";
    }
    // 2. Openbox stopped; the main window and the user go to the third desktop.
    if (manager_.stop() != ManagerProcess::Stop::Stopped) {
      manager_.resume();
      return "openbox did not stop, leaving the X server free";
    }
    screen_.moveToDesktop(mainWindow(), 2);
    screen_.goToDesktop(2);
    // 3. The burst, the program reading the main window's desktop as it was.
    QWidget* main = d_->view().window(d_->main());
    for (std::size_t i = 0; i < burst.size(); ++i) {
      if (i > 0) lh::tools::settle(kApartMs);
      run(burst[i] == 'W' ? w_ : r_);
    }
    const bool readOld = lh::view::desktopBeside(main) == 1U;
    lh::tools::roundTripOnQts();
    lh::tools::settle(stoppedAfterMs);
    manager_.resume();
    if (!screen_.catchUp(kManagerMs)) return "openbox did not catch up once continued";
    // (Openbox stopped throughout, the program can have read nothing else.)
    check(readOld, what + ": the program read the main window's desktop as it was during the burst");
    const lh::Form* form = d_->program().find(w_.window);
    xcb_window_t w = windowOf(w_);
    const bool came = form != nullptr && form->visible() && waitFor([&] {
      w = windowOf(w_);
      return screen_.desktopOf(w) == 2 && screen_.currentDesktop() == 2 && !on().frame(w).isNull() &&
             screen_.wmState(w) == kNormal;
    }, kSettleMs);
    check(came, what + ": once openbox has caught up, W comes to the main window's desktop 3, where the user is, "
                       "viewable and Normal (W " + screen_.told(w) + "; the main window on " +
                    std::to_string(screen_.desktopOf(mainWindow()) + 1) + ")");
    const bool agree = waitFor([&] { return differences().empty(); }, kSettleMs);
    check(agree, what + ": the program settles, the screen showing every window as the model holds it" +
                     (agree ? std::string() : " (" + differences() + ")"));
    std::vector<xcb_window_t> ours;
    for (const lh::Form* f : d_->program().windows()) {
      if (f->visible()) ours.push_back(windowOf(*f));
    }
    check(came && waitFor([&] { return screen_.active(w) && screen_.inFront(w, ours); }, kSettleMs),
          what + ": W is in front and has the keyboard");
    check(screen_.currentDesktop() == 2 && screen_.desktopOf(mainWindow()) == 2,
          what + ": the user and the main window stay on the third desktop");
    return "";
  }

  // Moves the main window and the user to the desktop, as a pager does: "moved" once openbox has
  // moved them and the program has learnt it and settled; what spoilt it where openbox did not move
  // them in its time; "" (a failure) where the program did not learn it or settle.
  std::string movedWithUser(const std::string& what, uint32_t to) const {
    const xcb_window_t main = mainWindow();
    screen_.moveToDesktop(main, to);
    screen_.goToDesktop(to);
    const auto there = static_cast<int>(to);
    if (!waitFor([&] { return screen_.desktopOf(main) == there && screen_.currentDesktop() == there; }, kManagerMs)) {
      return "openbox did not move the main window and the user to desktop " + std::to_string(to + 1);
    }
    QWidget* w = d_->view().window(d_->main());
    const bool learnt = waitFor([&] { return lh::view::desktopBeside(w) == to; }, kManagerMs) &&
                        waitFor([&] { return !d_->view().onItsWay(d_->main()); }, kSettleMs);
    if (learnt) return "moved";
    check(false, what + ": the program learns that the main window is on desktop " + std::to_string(to + 1) +
                     ", and settles");
    return "";
  }

  bool onItsWay() const {
    const std::vector<lh::Form*> windows = d_->program().windows();
    return std::any_of(windows.begin(), windows.end(), [&](const lh::Form* f) { return d_->view().onItsWay(*f); });
  }

  std::string differences() const { return on().differences(); }
  bool settled(const std::string& what) const { return on().settled(what); }

  Screen& screen_;
  const ManagerProcess& manager_;
  Opener w_;
  Opener r_;
  std::unique_ptr<lh::app::Desktop> d_;
};

}  // namespace

int main(int argc, char** argv) {
  lh::tools::failOnQtWarnings();
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  lh::app::setUpApplication();
  Screen screen;
  const pid_t pid = lh::tools::windowManagerToCheck(app.arguments(), argv[0], screen);
  if (pid <= 0) return 2;
  const ManagerProcess manager(pid, screen);
  Trial trial(screen, manager);
  if (trial.start()) {
    for (const char* burst : kBursts) trial.round(burst);
  }
  trial.end();
  return lh::tools::summary();
}
