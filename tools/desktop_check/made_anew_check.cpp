// Checks windows the program lets go of and makes anew at their next showing, under a real window
// manager whose process the check stops and continues: run it through tools/check-desktop.sh with
// LH_DESKTOP_WM=metacity, which starts metacity and names its process (--window-manager PID).
//
// A is 普通螺纹's window, B 螺纹分类's (which hides A, and A hides it), C 锥角参数's (which hides
// both); each is opened once first, so that each has stood on the screen at the size the window
// manager gave it. Then, each sequence starting from C shown:
//   stopped:  the window manager stopped; A, then B opened (A is hidden before the window manager
//             has mapped it: the program lets go of it); 0.3 s later the window manager continued;
//             once it has caught up (and, in a second round, 1.5 s after that) A opened again;
//   desktop:  A shown; the main window moved to the second desktop and the user with it, as a pager
//             moves them; C opened (A, off the screen on the first desktop, is hidden there: the
//             program lets go of it); A opened again, on the main window's desktop.
// The report says where A was made anew.
// Each time A's frame stands on its rule from the main window's frame, to the screen's pixel, and
// has stood nowhere else since it was mapped; the window asks the window manager to take its
// positions for its frame's (gravity NorthWest); the model holds where it stands; B and C are off
// the screen. Then closed menus (ClosedMenus below): metacity stopped while two windows are opened
// by keys through the main window's menus, then continued; no window Qt holds hidden stays mapped,
// and a click where the closed menu stood reaches the window opened last. Any warning Qt prints
// fails the check.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <signal.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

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
#include "desktop_check/frame_recorder.h"
#include "desktop_check/managed_screen.h"
#include "desktop_check/screen_agrees.h"
#include "desktop_check/model_timers.h"
#include "desktop_check/process_stopped.h"
#include "desktop_check/program_windows.h"
#include "desktop_check/qt_warnings.h"
#include "desktop_check/report.h"
#include "desktop_check/rule_from_main.h"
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
using lh::tools::kPlaceMs;
using lh::tools::note;
using lh::tools::Opener;
using lh::tools::pixelOfTwips;
using lh::tools::text;
using lh::tools::twipsText;
using lh::tools::waitFor;

// How long the program may take to settle its windows (a bound that catches one that waits for
// ever, not a window manager slow on a busy machine), and to learn where a window stands once the
// window manager has put it there; how long the window manager may take to catch up once
// continued, or to act on a request.
constexpr int kSettleMs = 10000;
constexpr int kModelMs = 3000;
constexpr int kManagerMs = lh::tools::kCatchUpMs;
// How long the window manager stays stopped after the openings, and how long after it has caught
// up the user opens A again, in each round.
constexpr int kStoppedMs = 300;
// How many times the click where the closed menu stood is made at most where a window Qt holds
// hidden was mapped as it was made.
constexpr int kClickTries = 3;
constexpr int kAfterCatchingUpMs[] = {0, 1500};

// ICCCM WM_STATE Normal.
constexpr int kNormal = 1;

// The screen, and what the check reads of the program's windows' frames there.
class Screen : public lh::tools::ManagedScreen {
 public:
  // The window's gravity in WM_NORMAL_HINTS (ICCCM 4.1.2.3), by which the window manager takes a
  // position the program gives: 1 (NorthWest) for the frame's corner; 0 where it gives none.
  int gravity(xcb_window_t w) const {
    const std::vector<uint32_t> hints = values(w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 18);
    constexpr uint32_t kGivesGravity = 1U << 9;  // PWinGravity
    return hints.size() == 18 && (hints[0] & kGivesGravity) != 0 ? static_cast<int>(hints[17]) : 0;
  }

  // The windows that stand at a pixel of the screen, from the root window's child there down to the
  // deepest, which a click there reaches (unless a grab takes it).
  std::vector<xcb_window_t> windowsAt(QPoint pixel) const {
    std::vector<xcb_window_t> chain;
    xcb_window_t parent = root_;
    for (int depth = 0; depth < 16; ++depth) {
      auto* r = xcb_translate_coordinates_reply(
          c_, xcb_translate_coordinates(c_, root_, parent, static_cast<int16_t>(pixel.x()), static_cast<int16_t>(pixel.y())),
          nullptr);
      const xcb_window_t child = r != nullptr ? r->child : xcb_window_t{XCB_WINDOW_NONE};
      std::free(r);
      if (child == XCB_WINDOW_NONE) break;
      chain.push_back(child);
      parent = child;
    }
    return chain;
  }
};

using lh::tools::ManagerProcess;

// Stops the window manager for what `what` does: whether it was stopped, leaving the X server free;
// a failed check (`stops`) where it did not stop, or where it held the server each time it was
// stopped (what `what` does is then judged in none of the tries).
bool stopped(const ManagerProcess& manager, const std::string& what, const std::string& stops) {
  switch (manager.stop()) {
    case ManagerProcess::Stop::Stopped:
      return true;
    case ManagerProcess::Stop::NotStopped:
      check(false, what + ": " + stops);
      return false;
    case ManagerProcess::Stop::HoldingServer:
      check(false, what + ": " + stops + " leaving the X server free, in one of " +
                       std::to_string(lh::tools::kStopTries) + " tries: it held the server each time; not judged");
      return false;
  }
  return false;
}

// The program on the desktop and its three windows.
class Trial {
 public:
  Trial(Screen& screen, lh::tools::FrameRecorder& recorder, const ManagerProcess& manager)
      : screen_(screen), recorder_(recorder), manager_(manager) {
    const std::vector<Opener> openers = lh::tools::findOpeners();
    const auto byId = [&](lh::Opener id) {
      return *std::find_if(openers.begin(), openers.end(), [id](const Opener& o) { return o.id == id; });
    };
    a_ = byId(lh::Opener::螺纹要素);
    b_ = byId(lh::Opener::欧美螺纹);
    c_ = byId(lh::Opener::锥角参数);
  }

  // Starts the program, and opens A, B and C once each, each settled before the next.
  bool start() {
    check(lh::tools::hides(a_, b_) && lh::tools::hides(b_, a_) && lh::tools::hides(c_, a_) &&
              lh::tools::hides(c_, b_),
          a_.label + " and " + b_.label + " hide each other's window, and " + c_.label + " hides both");
    d_ = std::make_unique<lh::app::Desktop>();
    const bool started = settled("the program starts");
    waitFor([&] { return !lh::tools::anyTimerArmed(d_->program()); }, 5000);
    for (const Opener* opener : {&a_, &b_, &c_}) {
      run(*opener);
      if (!settled("first " + opener->label)) return false;
    }
    return started;
  }

  // A and B opened with the window manager stopped, which is continued a moment later; A opened
  // again `afterMs` after the window manager has caught up.
  void whileStopped(int afterMs) {
    const std::string what = "stopped, A then B, continued, caught up, " + std::to_string(afterMs) + " ms, A";
    run(c_);
    if (!settled(what + ": before it, C")) return;
    if (!stopped(manager_, what, "the window manager stops")) return;
    run(a_);
    run(b_);
    lh::tools::settle(kStoppedMs);
    manager_.resume();
    check(screen_.catchUp(kManagerMs), what + ": the window manager catches up once continued");
    lh::tools::settle(afterMs);
    openAgain(what);
  }

  // A shown, the main window and the user moved to the second desktop, C opened there, then A.
  void leftOnDesktop() {
    const std::string what = "A shown on the first desktop, the main window and the user moved to the second, C, A";
    if (screen_.desktops() < 2) screen_.askForDesktops(4);
    if (!waitFor([&] { return screen_.desktops() >= 2; }, kManagerMs)) {
      check(false,
            what + ": the window manager keeps two desktops or more (" + std::to_string(screen_.desktops()) + ")");
      return;
    }
    run(a_);
    if (!settled(what + ": A shown")) return;
    const xcb_window_t mainWindow = windowOf(d_->main());
    const int home = screen_.desktopOf(mainWindow);
    const bool moved = moveMainAndUser(1) && waitFor([&] { return !screen_.mapped(windowOf(a_)); }, kManagerMs);
    check(moved, what + ": the main window and the user on the second desktop, A off the screen on the first (" +
                     std::to_string(screen_.desktopOf(windowOf(a_))) + ")");
    if (!moved) return;
    // C is opened once the program has heard that A went off the screen, as a user's click comes
    // behind that news.
    hearEverything();
    run(c_);
    settled(what + ": C shown on the second desktop");
    openAgain(what);
    check(screen_.desktopOf(windowOf(a_)) == 1 && screen_.currentDesktop() == 1,
          what + ": A on the main window's desktop, and the user there (A on " +
              std::to_string(screen_.desktopOf(windowOf(a_))) + ", the user on " +
              std::to_string(screen_.currentDesktop()) + ")");
    moveMainAndUser(home < 0 ? 0 : static_cast<uint32_t>(home));
  }

  void end() { d_.reset(); }

 private:
  lh::tools::ProgramOnScreen on() const { return {*d_, screen_}; }
  template <class Of>
  xcb_window_t windowOf(const Of& of) const { return on().windowOf(of); }

  void run(const Opener& opener) { lh::tools::run(d_->program(), opener.id); }

  // The program has taken in everything the X server has told it so far, and acted on it: a round
  // trip on Qt's connection, then the events in hand handled, and what they queued.
  static void hearEverything() {
    lh::tools::roundTripOnQts();
    lh::tools::settle(100);
  }

  std::string differences() const { return on().differences(); }
  bool settled(const std::string& what) const { return on().settled(what); }
  bool moveMainAndUser(uint32_t to) const { return on().moveMainAndUser(to); }

  // Opens A again: its frame stands on its rule from the main window's, and has stood nowhere else
  // since it was mapped; it gives the window manager its positions as its frame's; the model holds
  // where it stands, and the screen agrees with the model once the program has settled.
  void openAgain(const std::string& what) {
    const xcb_window_t before = windowOf(a_);
    const std::uint64_t since = recorder_.now();
    run(a_);
    const lh::Form* form = d_->program().find(a_.window);
    const xcb_window_t w = windowOf(a_);
    if (form == nullptr || w == XCB_WINDOW_NONE) {
      check(false, what + ": " + a_.label + " shows " + a_.window);
      return;
    }
    note(what + ": " + a_.window + (w != before ? " made anew" : " shown in the native window it had"));
    const QPoint main = screen_.frame(windowOf(d_->main())).topLeft();
    const QPoint rule = lh::tools::ruleFromMain(main, lh::openerRow(a_.id).placement);
    QRect frame;
    waitFor([&] {
      frame = screen_.frame(w);
      return !frame.isNull() && frame.topLeft() == rule;
    }, kPlaceMs);
    check(!frame.isNull() && frame.topLeft() == rule,
          what + ": A's frame at " + (frame.isNull() ? std::string("nowhere") : text(frame.topLeft())) + ", its rule " +
              text(rule) + " from the main window at " + text(main));
    const int gravity = screen_.gravity(w);
    check(gravity == 1, what + ": A asks the window manager to take its positions for its frame's (gravity " +
                            std::to_string(gravity) + ", NorthWest 1)");
    check(waitFor([&] { return pixelOfTwips(form->left(), form->top()) == frame.topLeft(); }, kModelMs),
          what + ": the model holds where A stands (" + twipsText(*form) + " twips)");
    const bool agree = waitFor([&] { return differences().empty(); }, kSettleMs);
    check(agree, what + ": once the program has settled, the screen shows every window as the model holds it, B and "
                        "C off it" + (agree ? std::string() : " (" + differences() + ")"));
    std::string places;
    bool elsewhere = false;
    for (const QPoint& p : recorder_.placesSince(w, since)) {
      places += " " + text(p);
      elsewhere = elsewhere || p != rule;
    }
    check(!elsewhere, what + ": A stands nowhere but on its rule once mapped, its frame at" +
                          (places.empty() ? std::string(" no new place") : places));
  }

  Screen& screen_;
  lh::tools::FrameRecorder& recorder_;
  const ManagerProcess& manager_;
  Opener a_;
  Opener b_;
  Opener c_;
  std::unique_ptr<lh::app::Desktop> d_;
};

// Closed menus stay closed: metacity stopped, the user opens two windows one after the other
// through the main window's menus by keys, and metacity is continued; metacity, catching up, maps
// again a menu the program closed meanwhile (the first one the keys opened). Each round starts the
// program afresh, its menus not opened yet, as at a user's first use of them. Once metacity has
// caught up and the program has settled, no window Qt holds hidden (a menu, a list, a tool tip, a
// window the model hides) is mapped, and a click on the last window opened where the first menu
// stood reaches that window and no other: on 计量单位's 面积单位, it shows that chart, and the main
// window's 自由公差 does not run (its mode stays).
class ClosedMenus {
 public:
  ClosedMenus(Screen& screen, const ManagerProcess& manager) : screen_(screen), manager_(manager) {}

  void check() {
    // 文件菜单, then 扩展查询 (螺纹公差), 销键公差, its 键公差; 文件菜单, then 帮助菜单 and 附录资料
    // (结构要素), down to 计量单位.
    const Path keys{"Form4", QStringLiteral("alt Down Right Down Right Down Return")};
    const Path units{"Form6", QStringLiteral("alt Down Left Left Down Down Down Down Return")};
    round(keys, units);
    round(units, keys);
  }

 private:
  // A window opened by keys through the main window's menus: the keys typed to the main window,
  // which has the keyboard (alt gives them to its menu bar).
  struct Path {
    std::string window;
    QString keys;
  };

  // The maps of windows Qt holds hidden that the program hears of, by any client.
  struct MapsOfHidden : QAbstractNativeEventFilter {
    MapsOfHidden() { qApp->installNativeEventFilter(this); }
    ~MapsOfHidden() override { qApp->removeNativeEventFilter(this); }
    MapsOfHidden(const MapsOfHidden&) = delete;
    MapsOfHidden& operator=(const MapsOfHidden&) = delete;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
      const auto* event = static_cast<const xcb_generic_event_t*>(message);
      if (type != "xcb_generic_event_t" || (event->response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      if (map->event != map->window) return false;
      for (const QWindow* w : QGuiApplication::allWindows()) {
        if (w->handle() != nullptr && w->winId() == map->window && !w->isVisible()) ++ofHidden;
      }
      return false;
    }
    int ofHidden = 0;
  };

  void round(const Path& first, const Path& second) {
    const std::string what = "closed menus, metacity stopped, " + first.window + " then " + second.window +
                             " opened by keys, continued";
    lh::app::Desktop d;
    if (!settledAndActive(d, what + ": the program starts, its main window with the keyboard")) return;
    const lh::Form& main = d.main();
    const lh::Control* general = main.control("自由公差");
    const bool generalBefore = general != nullptr && general->enabled();
    const MapsOfHidden maps;
    if (!stopped(manager_, what, "metacity stops")) return;
    const bool opened = openByKeys(d, first, what) && openByKeys(d, second, what);
    manager_.resume();
    if (!opened) return;
    lh::tools::check(screen_.catchUp(kManagerMs), what + ": metacity catches up once continued");
    const std::string mapped = settledWithHiddenUnmapped(d, what);
    lh::tools::check(mapped.empty(), what + ": once metacity has caught up and the program has settled, no window Qt "
                                            "holds hidden is mapped" + (mapped.empty() ? "" : " (" + mapped + ")"));
    note(what + ": windows Qt held hidden mapped meanwhile: " + std::to_string(maps.ofHidden));
    clickWhereTheMenuStood(d, second, general, generalBefore, maps, what);
  }

  // Waits until the program stands still with its main window shown and given the keyboard, as the
  // user's click on it would give it; whether it did.
  bool settledAndActive(lh::app::Desktop& d, const std::string& what) {
    QWidget* mainWindow = d.view().window(d.main());
    const bool up = mainWindow != nullptr &&
                    waitFor([&] { return !d.view().onItsWay(d.main()) && mainWindow->windowHandle()->isExposed(); },
                            kSettleMs);
    if (up) xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(mainWindow->winId())});
    const bool active = up && waitFor([&] { return QApplication::activeWindow() == mainWindow; }, kManagerMs);
    lh::tools::check(active, what);
    return active;
  }

  // Types the path's keys, the program handling them as they come; whether its window is then
  // shown by the model.
  static bool openByKeys(lh::app::Desktop& d, const Path& path, const std::string& what) {
    QProcess typing;
    typing.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                         QStringLiteral("12")} + path.keys.split(' '));
    const bool typed = typing.waitForStarted() &&
                       waitFor([&] { return typing.state() == QProcess::NotRunning; }, kSettleMs) &&
                       typing.exitCode() == 0;
    const bool shown = typed && waitFor([&] {
      const lh::Form* form = d.program().find(path.window);
      return form != nullptr && form->visible();
    }, kSettleMs);
    lh::tools::check(shown, what + ": the keys " + path.keys.toStdString() + " open " + path.window);
    return shown;
  }

  // Waits until the program has settled, metacity has handled what the program asked meanwhile,
  // and every window Qt holds hidden is unmapped on the X server; what is mapped where it does not.
  std::string settledWithHiddenUnmapped(lh::app::Desktop& d, const std::string& what) {
    std::string mapped;
    const auto read = [&] {
      mapped.clear();
      for (const lh::Form* form : d.program().windows()) {
        if (d.view().onItsWay(*form)) mapped += (mapped.empty() ? "" : "; ") + form->name() + " on its way";
      }
      for (QWindow* w : QGuiApplication::allWindows()) {
        const auto id = static_cast<xcb_window_t>(w->handle() != nullptr ? w->winId() : 0);
        if (w->handle() == nullptr || w->isVisible() || !screen_.mapped(id)) continue;
        const QRect at = screen_.frame(id);
        mapped += (mapped.empty() ? "" : "; ") + std::string(w->metaObject()->className()) + " " +
                  w->objectName().toStdString() + " at " + text(at.topLeft()) + " " + std::to_string(at.width()) + "x" +
                  std::to_string(at.height());
      }
      return mapped.empty();
    };
    waitFor(read, kSettleMs);
    lh::tools::check(screen_.catchUp(kManagerMs), what + ": metacity catches up once the program has settled");
    waitFor(read, kSettleMs);
    return mapped;
  }

  // A click on the last window opened, where the main window's first menu stood: it reaches that
  // window, runs nothing of the menu, and 计量单位's 面积单位 shows its chart.
  void clickWhereTheMenuStood(lh::app::Desktop& d, const Path& last, const lh::Control* general, bool generalBefore,
                              const MapsOfHidden& maps, const std::string& what) {
    QWidget* window = d.view().window(last.window);
    QWidget* mainWindow = d.view().window(d.main());
    const auto* menuBar = mainWindow != nullptr ? mainWindow->findChild<QMenuBar*>() : nullptr;
    const QMenu* firstMenu =
        menuBar != nullptr && !menuBar->actions().isEmpty() ? menuBar->actions().front()->menu() : nullptr;
    if (window == nullptr || firstMenu == nullptr) {
      lh::tools::check(false, what + ": " + last.window + " and the main window's first menu are there");
      return;
    }
    // The point: 面积单位's middle where the menu stood over it, else the middle of what the
    // menu and the window have in common.
    const QRect menu(firstMenu->geometry());
    const QRect client(window->mapToGlobal(QPoint(0, 0)), window->size());
    const lh::Form* form = d.program().find(last.window);
    const lh::Control* chart = form != nullptr ? form->control("Picture1") : nullptr;
    const lh::Control* areaButton = form != nullptr ? form->control("Command2") : nullptr;
    QWidget* area = areaButton != nullptr ? d.view().widget(*areaButton) : nullptr;
    const bool onArea = last.window == "Form6" && area != nullptr;
    const QPoint at = onArea ? area->mapToGlobal(area->rect().center()) : (menu & client).center();
    if (!(menu & client).contains(at)) {
      lh::tools::check(false, what + ": " + last.window + " stands where the main window's first menu stood");
      return;
    }
    const std::string chartBefore = chart != nullptr ? chart->picture() : std::string();
    const QPoint pixel = (QPointF(at) * window->devicePixelRatioF()).toPoint();
    const auto target = static_cast<xcb_window_t>(window->winId());
    const auto inFront = [&] {
      const std::vector<xcb_window_t> there = screen_.windowsAt(pixel);
      return std::find(there.begin(), there.end(), target) != there.end();
    };
    for (int tries = 1;; ++tries) {
      // Clicked once the window stands in front there on the X server.
      const bool before = waitFor(inFront, kSettleMs);
      const std::string standing = standingAt(pixel);
      const int mapsBefore = maps.ofHidden;
      PressesOn presses(window);
      xdotool({QStringLiteral("mousemove"), QString::number(pixel.x()), QString::number(pixel.y()),
               QStringLiteral("click"), QStringLiteral("1")});
      // Judged once the program has handled the button's release, wherever it went (waited for as
      // long as the program may take to settle: on a busy machine the X server hands it on late).
      waitFor([&] { return presses.released > 0; }, kSettleMs);
      // A window Qt holds hidden, mapped again as the click was made (metacity catching up late),
      // takes it and passes it to no widget until the program has taken it off the screen again: the
      // click tells nothing then, and is made again.
      const bool mappedMeanwhile = maps.ofHidden != mapsBefore;
      if (presses.on == 0 && presses.elsewhere == 0 && mappedMeanwhile && tries < kClickTries) {
        note(what + ": a window Qt holds hidden was mapped as the click was made (" + standingAt(pixel) +
             " there now): the click again");
        continue;
      }
      lh::tools::check(presses.on > 0 && presses.elsewhere == 0,
                       what + ": a click on " + last.window + " where the main window's first menu stood reaches it (" +
                           std::to_string(presses.on) + " presses on it, " + std::to_string(presses.elsewhere) +
                           " on other windows" + popupOpen() + "; in front there before the click: " + standing +
                           (before ? "" : ", not " + last.window) +
                           (mappedMeanwhile ? "; a window Qt holds hidden mapped meanwhile" : "") + ")");
      break;
    }
    if (onArea) {
      lh::tools::check(waitFor([&] { return chart != nullptr && chart->picture() != chartBefore; }, kModelMs),
                       what + ": the click on 面积单位 shows its chart (" + chartBefore + " before, " +
                           (chart != nullptr ? chart->picture() : std::string("no chart")) + " after)");
    }
    if (onArea) {
      lh::tools::check(general != nullptr && general->enabled() == generalBefore,
                       what + ": the main window's 自由公差 did not run (its mode stays)");
    }
  }

  // The mouse presses the program delivers to the widgets of a window, and to any other; and the
  // releases it delivers to any.
  struct PressesOn : QObject {
    explicit PressesOn(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PressesOn() override { qApp->removeEventFilter(this); }
    PressesOn(const PressesOn&) = delete;
    PressesOn& operator=(const PressesOn&) = delete;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        ++(static_cast<QWidget*>(watched)->window() == window_ ? on : elsewhere);
      }
      if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()) ++released;
      return false;
    }
    int on = 0;
    int elsewhere = 0;
    int released = 0;

   private:
    QWidget* window_;
  };

  // What stands in front at a pixel of the screen, as the X server has it: the deepest of the
  // program's windows there (its class, name and whether Qt holds it hidden), or another client's.
  std::string standingAt(QPoint pixel) const {
    const std::vector<xcb_window_t> there = screen_.windowsAt(pixel);
    for (auto it = there.rbegin(); it != there.rend(); ++it) {
      for (const QWidget* w : QApplication::topLevelWidgets()) {
        const QWindow* handle = w->windowHandle();
        if (handle == nullptr || handle->handle() == nullptr || static_cast<xcb_window_t>(handle->winId()) != *it) {
          continue;
        }
        const auto* menu = qobject_cast<const QMenu*>(w);
        return std::string(w->metaObject()->className()) + " \"" +
               (menu != nullptr ? menu->title() : w->windowTitle()).toStdString() + "\"" +
               (handle->isVisible() ? "" : ", held hidden by Qt");
      }
    }
    return there.empty() ? std::string("the root window") : "a window of another client's";
  }

  // A popup of the program's open at the click, which would have taken it.
  static std::string popupOpen() {
    const QWidget* popup = QApplication::activePopupWidget();
    return popup == nullptr ? std::string()
                            : std::string("; a popup open: ") + popup->metaObject()->className() + " " +
                                  popup->objectName().toStdString();
  }

  static bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

  Screen& screen_;
  const ManagerProcess& manager_;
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
  lh::tools::FrameRecorder recorder;
  const ManagerProcess manager(pid, screen);
  Trial trial(screen, recorder, manager);
  if (trial.start()) {
    for (const int afterMs : kAfterCatchingUpMs) trial.whileStopped(afterMs);
    trial.leftOnDesktop();
  }
  trial.end();
  ClosedMenus(screen, manager).check();
  return lh::tools::summary();
}
