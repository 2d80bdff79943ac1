// The screen under a real window manager that a desktop check stops and continues: what the X
// server holds of it and of the program's windows, read on a connection of the check's own, what
// the check asks of the window manager as a pager does, and the window manager's process. Shared
// by the checks run through tools/check-desktop.sh with --window-manager PID.
#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QStringList>
#include <QThread>
#include <signal.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "desktop_check/manager_probe.h"
#include "desktop_check/process_stopped.h"
#include "desktop_check/report.h"
#include "desktop_check/waits.h"
#include "desktop_check/x_atom.h"
#include "desktop_check/x_frame.h"
#include "desktop_check/x_manager.h"
#include "desktop_check/x_window.h"

namespace lh::tools {

class ManagedScreen {
 public:
  ManagedScreen() : c_(xcb_connect(nullptr, nullptr)) {
    if (ok()) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~ManagedScreen() { xcb_disconnect(c_); }
  ManagedScreen(const ManagedScreen&) = delete;
  ManagedScreen& operator=(const ManagedScreen&) = delete;

  bool ok() const { return xcb_connection_has_error(c_) == 0; }
  bool managed() const { return someoneManagesWindows(c_, root_); }
  bool mapped(xcb_window_t w) const { return mappedOnX(c_, w); }
  bool viewable(xcb_window_t w) const { return viewableOnX(c_, w); }
  int wmState(xcb_window_t w) const { return wmStateOnX(c_, w); }
  // The window's frame (the client area grown by the frame the window manager publishes, or its
  // ancestor below the root window); empty until the window manager manages the window.
  QRect frame(xcb_window_t w) const { return frameOnX(c_, root_, w); }
  // What the screen holds of a window: map state, WM_STATE, its desktop and the user's.
  std::string told(xcb_window_t w) const {
    const char* map = w == XCB_WINDOW_NONE ? "no window"
                      : viewable(w)          ? "viewable"
                      : mapped(w)            ? "mapped, not viewable"
                                             : "unmapped";
    return std::string(map) + ", WM_STATE " + std::to_string(wmState(w)) + ", _NET_WM_DESKTOP " +
           std::to_string(desktopOf(w)) + ", _NET_CURRENT_DESKTOP " + std::to_string(currentDesktop());
  }

  // The window manager's desktops: how many, the user's, a window's; -1 where it tells none.
  int desktops() const { return first(root_, "_NET_NUMBER_OF_DESKTOPS", XCB_ATOM_CARDINAL); }
  int currentDesktop() const { return first(root_, "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL); }
  int desktopOf(xcb_window_t w) const { return first(w, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL); }
  // Asks for that many desktops, as a pager does.
  void askForDesktops(uint32_t count) const { ask(root_, "_NET_NUMBER_OF_DESKTOPS", {count}); }
  // Moves a window to a desktop, and the user to one, as a pager asks.
  void moveToDesktop(xcb_window_t w, uint32_t desktop) const { ask(w, "_NET_WM_DESKTOP", {desktop, 2}); }
  void goToDesktop(uint32_t desktop) const { ask(root_, "_NET_CURRENT_DESKTOP", {desktop, XCB_CURRENT_TIME}); }

  // Waits until the window manager has handled everything asked of it before. Whether it did
  // within `ms`.
  bool catchUp(int ms) { return probe_.caughtUp(ms); }

  // Whether the X server answers the check within `ms`: it does not while a client that grabbed it
  // holds it (a window manager stopped in the middle of a grab). An answer that comes later is let
  // go.
  bool answers(int ms) {
    const unsigned int asked = xcb_get_input_focus(c_).sequence;
    xcb_flush(c_);
    QElapsedTimer t;
    t.start();
    for (;;) {
      void* reply = nullptr;
      xcb_generic_error_t* error = nullptr;
      if (xcb_poll_for_reply(c_, asked, &reply, &error) != 0) {
        std::free(reply);
        std::free(error);
        return true;
      }
      if (t.elapsed() > ms) {
        xcb_discard_reply(c_, asked);
        return false;
      }
      QThread::msleep(5);
    }
  }

 protected:
  xcb_atom_t atom(const char* name) const { return internAtom(c_, name); }
  std::vector<uint32_t> values(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t most) const {
    return valuesOnX(c_, w, property, type, most);
  }
  int first(xcb_window_t w, const char* property, xcb_atom_t type) const { return firstValueOnX(c_, w, property, type); }
  // A client message to the root window about `w`, as EWMH has pagers send them.
  void ask(xcb_window_t w, const char* type, std::initializer_list<uint32_t> data) const {
    askWindowManager(c_, root_, w, atom(type), data);
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  ManagerProbe probe_{c_};
};

// How long the window manager may take to stop, and the X server to answer the check once it has;
// how many times the check stops the window manager at most where it held the X server each time.
constexpr int kStopMs = 10000;
constexpr int kServerFreeMs = 2000;
constexpr int kStopTries = 5;
// How long the window manager may take to catch up once continued: a bound that catches one that
// never does, not a slow machine.
constexpr int kCatchUpMs = 10000;

// The window manager's process, as the check stops and continues it; left running at the end.
class ManagerProcess {
 public:
  ManagerProcess(pid_t pid, ManagedScreen& screen) : pid_(pid), screen_(screen) {}
  ~ManagerProcess() { resume(); }
  ManagerProcess(const ManagerProcess&) = delete;
  ManagerProcess& operator=(const ManagerProcess&) = delete;

  enum class Stop { Stopped, NotStopped, HoldingServer };
  // Stops it where it leaves the X server free, and waits until the kernel has it stopped. A window
  // manager may grab the server while it takes up a window (metacity does): stopped in the middle of
  // that, it holds every other client, the check and the program among them, until continued, which
  // the check, held too, would never do. Such a stop is undone and made again once the window
  // manager has caught up, a few times at most; one stopped holding the server each time leaves
  // nothing to judge, which the checks count as a failure.
  Stop stop() const {
    for (int tries = 1; tries <= kStopTries; ++tries) {
      kill(pid_, SIGSTOP);
      if (!waitFor([&] { return processStopped(pid_); }, kStopMs)) return Stop::NotStopped;
      if (screen_.answers(kServerFreeMs)) return Stop::Stopped;
      resume();
      note("the window manager was stopped holding the X server: continued, and stopped again once it has caught up");
      screen_.catchUp(kCatchUpMs);
    }
    return Stop::HoldingServer;
  }
  void resume() const { kill(pid_, SIGCONT); }

 private:
  const pid_t pid_;
  ManagedScreen& screen_;
};

// The window manager's process the check was given (--window-manager PID), once it manages the
// screen and answers requests (one that has just started may redirect the root's children before it
// handles them); 0, said on the standard error, where there is none.
inline pid_t windowManagerToCheck(const QStringList& args, const char* program, ManagedScreen& screen) {
  const qsizetype at = args.indexOf(QStringLiteral("--window-manager"));
  const pid_t pid = at >= 0 && at + 1 < args.size() ? static_cast<pid_t>(args[at + 1].toInt()) : 0;
  if (pid <= 0) {
    std::fprintf(stderr, "usage: %s --window-manager PID\n", program);
    return 0;
  }
  if (!screen.ok()) {
    std::fprintf(stderr, "no X11 display\n");
    return 0;
  }
  if (!waitFor([&] { return screen.managed() && screen.catchUp(1000); }, 20000)) {
    std::fprintf(stderr, "no window manager manages the screen\n");
    return 0;
  }
  return pid;
}

}  // namespace lh::tools
