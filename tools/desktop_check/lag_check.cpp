// Checks the program under a window manager that answers every request late
// (lingheng-lagging-wm: run it through tools/check-desktop.sh with LH_DESKTOP_WM=lagging): windows
// that hide each other, opened through the shell's openers in quick succession, end as the model
// shows them once the window manager has caught up. A window hidden and shown again before the
// window manager has handled its withdrawal must not be lost to that withdrawal handled late.
//
// For each delay of the window manager the program starts anew. Each sequence of openings starts
// with both of its windows hidden by a third one and all of it handled; after the sequence the
// check waits until the window manager has caught up and the screen agrees with the model:
// every window the model shows mapped, Normal, its frame (under this window manager the window
// itself) where the model holds it to the screen's pixel, every window it hides unmapped; and no
// window stood anywhere but where the model holds it while mapped during the sequence (a recorder
// on the root window follows every frame).
#include <QApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/setup.h"
#include "common/every_opener.h"
#include "desktop_check/frame_recorder.h"
#include "desktop_check/screen_pixels.h"
#include "desktop_check/tally.h"
#include "desktop_check/waits.h"
#include "desktop_check/x_atom.h"
#include "desktop_check/x_frame.h"
#include "desktop_check/x_manager.h"

namespace {

using lh::tools::check;
using lh::tools::findOpeners;
using lh::tools::hides;
using lh::tools::Opener;
using lh::tools::pixelOfTwips;
using lh::tools::run;
using lh::tools::settle;
using lh::tools::summary;
using lh::tools::turnEventLoop;
using lh::tools::waitFor;

// The window manager's delays tried, in milliseconds.
constexpr int kDelaysMs[] = {100, 300, 500, 800, 1000};
// How long the user waits between the openings of a sequence, from the one before handled, in
// milliseconds; at 0 the next one comes as soon as the event loop has turned once, as a double
// click's second click does.
constexpr int kApartMs[] = {0, 50, 200};
// The sequences, of the two openers of a pair.
constexpr const char* kSequences[] = {"ABA", "ABAB", "AA", "BAA"};
// How many pairs of openers take turns.
constexpr std::size_t kPairs = 3;

// How long the screen may take to agree with the model once everything asked of the window
// manager has been handled: the program may answer the window manager with requests of its own,
// each handled as late.
int agreeMs(int delayMs) { return 10 * delayMs + 5000; }

// ICCCM WM_STATE values.
constexpr int kWithdrawn = 0;
constexpr int kNormal = 1;

// The X server on a connection of the check's own: the window manager's delay, a probe window
// that tells when the window manager has caught up, and what the screen shows of a window.
class Screen {
 public:
  Screen() : c_(xcb_connect(nullptr, nullptr)) {
    if (!ok()) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    root_ = screen->root;
    visual_ = screen->root_visual;
    wmState_ = atom("WM_STATE");
    lag_ = atom("_LH_LAG_MS");
  }
  ~Screen() { xcb_disconnect(c_); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool ok() const { return xcb_connection_has_error(c_) == 0; }
  bool managed() const { return lh::tools::someoneManagesWindows(c_, root_); }

  // Sets the window manager's delay for the events that reach it from now on.
  void setLag(int ms) {
    const auto value = static_cast<uint32_t>(ms);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, lag_, XCB_ATOM_CARDINAL, 32, 1, &value);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }

  // Maps a probe window and waits until the window manager has mapped it: everything asked of
  // the window manager before it has then been handled, as it handles requests in order. Then
  // the probe goes. The milliseconds it took, or -1 if the window manager did not get there in
  // `ms`.
  qint64 catchUp(int ms) {
    const xcb_window_t probe = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, 0,
                      nullptr);
    xcb_map_window(c_, probe);
    xcb_flush(c_);
    QElapsedTimer t;
    t.start();
    const bool mapped = waitFor([&] { return mapState(probe) == XCB_MAP_STATE_VIEWABLE; }, ms);
    const qint64 took = t.elapsed();
    xcb_unmap_window(c_, probe);
    xcb_destroy_window(c_, probe);
    xcb_flush(c_);
    return mapped ? took : -1;
  }

  // What the screen shows of a top-level window.
  struct Shown {
    bool mapped = false;
    bool viewable = false;
    int wmState = kWithdrawn;
    QPoint frame;  // where the frame stands, when viewable
  };
  Shown of(xcb_window_t window) const {
    Shown s;
    const uint8_t state = mapState(window);
    s.mapped = state != XCB_MAP_STATE_UNMAPPED;
    s.viewable = state == XCB_MAP_STATE_VIEWABLE;
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, wmState_, wmState_, 0, 2), nullptr);
    if (r != nullptr && r->format == 32 && xcb_get_property_value_length(r) >= 4) {
      s.wmState = static_cast<int>(*static_cast<const uint32_t*>(xcb_get_property_value(r)));
    }
    std::free(r);
    if (s.viewable) s.frame = lh::tools::frameOnX(c_, root_, window).topLeft();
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

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_visualid_t visual_ = 0;
  xcb_atom_t wmState_ = XCB_ATOM_NONE;
  xcb_atom_t lag_ = XCB_ATOM_NONE;
};

std::string text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// What the model and the screen hold of one window of the program.
struct Look {
  std::string name;
  bool modelShows = false;
  QPoint twips;
  QPoint modelPixel;  // the screen's pixel of the model's position
  bool made = false;  // whether the window has been made on the X server
  Screen::Shown screen;

  bool agrees() const {
    if (!modelShows) return !screen.mapped;
    return screen.viewable && screen.wmState == kNormal && screen.frame == modelPixel;
  }
  std::string modelText() const {
    return modelShows ? "the model shows " + name + " at " + text(modelPixel) + " (" + text(twips) + " twips)"
                      : "the model hides " + name;
  }
  std::string screenText() const {
    if (!made) return "the screen has no window for it";
    const std::string state = screen.wmState == kNormal      ? "Normal"
                              : screen.wmState == kWithdrawn ? "Withdrawn"
                                                             : std::to_string(screen.wmState);
    const std::string map = screen.viewable ? "mapped at " + text(screen.frame)
                            : screen.mapped ? std::string("mapped, not viewable")
                                            : std::string("unmapped");
    return "the screen has it " + map + ", WM_STATE " + state;
  }
};

std::vector<Look> lookAt(lh::app::Desktop& d, const Screen& screen) {
  std::vector<Look> looks;
  for (lh::Form* form : d.program().windows()) {
    Look look;
    look.name = form->name();
    look.modelShows = form->visible();
    look.twips = QPoint(form->left(), form->top());
    look.modelPixel = pixelOfTwips(form->left(), form->top());
    // (A window never shown has no native window yet; asking for its id would make one.)
    const QWidget* w = d.view().window(*form);
    look.made = w != nullptr && w->testAttribute(Qt::WA_WState_Created) && w->internalWinId() != 0;
    if (look.made) look.screen = screen.of(static_cast<xcb_window_t>(w->internalWinId()));
    looks.push_back(std::move(look));
  }
  return looks;
}

bool agrees(lh::app::Desktop& d, const Screen& screen) {
  const std::vector<Look> looks = lookAt(d, screen);
  return std::all_of(looks.begin(), looks.end(), [](const Look& l) { return l.agrees(); });
}

// What the model and the screen hold of each window on which they differ.
std::string differences(lh::app::Desktop& d, const Screen& screen) {
  std::string out;
  for (const Look& look : lookAt(d, screen)) {
    if (!look.agrees()) out += (out.empty() ? "" : "; ") + look.modelText() + ", " + look.screenText();
  }
  return out;
}

// Two openers whose windows hide each other, and a third whose window hides both.
struct Pair {
  Opener a;
  Opener b;
  Opener reset;
  std::string text() const { return "A " + a.label + ", B " + b.label; }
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

// Judges every window of the program, once the window manager has caught up and the screen has
// had its time to agree: twice, as the program may ask the window manager anew when it answers.
// Every window also stood nowhere but where the model holds it while mapped since the mark: the
// main window does not move during a sequence, so neither does the place of any window.
void judge(lh::app::Desktop& d, Screen& screen, lh::tools::FrameRecorder& frames, std::uint64_t since, int delayMs,
           const std::string& what) {
  QElapsedTimer t;
  t.start();
  const int most = agreeMs(delayMs);
  const auto left = [&] { return static_cast<int>(std::max<qint64>(0, most - t.elapsed())); };
  bool caughtUp = true;
  for (int round = 0; round < 2; ++round) {
    caughtUp = screen.catchUp(most) >= 0 && caughtUp;
    waitFor([&] { return agrees(d, screen); }, left());
  }
  if (!caughtUp) check(false, what + ": the window manager catches up");
  std::string hidden;
  for (const Look& look : lookAt(d, screen)) {
    if (look.agrees() && look.modelShows) {
      check(true, what + ": " + look.name + " shown at " + text(look.screen.frame) + " as the model holds it (" +
                      text(look.twips) + " twips)");
    } else if (look.agrees()) {
      hidden += (hidden.empty() ? "" : ", ") + look.name;
    } else {
      check(false, what + ": " + look.modelText() + "; " + look.screenText());
    }
  }
  if (!hidden.empty()) check(true, what + ": " + hidden + " hidden and unmapped");
  for (lh::Form* form : d.program().windows()) {
    const QWidget* w = d.view().window(*form);
    if (w == nullptr || !w->testAttribute(Qt::WA_WState_Created) || w->internalWinId() == 0) continue;
    const QPoint home = pixelOfTwips(form->left(), form->top());
    const std::vector<QPoint> places = frames.placesSince(static_cast<xcb_window_t>(w->internalWinId()), since);
    if (std::all_of(places.begin(), places.end(), [&](const QPoint& p) { return p == home; })) continue;
    std::string passed;
    for (const QPoint& p : places) passed += " " + text(p);
    check(false, what + ": " + form->name() + " stood elsewhere than " + text(home) + " while mapped, at" + passed);
  }
}

// Starts the program and waits until its main window is shown where the model holds it, and the
// model's timers have run.
std::unique_ptr<lh::app::Desktop> startDesktop(Screen& screen, int delayMs, const std::string& what) {
  auto d = std::make_unique<lh::app::Desktop>();
  const bool shown = waitFor([&] { return agrees(*d, screen); }, agreeMs(delayMs));
  for (const Look& look : lookAt(*d, screen)) {
    if (look.name != d->main().name()) continue;
    check(shown, what + ": the main window " +
                     (shown ? "shown at " + text(look.screen.frame) + " as the model holds it (" + text(look.twips) +
                                  " twips)"
                            : "starts: " + look.modelText() + "; " + look.screenText()));
  }
  settle(150);  // the main window's continuation timers
  return d;
}

// Opens every window of the pairs once, so that no opening of a sequence waits for a window
// being built; the last pair's third window stays shown.
void warmUp(lh::app::Desktop& d, const std::vector<Pair>& pairs) {
  for (const Pair& pair : pairs) {
    for (const Opener* opener : {&pair.a, &pair.b, &pair.reset}) {
      run(d.program(), opener->id);
      settle(20);
    }
  }
}

// Opens through the openers of the sequence as the user's clicks would, each `apartMs` after the
// one before was handled, and the event loop turned at least once in between.
void runSequence(lh::app::Desktop& d, const Pair& pair, const std::string& steps, int apartMs) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) {
      QElapsedTimer pause;
      pause.start();
      do turnEventLoop();
      while (pause.elapsed() < apartMs);
    }
    run(d.program(), (steps[i] == 'A' ? pair.a : pair.b).id);
  }
}

std::string sequenceText(const std::string& steps) {
  std::string out;
  for (const char step : steps) out += (out.empty() ? "" : ",") + std::string(1, step);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  lh::app::setUpApplication();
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

  for (std::size_t round = 0; round < std::size(kDelaysMs); ++round) {
    const int delay = kDelaysMs[round];
    const std::string lag = "lag " + std::to_string(delay) + " ms";
    screen.setLag(delay);
    std::unique_ptr<lh::app::Desktop> d = startDesktop(screen, delay, lag);
    warmUp(*d, pairs);
    const qint64 took = screen.catchUp(agreeMs(delay));
    check(took >= delay, lag + ": the window manager maps a window late (" +
                             (took < 0 ? std::string("not at all") : "after " + std::to_string(took) + " ms") + ")");

    // Every sequence at every spacing, the pairs taking turns.
    std::size_t turn = round;
    for (const char* steps : kSequences) {
      for (const int apart : kApartMs) {
        const Pair& pair = pairs[turn++ % pairs.size()];
        const std::string what =
            lag + ", " + sequenceText(steps) + " " + std::to_string(apart) + " ms apart (" + pair.text() + ")";
        // Both windows hidden by a third, and that handled; a program whose screen a sequence
        // before left otherwise starts anew.
        run(d->program(), pair.reset.id);
        screen.catchUp(agreeMs(delay));
        if (!waitFor([&] { return agrees(*d, screen); }, agreeMs(delay))) {
          check(false, what + ": before it, " + pair.reset.label + " hid both windows and the screen agrees with the model (" +
                           differences(*d, screen) + "); the program starts anew");
          d.reset();
          screen.catchUp(agreeMs(delay));
          d = startDesktop(screen, delay, lag + " anew");
          warmUp(*d, pairs);
          run(d->program(), pair.reset.id);
          screen.catchUp(agreeMs(delay));
        }
        const std::uint64_t since = frames.now();
        runSequence(*d, pair, steps, apart);
        judge(*d, screen, frames, since, delay, what);
      }
    }
    // The next round starts with the window manager done with this one's windows.
    d.reset();
    screen.catchUp(agreeMs(delay));
  }
  return summary();
}
