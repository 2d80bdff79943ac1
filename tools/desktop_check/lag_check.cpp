// Checks the program under a window manager that answers every request late
// (lingheng-lagging-wm: run it through tools/check-desktop.sh with LH_DESKTOP_WM=lagging): windows
// that hide each other, opened through the shell's openers in quick succession, end as the model
// shows them once the window manager has caught up. A window hidden and shown again before the
// window manager has handled its withdrawal must not be lost to that withdrawal handled late,
// whatever the window manager then makes of a map and a withdrawal of one window that reach it
// together (each of its first six modes behaves as some real window manager does). Its other
// modes act on their own on a window the program keeps, as real window managers do: one loses a
// shown window (unmaps it and leaves it Normal, with no frame to hold it), which the program must
// map again; one maps a withdrawn window again, which the program must withdraw again; one
// destroys a shown window, which the program must make anew; and they fold the configure requests
// of a window that wait together into the latest, or answer the program's questions late, or both.
//
// For each mode of the window manager at each delay the program starts anew, and again after a
// sequence it failed. Each sequence of openings starts with both of its windows hidden by a third
// one and all of it handled (the window manager caught up and the screen as the model shows it;
// in a mode with an act of its own, the program with nothing on its way too, its questions
// answered, so that it keeps the third window when the sequence hides it). In such a mode the
// window manager is then armed on one window of the sequence: the one it shows last (lose,
// destroy-settled), or the third one, which the sequence hides (map-withdrawn); it acts once idle
// and says so on the root window. The check takes no word of it for the act: the recorder on the
// root window must have seen the act on the X server before the window manager said so (of the
// native windows the target had since the arming, the last change then is the act's: unmapped,
// mapped or destroyed).
//
// Then the screen must come to agree with the model: every window the model shows mapped, Normal,
// its frame (under this window manager the window itself) where the model holds it to the
// screen's pixel, every window it hides unmapped; no window stood anywhere but where the model
// holds it while mapped during the sequence (the recorder follows every frame); and the model
// still holds every window where the openings put it, as this window manager puts every window
// where it is asked to. Each bound is what putting the screen right needs of the window manager,
// its turns each its delay (an answer to a question twice that where it answers questions late),
// and a margin of 300 ms (with the time the program spent handling events meanwhile, the check's
// longest look at the screen and what the machine's late wakes add, all measured as the check
// waits), so that the program waiting half a second more before it asks anything again fails it:
//   - after a sequence, from the window manager's catching up (a probe window of its own widened
//     and mapped by it, which handles requests in order, once the program's last requests have
//     gone): a turn, the answer to a question asked as it mapped a window;
//   - after its act, from the check hearing its word: a turn where a window is to be mapped (the
//     one lost mapped again, the one destroyed made anew, or the one the user shows at once
//     after), none where the window mapped again is to be withdrawn again;
//   - after the main window moved in the model and a shown window's opener chosen again, which
//     places both anew while mapped, from the move: a turn.
// The sequences: A,B,A; A,B,A,B; A,A; B,A,A; A hidden by the third window's opener before the
// window manager has mapped it (A,R); A shown, minimised through the window manager, hidden by
// B's opener and shown again by its own; and the placement. In a mode with an act of its own, as
// the act comes once the window manager is idle: A,B,A; A,B,A,B; A,A; and the user going on at
// once after the act (A,B,A then B; A then R). The openings take turns with spacings of 0, 50 and
// 200 ms, and the delay and 200 ms, by which the window opened before is mapped and the question
// the program asked at its map not yet answered. A check that the window manager is late times it
// from before its request goes, as the window manager's delay runs from when it reads the request.
//
// With --hide-at-once it checks instead, in each mode at each delay, that a window the model hides
// while the program waits for the answer to the question asked at its map leaves the screen at
// once: 普通螺纹's window, which stands over the main window's menu bar, shown and hidden by
// 螺纹分类's opener, once settled and once just mapped; the second time it may stay mapped no
// longer than the first, and a real click where it stood, 150 ms after the opener, opens the main
// window's first menu.
//
// With --veil it checks instead, under the window manager framing and focusing windows and answering
// questions late (frame+late-answers, at 2.5 s), what the user meets of a window hidden while it
// stands mapped in the frame, its map's question unanswered (veiled): 普通螺纹's window, hidden by
// a real click on 螺纹分类 in the main window's menus opened over it, which shows 螺纹分类's window.
// From the hide until it is withdrawn (or shown again) the focus is off it once 螺纹分类's window is
// on the screen, and goes there, given to it again too (by the program's passing it on alone where
// 螺纹分类's window has had it already); real keys reach no window but that one and a click where it
// stood reaches no window the model hides; and nothing of its picture or of the menus closed over
// it stays on the screen; shown again it is whole, its picture back, and takes keys and clicks.
//
// With --bursts PID it runs under a real window manager instead (openbox or twm), whose process
// it stops and continues in bursts while the openings run, as a loaded machine may: A,B,A and
// A,B,A,B, judged the same way once the window manager runs again and has caught up, within a
// second; and A and B opened while the window manager is stopped, and A opened again once it has
// caught up, which must then show A within a second.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <signal.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/setup.h"
#include "common/every_opener.h"
#include "desktop_check/frame_recorder.h"
#include "desktop_check/lag_protocol.h"
#include "desktop_check/late_wakes.h"
#include "desktop_check/model_timers.h"
#include "desktop_check/program_windows.h"
#include "desktop_check/qt_warnings.h"
#include "desktop_check/screen_pixels.h"
#include "desktop_check/tally.h"
#include "desktop_check/user_meets.h"
#include "desktop_check/waits.h"
#include "desktop_check/x_atom.h"
#include "desktop_check/x_frame.h"
#include "desktop_check/x_manager.h"
#include "desktop_check/x_window.h"

namespace {

using lh::tools::check;
using lh::tools::findOpeners;
using lh::tools::hides;
using lh::tools::Opener;
using lh::tools::pixelOfTwips;
using lh::tools::run;
using lh::tools::summary;
using lh::tools::turnEventLoop;
using lh::tools::waitFor;

// The window manager's delays tried, in milliseconds.
constexpr int kDelaysMs[] = {300, 800};
// Its modes: each as some real window manager handles a map and a withdrawal of one window that
// reach it together, or the withdrawal of an iconic window; and each act of its own on a window the
// program keeps, with a way of answering configure requests.
// Configure requests folded and questions answered late come together too, with an act and without.
// (The tests name each mode in CMakeLists.txt, one test for each.)
constexpr const char* kModes[] = {
    "plain", "drop", "map-after-withdrawal", "stale-state", "iconic-unanswered", "destroy",
    "lose+fold", "map-withdrawn+late-answers", "destroy-settled", "fold+late-answers", "lose+fold+late-answers",
};
// Its acts of its own, as the modes name them.
using Act = lh::tools::LagAct;
using lh::tools::nameOf;
// Whether a mode, names joined by '+', has the name.
bool modeHas(const std::string& mode, const std::string& name) {
  for (std::size_t at = mode.find(name); at != std::string::npos; at = mode.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || mode[at - 1] == '+') && (end == mode.size() || mode[end] == '+')) return true;
  }
  return false;
}
// The act a mode names, if any.
Act actOf(const std::string& mode) {
  for (const auto& a : lh::tools::kLagActs) {
    if (modeHas(mode, a.name)) return a.act;
  }
  return Act::None;
}
// What the act does, in a report.
const char* textOf(Act act) {
  switch (act) {
    case Act::Lose:
      return "unmaps, leaving it Normal,";
    case Act::MapWithdrawn:
      return "maps again after its withdrawal";
    case Act::DestroySettled:
      return "destroys";
    case Act::None:
      break;
  }
  return "";
}
// The modes in which a minimised window is also shown again only once the window manager has
// handled (or, in the second, left unanswered) its hiding.
constexpr const char* kMinimisedHandledModes[] = {"plain", "iconic-unanswered"};
// How long the user waits between the openings of a sequence, from the one before handled, in
// milliseconds; at 0 the next one comes as soon as the event loop has turned once, as a double
// click's second click does. The sequences take turns with them.
constexpr int kApartMs[] = {0, 50, 200};
// Under the check's own window manager they also take turns with openings its delay and this much
// apart: the window opened before is then mapped and the question the program asked at its map
// not yet answered, when the next opening hides it.
constexpr int kApartAfterMapMs = 200;
// The sequences, of the two openers of a pair and the third one (R) that hides both.
constexpr const char* kSequences[] = {"ABA", "ABAB", "AA", "BAA", "AR"};
// Those of a mode with an act of the window manager's own: the act comes once it is idle, so
// that what the sequence was matters less.
constexpr const char* kActSequences[] = {"ABA", "ABAB", "AA"};
// Under a window manager stopped in bursts: the sequences, how long it stays stopped and then
// runs in each burst, and how long the bursts go on.
constexpr const char* kBurstSequences[] = {"ABA", "ABAB"};
constexpr int kStoppedMs = 250;
constexpr int kRunningMs = 20;
constexpr int kBurstsMs = 3000;
// How many pairs of openers take turns.
constexpr std::size_t kPairs = 3;

// What putting the screen right needs of the window manager: turns in which it carries out a
// request of the program's, each its delay after the request, and turns in which it answers a
// question of the program's, each its delay too (twice that where it answers questions late: they
// are put off once more after their turn).
struct Turns {
  int requests = 0;
  int answers = 0;
};
int turnsMs(Turns turns, int delayMs, const std::string& mode) {
  return (turns.requests + (modeHas(mode, "late-answers") ? 2 : 1) * turns.answers) * delayMs;
}
std::string turnsText(Turns turns) {
  const auto count = [](int n, const char* what) {
    return std::to_string(n) + " turn" + (n == 1 ? "" : "s") + " for " + what;
  };
  if (turns.requests == 0 && turns.answers == 0) return "no turn of the window manager";
  if (turns.answers == 0) return count(turns.requests, "a request");
  if (turns.requests == 0) return count(turns.answers, "an answer");
  return count(turns.requests, "a request") + " and " + count(turns.answers, "an answer");
}
// Beyond those turns, the time the program has to act on what the window manager did and the check
// to see the screen put right, on an idle machine: well below the half second of a wait that would
// leave a window wrong that long. Measured as the check waits, a bound also allows the time the
// program spent handling events meanwhile (its own work, which a loaded machine or a slower build
// stretches, where a wait on a timer takes none), the longest of the check's looks at the screen
// (the screen may have been put right as one began) and what the machine's late wakes come to,
// for this many steps that each wait for one (the X server, the window manager, the program and
// the check, each woken by the one before).
constexpr int kMarginMs = 300;
constexpr int kWakeSteps = 10;
// Under a real window manager stopped in bursts, which has no turns: a second once it has caught up.
constexpr int kBurstsMarginMs = 1000;

// How long the check waits for the screen to agree with the model before it judges something
// else (a sequence's start, the program's start): its delay for the program's answers to what it
// found (twice that where it answers questions late), and a second.
int settleMs(int delayMs, const std::string& mode = "") {
  return turnsMs({0, 1}, delayMs, mode) + 1000;
}
// How long the window manager may take to catch up: the check's own handles each request its
// delay after it arrived, in order, so the probe is handled its delay after it is mapped,
// whatever came before (twice that where it answers late); a real one, continued, handles what
// waits at once.
int catchUpMs(int delayMs) { return 2 * delayMs + 5000; }
// How long the check's window manager may take to act on its own once the openings have been
// made: to handle them and the program's answers, and to be idle; in a sequence made again, the
// second beyond its turns twice as long each time (`tries`).
int actMs(int delayMs, int tries) { return 4 * delayMs + (5000 << (tries - 1)); }

// ICCCM WM_STATE values, and none written.
constexpr int kNoState = -1;
constexpr int kWithdrawn = 0;
constexpr int kNormal = 1;
constexpr int kIconic = 3;

// A line of the report that is no comparison.
void note(const std::string& text) {
  std::printf("      %s\n", text.c_str());
  std::fflush(stdout);
}

// The X server on a connection of the check's own: the window manager's delay and mode, a probe
// window that tells when the window manager has caught up, and what the screen shows of a window.
class Screen {
 public:
  Screen() : c_(xcb_connect(nullptr, nullptr)), atoms_(c_) {
    if (!ok()) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    root_ = screen->root;
    visual_ = screen->root_visual;
  }
  ~Screen() { xcb_disconnect(c_); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool ok() const { return xcb_connection_has_error(c_) == 0; }
  xcb_connection_t* connection() const { return c_; }
  xcb_window_t root() const { return root_; }
  bool managed() const { return lh::tools::someoneManagesWindows(c_, root_); }

  // Sets the window manager's delay for the events that reach it from now on.
  void setLag(int ms) {
    lagMs_ = ms;
    const auto value = static_cast<uint32_t>(ms);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atoms_.delay, XCB_ATOM_CARDINAL, 32, 1, &value);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  // Sets the window manager's mode for the events that reach it from now on.
  void setMode(const std::string& mode) {
    mode_ = mode;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atoms_.mode, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(mode.size()), mode.data());
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  int lag() const { return lagMs_; }
  const std::string& mode() const { return mode_; }

  // Arms the window manager's own act on the window of the title; the tag of the arming, which
  // it writes where it has acted (done()).
  std::string arm(const std::string& title) {
    const std::string tag = std::to_string(++armings_);
    const std::string text = tag + " " + title;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atoms_.arm, XCB_ATOM_STRING, 8, static_cast<uint32_t>(text.size()),
                        text.data());
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    return tag;
  }
  // Takes the arming back: the window manager acts on no window of its own.
  void disarm() {
    xcb_delete_property(c_, root_, atoms_.arm);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  // Whether the window manager says it has done its act for the arming of that tag.
  bool done(const std::string& tag, Act act) const {
    return lh::tools::textProperty(c_, root_, atoms_.done) == tag + " " + nameOf(act);
  }
  // The root window's property in which it says so.
  xcb_atom_t doneProperty() const { return atoms_.done; }

  // Writes a mark on a window of the program's: Qt hears of it behind everything the X server sent
  // the program before (InputWatch counts the marks).
  xcb_atom_t markProperty() {
    if (mark_ == XCB_ATOM_NONE) mark_ = atom("_LH_CHECK_MARK");
    return mark_;
  }
  void mark(xcb_window_t window) {
    const uint32_t value = ++marks_;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, markProperty(), XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(c_);
  }
  std::string title(xcb_window_t window) const { return lh::tools::windowTitle(c_, window); }

  // Asks the window manager to widen a probe window and to map it, and waits until it has done
  // both: everything asked of the window manager before has then been handled, as it handles
  // requests in order (and a configure request of a window it does not manage, as the program's
  // questions are, no sooner than those). Then the probe goes. The milliseconds it took from
  // before the requests went (the window manager's delay counts from when it reads them), or -1
  // if the window manager did not get there in `ms`.
  qint64 catchUp(int ms) {
    const xcb_window_t probe = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, 0,
                      nullptr);
    QElapsedTimer t;
    t.start();
    constexpr uint32_t kWidth = 2;
    xcb_configure_window(c_, probe, XCB_CONFIG_WINDOW_WIDTH, &kWidth);
    xcb_map_window(c_, probe);
    xcb_flush(c_);
    const bool mapped = waitFor([&] { return mapState(probe) == XCB_MAP_STATE_VIEWABLE && width(probe) == kWidth; }, ms);
    const qint64 took = t.elapsed();
    xcb_unmap_window(c_, probe);
    xcb_destroy_window(c_, probe);
    xcb_flush(c_);
    return mapped ? took : -1;
  }

  // Asks the window manager to iconify the window, as a user's click on its minimise button or
  // xdotool's windowminimize does (ICCCM 4.1.4).
  void minimise(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms_.changeState;
    message.data.data32[0] = kIconic;
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c_);
  }

  // What the screen shows of a top-level window.
  struct Shown {
    bool exists = false;
    bool mapped = false;
    bool viewable = false;
    int wmState = kNoState;
    QRect frame;  // the frame, when viewable
  };
  Shown of(xcb_window_t window) const {
    Shown s;
    auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    s.exists = a != nullptr;
    s.mapped = a != nullptr && a->map_state != XCB_MAP_STATE_UNMAPPED;
    s.viewable = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, atoms_.wmState, atoms_.wmState, 0, 2), nullptr);
    if (r != nullptr && r->format == 32 && xcb_get_property_value_length(r) >= 4) {
      s.wmState = static_cast<int>(*static_cast<const uint32_t*>(xcb_get_property_value(r)));
    }
    std::free(r);
    if (s.viewable) s.frame = lh::tools::frameOnX(c_, root_, window);
    return s;
  }

 private:
  xcb_atom_t atom(const char* name) const { return lh::tools::internAtom(c_, name); }
  // A window gone counts as unmapped.
  uint8_t mapState(xcb_window_t window) const {
    auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    const uint8_t state = a != nullptr ? a->map_state : uint8_t{XCB_MAP_STATE_UNMAPPED};
    std::free(a);
    return state;
  }
  uint32_t width(xcb_window_t window) const {
    auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
    const uint32_t w = g != nullptr ? g->width : 0;
    std::free(g);
    return w;
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_visualid_t visual_ = 0;
  const lh::tools::LagAtoms atoms_;
  int lagMs_ = 0;
  std::string mode_ = "plain";
  int armings_ = 0;  // the tag of the last arming
  xcb_atom_t mark_ = XCB_ATOM_NONE;
  uint32_t marks_ = 0;
};

// Stops and continues the window manager's process in bursts on a thread of its own, as a loaded
// machine's scheduler may starve it: stopped a while, then running a moment, over and over; it
// is left running when the bursts end, and when the check ends.
class Bursts {
 public:
  explicit Bursts(pid_t pid) : pid_(pid) {}
  ~Bursts() { finish(); }
  Bursts(const Bursts&) = delete;
  Bursts& operator=(const Bursts&) = delete;

  // Starts the bursts for `ms`.
  void start(int ms) {
    finish();
    going_ = true;
    thread_ = std::thread([this, ms] {
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      while (std::chrono::steady_clock::now() < end) {
        stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(kStoppedMs));
        resume();
        std::this_thread::sleep_for(std::chrono::milliseconds(kRunningMs));
      }
      going_ = false;
    });
  }
  bool going() const { return going_; }
  // Waits for the bursts to end (the window manager then runs).
  void finish() {
    if (thread_.joinable()) thread_.join();
    resume();
  }
  void stop() const { kill(pid_, SIGSTOP); }
  void resume() const { kill(pid_, SIGCONT); }

 private:
  const pid_t pid_;
  std::thread thread_;
  std::atomic<bool> going_{false};
};

std::string text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// What the model and the screen hold of one window of the program.
struct Look {
  std::string name;
  bool modelShows = false;
  QPoint twips;
  QPoint modelPixel;  // the screen's pixel of the model's position
  bool made = false;  // whether the window has been made on the X server
  xcb_window_t window = XCB_WINDOW_NONE;
  Screen::Shown screen;

  bool agrees() const {
    if (!modelShows) return !screen.mapped;
    return screen.viewable && screen.wmState == kNormal && screen.frame.topLeft() == modelPixel;
  }
  std::string modelText() const {
    return modelShows ? "the model shows " + name + " at " + text(modelPixel) + " (" + text(twips) + " twips)"
                      : "the model hides " + name;
  }
  std::string screenText() const {
    if (!made) return "the screen has no window for it";
    if (!screen.exists) return "the X server has no window " + std::to_string(window) + " for it (destroyed)";
    const std::string state = screen.wmState == kNormal      ? "Normal"
                              : screen.wmState == kWithdrawn ? "Withdrawn"
                              : screen.wmState == kIconic    ? "Iconic"
                              : screen.wmState == kNoState   ? "none"
                                                             : std::to_string(screen.wmState);
    const std::string map = screen.viewable ? "mapped at " + text(screen.frame.topLeft())
                            : screen.mapped ? std::string("mapped, not viewable")
                                            : std::string("unmapped");
    return "the screen has it " + map + ", WM_STATE " + state;
  }
};

// The native window a window of the program has on the X server; none where it has not been made.
// (A window never shown has no native window yet; asking for its id would make one.)
xcb_window_t nativeOf(const QWidget* w) {
  const bool made = w != nullptr && w->testAttribute(Qt::WA_WState_Created) && w->internalWinId() != 0;
  return made ? static_cast<xcb_window_t>(w->internalWinId()) : xcb_window_t{XCB_WINDOW_NONE};
}

std::vector<Look> lookAt(lh::app::Desktop& d, const Screen& screen) {
  std::vector<Look> looks;
  for (lh::Form* form : d.program().windows()) {
    Look look;
    look.name = form->name();
    look.modelShows = form->visible();
    look.twips = QPoint(form->left(), form->top());
    look.modelPixel = pixelOfTwips(form->left(), form->top());
    look.window = nativeOf(d.view().window(*form));
    look.made = look.window != XCB_WINDOW_NONE;
    if (look.made) look.screen = screen.of(look.window);
    looks.push_back(std::move(look));
  }
  return looks;
}

Look lookAt(lh::app::Desktop& d, const Screen& screen, const std::string& name) {
  for (Look& look : lookAt(d, screen)) {
    if (look.name == name) return look;
  }
  Look none;
  none.name = name;
  return none;
}

bool agrees(lh::app::Desktop& d, const Screen& screen) {
  const std::vector<Look> looks = lookAt(d, screen);
  return std::all_of(looks.begin(), looks.end(), [](const Look& l) { return l.agrees(); });
}

// Whether the program has nothing on its way to the screen: every question it put to the window
// manager answered, and every window where the model puts it, as far as the program knows.
bool programSettled(lh::app::Desktop& d) {
  const std::vector<lh::Form*> forms = d.program().windows();
  return std::none_of(forms.begin(), forms.end(), [&](const lh::Form* f) { return d.view().onItsWay(*f); });
}

// What the model and the screen hold of each window on which they differ, and the windows the
// program still has on their way.
std::string differences(lh::app::Desktop& d, const Screen& screen) {
  std::string out;
  for (const Look& look : lookAt(d, screen)) {
    if (!look.agrees()) out += (out.empty() ? "" : "; ") + look.modelText() + ", " + look.screenText();
  }
  for (const lh::Form* form : d.program().windows()) {
    if (d.view().onItsWay(*form)) out += (out.empty() ? "" : "; ") + form->name() + " on its way in the program";
  }
  return out;
}

// Two openers whose windows hide each other, and a third whose window hides both.
struct Pair {
  Opener a;
  Opener b;
  Opener reset;
  std::string text() const { return "A " + a.label + ", B " + b.label + ", R " + reset.label; }
  const Opener& of(char step) const { return step == 'A' ? a : step == 'B' ? b : reset; }
};

// The main window's menu entries 普通螺纹 and 螺纹分类 first, whose metric threads window was
// seen lost, then pairs of other windows, each window in one pair.
std::vector<Pair> choosePairs(const std::vector<Opener>& openers) {
  std::vector<Pair> pairs;
  std::set<std::string> taken;
  const auto add = [&](const Opener& a, const Opener& b) {
    if (pairs.size() == kPairs || a.window == b.window || taken.count(a.window) || taken.count(b.window) ||
        !hides(a, b) || !hides(b, a)) {
      return;
    }
    for (const Opener& reset : openers) {
      if (reset.window != a.window && reset.window != b.window && hides(a, reset) && hides(b, reset)) {
        pairs.push_back({a, b, reset});
        taken.insert({a.window, b.window});
        return;
      }
    }
  };
  const auto byId = [&](lh::Opener id) {
    return *std::find_if(openers.begin(), openers.end(), [id](const Opener& o) { return o.id == id; });
  };
  add(byId(lh::Opener::螺纹要素), byId(lh::Opener::欧美螺纹));
  for (std::size_t i = 0; i < openers.size(); ++i) {
    for (std::size_t j = i + 1; j < openers.size(); ++j) add(openers[i], openers[j]);
  }
  return pairs;
}

// Waits until the window manager has caught up, the screen agrees with the model and, with
// `programToo`, the program has nothing on its way (within settleMs: the program's last questions
// are answered in that time; `moreMs` more where it does more than answer); whether it does.
// `caughtUpThen` is called once the window manager has caught up, before the wait.
bool settled(lh::app::Desktop& d, Screen& screen, int delayMs, bool programToo = true, int moreMs = 0,
             const std::function<void()>& caughtUpThen = {}) {
  const bool caughtUp = screen.catchUp(catchUpMs(delayMs)) >= 0;
  if (caughtUpThen) caughtUpThen();
  return waitFor([&] { return agrees(d, screen) && (!programToo || programSettled(d)); },
                 settleMs(delayMs, screen.mode()) + moreMs) &&
         caughtUp;
}

// How much longer than the window manager's delay and a second a program may take to start: it
// draws its main window for the first time, which on a busy machine takes seconds.
constexpr int kStartMs = 10000;

// Starts the program and waits until its main window is shown where the model holds it, and the
// main window's continuation timers have run.
std::unique_ptr<lh::app::Desktop> startDesktop(Screen& screen, int delayMs, const std::string& what) {
  auto d = std::make_unique<lh::app::Desktop>();
  const bool shown = settled(*d, screen, delayMs, true, kStartMs);
  const Look look = lookAt(*d, screen, d->main().name());
  check(shown, what + ": the main window starts and the program settles: " + look.modelText() + ", " +
                   look.screenText() + (programSettled(*d) ? "" : " (" + differences(*d, screen) + ")"));
  waitFor([&] { return !lh::tools::anyTimerArmed(d->program()); }, 5000);
  return d;
}

// Opens every window of the pairs once, so that no opening of a sequence waits for a window
// being built; the last pair's third window stays shown. The window manager answers at once
// meanwhile, as plainly as it can, under a window manager of the check's own.
void warmUp(lh::app::Desktop& d, Screen& screen, const std::vector<Pair>& pairs, bool lagging) {
  const int lag = screen.lag();
  const std::string mode = screen.mode();
  if (lagging) {
    screen.setLag(0);
    // (A window manager that frames windows goes on framing them.)
    screen.setMode(modeHas(mode, "frame") ? "frame" : "plain");
  }
  for (const Pair& pair : pairs) {
    for (const Opener* opener : {&pair.a, &pair.b, &pair.reset}) {
      run(d.program(), opener->id);
      settled(d, screen, 0);
    }
  }
  if (lagging) {
    screen.setLag(lag);
    screen.setMode(mode);
  }
}

// Opens through the openers of the sequence as the user's clicks would, each `apartMs` after the
// one before was handled, and the event loop turned at least once in between; `afterEach` after
// each opening.
void runSequence(lh::app::Desktop& d, const Pair& pair, const std::string& steps, int apartMs,
                 const std::function<void()>& afterEach = [] {}) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) {
      QElapsedTimer pause;
      pause.start();
      do turnEventLoop();
      while (pause.elapsed() < apartMs);
    }
    run(d.program(), pair.of(steps[i]).id);
    afterEach();
  }
}

std::string sequenceText(const std::string& steps) {
  std::string out;
  for (const char step : steps) out += (out.empty() ? "" : ",") + std::string(1, step);
  return out;
}

using Clock = lh::tools::LateWakes::Clock;
int msSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// From when, and after what, the screen must come to agree with the model; what that needs of the
// window manager, and the margin beyond it.
struct Start {
  Clock::time_point at;
  std::string after;
  Turns turns;
  int marginMs = kMarginMs;
  // The time the program spent on the user's openings since `at`, before the wait.
  double handledMs = 0;
};

// Turns the event loop as turnEventLoop does; the time the program spent handling what had come,
// in milliseconds: its own share of putting the screen right, which a loaded machine or a slower
// build stretches.
double turnEventLoopTimed() {
  const Clock::time_point from = Clock::now();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  QThread::msleep(2);
  return ms;
}

// Where the openings left every window in the model, in twips.
using Held = std::map<std::string, QPoint>;
Held holds(lh::app::Desktop& d) {
  Held held;
  for (const lh::Form* form : d.program().windows()) held[form->name()] = QPoint(form->left(), form->top());
  return held;
}

// What the recorder saw of a window, in a report.
const char* textOf(std::optional<lh::tools::FrameRecorder::Change> change) {
  using Change = lh::tools::FrameRecorder::Change;
  if (!change) return "nothing";
  switch (*change) {
    case Change::Mapped:
      return "mapped";
    case Change::Unmapped:
      return "unmapped";
    case Change::Destroyed:
      return "destroyed";
  }
  return "";
}

// How far the check moves the main window in the model to have a window placed anew, in twips.
constexpr int kMainStepTwips = 600;
// How long after the opening that hides a window the user clicks where it stood.
constexpr int kClickAfterMs = 150;
// How much later than a window hidden while shown a window hidden while the program waits for an
// answer may leave the screen: two turns of the check's own event loop, in which it looks.
constexpr int kSameTimeMs = 30;
// How many times over a window is hidden while shown and while the program waits for an answer.
constexpr int kHidingRounds = 3;
// How many times a round is made at most where a busy machine left it without a judgement (at a
// load of 100 and more, the click 150 ms after the opener, made by a process of its own, may come
// later than 1.2 s).
constexpr int kHidingTries = 4;
// How many times a sequence's set-up (R's opener, and the program settled) is made at most where
// the program has not settled in the time allowed, twice as long each time.
constexpr int kSetUpTries = 3;
// How many times a sequence is made at most where the window manager acted on another window of
// the pair than the one armed.
constexpr int kActTries = 3;

// The veil: a window the model hides while it stands in a frame of the window manager's, mapped,
// its map's question unanswered. The check's own window manager then frames and focuses every
// window at its map and answers the program's questions late (two delays after they reach it),
// each delay 2.5 s: a window hidden once the window manager has mapped and focused it is hidden
// with its question unanswered for up to 5 s, and the window shown in its place is mapped a delay
// after the hide, within that time.
constexpr const char* kVeilModes[] = {"frame+late-answers"};
constexpr int kVeilDelayMs = 2500;
// Rounds of the veil: the window shown again once withdrawn, then while still veiled. A round in
// which the check, on a busy machine, could not hide the window soon enough that the window shown
// in its place is mapped this long before the answer, which leaves room for the user's keys and
// click while it is veiled, or in which they came after all the same, or the window was withdrawn
// before the program had heard that it held the keyboard given to it, is made again, this many
// times in all, each time with the window manager twice as late; one judged in none fails.
constexpr int kVeilRounds = 2;
constexpr int kVeilRoomMs = 1000;
constexpr int kVeilTries = 3;
// The main window's menu entry that hides the window veiled (螺纹分类, B's opener).
constexpr const char* kHiderEntry = "欧美螺纹";
// Of the pixels of the window's old picture, and of the menus that closed over it, the share that
// may still stand where it stood while it is veiled: nearly none.
constexpr double kStaleShare = 0.02;
// Of its old picture, the share that must stand there again once it is shown again.
constexpr double kBackShare = 0.8;
// How long the pixels of a picture must stand still before it counts as painted.
constexpr int kPaintedQuietMs = 200;
// What the user types.
constexpr const char* kTyped = "789";
// What the user types as a veiled window is given the keyboard once more.
constexpr const char* kTypedAgain = "25";

// Runs xdotool: real input through the X server (XTEST), as a user's would arrive; whether it ran.
bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

// The program on the desktop, the pairs it takes turns with, and how each sequence starts.
class Trial {
 public:
  Trial(Screen& screen, lh::tools::FrameRecorder& frames, const lh::tools::LateWakes& wakes, std::vector<Pair> pairs,
        bool lagging)
      : screen_(screen), frames_(frames), wakes_(wakes), pairs_(std::move(pairs)), lagging_(lagging) {}

  lh::app::Desktop& desktop() { return *d_; }
  void start(const std::string& what) {
    d_.reset();
    screen_.catchUp(catchUpMs(screen_.lag()));
    d_ = startDesktop(screen_, screen_.lag(), what);
    warmUp(*d_, screen_, pairs_, lagging_);
    failuresSeen_ = lh::tools::failures;
  }
  void end() {
    d_.reset();
    screen_.catchUp(catchUpMs(screen_.lag()));
  }

  // The pair and the spacing of the next sequence: they take turns (under the check's own window
  // manager, with a spacing of its delay and kApartAfterMapMs too).
  std::size_t spacings() const { return std::size(kApartMs) + (lagging_ ? 1 : 0); }
  const Pair& nextPair() { return pairs_[(turn_ / spacings()) % pairs_.size()]; }
  int nextApart() {
    const std::size_t i = turn_++ % spacings();
    return i < std::size(kApartMs) ? kApartMs[i] : screen_.lag() + kApartAfterMapMs;
  }

  // Hides both windows of the pair by the third one, and waits until that is handled (where the
  // mode has an act of its own, or with `programToo`, until the program has nothing on its way
  // too, so that it keeps the third window when the sequence hides it); a program whose screen a
  // sequence before left otherwise, or that failed a sequence before (whose windows may stand as
  // no other sequence would find them), starts anew; `moreMs` more for the program to settle. The
  // mark of the recorder then; in `thirdMapped`, where given, when the third window was first seen
  // mapped once the window manager had caught up.
  std::uint64_t begin(const Pair& pair, const std::string& what, bool programToo = false, int moreMs = 0,
                      Clock::time_point* thirdMapped = nullptr) {
    const int delay = screen_.lag();
    programToo = programToo || actOf(screen_.mode()) != Act::None;
    screen_.disarm();
    if (lh::tools::failures != failuresSeen_) {
      note("the program starts anew after a failure");
      start(what + ", anew");
    }
    // The window manager maps the third window in the turn that the check's catching up waits for,
    // just before it: the first look after that finds it mapped, or waits until it is.
    const auto thirdSeen = [&] {
      if (thirdMapped == nullptr) return;
      waitFor([&] { return screen_.of(nativeOf(d_->view().window(pair.reset.window))).viewable; }, catchUpMs(delay));
      *thirdMapped = Clock::now();
    };
    // A busy machine may leave the program unsettled in the time allowed: R's opener is chosen
    // again, and the program given twice as long each time; unsettled in every try, a failure.
    const std::string setUp = what + ": before it, " + pair.reset.label +
                              " hid both windows and the screen agrees with the model" +
                              (programToo ? ", the program settled" : "");
    const int allowedMs = settleMs(delay, screen_.mode()) + moreMs;
    for (int tries = 1;; ++tries) {
      run(d_->program(), pair.reset.id);
      const int withinMs = allowedMs << (tries - 1);
      if (settled(*d_, screen_, delay, programToo, withinMs - settleMs(delay, screen_.mode()), thirdSeen)) break;
      const std::string differ = differences(*d_, screen_);
      if (tries < kSetUpTries) {
        note(setUp + ": not within " + std::to_string(withinMs) + " ms (" + differ + "), the set-up again");
        continue;
      }
      check(false, setUp + ", in one of " + std::to_string(kSetUpTries) + " tries, each allowed twice as long as the one "
                       "before (" + std::to_string(allowedMs) + " ms the first): not in any (" + differ +
                       "); the program starts anew");
      start(what + ", anew");
      run(d_->program(), pair.reset.id);
      settled(*d_, screen_, delay, programToo, moreMs, thirdSeen);
      break;
    }
    failuresSeen_ = lh::tools::failures;
    return frames_.now();
  }

  // A sequence of openings, judged once the window manager has caught up. Where the mode has an
  // act of the window manager's own, it is armed before the openings on a window the program
  // keeps: the one they show last (lose, destroy-settled), or R, which the first of them hides
  // (map-withdrawn, where none is R); the sequence is judged once it has acted, and the openings
  // `thenSteps` are made at once after that.
  void sequence(const std::string& prefix, const std::string& steps, const std::string& thenSteps = "") {
    const Pair& pair = nextPair();
    const int apart = nextApart();
    const Act act = actOf(screen_.mode());
    char target = 0;
    if (act == Act::Lose || act == Act::DestroySettled) target = steps.back();
    if (act == Act::MapWithdrawn && steps.find('R') == std::string::npos) target = 'R';
    std::string what = prefix + ", " + sequenceText(steps) + " " + std::to_string(apart) + " ms apart";
    if (target != 0) what += std::string(", ") + target + " armed";
    if (!thenSteps.empty()) what += ", then " + sequenceText(thenSteps) + " at once";
    what += " (" + pair.text() + ")";
    if (target == 0) {
      const std::uint64_t since = begin(pair, what);
      runSequence(*d_, pair, steps, apart);
      judgeCaughtUp(since, what, holds(*d_));
      return;
    }
    // The window manager acts on the first window it finds shown with the target's title, which
    // the pair's other windows may have too (most of the program's windows have one title): where a
    // busy machine kept the user's next opening back until it was idle with another of them shown,
    // it acts on that one. Such a sequence says nothing of the target, and is made again with the
    // window manager later, so that its turns span the openings; and so is one in which it has not
    // acted in the time allowed (a busy machine keeping it, or the program, from getting there), with
    // twice as long allowed. In the last try either is a failure.
    const int delay = screen_.lag();
    for (int tries = 1; tries <= kActTries; ++tries) {
      screen_.setLag(delay << (tries - 1));
      const std::string as =
          tries == 1 ? what : what + ", made again with the window manager " + std::to_string(screen_.lag()) + " ms late";
      if (armedSequence(pair, steps, thenSteps, apart, target, act, as, tries)) break;
    }
    screen_.setLag(delay);
  }

  // The sequence with the window manager armed on the target, judged once it has acted; whether it
  // was judged (not where the window manager acted on another window of the pair, but on the last
  // try).
  bool armedSequence(const Pair& pair, const std::string& steps, const std::string& thenSteps, int apart, char target,
                     Act act, const std::string& what, int tries) {
    const bool lastTry = tries == kActTries;
    const std::uint64_t since = begin(pair, what);
    // Every native window the target has had since the arming: the act is on one of them; and
    // every one the pair's other windows have had.
    std::set<xcb_window_t> windows;
    std::set<xcb_window_t> others;
    const auto noteWindow = [&] {
      for (const char step : {'A', 'B', 'R'}) {
        if (const xcb_window_t w = nativeOf(d_->view().window(pair.of(step).window)); w != XCB_WINDOW_NONE) {
          (step == target ? windows : others).insert(w);
        }
      }
    };
    const std::uint64_t armedAt = frames_.now();
    const std::string tag = arm(pair.of(target));
    noteWindow();
    runSequence(*d_, pair, steps, apart, noteWindow);
    const ActSeen seen = actedOn(tag, pair.of(target), act, what, armedAt, windows, others, noteWindow, tries);
    if (seen.elsewhere && !lastTry) return false;
    const Clock::time_point openings = Clock::now();
    runSequence(*d_, pair, thenSteps, 0);
    const double openingsMs = std::chrono::duration<double, std::milli>(Clock::now() - openings).count();
    const Held held = holds(*d_);
    if (!seen.heard) {
      // (Judged without the act, which may not come meanwhile.)
      screen_.disarm();
      judgeCaughtUp(since, what, held);
      return lastTry;
    }
    // Put right in a turn of the window manager's where a window is to be mapped: the one it lost,
    // the one it destroyed made anew, the one the user shows next. A window it mapped again is
    // withdrawn again at once: an unmapping needs no turn.
    const bool mapsOne = !thenSteps.empty() || act == Act::Lose || act == Act::DestroySettled;
    judge(since, what, {*seen.heard, "the window manager's act", Turns{mapsOne ? 1 : 0, 0}, kMarginMs, openingsMs},
          held);
    return true;
  }

  // Arms the window manager's own act on the window of the opener, by its title as the X server
  // has it (as Qt gives it where the window has no native window now); the arming's tag.
  std::string arm(const Opener& target) {
    const QWidget* w = d_->view().window(target.window);
    const xcb_window_t native = nativeOf(w);
    std::string title = native != XCB_WINDOW_NONE ? screen_.title(native) : std::string();
    if (title.empty() && w != nullptr) title = w->windowTitle().toStdString();
    return screen_.arm(title);
  }

  // What the check saw of the window manager's act: when it heard the word (nothing where it did
  // not come), and whether the act was on another window of the pair than the target.
  struct ActSeen {
    std::optional<Clock::time_point> heard;
    bool elsewhere = false;
  };

  // Waits until the window manager says it has done its act of the arming (once idle), noting the
  // pair's native windows meanwhile, and judges from the X server whether it did: of the target's
  // windows, the last change the recorder saw from the arming (the mark `armedAt`) to the window
  // manager's word must be the act's own (unmapped, mapped or destroyed). Where that change came
  // last to another window of the pair instead (`others`), the act was on that one, and it is not
  // judged; on the last try it is noted as such.
  ActSeen actedOn(const std::string& tag, const Opener& target, Act act, const std::string& what,
                  std::uint64_t armedAt, const std::set<xcb_window_t>& windows, const std::set<xcb_window_t>& others,
                  const std::function<void()>& noteWindow, int tries) {
    using Change = lh::tools::FrameRecorder::Change;
    const bool lastTry = tries == kActTries;
    const int withinMs = actMs(screen_.lag(), tries);
    const bool said = waitFor(
        [&] {
          noteWindow();
          return screen_.done(tag, act);
        },
        withinMs);
    const Clock::time_point heard = Clock::now();
    const std::string saying = what + ": the window manager says it " + textOf(act) + " " + target.window +
                               " on its own once idle (within " + std::to_string(withinMs) + " ms; " +
                               lookAt(*d_, screen_, target.window).screenText() + ")";
    if (!said && !lastTry) {
      note(saying + ": not so, the sequence judged without it, then again");
      return {};
    }
    check(said, saying);
    if (!said) return {};
    const std::optional<std::uint64_t> saidAt = frames_.rootPropertyChanged(screen_.doneProperty(), armedAt);
    const auto last = saidAt ? frames_.lastChangeMarked(windows, armedAt, *saidAt) : std::nullopt;
    const auto lastOther = saidAt ? frames_.lastChangeMarked(others, armedAt, *saidAt) : std::nullopt;
    const Change done = act == Act::Lose           ? Change::Unmapped
                        : act == Act::MapWithdrawn ? Change::Mapped
                                                   : Change::Destroyed;
    if (lastOther && lastOther->second == done && (!last || lastOther->first > last->first)) {
      const std::string elsewhere = what + ": the window manager " + textOf(act) +
                                    " another window of the pair, of the same title, not " + target.window;
      if (!lastTry) {
        note(elsewhere + ": the sequence again");
      } else {
        check(false, elsewhere + ", in each of " + std::to_string(kActTries) +
                         " tries, the window manager twice as late each time: the act on it not judged");
      }
      return {heard, true};
    }
    check(saidAt && last && last->second == done,
          what + ": the X server " + textOf(done) + " " + target.window +
              " before the window manager said so (its last change then: " +
              textOf(last ? std::optional<Change>(last->second) : std::nullopt) + ")");
    return {heard, false};
  }

  // A shown, minimised through the window manager, hidden by B's opener and shown again by its
  // own `apart` later, or once the window manager has handled the hiding (`handled`).
  void minimised(const std::string& prefix, bool handled) {
    const Pair& pair = nextPair();
    const int apart = nextApart();
    const int delay = screen_.lag();
    const std::string what = prefix + ", A minimised, hidden by B and shown again by A " +
                             (handled ? std::string("once the window manager has handled B")
                                      : std::to_string(apart) + " ms apart") +
                             " (" + pair.text() + ")";
    const std::uint64_t since = begin(pair, what);
    run(d_->program(), pair.a.id);
    if (!settled(*d_, screen_, delay, false)) {
      check(false, what + ": A shown before it is minimised (" + differences(*d_, screen_) + ")");
      return;
    }
    QWidget* w = d_->view().window(pair.a.window);
    screen_.minimise(static_cast<xcb_window_t>(w->winId()));
    // (Minimised as the program knows it too: Qt reads the window manager's word in its turn.)
    if (!waitFor([&] {
          return screen_.of(static_cast<xcb_window_t>(w->winId())).wmState == kIconic &&
                 (w->windowState() & Qt::WindowMinimized) != 0;
        }, catchUpMs(delay))) {
      check(false, what + ": the window manager minimises A (" + lookAt(*d_, screen_, pair.a.window).screenText() + ")");
      return;
    }
    run(d_->program(), pair.b.id);
    if (handled) {
      screen_.catchUp(catchUpMs(delay));
    } else {
      QElapsedTimer pause;
      pause.start();
      do turnEventLoop();
      while (pause.elapsed() < apart);
    }
    run(d_->program(), pair.a.id);
    judgeCaughtUp(since, what, holds(*d_));
  }

  // A shown window placed anew while the window manager holds it mapped: A shown and settled, the
  // main window moved in the model (alternately there and back) and A's opener chosen again, which
  // puts A on its rule from there. Both are put there by a request each, carried out in a turn of
  // the window manager's, from the move.
  // Where the window manager frames windows, A's opener hides R just as it has been mapped, its
  // map's question unanswered: R is veiled, and withdrawn only at that answer, and the withdrawal
  // asks a question of its own. The program settles with that second answer (A's map and its
  // question, a turn and an answer, come before it): the wait for A is bounded by the two answers
  // from R's map, when the program asked the first, as judge bounds a step, so that a program that
  // withdraws R later than at the answer fails there.
  void placement(const std::string& prefix) {
    const Pair& pair = nextPair();
    ++turn_;
    const std::string what =
        prefix + ", A shown, the main window moved and A's opener chosen again (" + pair.text() + ")";
    if (modeHas(screen_.mode(), "frame")) {
      Clock::time_point rMapped = Clock::now();
      begin(pair, what, false, 0, &rMapped);
      const Clock::time_point opened = Clock::now();
      run(d_->program(), pair.a.id);
      const auto openedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(opened - rMapped).count();
      const Start start{rMapped, "R's map, A's opener " + std::to_string(openedAfter) + " ms after it",
                        Turns{0, 2}, kMarginMs, static_cast<double>(msSince(opened))};
      const Waited waited = waitWithin(start, [&] { return agrees(*d_, screen_) && programSettled(*d_); });
      check(waited.done, what + ": A shown and the program settled before the main window moves " +
                             waited.text(start) + (waited.done ? "" : " (" + differences(*d_, screen_) + ")"));
      if (!waited.done) return;
    } else {
      begin(pair, what);
      run(d_->program(), pair.a.id);
      if (!settled(*d_, screen_, screen_.lag())) {
        check(false, what + ": A shown before the main window moves (" + differences(*d_, screen_) + ")");
        return;
      }
    }
    const std::uint64_t since = frames_.now();
    const Clock::time_point from = Clock::now();
    const int step = placements_++ % 2 == 0 ? kMainStepTwips : -kMainStepTwips;
    lh::Form& main = d_->main();
    d_->program().runHandler([&] {
      main.setLeft(main.left() + step);
      main.setTop(main.top() + step);
    });
    run(d_->program(), pair.a.id);
    const double movedMs = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    judge(since, what, {from, "the move", Turns{1, 0}, kMarginMs, movedMs}, holds(*d_));
  }

  // A window the model hides while the window manager has not answered the question the program
  // asked at its map leaves the screen at once, as a window hidden while shown does, and takes no
  // input from then on. The first pair's A (普通螺纹's metric threads window, which stands over the
  // main window's menu bar at its rule) is shown and settled, then hidden by B's opener (螺纹分类):
  // how long it stays mapped. Then it is shown anew and, once mapped and the program has heard so,
  // hidden by B's opener at once; kClickAfterMs later a real click falls where it stood, on the
  // main window's first menu. That menu must open, and A must have left the screen no later than
  // when it was hidden while shown.
  // A round that a busy machine leaves without a judgement is made again, up to kHidingTries times
  // in all, each time with the window manager twice as late: one in which A left later only
  // because B's opener itself ran that much longer (the program stalled inside the handler, whose
  // work is alike both times), one in which the click reached B, which stands where A stood, mapped
  // there by the time the click came, and one in which A was not shown and settled, or not mapped
  // and heard of, in the time allowed. A round still without a whole judgement after that fails
  // (what the last try could judge is judged).
  void hiddenAtOnce(const std::string& prefix) {
    const Pair& pair = pairs_.front();
    const std::string what = prefix + " (" + pair.text() + ")";
    if (pair.a.id != lh::Opener::螺纹要素 || pair.b.id != lh::Opener::欧美螺纹) {
      check(false, what + ": the first pair is 普通螺纹's window and 螺纹分类's");
      return;
    }
    const int delay = screen_.lag();
    int judged = 0;
    for (int round = 1; round <= kHidingRounds; ++round) {
      const std::string each = what + ", round " + std::to_string(round);
      Hiding hiding = Hiding::Again;
      for (int tries = 1; hiding == Hiding::Again && tries <= kHidingTries; ++tries) {
        screen_.setLag(delay << (tries - 1));
        const std::string as =
            tries == 1 ? each : each + " made again, the window manager " + std::to_string(screen_.lag()) + " ms late";
        hiding = hidingRound(pair, as, tries == kHidingTries);
      }
      screen_.setLag(delay);
      if (hiding == Hiding::Ended) return;
      if (hiding == Hiding::Judged) ++judged;
      if (hiding == Hiding::Again) {
        check(false, each + ": wholly judged in one of " + std::to_string(kHidingTries) +
                         " tries, the window manager twice as late each time: not in any");
      }
    }
    note(what + ": wholly judged in " + std::to_string(judged) + " of " + std::to_string(kHidingRounds) + " rounds");
  }

  // How a round of hiddenAtOnce went: wholly judged (passed or failed), to be made again as a busy
  // machine left some of it without a judgement, or the check of hiding ended.
  enum class Hiding { Judged, Again, Ended };

  // A round's premise not met in the time allowed: the round again; in the last try, a failure.
  static Hiding spoilt(const std::string& each, const std::string& premise, bool lastTry) {
    if (!lastTry) {
      note(each + ": not so in the time allowed: " + premise + "; the round again");
      return Hiding::Again;
    }
    check(false, each + ": " + premise);
    return Hiding::Judged;
  }

  // A round of hiddenAtOnce: A hidden while shown, then while the program waits for the answer to
  // the question asked at its map, and the click. On the last try what can be judged is, and the
  // round is not made again.
  Hiding hidingRound(const Pair& pair, const std::string& each, bool lastTry) {
    const Clock::time_point roundBegan = Clock::now();
    // Hidden while shown. (The program may start anew as the round begins.)
    begin(pair, each, true);
    QWidget* mainWindow = d_->view().window(d_->main());
    QMenuBar* menuBar = mainWindow != nullptr ? mainWindow->findChild<QMenuBar*>() : nullptr;
    QAction* first = firstMenu();
    if (first == nullptr) {
      check(false, each + ": the main window has a menu bar with a first menu");
      return Hiding::Ended;
    }
    run(d_->program(), pair.a.id);
    if (!settled(*d_, screen_, screen_.lag())) {
      // (Unsettled in the time allowed: on a busy machine, the round again.)
      return spoilt(each, "A shown and settled (" + differences(*d_, screen_) + ")", lastTry);
    }
    const Look shown = lookAt(*d_, screen_, pair.a.window);
    // Where the click falls: the middle of the first menu's title, in the screen's pixels.
    const Look main = lookAt(*d_, screen_, d_->main().name());
    const double scale = mainWindow->devicePixelRatioF();
    const QPoint title = menuBar->mapTo(mainWindow, menuBar->actionGeometry(first).center());
    const QPoint click = main.screen.frame.topLeft() + QPoint(static_cast<int>(std::lround(title.x() * scale)),
                                                              static_cast<int>(std::lround(title.y() * scale)));
    const bool covers = shown.screen.frame.contains(click);
    check(covers, each + ": A (" + rectText(shown.screen.frame) + ") covers the main window's first menu at " +
                      text(click));
    if (!covers) return Hiding::Ended;
    const int whileShownMs = hideTimed(pair);
    const HideSpent whileShownSpent = hideSpent_;
    // Hidden while the program waits for the answer to the question it asked at A's map.
    begin(pair, each, true);
    xdotool({QStringLiteral("mousemove"), QString::number(click.x()), QString::number(click.y())});
    run(d_->program(), pair.a.id);
    QWidget* a = d_->view().window(pair.a.window);
    const bool mapped = waitFor(
        [&] {
          return screen_.of(nativeOf(a)).viewable && a->windowHandle() != nullptr && a->windowHandle()->isExposed();
        },
        catchUpMs(screen_.lag()));
    if (!mapped) return spoilt(each, "A mapped, and the program has heard so", lastTry);
    QProcess clicking;
    bool clicked = false;
    lh::tools::InputWatch presses(*d_, screen_.markProperty());
    const int whileWaitingMs = hideTimed(pair, [&](int elapsedMs) {
      if (elapsedMs < kClickAfterMs) return false;
      if (!std::exchange(clicked, true)) {
        clicking.start(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
      }
      return clicking.state() == QProcess::NotRunning;
    });
    const HideSpent whileWaitingSpent = hideSpent_;
    // The program has heard the click once it has heard a mark written after it. B stands where A
    // stood once mapped: the X server gave the click to B where B was mapped by the time it came.
    const int marks = presses.marksSeen() + 1;
    screen_.mark(nativeOf(d_->view().window(d_->main())));
    waitFor([&] { return presses.marksSeen() >= marks; }, catchUpMs(screen_.lag()));
    turnEventLoop();
    const auto onB = presses.all().find(d_->program().form(pair.b.window).name());
    const bool coveredWhenClicked = onB != presses.all().end() && onB->second.presses > 0;
    const auto* menu = qobject_cast<const QMenu*>(
        waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000) ? QApplication::activePopupWidget()
                                                                                : nullptr);
    const QAction* firstNow = firstMenu();
    const bool menuOpened = menu != nullptr && firstNow != nullptr && menu == firstNow->menu();
    const std::string opened = menuOpened ? "it opened" : menu != nullptr ? "another menu opened" : "nothing opened";
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    waitFor([] { return QApplication::activePopupWidget() == nullptr; }, 1000);
    const int allowance = wakes_.allowanceMs(roundBegan, kWakeSteps);
    const bool sameTime =
        whileShownMs >= 0 && whileWaitingMs >= 0 && whileWaitingMs <= whileShownMs + kSameTimeMs + allowance;
    const bool handlerStalled = whileWaitingSpent.handlerMs > whileShownSpent.handlerMs + kSameTimeMs + allowance;
    // (Left later as the opener ran longer, the time tells nothing of the program's hiding.)
    const bool timeJudged = sameTime || !handlerStalled;
    const bool clickJudged = !coveredWhenClicked || menuOpened;
    const std::string stalled = "B's opener took " + std::to_string(whileWaitingSpent.handlerMs) + " ms, " +
                                std::to_string(whileShownSpent.handlerMs) + " ms while A was shown";
    const std::string covered = "the click reached B, mapped where A stood by the time it came";
    if (timeJudged) {
      check(sameTime,
            each + ": A hidden while the program waits for the answer to the question asked at its map " +
                leftText(whileWaitingMs) + ", hidden while shown " + leftText(whileShownMs) + " (at most " +
                std::to_string(kSameTimeMs + allowance) + " ms later; " + spentText(whileWaitingSpent) +
                ", while shown " + spentText(whileShownSpent) + ")");
    } else if (!lastTry) {
      note(each + ": " + stalled + ": the round again");
      return Hiding::Again;
    } else {
      note(each + ": " + stalled + ": when A left is not judged");
    }
    if (!clickJudged) {
      note(each + ": " + covered + (lastTry ? ": the click is not judged" : ": the round again"));
      return Hiding::Again;
    }
    check(menuOpened && clicking.exitCode() == 0,
          each + ": a click " + std::to_string(kClickAfterMs) + " ms after B's opener where A stood opens the main " +
              "window's first menu (" + opened + (clicking.exitCode() == 0 ? "" : "; xdotool failed") + ")");
    return timeJudged ? Hiding::Judged : Hiding::Again;
  }

  // A window the model hides while it is veiled (mapped in the window manager's frame, the
  // question asked at its map unanswered) takes none of the user's input and leaves nothing of its
  // picture on the screen, and the keyboard it holds goes to the window shown in its place. The
  // first pair's A (普通螺纹's window) is shown; once the window manager has mapped it in a frame
  // and focused it, and the program has heard so, a real click puts the keyboard focus in its first
  // box that takes typing, its picture is taken, the main window's menu that holds B's opener
  // (螺纹分类) is opened over it, its entries followed by real pointer moves and the menus' picture
  // taken, and B's entry chosen by a real click: the model hides A and shows B, which the window
  // manager maps its delay later. From then until A is withdrawn (or, in the second round, shown
  // again while veiled), every look after a small bound (the margin, the time the program spent
  // handling events since the hide, the longest look and what the machine's late wakes add) must
  // find:
  //   - the X input focus not on A once B is on the screen (until then the keyboard has nowhere
  //     to go that the user would type into);
  //   - where A's client area stood, nearly none of A's old picture (its pixels other than its
  //     plain colours, where they differ from what stood there before A was shown) and nearly
  //     none of the menus' pixels (where they differ from A's old picture, its plain colours and
  //     what stood there before); a window mapped in front of A's frame meanwhile covers what
  //     it covers;
  // and real keys ("789") typed at once, then a real click on A's option button that is off,
  // reach no window the model hides (as Qt delivers them), nor change anything of one in the
  // model, and the keys reach no window but B (not the main window, which had the keyboard before
  // A). Then A is given the X input focus, as a window manager gives it at a click on its frame
  // (in the round shown again once withdrawn, once B holds the keyboard and the program has heard
  // so, so that only the program's passing it on takes it back to B; in the other at once, before
  // B is on the screen), and the same keys and F4 are typed at once, before the program can pass
  // the keyboard on (the program's event loop, the check's own, does not turn meanwhile): Qt
  // delivers them to A, and they must change nothing of a hidden window in the model nor open a
  // window of A's (F4 drops the list of A's box down where the box takes it), and the focus must
  // then go to B (passedOn); and a real click on the button of A's box with a list opens nothing of
  // A's. In the round shown again while veiled, A is then given the X input focus once more, and
  // must pass it on again, to B, the window that had the keyboard last (the main window and R had
  // it before), and keys ("25") typed at once then, which the X server gives A, must follow the
  // keyboard to B. A's shapes are printed with every failure. Then A's opener is chosen again:
  // once mapped and focused, A must be whole (bounding and input shapes its rectangle), its
  // picture back (waited for as long as the window manager's catch-up), and take the keys (its
  // box's text changes) and the click (the option button comes on).
  bool veiled(const std::string& prefix, bool againWhileVeiled, bool lastTry) {
    const Pair& pair = pairs_.front();
    VeilRound r;
    r.what = prefix + ", " + (againWhileVeiled ? "shown again while veiled" : "shown again once withdrawn") + " (" +
             pair.text() + ")";
    r.againWhileVeiled = againWhileVeiled;
    r.lastTry = lastTry;
    if (pair.a.id != lh::Opener::螺纹要素 || pair.b.id != lh::Opener::欧美螺纹) {
      check(false, r.what + ": the first pair is 普通螺纹's window and 螺纹分类's");
      return true;
    }
    if (!showToBeVeiled(r, pair) || !findUserControls(r) || !focusBoxAndTakePicture(r) || !openMenusOverA(r)) {
      return true;
    }
    switch (hideByB(r, lastTry)) {
      case VeilHiding::Ended:
        return true;
      case VeilHiding::TooLate:
        return false;
      case VeilHiding::InTime:
        break;
    }
    watchWhileVeiled(r);
    // A machine too slow for the window manager's delay (the user's input outlasting the veil, or
    // the program not yet told that A holds the keyboard when it is withdrawn) leaves nothing to
    // judge: the round again; in none of the tries, a failure.
    if (!r.inputWhileVeiled()) {
      r.user.waitForFinished(5000);
      closeOpened(r);
      if (!lastTry) {
        note(r.what + ": the user's input did not all come while A was veiled" + notVeiledText(r) + ", the round again");
        return false;
      }
      const std::string focus = r.focusWent.empty() && r.focusWentAgain.empty()
                                    ? std::string()
                                    : "; the keyboard given to A: " + r.focusWent +
                                          (r.focusWentAgain.empty() ? "" : "; given once more: " + r.focusWentAgain);
      check(false, r.what + ": the user's input comes while A is veiled, in one of " + std::to_string(kVeilTries) +
                       " tries, the window manager twice as late each time: not in any" + notVeiledText(r) + focus +
                       "; the round not judged");
      return true;
    }
    judgeWhileVeiled(r);
    judgeShownAgain(r, pair);
    return true;
  }

  // Under a window manager stopped in bursts: a sequence run while the bursts go on, judged once
  // they are over and the window manager has caught up.
  void inBursts(Bursts& bursts, const std::string& steps, int apart) {
    const Pair& pair = nextPair();
    ++turn_;
    const std::string what = "in bursts, " + sequenceText(steps) + " " + std::to_string(apart) + " ms apart (" +
                             pair.text() + ")";
    const std::uint64_t since = begin(pair, what);
    bursts.start(kBurstsMs);
    runSequence(*d_, pair, steps, apart);
    waitFor([&] { return !bursts.going(); }, 2 * kBurstsMs);
    bursts.finish();
    judgeCaughtUp(since, what, std::nullopt, kBurstsMarginMs);
  }

  // A and B opened while the window manager is stopped; once it runs again and has caught up, A
  // opened again is shown within a second.
  void whileStopped(Bursts& bursts) {
    const Pair& pair = nextPair();
    ++turn_;
    const std::string what = "stopped, A,B, caught up, A (" + pair.text() + ")";
    const std::uint64_t since = begin(pair, what);
    bursts.stop();
    runSequence(*d_, pair, "AB", 0);
    // The window manager stands still a while after the openings, as in a burst.
    lh::tools::settle(kStoppedMs);
    bursts.resume();
    const bool caughtUp = screen_.catchUp(catchUpMs(0)) >= 0;
    QElapsedTimer t;
    t.start();
    run(d_->program(), pair.a.id);
    const bool shown = waitFor([&] { return lookAt(*d_, screen_, pair.a.window).agrees(); }, kBurstsMarginMs);
    const Look a = lookAt(*d_, screen_, pair.a.window);
    check(caughtUp && shown, what + ": A shown " + std::to_string(t.elapsed()) + " ms after the window manager caught up" +
                                 (caughtUp ? "" : " (it did not)") + ": " + a.modelText() + ", " + a.screenText());
    judgeCaughtUp(since, what, std::nullopt, kBurstsMarginMs);
  }

 private:
  // Of the pixels where a veiled window stood, how many of a picture still stood there at a look.
  struct Stale {
    int count = 0;
    int of = 0;
    int atMs = -1;
    double share() const { return of > 0 ? static_cast<double>(count) / of : 0.0; }
  };
  // The input, in steps: typed, the keys caught up with; clicked, the click caught up with; A
  // given the keyboard and typed in at once, and the keyboard waited for on B; in the round shown
  // again while veiled, A given it once more, and it waited for on B again. The screen is looked at
  // between the steps, also while the keyboard is waited for.
  enum class Step { Type, Typing, Click, Clicking, Given, Passing, GivenAgain, PassingAgain, Done };
  // How the hide of a round of the veil went: in time to judge, too late (the round again), or the
  // round ended (failed, or too late on the last try: not judged).
  enum class VeilHiding { InTime, TooLate, Ended };

  // What a round of the veil has seen, step by step.
  struct VeilRound {
    std::string what;
    bool againWhileVeiled = false;
    int lag = 0;
    int answerMs = 0;
    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    // What stood where A will stand, before it is shown.
    lh::tools::Shot before;
    std::unique_ptr<lh::tools::InputWatch> input;
    std::unique_ptr<lh::tools::HiddenChanges> changes;
    lh::Form* form = nullptr;
    QWidget* a = nullptr;
    QWidget* mainWindow = nullptr;
    xcb_window_t native = XCB_WINDOW_NONE;
    xcb_window_t mainNative = XCB_WINDOW_NONE;
    std::string bName;  // the model's name of B's window
    Clock::time_point mappedAt;
    QRect client;
    QRect aFrame;
    double scale = 1;
    // A's box that takes typing and its option button that is off, and where they are clicked.
    lh::Control* typing = nullptr;
    lh::Control* option = nullptr;
    const QWidget* typingWidget = nullptr;
    QPoint typingAt;
    QPoint optionAt;
    std::string typedBefore;
    std::string optionName;
    // A's picture, and with the menus open over it.
    lh::tools::Shot old;
    lh::tools::Shot withMenus;
    std::vector<QRect> menuRects;
    std::string entryText;
    Clock::time_point hiddenAt;
    // The looks while A was veiled.
    std::vector<uint32_t> plain;
    Stale worstOld, worstMenus;
    int looks = 0, focusedLooks = 0, firstFocusedMs = -1;
    int bUpMs = -1;  // when B was first seen on the screen, after the hide
    std::string shapeThen;
    double handledMs = 0;
    int lookMs = 0;
    int bound = 0;
    // The user's input while A was veiled, and what it reached.
    Step step = Step::Type;
    QProcess user;
    std::map<std::string, lh::tools::InputWatch::Reached> keysReached, keysAnywhere, clicksReached;
    std::vector<std::string> keyChanges, clickChanges;
    bool keysWhileVeiled = false, clickWhileVeiled = false, givenWhileVeiled = false;
    // The keys typed once A was given the keyboard: whether the X server gave A the focus, what
    // they changed of the model's hidden windows, the box's text after them, whether the focus
    // left A for B.
    bool givenFocus = false, passedOn = false, passedOnAgain = false;
    xcb_window_t focusBefore = XCB_WINDOW_NONE;
    std::vector<std::string> givenChanges, givenPopups;
    std::string givenText;
    // A click on the button of A's box with a list, after the keys: what of A's it opened.
    std::vector<std::string> listClickOpened;
    bool listClickWhileVeiled = true;
    bool passedOnWhileVeiled = true, passedOnAgainWhileVeiled = true;
    // Where the focus was, where A did not pass it on to B.
    std::string focusWent, focusWentAgain;
    // Whether this is the round's last try: A withdrawn still holding the keyboard is then judged.
    bool lastTry = false;
    // The keys typed at once when A is given the keyboard once more, B having had it last: how many
    // key presses reached B's window.
    int keysToBAgain = 0;
    Clock::time_point passing;  // when the keyboard was given to A, to be passed on

    bool inputWhileVeiled() const {
      return looks > 0 && step == Step::Done && keysWhileVeiled && clickWhileVeiled && givenWhileVeiled &&
             listClickWhileVeiled && passedOnWhileVeiled && passedOnAgainWhileVeiled;
    }
    bool isPlain(uint32_t p) const { return std::find(plain.begin(), plain.end(), p) != plain.end(); }
    uint32_t beneath(QPoint p) const { return before.has(p) ? before.at(p) : ~0U; }
    bool inMenus(QPoint p) const {
      return std::any_of(menuRects.begin(), menuRects.end(), [&](const QRect& m) { return m.contains(p); });
    }
  };

  // What of the user's input did not come while A was veiled, in a report.
  static std::string notVeiledText(const VeilRound& r) {
    return std::string(r.looks > 0 ? "" : "; the screen was not looked at while A was veiled") +
           (r.step == Step::Done ? "" : "; A was withdrawn before the user's input was done") +
           (r.keysWhileVeiled ? "" : "; the keys came after") + (r.clickWhileVeiled ? "" : "; the click came after") +
           (r.givenWhileVeiled ? "" : "; the keys typed once A had the keyboard came after") +
           (r.listClickWhileVeiled ? "" : "; the click on the button of A's box with a list came after") +
           (r.passedOnWhileVeiled ? "" : "; A was withdrawn before the program had heard that it held the keyboard") +
           (r.passedOnAgainWhileVeiled ? ""
                                       : "; A was withdrawn before it was given the keyboard once more, or before the "
                                         "program had heard that it held it");
  }

  // A control's point in the screen's pixels, `at` in its own logical pixels.
  QPoint pixelOf(const VeilRound& r, const QWidget* w, QPoint at) const {
    const QWidget* top = w->window();
    const QPoint origin = lh::tools::rectOnRoot(r.c, r.root, nativeOf(top)).topLeft();
    const QPoint p = w->mapTo(top, at);
    return origin + QPoint(static_cast<int>(std::lround(p.x() * r.scale)), static_cast<int>(std::lround(p.y() * r.scale)));
  }

  // Whether A is mapped in the window manager's frame and focused, and the program has heard so.
  bool aUp(VeilRound& r) {
    r.native = nativeOf(r.a);
    return r.native != XCB_WINDOW_NONE && screen_.of(r.native).viewable &&
           lh::tools::parentOf(r.c, r.native) != r.root && r.a->windowHandle() != nullptr &&
           r.a->windowHandle()->isExposed() && lh::tools::focusIn(r.c, r.root, lh::tools::inputFocus(r.c), r.native);
  }

  // Waits until Qt has heard everything the X server sent the program before now.
  bool caughtUpWithX(VeilRound& r) {
    const int wanted = r.input->marksSeen() + 1;
    screen_.mark(r.mainNative);
    const bool seen = waitFor([&] { return r.input->marksSeen() >= wanted; }, 5000);
    // (Qt delivers what it read with the mark as the event loop turns once more.)
    turnEventLoop();
    return seen;
  }

  // The windows of A's open on the screen (a box's list, say), closed once named.
  static std::vector<std::string> closeOpened(const VeilRound& r) {
    std::vector<std::string> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == r.a || !w->isVisible()) continue;
      for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        if (p != r.a) continue;
        found.push_back(w->metaObject()->className());
        break;
      }
    }
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != r.a && w->isVisible() && w->parentWidget() != nullptr && w->parentWidget()->window() == r.a) w->close();
    }
    return found;
  }

  // B's window, once the program has made it, and its native window.
  QWidget* bWindow(const VeilRound& r) {
    for (lh::Form* f : d_->program().windows()) {
      if (f->name() == r.bName) return d_->view().window(*f);
    }
    return nullptr;
  }
  xcb_window_t bNative(const VeilRound& r) { return nativeOf(bWindow(r)); }

  // Where the X input focus is, in a report.
  std::string focusText(const VeilRound& r, xcb_window_t focus) {
    if (focus == XCB_WINDOW_NONE) return "on no window";
    if (focus == 1) return "PointerRoot";
    if (focus == r.root) return "on the root window";
    for (lh::Form* f : d_->program().windows()) {
      const xcb_window_t w = nativeOf(d_->view().window(*f));
      if (w != XCB_WINDOW_NONE && lh::tools::focusIn(r.c, r.root, focus, w)) return "on " + f->name();
    }
    return "on window " + std::to_string(focus) + ", not the program's";
  }

  // Whether the program has heard that `window` holds the keyboard (Qt's focus window) and that B
  // is on the screen (its window exposed): a veiled A must then have passed the keyboard on.
  bool heardHeldAndBUp(const VeilRound& r, const QWidget* window) {
    const QWidget* b = bWindow(r);
    return window->windowHandle() != nullptr && QGuiApplication::focusWindow() == window->windowHandle() &&
           b != nullptr && b->windowHandle() != nullptr && b->windowHandle()->isExposed();
  }

  // Whether A, given the X input focus while veiled, has passed it on to B, the window shown in its
  // place, as it must as soon as B is on the screen: true once the focus is in B; false (where it
  // was in `went`) once it is elsewhere while A is mapped, or still on A once the program has heard
  // that A holds it and that B is on the screen and has had its turn (the event loop turned and
  // what the program asked of the X server handled), or still on A as the window manager withdraws
  // A in the last try; nothing while still waited for. A withdrawn before the program has heard so,
  // in an earlier try, leaves nothing to judge (`whileVeiled` false): a busy machine, the round again.
  std::optional<bool> passedOn(VeilRound& r, bool& whileVeiled, std::string& went) {
    const xcb_window_t b = bNative(r);
    // (The focus read once for each look, before A's map state: a focus that moves on meanwhile
    // is seen at the next look.)
    const auto inB = [&](xcb_window_t focus) {
      return b != XCB_WINDOW_NONE && lh::tools::focusIn(r.c, r.root, focus, b);
    };
    const xcb_window_t focus = lh::tools::inputFocus(r.c);
    if (inB(focus)) return true;
    if (!screen_.of(r.native).mapped) {
      went = "still on A as the window manager withdrew it, in the last try";
      if (!r.lastTry) whileVeiled = false;
      return false;
    }
    if (!lh::tools::focusIn(r.c, r.root, focus, r.native)) {
      went = focusText(r, focus);
      return false;
    }
    if (heardHeldAndBUp(r, r.a)) {
      turnEventLoop();
      lh::tools::roundTripOnQts();
      const xcb_window_t now = lh::tools::inputFocus(r.c);
      if (inB(now)) return true;
      if (lh::tools::focusIn(r.c, r.root, now, r.native) && screen_.of(r.native).mapped) {
        went = "still on A once the program had heard that A held it and that B was on the screen";
        return false;
      }
      return std::nullopt;
    }
    if (msSince(r.passing) > catchUpMs(r.lag) + r.answerMs) {
      went = "still on A";
      return false;
    }
    return std::nullopt;
  }

  // A shown; once it is mapped in a frame and focused, where it stands.
  bool showToBeVeiled(VeilRound& r, const Pair& pair) {
    r.lag = screen_.lag();
    r.answerMs = turnsMs({0, 1}, r.lag, screen_.mode());
    r.c = screen_.connection();
    r.root = screen_.root();
    // (R may hide a window veiled, whose withdrawal comes at the answer, and whose question asked
    // then is answered in its turn: the program settles a turn and an answer later.)
    begin(pair, r.what, true, r.lag + r.answerMs);
    r.before = lh::tools::shotOf(r.c, r.root, QRect(0, 0, 32767, 32767));
    r.input = std::make_unique<lh::tools::InputWatch>(*d_, screen_.markProperty());
    r.changes = std::make_unique<lh::tools::HiddenChanges>(d_->program());
    r.form = &d_->program().form(pair.a.window);
    r.bName = d_->program().form(pair.b.window).name();
    run(d_->program(), pair.a.id);
    r.a = d_->view().window(pair.a.window);
    r.mainWindow = d_->view().window(d_->main());
    if (!waitFor([&] { return aUp(r); }, catchUpMs(r.lag))) {
      check(false, r.what + ": A mapped in the window manager's frame and focused, and the program has heard so (" +
                       lookAt(*d_, screen_, pair.a.window).screenText() + ")");
      return false;
    }
    r.mappedAt = Clock::now();
    r.client = lh::tools::rectOnRoot(r.c, r.root, r.native);
    r.aFrame = screen_.of(r.native).frame;
    r.scale = r.a->devicePixelRatioF();
    r.mainNative = nativeOf(r.mainWindow);
    return true;
  }

  // A's first box that takes typing and its first option button that is off, and where they are
  // clicked.
  bool findUserControls(VeilRound& r) {
    for (lh::Control* control : r.form->controls()) {
      const bool usable = control->effectivelyVisible() && control->effectivelyEnabled();
      const bool types = control->kind() == lh::Kind::ComboBox || (control->kind() == lh::Kind::TextBox && !control->locked());
      if (r.typing == nullptr && usable && types) r.typing = control;
      if (r.option == nullptr && usable && control->kind() == lh::Kind::OptionButton && !control->isOn()) r.option = control;
    }
    if (r.typing == nullptr || r.option == nullptr || d_->view().widget(*r.typing) == nullptr ||
        d_->view().widget(*r.option) == nullptr) {
      check(false, r.what + ": A has a box that takes typing and an option button that is off");
      return false;
    }
    r.typingWidget = d_->view().widget(*r.typing);
    // (A box with a list is clicked in its edit box, left of its button.)
    r.typingAt = pixelOf(r, r.typingWidget,
                         r.typing->kind() == lh::Kind::ComboBox
                             ? QPoint(r.typingWidget->width() / 4, r.typingWidget->height() / 2)
                             : r.typingWidget->rect().center());
    const QWidget* optionWidget = d_->view().widget(*r.option);
    r.optionAt = pixelOf(r, optionWidget, QPoint(std::min(8, optionWidget->width() / 2), optionWidget->height() / 2));
    r.typedBefore = r.typing->text();
    r.optionName = r.option->name();
    return true;
  }

  // A real click puts the keyboard focus in A's box; A's picture, once painted.
  bool focusBoxAndTakePicture(VeilRound& r) {
    xdotool({QStringLiteral("mousemove"), QString::number(r.typingAt.x()), QString::number(r.typingAt.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    caughtUpWithX(r);
    // (The model learns nothing of where Qt's focus goes but by what the user types there.)
    const auto typingFocused = [&] {
      const QWidget* focus = r.a->focusWidget();
      return focus != nullptr && (focus == r.typingWidget || r.typingWidget->isAncestorOf(focus));
    };
    if (!waitFor(typingFocused, 2000)) {
      check(false, r.what + ": a click at " + text(r.typingAt) + " puts the keyboard focus in A's " + r.typing->name());
      return false;
    }
    lh::tools::waitQuiet<std::vector<uint32_t>>(
        [&] {
          r.old = lh::tools::shotOf(r.c, r.root, r.client);
          return r.old.pixels;
        },
        kPaintedQuietMs, 3000);
    r.plain = lh::tools::plainColours(r.old);
    return true;
  }

  // The main window's menus, opened over A down to B's entry by real pointer moves, and their
  // picture.
  bool openMenusOverA(VeilRound& r) {
    QMenuBar* menuBar = r.mainWindow != nullptr ? r.mainWindow->findChild<QMenuBar*>() : nullptr;
    const lh::Control* entry = d_->main().control(kHiderEntry);
    std::vector<QAction*> path;
    const std::function<bool(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) {
      for (QAction* action : actions) {
        path.push_back(action);
        if (action->text().remove(QLatin1Char('&')).toStdString() == entry->text()) return true;
        if (action->menu() != nullptr && find(action->menu()->actions())) return true;
        path.pop_back();
      }
      return false;
    };
    if (menuBar == nullptr || entry == nullptr || !find(menuBar->actions()) || path.size() < 2) {
      check(false, r.what + ": the main window's menus hold B's entry " + kHiderEntry);
      return false;
    }
    r.entryText = entry->text();
    const QPoint titleAt = pixelOf(r, menuBar, menuBar->actionGeometry(path.front()).center());
    // Its title is clicked where A leaves it in sight; else opened as that click opens it.
    if (r.aFrame.contains(titleAt)) {
      menuBar->setActiveAction(path.front());
    } else {
      xdotool({QStringLiteral("mousemove"), QString::number(titleAt.x()), QString::number(titleAt.y()),
               QStringLiteral("click"), QStringLiteral("1")});
    }
    std::vector<const QMenu*> menus;
    bool opened = waitFor([&] { return path.front()->menu()->isVisible(); }, 3000);
    for (std::size_t i = 1; opened && i < path.size(); ++i) {
      const QMenu* menu = path[i - 1]->menu();
      menus.push_back(menu);
      const QPoint at = pixelOf(r, menu, menu->actionGeometry(path[i]).center());
      xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
      opened = waitFor(
          [&] { return path[i]->menu() != nullptr ? path[i]->menu()->isVisible() : menu->activeAction() == path[i]; },
          3000);
    }
    if (!opened) {
      check(false, r.what + ": the main window's menus open down to " + entry->text());
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      return false;
    }
    for (const QMenu* menu : menus) r.menuRects.push_back(lh::tools::rectOnRoot(r.c, r.root, nativeOf(menu)));
    lh::tools::waitQuiet<std::vector<uint32_t>>(
        [&] {
          r.withMenus = lh::tools::shotOf(r.c, r.root, r.client);
          return r.withMenus.pixels;
        },
        kPaintedQuietMs, 3000);
    return true;
  }

  // B's entry chosen by a real click: the model hides A, which must leave room for the user's input
  // before the window manager answers the question asked at A's map.
  VeilHiding hideByB(VeilRound& r, bool lastTry) {
    QProcess clicking;
    clicking.start(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    if (!waitFor([&] { return !r.form->visible(); }, 5000)) {
      check(false, r.what + ": a click on " + r.entryText + " hides A");
      return VeilHiding::Ended;
    }
    r.hiddenAt = Clock::now();
    clicking.waitForFinished(5000);
    const int hiddenAfterMs =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(r.hiddenAt - r.mappedAt).count());
    const bool inTime = hiddenAfterMs + r.lag + kVeilRoomMs < r.answerMs;
    const std::string timing = r.what + ": A hidden " + std::to_string(hiddenAfterMs) + " ms after it was mapped, so " +
                               "that B is mapped (a delay, " + std::to_string(r.lag) + " ms, after the hide) " +
                               std::to_string(kVeilRoomMs) + " ms or more before the window manager answers the " +
                               "question asked at A's map (" + std::to_string(r.answerMs) + " ms)";
    if (!inTime) {
      // A machine too slow for the window manager's delay leaves nothing to judge; in none of the
      // tries, a failure.
      if (!lastTry) {
        note(timing + ": not so, the round again");
        return VeilHiding::TooLate;
      }
      check(false, timing + ": not so in any of " + std::to_string(kVeilTries) + " tries, the round not judged");
      return VeilHiding::Ended;
    }
    return VeilHiding::InTime;
  }

  // One look at the screen while A is veiled, `took` ms after the hide: where the focus is, and how
  // much of A's old picture and of the menus stands where A stood.
  void lookWhileVeiled(VeilRound& r, int took) {
    const bool focused = lh::tools::focusIn(r.c, r.root, lh::tools::inputFocus(r.c), r.native);
    // (B on the screen for longer than the bound: the program has had the time to hear of it.)
    const xcb_window_t b = bNative(r);
    if (r.bUpMs < 0 && b != XCB_WINDOW_NONE && screen_.of(b).viewable) r.bUpMs = took;
    const bool bUp = r.bUpMs >= 0 && took - r.bUpMs > r.bound;
    const lh::tools::Shot now = lh::tools::shotOf(r.c, r.root, r.client);
    // Windows mapped in front of A's frame now cover what they cover.
    const std::vector<QRect> covered = lh::tools::inFrontOf(r.c, r.root, r.native);
    r.lookMs = std::max(r.lookMs, msSince(r.hiddenAt) - took);
    if (took <= r.bound || now.pixels.empty() || now.rect != r.old.rect || r.withMenus.rect != r.old.rect) return;
    ++r.looks;
    if (r.shapeThen.empty()) r.shapeThen = lh::tools::shapeText(r.c, r.native);
    if (focused && bUp && r.focusedLooks++ == 0) r.firstFocusedMs = took;
    Stale oldNow, menusNow;
    oldNow.atMs = menusNow.atMs = took;
    for (int y = r.client.top(); y <= r.client.bottom(); ++y) {
      for (int x = r.client.left(); x <= r.client.right(); ++x) {
        const QPoint p(x, y);
        if (std::any_of(covered.begin(), covered.end(), [&](const QRect& m) { return m.contains(p); })) continue;
        const uint32_t was = r.old.at(p), is = now.at(p), under = r.beneath(p);
        if (!r.isPlain(was) && was != under) {
          ++oldNow.of;
          if (is == was) ++oldNow.count;
        }
        const uint32_t menu = r.withMenus.at(p);
        if (r.inMenus(p) && menu != was && menu != under && !r.isPlain(menu)) {
          ++menusNow.of;
          if (is == menu) ++menusNow.count;
        }
      }
    }
    if (r.worstOld.atMs < 0 || oldNow.share() > r.worstOld.share()) r.worstOld = oldNow;
    if (r.worstMenus.atMs < 0 || menusNow.share() > r.worstMenus.share()) r.worstMenus = menusNow;
  }

  // Whether B holds the X input focus, and the program has heard so and everything before.
  bool bHoldsKeyboard(VeilRound& r) {
    const QWidget* b = bWindow(r);
    if (b == nullptr || !heardHeldAndBUp(r, b) ||
        !lh::tools::focusIn(r.c, r.root, lh::tools::inputFocus(r.c), bNative(r))) {
      return false;
    }
    caughtUpWithX(r);
    return true;
  }

  // A given the X input focus while veiled, and the keys and F4 typed at once.
  void giveAKeyboard(VeilRound& r) {
    r.changes->reset();
    r.focusBefore = lh::tools::inputFocus(r.c);
    xcb_set_input_focus(r.c, XCB_INPUT_FOCUS_PARENT, r.native, XCB_CURRENT_TIME);
    // (A round trip: the focus is set before the keys come.)
    r.givenFocus = lh::tools::focusIn(r.c, r.root, lh::tools::inputFocus(r.c), r.native);
    xdotool({QStringLiteral("type"), QString::fromUtf8(kTyped)});
    // (F4 drops a box's list down.)
    xdotool({QStringLiteral("key"), QStringLiteral("F4")});
    caughtUpWithX(r);
    // (What the program asked of the X server meanwhile, the keyboard passed on, is handled before
    // the screen is looked at again.)
    lh::tools::roundTripOnQts();
    r.givenChanges = r.changes->changes();
    r.givenText = r.typing->text();
    r.givenWhileVeiled = screen_.of(r.native).mapped;
    r.passing = Clock::now();
  }

  // Once the keyboard given to A has gone on (or not): what the keys opened is closed, and the
  // focus is where it was before, so that what follows is judged as it would be without them; a
  // real click on the button of A's box with a list, which drops the list down where it reaches
  // the box.
  void afterPassing(VeilRound& r) {
    r.givenPopups = closeOpened(r);
    if (!r.passedOn && r.focusBefore != XCB_WINDOW_NONE) {
      xcb_set_input_focus(r.c, XCB_INPUT_FOCUS_PARENT, r.focusBefore, XCB_CURRENT_TIME);
      caughtUpWithX(r);
    }
    // (Where A stood, once it is withdrawn, a click reaches what stands there now.)
    if (!screen_.of(r.native).mapped) {
      r.listClickWhileVeiled = false;
      return;
    }
    if (r.typing->kind() == lh::Kind::ComboBox) {
      const QPoint buttonAt = pixelOf(r, r.typingWidget, QPoint(r.typingWidget->width() - 6, r.typingWidget->height() / 2));
      xdotool({QStringLiteral("mousemove"), QString::number(buttonAt.x()), QString::number(buttonAt.y()),
               QStringLiteral("click"), QStringLiteral("1")});
      caughtUpWithX(r);
      r.listClickOpened = closeOpened(r);
      r.listClickWhileVeiled = screen_.of(r.native).mapped;
    }
  }

  // The user's next step while A is veiled, where the one before is done.
  void userStep(VeilRound& r) {
    switch (r.step) {
      case Step::Type:
        r.changes->reset();
        r.input->reset();
        r.changes->listen(true);
        r.user.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QString::fromUtf8(kTyped)});
        r.step = Step::Typing;
        break;
      case Step::Typing:
        if (r.user.state() != QProcess::NotRunning) break;
        caughtUpWithX(r);
        r.keysReached = r.input->whileHidden();
        r.keysAnywhere = r.input->all();
        r.keyChanges = r.changes->changes();
        r.keysWhileVeiled = screen_.of(r.native).mapped;
        r.step = Step::Click;
        break;
      case Step::Click:
        r.changes->reset();
        r.input->reset();
        r.user.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(r.optionAt.x()),
                                                 QString::number(r.optionAt.y()), QStringLiteral("click"),
                                                 QStringLiteral("1")});
        r.step = Step::Clicking;
        break;
      case Step::Clicking:
        if (r.user.state() != QProcess::NotRunning) break;
        caughtUpWithX(r);
        r.clicksReached = r.input->whileHidden();
        r.clickChanges = r.changes->changes();
        r.clickWhileVeiled = screen_.of(r.native).mapped;
        r.step = Step::Given;
        break;
      case Step::Given:
        // In the round shown again once withdrawn, A is given the keyboard once B holds it (the
        // window manager and Qt give a window the keyboard at its map) and the program has heard
        // so, as the user clicks A's frame once B has appeared: the focus then reaches B again by
        // the program's passing it on alone. In the other, at once, before B is on the screen.
        if (!r.againWhileVeiled && !bHoldsKeyboard(r)) break;
        giveAKeyboard(r);
        r.step = Step::Passing;
        break;
      case Step::Passing: {
        const std::optional<bool> passed = passedOn(r, r.passedOnWhileVeiled, r.focusWent);
        if (!passed) break;
        r.passedOn = *passed;
        afterPassing(r);
        r.step = r.againWhileVeiled ? Step::GivenAgain : Step::Done;
        break;
      }
      case Step::GivenAgain:
        // To be shown again while veiled, A is given the X input focus once more, as a window
        // manager gives it at a late map, and nothing of the user's comes after: the program
        // passes the keyboard on at a time it has heard of no event at, and A, shown again by the
        // program alone, must still get the keyboard back. B has had the keyboard by then, the
        // last of the program's windows to have it, after the main window and R.
        // Keys typed at once then, before the program can pass the keyboard on, follow it to B.
        caughtUpWithX(r);
        r.input->reset();
        xcb_set_input_focus(r.c, XCB_INPUT_FOCUS_PARENT, r.native, XCB_CURRENT_TIME);
        r.passing = Clock::now();
        if (!lh::tools::focusIn(r.c, r.root, lh::tools::inputFocus(r.c), r.native)) {
          // The X server gives the focus to none but a viewable window: where A was withdrawn
          // (its frame unmapped) just before, a busy machine has left nothing to judge.
          if (!lh::tools::viewableOnX(r.c, r.native)) r.passedOnAgainWhileVeiled = false;
          r.step = Step::Done;
          break;
        }
        xdotool({QStringLiteral("type"), QString::fromUtf8(kTypedAgain)});
        caughtUpWithX(r);
        lh::tools::roundTripOnQts();
        if (r.input->all().count(r.bName) != 0) r.keysToBAgain = r.input->all().at(r.bName).keys;
        r.step = Step::PassingAgain;
        break;
      case Step::PassingAgain: {
        const std::optional<bool> passed = passedOn(r, r.passedOnAgainWhileVeiled, r.focusWentAgain);
        if (!passed) break;
        r.passedOnAgain = *passed;
        r.step = Step::Done;
        break;
      }
      case Step::Done:
        r.changes->listen(false);
        break;
    }
  }

  // From the hide until A is withdrawn (or, in the round shown again while veiled, the user's
  // input is done): the screen looked at, and the user's input made, in turns.
  void watchWhileVeiled(VeilRound& r) {
    const int spanMs = catchUpMs(r.lag) + r.answerMs;
    for (;;) {
      const int took = msSince(r.hiddenAt);
      if (!screen_.of(r.native).mapped || took > spanMs) {
        // (A withdrawn while the keyboard given to it is waited for on B: judged as the
        // withdrawal found it.)
        if (r.step == Step::Passing || r.step == Step::PassingAgain) userStep(r);
        break;
      }
      if (r.againWhileVeiled && r.step == Step::Done && r.looks > 0) break;
      const int late = wakes_.allowanceMs(r.hiddenAt, kWakeSteps);
      r.bound = kMarginMs + static_cast<int>(r.handledMs) + r.lookMs + late;
      lookWhileVeiled(r, took);
      userStep(r);
      r.handledMs += turnEventLoopTimed();
    }
  }

  // The judgements of what the looks and the user's input while A was veiled found.
  void judgeWhileVeiled(VeilRound& r) {
    const std::string& what = r.what;
    const std::string shape =
        "; A's shapes after the hide: " + (r.shapeThen.empty() ? lh::tools::shapeText(r.c, r.native) : r.shapeThen);
    const auto failing = [&](bool ok) { return ok ? std::string() : shape; };
    const std::string span = std::to_string(r.looks) + " looks from " + std::to_string(r.bound) +
                             " ms after the hide until A was " + (r.againWhileVeiled ? "shown again" : "withdrawn") +
                             " (the margin, the program's handling, the longest look, the machine's late wakes)";
    check(r.inputWhileVeiled(),
          what + ": the user's keys and click came while A was veiled, and the screen was looked at then (" + span +
              notVeiledText(r) + ")");
    const bool focusOff = r.focusedLooks == 0;
    check(focusOff, what + ": the X input focus is off A once B is on the screen, " + span + ": on it in " +
                        std::to_string(r.focusedLooks) + " of them (first at " + std::to_string(r.firstFocusedMs) +
                        " ms)" + failing(focusOff));
    const auto reachedText = [](const std::map<std::string, lh::tools::InputWatch::Reached>& reached, bool keys,
                                const std::vector<std::string>& but = {}) {
      std::string out;
      for (const auto& [name, reach] : reached) {
        const int n = keys ? reach.keys : reach.presses;
        if (n > 0 && std::find(but.begin(), but.end(), name) == but.end()) {
          out += (out.empty() ? "" : ", ") + std::to_string(n) + (keys ? " key press" : " press") + (n == 1 ? "" : "es") +
                 " to " + name;
        }
      }
      return out.empty() ? std::string("none") : out;
    };
    const auto changesText = [](const std::vector<std::string>& list) {
      std::string out;
      for (const std::string& each : list) out += (out.empty() ? "" : ", ") + each;
      return out.empty() ? std::string("none") : out;
    };
    // (Keys the X server gives A, which holds the keyboard until B is on the screen, reach its
    // window and go no further.)
    const bool keysKept = r.keyChanges.empty() && r.typing->text() == r.typedBefore;
    check(keysKept, what + ": keys typed while A is veiled (\"" + kTyped + "\") change nothing of a window the model " +
                        "hides: they reached " + reachedText(r.keysReached, true) + "; the model's hidden windows changed: " +
                        changesText(r.keyChanges) + "; A's " + r.typing->name() + " holds \"" + r.typing->text() +
                        "\", held \"" + r.typedBefore + "\"" + failing(keysKept));
    const std::string keysElsewhere = reachedText(r.keysAnywhere, true, {r.bName, r.form->name()});
    const bool keysToB = keysElsewhere == "none";
    check(keysToB, what + ": keys typed at once after the hide (\"" + kTyped + "\") reach no window but B (" + r.bName +
                       "), shown in A's place (not the main window, which had the keyboard before A): " +
                       keysElsewhere + failing(keysToB));
    const bool givenKept = r.givenFocus && r.givenChanges.empty() && r.givenText == r.typedBefore && r.givenPopups.empty();
    check(givenKept, what + ": keys typed at once when A, veiled, is given the X input focus (\"" + kTyped +
                         "\", F4) change nothing of a window the model hides and open nothing of it: A " +
                         (r.givenFocus ? "had" : "did not get") + " the focus; the model's hidden windows changed: " +
                         changesText(r.givenChanges) + "; A's " + r.typing->name() + " held \"" + r.givenText +
                         "\" after them, \"" + r.typedBefore + "\" before; A's windows opened: " +
                         changesText(r.givenPopups) + failing(givenKept));
    check(r.passedOn, what + ": A, veiled and given the X input focus" +
                          (r.againWhileVeiled ? " before B is on the screen" : " once B has held it") +
                          ", passes it on to B, shown in its place: the focus " +
                          (r.passedOn ? "went there" : "did not go there: " + r.focusWent) + failing(r.passedOn));
    if (r.againWhileVeiled) {
      check(r.passedOnAgain, what + ": A, veiled and given the X input focus once more, passes it on to B, the window "
                                    "that had it last: the focus " +
                                    (r.passedOnAgain ? "went there" : "did not go there: " + r.focusWentAgain) +
                                    failing(r.passedOnAgain));
      const bool followed = r.keysToBAgain >= 2;
      check(followed, what + ": keys typed at once when A, veiled, is given the X input focus once more (\"" +
                          kTypedAgain + "\") follow the keyboard to B: " + std::to_string(r.keysToBAgain) +
                          " key presses reached it" + failing(followed));
    }
    if (r.typing->kind() == lh::Kind::ComboBox) {
      check(r.listClickOpened.empty(), what + ": a click on the button of A's " + r.typing->name() +
                                           " while A is veiled opens nothing of A's: " +
                                           changesText(r.listClickOpened) + failing(r.listClickOpened.empty()));
    }
    const bool clickKept = reachedText(r.clicksReached, false) == "none" && r.clickChanges.empty();
    check(clickKept, what + ": a click where A's " + r.optionName + " stood (" + text(r.optionAt) +
                         ") while A is veiled reaches no window the model hides: " +
                         reachedText(r.clicksReached, false) + "; the model's hidden windows changed: " +
                         changesText(r.clickChanges) + failing(clickKept));
    const auto staleText = [](const Stale& s, const char* of) {
      return std::to_string(s.count) + " of " + std::to_string(s.of) + " pixels of " + of + " (at " +
             std::to_string(s.atMs) + " ms; at most " + std::to_string(static_cast<int>(kStaleShare * 100)) + "%)";
    };
    const bool pictureGone = r.worstOld.of > 0 && r.worstOld.count <= kStaleShare * r.worstOld.of;
    check(pictureGone, what + ": where A stood, its old picture is gone while it is veiled: at worst " +
                           staleText(r.worstOld, "A's picture (other than its plain colours)") + " still stood" +
                           failing(pictureGone));
    const bool menusGone = r.worstMenus.of > 0 && r.worstMenus.count <= kStaleShare * r.worstMenus.of;
    check(menusGone, what + ": where A stood, nothing of the menus closed over it stays while it is veiled: at worst " +
                         staleText(r.worstMenus, "the menus") + " still stood" + failing(menusGone));
  }

  // A's opener chosen again: A whole, its picture back, and it takes keys and clicks.
  void judgeShownAgain(VeilRound& r, const Pair& pair) {
    const std::string& what = r.what;
    xcb_connection_t* c = r.c;
    run(d_->program(), pair.a.id);
    if (!waitFor([&] { return aUp(r); }, catchUpMs(r.lag) + r.answerMs)) {
      check(false, what + ": A shown again, mapped and focused (" + lookAt(*d_, screen_, pair.a.window).screenText() +
                       "; the focus " + (lh::tools::focusIn(c, r.root, lh::tools::inputFocus(c), r.native) ? "on" : "off") +
                       " it; " + lh::tools::shapeText(c, r.native) + ")");
      return;
    }
    const QSize size = lh::tools::rectOnRoot(c, r.root, r.native).size();
    const bool whole = lh::tools::wholeShape(lh::tools::shapeOf(c, r.native, XCB_SHAPE_SK_BOUNDING), size) &&
                       lh::tools::wholeShape(lh::tools::shapeOf(c, r.native, XCB_SHAPE_SK_INPUT), size);
    check(whole, what + ": A shown again is whole: " + lh::tools::shapeText(c, r.native) + " (" +
                     std::to_string(size.width()) + "x" + std::to_string(size.height()) + ")");
    // (Painted as the program gets to it: on a busy machine, after a while.)
    const QRect clientAgain = lh::tools::rectOnRoot(c, r.root, r.native);
    int back = 0, picture = 0;
    waitFor(
        [&] {
          const lh::tools::Shot again = lh::tools::shotOf(c, r.root, clientAgain);
          back = picture = 0;
          if (again.pixels.size() == r.old.pixels.size()) {
            for (std::size_t i = 0; i < r.old.pixels.size(); ++i) {
              if (r.isPlain(r.old.pixels[i])) continue;
              ++picture;
              if (again.pixels[i] == r.old.pixels[i]) ++back;
            }
          }
          return picture > 0 && back >= kBackShare * picture;
        },
        catchUpMs(r.lag));
    check(picture > 0 && back >= kBackShare * picture,
          what + ": A's picture is back: " + std::to_string(back) + " of " + std::to_string(picture) +
              " of its pixels (other than its plain colours) as before (at least " +
              std::to_string(static_cast<int>(kBackShare * 100)) + "%; at " + rectText(clientAgain) + ", was " +
              rectText(r.client) + ")");
    xdotool({QStringLiteral("mousemove"), QString::number(r.optionAt.x()), QString::number(r.optionAt.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    caughtUpWithX(r);
    check(r.option->isOn(), what + ": A shown again takes a click: its " + r.optionName + " at " + text(r.optionAt) +
                                " is " + (r.option->isOn() ? "on" : "still off"));
    // (Clicked in its box first, as a user would: the click before moved the focus.)
    xdotool({QStringLiteral("mousemove"), QString::number(r.typingAt.x()), QString::number(r.typingAt.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    caughtUpWithX(r);
    r.input->reset();
    const std::string typedThen = r.typing->text();
    xdotool({QStringLiteral("type"), QString::fromUtf8(kTyped)});
    caughtUpWithX(r);
    const int keys = r.input->all().count(r.form->name()) != 0 ? r.input->all().at(r.form->name()).keys : 0;
    check(r.typing->text() != typedThen && keys >= 3,
          what + ": A shown again takes the keys typed in its " + r.typing->name() + ": " + std::to_string(keys) +
              " key presses reached it, its text went from \"" + typedThen + "\" to \"" + r.typing->text() + "\"");
  }

  // How a wait bounded as judge bounds it ended: whether what was waited for came, after how long,
  // and the bound with its parts.
  struct Waited {
    bool done = false;
    int took = 0;
    int bound = 0;
    int handledMs = 0;
    int lookMs = 0;
    int late = 0;
    std::string text(const Start& start) const {
      return "within " + std::to_string(bound) + " ms of " + start.after + " (" + turnsText(start.turns) + ", " +
             std::to_string(start.marginMs) + " ms, " + std::to_string(handledMs) +
             " ms the program spent handling events, " + std::to_string(lookMs) + " ms a look at the screen took and " +
             std::to_string(late) + " ms for the machine's late wakes): " + (done ? "after " : "not after ") +
             std::to_string(took) + " ms";
    }
  };
  // Turns the event loop until `done` holds, at most for what the wait needs of the window manager
  // from `start` on, the margin, the time the program spent handling events meanwhile, the longest
  // look and what the machine's late wakes add to it.
  Waited waitWithin(const Start& start, const std::function<bool()>& done) {
    const int needed = turnsMs(start.turns, screen_.lag(), screen_.mode());
    double handledMs = start.handledMs;
    Waited w;
    for (;;) {
      // (Timed as the look starts: a look that finds the screen put right tells of a time before.)
      w.took = msSince(start.at);
      w.late = wakes_.allowanceMs(start.at, kWakeSteps);
      w.bound = needed + start.marginMs + static_cast<int>(handledMs) + w.lookMs + w.late;
      w.done = done();
      // (The longest look: the screen may have been put right as one began.)
      w.lookMs = std::max(w.lookMs, msSince(start.at) - w.took);
      if (w.done || w.took > w.bound) break;
      handledMs += turnEventLoopTimed();
    }
    w.handledMs = static_cast<int>(handledMs);
    return w;
  }

  // Judges every window of the program from `start` on: the screen comes to agree with the model
  // within what that needs of the window manager, the margin and what the machine's late wakes
  // add to it. Each window the model shows is compared, and every window it hides (and has been
  // made) at once; every window stood nowhere but where the model holds it while mapped since the
  // mark; and the model still holds every window where the openings put it (`held`, under the
  // check's own window manager, which puts every window where it is asked to): a window the
  // program moved late is not to be taken for one the window manager put elsewhere.
  void judge(std::uint64_t since, const std::string& what, const Start& start, const std::optional<Held>& held) {
    const Waited waited = waitWithin(start, [&] { return agrees(*d_, screen_); });
    check(waited.done, what + ": the screen agrees with the model " + waited.text(start));
    std::string hidden;
    std::string shownAnyway;
    for (const Look& look : lookAt(*d_, screen_)) {
      if (look.modelShows) {
        check(look.agrees(), what + ": " + look.modelText() + ", " + look.screenText());
      } else if (look.made) {
        hidden += (hidden.empty() ? "" : ", ") + look.name;
        if (!look.agrees()) shownAnyway += "; " + look.modelText() + ", " + look.screenText();
      }
    }
    if (!hidden.empty()) check(shownAnyway.empty(), what + ": the model hides " + hidden + ", unmapped" + shownAnyway);
    std::string stood;
    std::string elsewhere;
    for (lh::Form* form : d_->program().windows()) {
      const xcb_window_t native = nativeOf(d_->view().window(*form));
      if (native == XCB_WINDOW_NONE) continue;
      const QPoint home = pixelOfTwips(form->left(), form->top());
      const std::vector<QPoint> places = frames_.placesSince(native, since);
      if (places.empty()) continue;
      stood += (stood.empty() ? "" : ", ") + form->name();
      if (std::all_of(places.begin(), places.end(), [&](const QPoint& p) { return p == home; })) continue;
      std::string passed;
      for (const QPoint& p : places) passed += " " + text(p);
      elsewhere += "; " + form->name() + " stood elsewhere than " + text(home) + ", at" + passed;
    }
    if (!stood.empty()) {
      check(elsewhere.empty(),
            what + ": " + stood + ", each stood nowhere but where the model holds it while mapped" + elsewhere);
    }
    if (!held || !lagging_) return;
    std::string moved;
    for (const lh::Form* form : d_->program().windows()) {
      const auto it = held->find(form->name());
      const QPoint now(form->left(), form->top());
      if (it != held->end() && it->second != now) {
        moved += "; " + form->name() + " at " + text(now) + " twips, put at " + text(it->second);
      }
    }
    check(moved.empty(), what + ": the model holds every window where the openings put it" + moved);
  }

  // Judges once the window manager has caught up with everything the program asked during the
  // openings (the event loop turned once first, so that the program's last requests and questions
  // have gone). What may be left then is a turn: the answer to a question the program asked as the
  // window manager mapped a window, or a request it made on what the window manager did last (a
  // window destroyed made anew), which takes no longer.
  void judgeCaughtUp(std::uint64_t since, const std::string& what, const std::optional<Held>& held,
                     int marginMs = kMarginMs) {
    turnEventLoop();
    if (screen_.catchUp(catchUpMs(screen_.lag())) < 0) check(false, what + ": the window manager catches up");
    judge(since, what, {Clock::now(), "the window manager caught up", Turns{0, 1}, marginMs}, held);
  }

  // Hides the pair's A, shown, by B's opener, and times how long it stays on the screen: the
  // milliseconds from the opener to the first look that finds it unmapped (or gone), -1 where it
  // stays. `meanwhile` is given the milliseconds at each look, and the wait goes on until it says
  // it is done too.
  int hideTimed(const Pair& pair, const std::function<bool(int)>& meanwhile = [](int) { return true; }) {
    const xcb_window_t a = nativeOf(d_->view().window(pair.a.window));
    const Clock::time_point from = Clock::now();
    run(d_->program(), pair.b.id);
    hideSpent_ = {msSince(from), 0};
    int leftMs = -1;
    bool done = false;
    while (leftMs < 0 || !done) {
      const int elapsed = msSince(from);
      if (leftMs < 0 && !screen_.of(a).mapped) leftMs = elapsed;
      done = done || meanwhile(elapsed);
      if (elapsed > catchUpMs(screen_.lag())) break;
      const Clock::time_point turn = Clock::now();
      turnEventLoop();
      if (leftMs < 0) hideSpent_.turnMs = std::max(hideSpent_.turnMs, msSince(turn));
    }
    return leftMs;
  }

  // Where the last hideTimed spent its time before the window left: in the opener's handler, and
  // in the longest turn of the event loop.
  struct HideSpent {
    int handlerMs = 0;
    int turnMs = 0;
  };
  static std::string spentText(const HideSpent& s) {
    return "the opener's handler " + std::to_string(s.handlerMs) + " ms, the longest turn of the event loop " +
           std::to_string(s.turnMs) + " ms";
  }

  // The first menu of the main window's menu bar; null where it has none.
  QAction* firstMenu() const {
    const QWidget* mainWindow = d_->view().window(d_->main());
    const QMenuBar* menuBar = mainWindow != nullptr ? mainWindow->findChild<QMenuBar*>() : nullptr;
    QAction* first = menuBar != nullptr && !menuBar->actions().isEmpty() ? menuBar->actions().front() : nullptr;
    return first != nullptr && first->menu() != nullptr ? first : nullptr;
  }

  // How long a window hidden stayed on the screen (hideTimed), in a report.
  static std::string leftText(int ms) {
    return ms < 0 ? "stays on the screen" : "leaves the screen " + std::to_string(ms) + " ms after B's opener";
  }

  static std::string rectText(const QRect& r) {
    return text(r.topLeft()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
  }

  Screen& screen_;
  lh::tools::FrameRecorder& frames_;
  const lh::tools::LateWakes& wakes_;
  std::vector<Pair> pairs_;
  const bool lagging_;
  std::unique_ptr<lh::app::Desktop> d_;
  std::size_t turn_ = 0;
  HideSpent hideSpent_;
  int failuresSeen_ = 0;  // the failures when the last sequence began
  int placements_ = 0;    // the main window's moves
};

// The modes of the check's own window manager at each of the delays.
void underLaggingManager(Screen& screen, Trial& trial, const std::vector<std::string>& modes,
                         const std::vector<int>& delays) {
  QElapsedTimer t;
  t.start();
  for (const int delay : delays) {
    const std::string lag = "lag " + std::to_string(delay) + " ms";
    screen.setLag(delay);
    for (const std::string& mode : modes) {
      // Each mode starts anew, so that no window left as another mode left it counts against it.
      screen.setMode(mode);
      const std::string prefix = lag + ", " + mode;
      note(prefix + " (from " + std::to_string(t.elapsed() / 1000) + " s)");
      trial.start(prefix);
      if (&mode == &modes.front()) {
        const qint64 took = screen.catchUp(catchUpMs(delay));
        check(took >= delay, lag + ": the window manager maps a window late (" +
                                 (took < 0 ? std::string("not at all") : "after " + std::to_string(took) + " ms") + ")");
      }
      const Act act = actOf(mode);
      if (act == Act::None) {
        for (const char* steps : kSequences) trial.sequence(prefix, steps);
        trial.minimised(prefix, false);
        if (std::find(std::begin(kMinimisedHandledModes), std::end(kMinimisedHandledModes), mode) !=
            std::end(kMinimisedHandledModes)) {
          trial.minimised(prefix, true);
        }
      } else {
        for (const char* steps : kActSequences) trial.sequence(prefix, steps);
        // The user goes on at once after the window manager's act: shows the other window of the
        // pair over the one it acted on, or shows the one it mapped again.
        trial.sequence(prefix, act == Act::MapWithdrawn ? "A" : "ABA", act == Act::MapWithdrawn ? "R" : "B");
      }
      trial.placement(prefix);
      // The next round starts with the window manager done with this one's windows.
      trial.end();
    }
  }
  note("done in " + std::to_string(t.elapsed() / 1000) + " s");
}

// A window hidden while the program waits for an answer, under the check's own window manager in
// each of the modes at each of the delays.
void hidingUnderLaggingManager(Screen& screen, Trial& trial, const std::vector<std::string>& modes,
                               const std::vector<int>& delays) {
  for (const int delay : delays) {
    screen.setLag(delay);
    for (const std::string& mode : modes) {
      screen.setMode(mode);
      const std::string prefix = "lag " + std::to_string(delay) + " ms, " + mode + ", hidden at once";
      note(prefix);
      trial.start(prefix);
      trial.hiddenAtOnce(prefix);
      trial.end();
    }
  }
}

// A window the model hides while veiled, under the check's own window manager framing windows, in
// each of the modes at each of the delays: shown again once withdrawn, then while veiled; then a
// placement of framed windows.
void veilingUnderLaggingManager(Screen& screen, Trial& trial, const std::vector<std::string>& modes,
                                const std::vector<int>& delays) {
  for (const int delay : delays) {
    screen.setLag(delay);
    for (const std::string& mode : modes) {
      screen.setMode(mode);
      const std::string prefix = "lag " + std::to_string(delay) + " ms, " + mode + ", veiled";
      note(prefix);
      trial.start(prefix);
      for (int round = 1; round <= kVeilRounds; ++round) {
        // (Each try again with the window manager twice as late: room for a slow machine.)
        for (int tries = 1; !trial.veiled(prefix, round % 2 == 0, tries == kVeilTries); ++tries) {
          screen.setLag(delay << tries);
        }
        screen.setLag(delay);
      }
      // Windows in frames placed anew while mapped: the window manager moves their frames.
      trial.placement(prefix);
      trial.end();
    }
  }
}

// A real window manager stopped and continued in bursts.
void underBursts(Trial& trial, pid_t pid) {
  Bursts bursts(pid);
  trial.start("in bursts");
  for (const char* steps : kBurstSequences) {
    for (const int apart : kApartMs) trial.inBursts(bursts, steps, apart);
  }
  trial.whileStopped(bursts);
  trial.end();
}

}  // namespace

int main(int argc, char** argv) {
  lh::tools::failOnQtWarnings();
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  lh::app::setUpApplication();
  // Every mode at every delay, unless some are named.
  pid_t burstsOf = 0;
  bool hiding = false;
  bool veiling = false;
  std::vector<std::string> modes;
  std::vector<int> delays;
  const QStringList args = app.arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    const bool valued = i + 1 < args.size();
    if (args[i] == QStringLiteral("--bursts") && valued && args[i + 1].toInt() > 0) {
      burstsOf = static_cast<pid_t>(args[++i].toInt());
    } else if (args[i] == QStringLiteral("--hide-at-once")) {
      hiding = true;
    } else if (args[i] == QStringLiteral("--veil")) {
      veiling = true;
    } else if (args[i] == QStringLiteral("--mode") && valued &&
               (std::find(std::begin(kModes), std::end(kModes), args[i + 1].toStdString()) != std::end(kModes) ||
                std::find(std::begin(kVeilModes), std::end(kVeilModes), args[i + 1].toStdString()) !=
                    std::end(kVeilModes))) {
      modes.push_back(args[++i].toStdString());
    } else if (args[i] == QStringLiteral("--delay-ms") && valued && args[i + 1].toInt() > 0) {
      delays.push_back(args[++i].toInt());
    } else {
      std::fprintf(stderr,
                   "usage: %s [--bursts WINDOW_MANAGER_PID | [--hide-at-once | --veil] [--mode NAME]... [--delay-ms N]...]\n",
                   argv[0]);
      return 2;
    }
  }
  if ((hiding || veiling) && burstsOf != 0) {
    std::fprintf(stderr, "--hide-at-once and --veil run under the check's own window manager, not in bursts\n");
    return 2;
  }
  if (hiding && veiling) {
    std::fprintf(stderr, "--hide-at-once or --veil, not both\n");
    return 2;
  }
  // The veil needs a window manager that frames windows; the others are judged without frames.
  const auto framing = [](const std::string& mode) { return modeHas(mode, "frame"); };
  if (veiling ? !std::all_of(modes.begin(), modes.end(), framing) : std::any_of(modes.begin(), modes.end(), framing)) {
    std::fprintf(stderr, "--veil runs in modes that frame windows, and only it\n");
    return 2;
  }
  if (modes.empty() && veiling) modes.assign(std::begin(kVeilModes), std::end(kVeilModes));
  if (modes.empty()) modes.assign(std::begin(kModes), std::end(kModes));
  if (delays.empty() && veiling) delays.push_back(kVeilDelayMs);
  if (delays.empty()) delays.assign(std::begin(kDelaysMs), std::end(kDelaysMs));
  Screen screen;
  if (!screen.ok()) {
    std::fprintf(stderr, "no X11 display\n");
    return 2;
  }
  if (!waitFor([&] { return screen.managed(); }, 20000)) {
    std::fprintf(stderr, "no window manager manages the screen\n");
    return 2;
  }
  lh::tools::FrameRecorder frames;
  const std::vector<Pair> pairs = choosePairs(findOpeners());
  check(!pairs.empty(), "pairs of openers whose windows hide each other (" + std::to_string(pairs.size()) + ")");
  if (pairs.empty()) return summary();
  for (const Pair& pair : pairs) note("pair: " + pair.text());

  const lh::tools::LateWakes wakes;
  Trial trial(screen, frames, wakes, pairs, burstsOf == 0);
  if (burstsOf != 0) {
    underBursts(trial, burstsOf);
  } else if (hiding) {
    hidingUnderLaggingManager(screen, trial, modes, delays);
  } else if (veiling) {
    veilingUnderLaggingManager(screen, trial, modes, delays);
  } else {
    underLaggingManager(screen, trial, modes, delays);
  }
  return summary();
}
