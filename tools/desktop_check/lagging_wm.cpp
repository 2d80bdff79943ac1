// A window manager for the desktop checks that answers every request late, as one starved of the
// processor does: each event it acts on is handled a set time after it arrived, in the order the
// events arrived. It follows ICCCM and nothing more: it maps a window asked to be mapped and
// calls it Normal (WM_STATE), configures any window as asked (managed or not, mapped or not),
// iconifies a window whose client asks for it (WM_CHANGE_STATE) and calls it Iconic, and unmaps a
// window its client withdraws (the client's synthetic UnmapNotify) and calls it Withdrawn. Unless
// its mode frames windows (below) it never reparents and publishes nothing of EWMH, so a window's
// frame is the window itself.
//
// Its mode is one or more names joined by '+' (plain+lose+fold, say): at most one of each group.
//
// How it handles a map request and the client's withdrawal of the same window that reach it
// together, the withdrawal queued behind the map, and the withdrawal of an iconic window, where
// real window managers differ (plain where none is named):
//   plain               maps the window, then unmaps it and calls it Withdrawn
//   drop                never maps the window; the withdrawal then finds nothing to do
//   map-after-withdrawal  maps the window and ignores the withdrawal: the window stays mapped
//   stale-state         maps the window, then unmaps it and leaves it called Normal
//   iconic-unanswered   as plain, but never answers the withdrawal of an iconic window: it stays
//                       unmapped and called Iconic
//   destroy             maps the window and calls it Normal, then destroys it at the withdrawal
//                       (a window manager without frames destroying the frame it made)
// What it does on its own, once idle, to the window armed (below), as real window managers do to
// windows a program keeps:
//   lose                unmaps it while it is shown (mapped by it and called Normal) and leaves it
//                       called Normal: a window lost (a window manager with frames would hold it
//                       so in a frame, on another desktop; without one, nothing holds it)
//   map-withdrawn       maps it again, and calls it Normal, once it has answered its withdrawal
//                       (called it Withdrawn) and it is unmapped
//   destroy-settled     destroys it while it is shown (a window manager destroying the frame of
//                       a settled window with the client inside; without frames, the window)
// How it answers configure requests:
//   fold                of several configure requests of one window waiting in its queue, only
//                       the latest is carried out, in its turn (as Qt's xcb plugin delivers a
//                       window's ConfigureNotify events); the others are dropped where the
//                       latest asks for all they ask (a move is carried out though a raise waits
//                       behind it)
//   late-answers        a configure request of a window it does not manage (never called any
//                       WM_STATE) and is not asked to map (no map request of it waits), as the
//                       program's questions are (of a probe window), is carried out its delay
//                       after its turn, after requests that came behind it
// How it reads what reaches it:
//   hold-read           a request that reaches it after a quiet spell is handled in its turn, but
//                       those that come with it (each less than kReadTogetherMs, 200 ms, after the
//                       one before) are left unhandled until something new reaches it: the next
//                       request after a quiet spell, handled in its turn and they before it
//                       (openbox does so just after it has taken another's place)
// How it shows a window:
//   frame               as a click-to-focus window manager with frames does: at its handling of
//                       the map request it puts the window in a frame of its own (a title band
//                       and borders, kFrameExtents; the area under the window has no background,
//                       as openbox's has none, so that what the window leaves unpainted stays),
//                       writes _NET_FRAME_EXTENTS, maps both, calls the window Normal and gives it
//                       the X input focus (and WM_TAKE_FOCUS where its client asks for it). The
//                       frame stands where the window's gravity puts it (static: the window's
//                       corner where the window was asked to be; any other: the frame's corner
//                       there), and so do configure requests move it, the window's corner inside
//                       it, the client told of its place by a synthetic ConfigureNotify. A
//                       withdrawal unmaps the frame and gives the window back to the root window;
//                       a window iconified or lost is unmapped with its frame, which it keeps; a
//                       window destroyed takes its frame with it, at once. A frame made or raised
//                       stands in front of the other windows it manages, behind the windows no
//                       window manager manages that stood in front of those (a program's menus),
//                       as window managers stack what they manage. While it is named,
//                       the root window's _NET_SUPPORTED offers _NET_FRAME_EXTENTS and
//                       _NET_SUPPORTING_WM_CHECK names a window of its own, as EWMH window
//                       managers do. A window framed stays framed while it is mapped, whatever
//                       the mode becomes.
//
// It is idle once its queue has stood empty for kIdleMs (200 ms): the program has then had the time
// to answer what it did last, and has its answers (a question answered, a map or withdrawal of its
// own). A window is settled once it has mapped it and is idle. It acts on its own only on the
// window armed through the root property _LH_LAG_ARM (a tag, a blank and the window's title,
// _NET_WM_NAME or WM_NAME, so that a window the program makes anew is the same one), and once per
// arming: on the first window of that title that it finds, once idle, as the act needs and mapped
// by it or its withdrawal answered since the arming; then on none until armed again. Having acted
// it writes the tag and the act's name to _LH_LAG_DONE on the root window, so that a check waits
// for that state. (lag_protocol.h holds the properties.)
//
// Usage: lingheng-lagging-wm [--delay-ms N] [--mode NAME] [--log] [--own-selection] [--replace]
//                            [--linger-ms N] [--hold-first] [--tell-waiting] [--tell-late]
//                            (default 300 ms, plain)
// The delay and the mode change while it runs through the properties _LH_LAG_MS (CARDINAL) and
// _LH_LAG_MODE (STRING, as --mode) on the root window, so that one X server serves several; a new
// delay or mode applies to the events that arrive after the change, and a new mode's own acts to
// what it finds once idle. With --log it tells on stderr what it does to each window. It ends
// when the X server closes the connection.
// With --own-selection it owns the window manager selection of its screen (WM_S0) as ICCCM 2.8
// has it, and ends as soon as another takes it, the requests in its queue unhandled; with
// --replace it takes the selection from the window manager that owns it, waits for that one to
// end, then manages the screen. Without either it owns nothing, as twm and fluxbox own nothing.
// With --linger-ms, once another has taken the selection it keeps the screen that long before it
// ends, handling nothing (what reaches it meanwhile is lost), as a window manager busy ending does.
// With --hold-first the requests of the first window it hears of are left unhandled until a request
// of another window reaches it, then handled in their turn, before that one (as openbox leaves what
// it read just after it has taken another's place until something new comes): a program that asks
// the same question over and over through one window gets no answer. With --tell-waiting it keeps
// on the root window the windows whose questions wait in its queue (lag_waiting.h), so that a check
// waits until a question asked again has reached it. With --tell-late it keeps on its selection
// window (else the root window) how late its handlings have come after their turns, added up
// (lag_waiting.h), so that a check's bound allows what a loaded machine kept it from.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "desktop_check/lag_protocol.h"
#include "desktop_check/lag_waiting.h"
#include "desktop_check/x_atom.h"

namespace {

using Clock = std::chrono::steady_clock;

// ICCCM WM_STATE values.
constexpr uint32_t kWithdrawn = 0;
constexpr uint32_t kNormal = 1;
constexpr uint32_t kIconic = 3;

// How long its queue stands empty before it counts as idle.
constexpr std::chrono::milliseconds kIdleMs{200};
// In hold-read, requests that reach it less than this apart count as read together.
constexpr std::chrono::milliseconds kReadTogetherMs{200};

// In frame mode, the frame around a window: its borders left, right, top (the title band) and
// bottom, in pixels, as _NET_FRAME_EXTENTS has them; and the colours of the title band and the
// borders (the screen's pixel values at 24 bits).
struct Extents {
  uint32_t left, right, top, bottom;
};
constexpr Extents kFrameExtents{4, 4, 24, 4};
constexpr uint32_t kTitleColour = 0x3c5a82;
constexpr uint32_t kBorderColour = 0x5a5a5a;
// ICCCM: WM_HINTS' input flag, WM_NORMAL_HINTS' window gravity flag and the static gravity.
constexpr uint32_t kInputHint = 1U << 0;
constexpr uint32_t kWinGravityHint = 1U << 9;
constexpr uint32_t kStaticGravity = 10;

enum class Handling { Plain, Drop, MapAfterWithdrawal, StaleState, IconicUnanswered, Destroy };
using Act = lh::tools::LagAct;
using lh::tools::kLagActs;
using lh::tools::nameOf;

struct Mode {
  bool holdRead = false;
  Handling handling = Handling::Plain;
  Act act = Act::None;
  bool fold = false;
  bool lateAnswers = false;
  bool frame = false;
};

constexpr struct {
  Handling handling;
  const char* name;
} kHandlings[] = {
    {Handling::Plain, "plain"},
    {Handling::Drop, "drop"},
    {Handling::MapAfterWithdrawal, "map-after-withdrawal"},
    {Handling::StaleState, "stale-state"},
    {Handling::IconicUnanswered, "iconic-unanswered"},
    {Handling::Destroy, "destroy"},
};
using lh::tools::kLagHoldRead;
constexpr const char* kFold = "fold";
constexpr const char* kLateAnswers = "late-answers";
constexpr const char* kFrame = "frame";

// A mode from its names joined by '+', at most one of each group; nothing where a name is of no
// mode.
std::optional<Mode> modeNamed(const std::string& text) {
  Mode mode;
  bool handled = false;
  bool acts = false;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find('+', from), text.size());
    const std::string name = text.substr(from, end - from);
    from = end + 1;
    bool known = false;
    for (const auto& h : kHandlings) {
      if (name != h.name) continue;
      if (std::exchange(handled, true)) return std::nullopt;
      mode.handling = h.handling;
      known = true;
    }
    for (const auto& a : kLagActs) {
      if (name != a.name) continue;
      if (std::exchange(acts, true)) return std::nullopt;
      mode.act = a.act;
      known = true;
    }
    if (name == kLagHoldRead && !mode.holdRead) known = mode.holdRead = true;
    if (name == kFold && !mode.fold) known = mode.fold = true;
    if (name == kLateAnswers && !mode.lateAnswers) known = mode.lateAnswers = true;
    if (name == kFrame && !mode.frame) known = mode.frame = true;
    if (!known) return std::nullopt;
  }
  return mode;
}

std::string nameOf(const Mode& mode) {
  std::string name = "?";
  for (const auto& h : kHandlings) {
    if (h.handling == mode.handling) name = h.name;
  }
  if (mode.holdRead) name += std::string("+") + kLagHoldRead;
  if (mode.act != Act::None) name += std::string("+") + nameOf(mode.act);
  if (mode.fold) name += std::string("+") + kFold;
  if (mode.lateAnswers) name += std::string("+") + kLateAnswers;
  if (mode.frame) name += std::string("+") + kFrame;
  return name;
}

// What a withdrawal does when its turn comes: what the client asked, or what became of it when a
// map of the same window was handled while it waited behind that map.
enum class Withdrawal { Answer, Nothing, KeepState, Destroy };

// An event to act on, and when; the mode in force when it arrived; whether its turn was put off;
// whether it waits for something new to reach the window manager (hold-read).
struct Pending {
  Clock::time_point due;
  Mode mode;
  Withdrawal withdrawal;
  bool putOff;
  xcb_generic_event_t event;
  bool held = false;
  bool heldFirst = false;  // of the first window heard of, held (--hold-first)
  bool wasHeld = false;    // held at some time: handled late on purpose
};

class LaggingManager {
 public:
  LaggingManager(xcb_connection_t* c, int delayMs, Mode mode, bool log, bool holdFirst, bool tellWaiting,
                 bool tellLate)
      : c_(c), atoms_(c_), startDelay_(delayMs), delay_(delayMs), startMode_(mode), mode_(mode), log_(log),
        holdFirst_(holdFirst), tellWaiting_(tellWaiting), tellLate_(tellLate) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    waiting_ = atom(lh::tools::kLagWaitingProperty);
    late_ = atom(lh::tools::kLagLateProperty);
    protocols_ = atom("WM_PROTOCOLS");
    takeFocus_ = atom("WM_TAKE_FOCUS");
    frameExtents_ = atom("_NET_FRAME_EXTENTS");
    supported_ = atom("_NET_SUPPORTED");
    supportingCheck_ = atom("_NET_SUPPORTING_WM_CHECK");
    netName_ = atom("_NET_WM_NAME");
    utf8_ = atom("UTF8_STRING");
  }

  // Takes the management of the screen's windows; false if another window manager has it.
  bool manage() {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                          XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_generic_error_t* error =
        xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask));
    std::free(error);
    if (error != nullptr) return false;
    readLag();
    readMode();
    readArm();
    managing_ = true;
    publishFrames(mode_.frame);
    std::fprintf(stderr, "lingheng-lagging-wm: managing the screen, every request handled %d ms late, mode %s\n",
                 delay_, nameOf(mode_).c_str());
    return true;
  }

  // Owns the window manager selection of the screen (ICCCM 2.8) with a window of its own. Where a
  // window manager owns it, only with `replace`: it takes the selection from that one, which is to
  // end, and waits for its window to go. False where it may not or could not take the selection.
  bool ownSelection(int screen, bool replace) {
    selection_ = atom(("WM_S" + std::to_string(screen)).c_str());
    selectionWindow_ = xcb_generate_id(c_);
    const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c_, 0, selectionWindow_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    const xcb_window_t old = selectionOwner();
    if (old != XCB_WINDOW_NONE && !replace) return false;
    // The selection is taken at a time the server gave (ICCCM 2.1): that of an empty append to a
    // property of its window, told back as it changes.
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, selectionWindow_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c_);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c_)) {
      const bool told = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
      if (told) time = reinterpret_cast<const xcb_property_notify_event_t*>(event)->time;
      std::free(event);
      if (told) break;
    }
    xcb_set_selection_owner(c_, selectionWindow_, selection_, time);
    if (selectionOwner() != selectionWindow_) return false;
    selectionTime_ = time;
    if (old != XCB_WINDOW_NONE) {
      // The old owner ends on losing the selection; its window goes with it.
      const auto gaveUp = Clock::now() + std::chrono::seconds(5);
      while (windowExists(old) && Clock::now() < gaveUp) poll(nullptr, 0, 5);
    }
    return true;
  }

  // Tells the clients that it owns the selection (the MANAGER message of ICCCM 2.8), once it
  // manages the screen.
  void announce() {
    if (selectionWindow_ == XCB_WINDOW_NONE) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = root_;
    message.type = atom("MANAGER");
    message.data.data32[0] = selectionTime_;
    message.data.data32[1] = selection_;
    message.data.data32[2] = selectionWindow_;
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&message));
    xcb_flush(c_);
  }

  // Takes events and acts on each when it is due, and on its own once idle, until the connection
  // closes or another window manager takes the selection it owns.
  void run() {
    const int fd = xcb_get_file_descriptor(c_);
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        take(*event);
        std::free(event);
      }
      if (xcb_connection_has_error(c_) != 0) return;
      if (replaced_) return;
      while (!queue_.empty() && !queue_.front().held && Clock::now() >= queue_.front().due) {
        const Pending next = queue_.front();
        queue_.pop_front();
        if (!next.wasHeld) tellLate(Clock::now() - next.due);
        act(next);
        busy_ = Clock::now();
      }
      tellWaiting();
      const bool idle = queue_.empty() && Clock::now() - busy_ >= kIdleMs;
      if (idle) actOnItsOwn();
      xcb_flush(c_);
      int timeout = -1;
      if (!queue_.empty()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(queue_.front().due - Clock::now());
        timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
      } else if (!idle && armed_) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(busy_ + kIdleMs - Clock::now());
        timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
      }
      if (!queue_.empty() && queue_.front().held) timeout = -1;
      pollfd wait{fd, POLLIN, 0};
      poll(&wait, 1, timeout);
    }
  }

 private:
  xcb_atom_t atom(const char* name) { return lh::tools::internAtom(c_, name); }

  // The delay set on the root window, or the one from the command line where none is.
  void readLag() {
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, atoms_.delay, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    delay_ = startDelay_;
    if (r != nullptr && r->format == 32 && xcb_get_property_value_length(r) == 4) {
      const uint32_t ms = *static_cast<const uint32_t*>(xcb_get_property_value(r));
      delay_ = static_cast<int>(std::min<uint32_t>(ms, 600000));
    }
    std::free(r);
  }

  // The mode named on the root window, or the one from the command line where none is; a name
  // of no mode leaves the mode as it was.
  void readMode() {
    const std::string name = lh::tools::textProperty(c_, root_, atoms_.mode);
    if (name.empty()) {
      mode_ = startMode_;
    } else if (const std::optional<Mode> mode = modeNamed(name)) {
      mode_ = *mode;
    } else {
      std::fprintf(stderr, "lingheng-lagging-wm: no mode %s, staying %s\n", name.c_str(), nameOf(mode_).c_str());
    }
    if (managing_) publishFrames(mode_.frame);
  }

  // The arming on the root window: the tag and the title of the window to act on once.
  void readArm() {
    const std::string text = lh::tools::textProperty(c_, root_, atoms_.arm);
    const std::size_t blank = text.find(' ');
    armed_ = blank != std::string::npos && blank + 1 < text.size();
    armedTag_ = armed_ ? text.substr(0, blank) : std::string();
    armedTitle_ = armed_ ? text.substr(blank + 1) : std::string();
    handledSinceArmed_.clear();
  }

  // An event as it arrives: a change of the delay, mode or arming at once, a request, a withdrawal
  // or a request to iconify into the queue, anything else (errors of requests for windows gone
  // meanwhile too) passed by.
  void take(const xcb_generic_event_t& event) {
    const uint8_t type = event.response_type & 0x7f;
    const bool synthetic = (event.response_type & 0x80) != 0;
    bool queued = false;
    switch (type) {
      case XCB_PROPERTY_NOTIFY: {
        const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        lastTime_ = property.time;
        if (property.window == root_ && property.atom == atoms_.delay) readLag();
        if (property.window == root_ && property.atom == atoms_.mode) readMode();
        if (property.window == root_ && property.atom == atoms_.arm) readArm();
        break;
      }
      case XCB_MAP_REQUEST:
      case XCB_CONFIGURE_REQUEST:
        queued = true;
        break;
      case XCB_UNMAP_NOTIFY:
        // A client withdraws a window by unmapping it and telling the root window so (ICCCM
        // 4.1.4); the server's own word of an unmapping is not acted on.
        queued = synthetic && reinterpret_cast<const xcb_unmap_notify_event_t&>(event).event == root_;
        break;
      case XCB_CLIENT_MESSAGE: {
        // A client asks for its window to be iconified (ICCCM 4.1.4).
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        queued = message.type == atoms_.changeState && message.format == 32 && message.data.data32[0] == kIconic;
        break;
      }
      case XCB_SELECTION_CLEAR:
        lostSelection(reinterpret_cast<const xcb_selection_clear_event_t&>(event));
        break;
      case XCB_DESTROY_NOTIFY: {
        const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
        state_.erase(window);
        handledSinceArmed_.erase(window);
        dropFrame(window);
        break;
      }
      case XCB_EXPOSE:
        paintFrame(reinterpret_cast<const xcb_expose_event_t&>(event));
        break;
      default:
        break;
    }
    if (queued) {
      queue_.push_back({Clock::now() + std::chrono::milliseconds(delay_), mode_, Withdrawal::Answer, false, event});
      holdUntilNews(queue_.back());
      holdTheFirst(queue_.back());
      busy_ = Clock::now();
    }
  }

  xcb_window_t selectionOwner() {
    auto* r = xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection_), nullptr);
    const xcb_window_t owner = r != nullptr ? r->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(r);
    return owner;
  }

  bool windowExists(xcb_window_t window) {
    auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
    std::free(g);
    return g != nullptr;
  }

  // Another window manager took the selection: this one ends, leaving its queue unhandled.
  void lostSelection(const xcb_selection_clear_event_t& clear) {
    if (selectionWindow_ == XCB_WINDOW_NONE || clear.selection != selection_ || clear.owner != selectionWindow_) return;
    std::fprintf(stderr, "lingheng-lagging-wm: another window manager takes the screen, %zu requests unhandled\n",
                 queue_.size());
    replaced_ = true;
  }

  // In hold-read, a request that reaches it after a quiet spell is handled in its turn, and lets
  // the ones held before it be handled, each in its turn; one that comes with another waits.
  void holdUntilNews(Pending& request) {
    const Clock::time_point now = Clock::now();
    const bool news = now - lastRequest_ >= kReadTogetherMs;
    if (news) {
      for (Pending& p : queue_) {
        if (std::exchange(p.held, false)) say("released, something new came", windowOf(p.event), p.mode);
      }
    }
    lastRequest_ = now;
    request.held = request.wasHeld = request.mode.holdRead && !news;
    if (request.held) say("read with another, held until something new comes", windowOf(request.event), request.mode);
  }

  // With --hold-first, the requests of the first window it hears of wait until a request of another
  // window reaches it.
  void holdTheFirst(Pending& request) {
    if (!holdFirst_ || firstReleased_) return;
    // (Hold-read's news of a quiet spell releases none of these.)
    for (Pending& p : queue_) p.held = p.held || p.heldFirst;
    const xcb_window_t window = windowOf(request.event);
    if (!firstWindow_) firstWindow_ = window;
    if (window == *firstWindow_) {
      request.held = request.heldFirst = request.wasHeld = true;
      say("held until a request of another window comes", window, request.mode);
      return;
    }
    firstReleased_ = true;
    for (Pending& p : queue_) {
      if (!std::exchange(p.heldFirst, false)) continue;
      p.held = false;
      say("released: a request of another window came", windowOf(p.event), p.mode);
    }
  }

  // With --tell-late, how late a handling came after its turn, added to what it said before.
  void tellLate(Clock::duration late) {
    if (!tellLate_) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(late).count();
    if (ms <= 0) return;
    lateMs_ += static_cast<uint32_t>(ms);
    const xcb_window_t on = selectionWindow_ != XCB_WINDOW_NONE ? selectionWindow_ : root_;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, on, late_, XCB_ATOM_CARDINAL, 32, 1, &lateMs_);
  }

  // With --tell-waiting, the windows neither managed nor asked to be mapped whose configure
  // requests wait in the queue, written to the root window as they change.
  void tellWaiting() {
    if (!tellWaiting_) return;
    std::vector<xcb_window_t> waiting;
    for (const Pending& p : queue_) {
      if ((p.event.response_type & 0x7f) != XCB_CONFIGURE_REQUEST) continue;
      const xcb_window_t window = reinterpret_cast<const xcb_configure_request_event_t&>(p.event).window;
      if (state_.count(window) == 0 && !mapRequestWaits(window) &&
          std::find(waiting.begin(), waiting.end(), window) == waiting.end()) {
        waiting.push_back(window);
      }
    }
    if (told_ && waiting == *told_) return;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, waiting_, XCB_ATOM_WINDOW, 32,
                        static_cast<uint32_t>(waiting.size()), waiting.data());
    told_ = std::move(waiting);
  }

  // The window a queued event is about.
  static xcb_window_t windowOf(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
      case XCB_MAP_REQUEST:
        return reinterpret_cast<const xcb_map_request_event_t&>(event).window;
      case XCB_CONFIGURE_REQUEST:
        return reinterpret_cast<const xcb_configure_request_event_t&>(event).window;
      case XCB_UNMAP_NOTIFY:
        return reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window;
      case XCB_CLIENT_MESSAGE:
        return reinterpret_cast<const xcb_client_message_event_t&>(event).window;
      default:
        return XCB_WINDOW_NONE;
    }
  }

  // The withdrawal of the window that waits first in the queue, if any.
  Pending* waitingWithdrawal(xcb_window_t window) {
    for (Pending& p : queue_) {
      if ((p.event.response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
          reinterpret_cast<const xcb_unmap_notify_event_t&>(p.event).window == window) {
        return &p;
      }
    }
    return nullptr;
  }

  // Whether a map request of the window waits in the queue.
  bool mapRequestWaits(xcb_window_t window) const {
    return std::any_of(queue_.begin(), queue_.end(), [window](const Pending& p) {
      return (p.event.response_type & 0x7f) == XCB_MAP_REQUEST &&
             reinterpret_cast<const xcb_map_request_event_t&>(p.event).window == window;
    });
  }

  // Whether a configure request of the window waits in the queue that asks for all the request asks.
  bool laterConfigureCovers(const xcb_configure_request_event_t& request) const {
    return std::any_of(queue_.begin(), queue_.end(), [&request](const Pending& p) {
      if ((p.event.response_type & 0x7f) != XCB_CONFIGURE_REQUEST) return false;
      const auto& later = reinterpret_cast<const xcb_configure_request_event_t&>(p.event);
      return later.window == request.window && (request.value_mask & ~later.value_mask) == 0;
    });
  }

  // Puts an event's turn off by the delay: it waits behind what came meanwhile.
  void putOff(Pending p) {
    p.putOff = true;
    p.due = Clock::now() + std::chrono::milliseconds(delay_);
    const auto after = std::find_if(queue_.begin(), queue_.end(), [&p](const Pending& q) { return q.due > p.due; });
    queue_.insert(after, p);
  }

  void setState(xcb_window_t window, uint32_t state) {
    const uint32_t value[] = {state, XCB_WINDOW_NONE};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, atoms_.wmState, atoms_.wmState, 32, 2, value);
    state_[window] = state;
  }

  void say(const char* what, xcb_window_t window, const Mode& mode) const {
    if (!log_) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "lingheng-lagging-wm %lld: 0x%x %s (%s)\n", static_cast<long long>(ms), window, what,
                 nameOf(mode).c_str());
  }

  void act(const Pending& p) {
    const xcb_generic_event_t& event = p.event;
    switch (event.response_type & 0x7f) {
      case XCB_MAP_REQUEST: {
        const xcb_window_t window = reinterpret_cast<const xcb_map_request_event_t&>(event).window;
        Pending* withdrawal = waitingWithdrawal(window);
        if (withdrawal != nullptr) {
          switch (p.mode.handling) {
            case Handling::Plain:
            case Handling::IconicUnanswered:
              break;
            case Handling::Drop:
              withdrawal->withdrawal = Withdrawal::Nothing;
              say("map dropped, a withdrawal waits behind it", window, p.mode);
              return;
            case Handling::MapAfterWithdrawal:
              withdrawal->withdrawal = Withdrawal::Nothing;
              break;
            case Handling::StaleState:
              withdrawal->withdrawal = Withdrawal::KeepState;
              break;
            case Handling::Destroy:
              withdrawal->withdrawal = Withdrawal::Destroy;
              break;
          }
        }
        mapWindow(window, p.mode);
        setState(window, kNormal);
        handledSinceArmed_.insert(window);
        say(withdrawal != nullptr ? "mapped, Normal, a withdrawal waits behind it" : "mapped, Normal", window, p.mode);
        break;
      }
      case XCB_CONFIGURE_REQUEST: {
        const auto& request = reinterpret_cast<const xcb_configure_request_event_t&>(event);
        if (p.mode.fold && laterConfigureCovers(request)) {
          say("configure request dropped, a later one waits", request.window, p.mode);
          break;
        }
        if (p.mode.lateAnswers && !p.putOff && state_.count(request.window) == 0 &&
            !mapRequestWaits(request.window)) {
          say("configure request of a window not managed put off", request.window, p.mode);
          putOff(p);
          break;
        }
        if (configureFramed(request)) {
          if (log_) {
            char text[96];
            std::snprintf(text, sizeof text, "frame configured, mask 0x%x, at %d,%d", request.value_mask, request.x,
                          request.y);
            say(text, request.window, p.mode);
          }
          break;
        }
        // The values the request asks for, in the order of their bits in the mask.
        const struct {
          uint16_t bit;
          uint32_t value;
        } fields[] = {
            {XCB_CONFIG_WINDOW_X, static_cast<uint32_t>(request.x)},
            {XCB_CONFIG_WINDOW_Y, static_cast<uint32_t>(request.y)},
            {XCB_CONFIG_WINDOW_WIDTH, request.width},
            {XCB_CONFIG_WINDOW_HEIGHT, request.height},
            {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width},
            {XCB_CONFIG_WINDOW_SIBLING, request.sibling},
            {XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode},
        };
        uint32_t values[std::size(fields)];
        std::size_t count = 0;
        for (const auto& field : fields) {
          if ((request.value_mask & field.bit) != 0) values[count++] = field.value;
        }
        xcb_configure_window(c_, request.window, request.value_mask, values);
        if (log_) {
          char text[96];
          std::snprintf(text, sizeof text, "configured, mask 0x%x, at %d,%d", request.value_mask, request.x, request.y);
          say(text, request.window, p.mode);
        }
        break;
      }
      case XCB_CLIENT_MESSAGE: {
        const xcb_window_t window = reinterpret_cast<const xcb_client_message_event_t&>(event).window;
        const auto it = state_.find(window);
        if (it == state_.end() || it->second != kNormal) break;
        hideWindow(window);
        setState(window, kIconic);
        say("iconified, Iconic", window, p.mode);
        break;
      }
      case XCB_UNMAP_NOTIFY: {
        const xcb_window_t window = reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window;
        switch (p.withdrawal) {
          case Withdrawal::Answer: {
            const auto it = state_.find(window);
            if (p.mode.handling == Handling::IconicUnanswered && it != state_.end() && it->second == kIconic) {
              say("withdrawal of an iconic window left unanswered", window, p.mode);
              break;
            }
            unmapWindow(window);
            setState(window, kWithdrawn);
            handledSinceArmed_.insert(window);
            say("unmapped, Withdrawn", window, p.mode);
            break;
          }
          case Withdrawal::Nothing:
            say("withdrawal ignored", window, p.mode);
            break;
          case Withdrawal::KeepState:
            unmapWindow(window);
            say("unmapped, WM_STATE left as it was", window, p.mode);
            break;
          case Withdrawal::Destroy:
            destroyWindow(window);
            state_.erase(window);
            say("destroyed", window, p.mode);
            break;
        }
        break;
      }
      default:
        break;
    }
  }

  // Once idle: the mode's own act on the window armed, if it finds that window as the act needs,
  // having mapped it or answered its withdrawal since it was armed.
  void actOnItsOwn() {
    if (!armed_ || mode_.act == Act::None) return;
    for (const xcb_window_t window : handledSinceArmed_) {
      const auto known = state_.find(window);
      if (known == state_.end() || lh::tools::windowTitle(c_, window) != armedTitle_) continue;
      const uint32_t state = known->second;
      auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
      const bool mapped = a != nullptr && a->map_state != XCB_MAP_STATE_UNMAPPED;
      std::free(a);
      const bool shown = mapped && state == kNormal;
      const xcb_window_t acted = window;
      switch (mode_.act) {
        case Act::None:
          return;
        case Act::Lose:
          if (!shown) continue;
          hideWindow(acted);
          say("unmapped on its own, left Normal", acted, mode_);
          break;
        case Act::MapWithdrawn:
          if (mapped || state != kWithdrawn) continue;
          mapWindow(acted, mode_);
          setState(acted, kNormal);
          say("mapped again on its own after its withdrawal, Normal", acted, mode_);
          break;
        case Act::DestroySettled:
          if (!shown) continue;
          destroyWindow(acted);
          state_.erase(acted);
          say("destroyed on its own", acted, mode_);
          break;
      }
      // (What it knows of the windows may have changed: the loop ends here.)
      const std::string done = armedTag_ + " " + nameOf(mode_.act);
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atoms_.done, XCB_ATOM_STRING, 8,
                          static_cast<uint32_t>(done.size()), done.data());
      armed_ = false;
      busy_ = Clock::now();
      return;
    }
  }

  // Windows shown, hidden and destroyed, in a frame where they have one (frame mode).

  // Maps a window: in a frame where the mode frames windows or the window has one, focused.
  void mapWindow(xcb_window_t window, const Mode& mode) {
    const auto it = frames_.find(window);
    const xcb_window_t frame = it != frames_.end() ? it->second : mode.frame ? makeFrame(window) : xcb_window_t{XCB_WINDOW_NONE};
    xcb_map_window(c_, window);
    if (frame == XCB_WINDOW_NONE) return;
    xcb_map_window(c_, frame);
    focus(window);
    say("in its frame, focused", window, mode);
  }

  // Unmaps a window and its frame, which it keeps (iconified, or lost on its own).
  void hideWindow(xcb_window_t window) {
    xcb_unmap_window(c_, window);
    if (const auto it = frames_.find(window); it != frames_.end()) xcb_unmap_window(c_, it->second);
  }

  // Unmaps a window withdrawn: its frame unmapped, the window given back to the root window where
  // its gravity puts it, the frame destroyed.
  void unmapWindow(xcb_window_t window) {
    xcb_unmap_window(c_, window);
    const auto it = frames_.find(window);
    if (it == frames_.end()) return;
    const xcb_window_t frame = it->second;
    frames_.erase(it);
    xcb_unmap_window(c_, frame);
    if (const auto g = geometryOf(frame)) {
      const bool asStatic = staticGravity(window);
      xcb_reparent_window(c_, window, root_, static_cast<int16_t>(g->x + (asStatic ? kFrameExtents.left : 0)),
                          static_cast<int16_t>(g->y + (asStatic ? kFrameExtents.top : 0)));
    }
    xcb_change_save_set(c_, XCB_SET_MODE_DELETE, window);
    xcb_destroy_window(c_, frame);
  }

  // Destroys a window, in its frame where it has one.
  void destroyWindow(xcb_window_t window) {
    xcb_delete_property(c_, window, atoms_.wmState);
    const auto it = frames_.find(window);
    if (it == frames_.end()) {
      xcb_destroy_window(c_, window);
      return;
    }
    const xcb_window_t frame = it->second;
    frames_.erase(it);
    xcb_destroy_window(c_, frame);
  }

  // A window destroyed by its client takes its frame with it.
  void dropFrame(xcb_window_t window) {
    const auto it = frames_.find(window);
    if (it == frames_.end()) return;
    xcb_destroy_window(c_, it->second);
    frames_.erase(it);
  }

  struct Geometry {
    int16_t x, y;
    uint16_t width, height, border;
  };
  std::optional<Geometry> geometryOf(xcb_window_t window) {
    auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
    if (g == nullptr) return std::nullopt;
    const Geometry geometry{g->x, g->y, g->width, g->height, g->border_width};
    std::free(g);
    return geometry;
  }

  // The 32-bit values of a window's property of the type; empty where it has none.
  std::vector<uint32_t> values(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, property, type, 0, 64), nullptr);
    std::vector<uint32_t> out;
    if (r != nullptr && r->format == 32) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
      out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
  }

  // Whether the window's gravity is static (its own corner, not its frame's, where it is placed).
  bool staticGravity(xcb_window_t window) {
    const std::vector<uint32_t> hints = values(window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    return hints.size() >= 18 && (hints[0] & kWinGravityHint) != 0 && hints[17] == kStaticGravity;
  }

  // Puts a window about to be mapped in a frame of its own where its gravity puts it, the frame
  // unmapped; none where the window is gone.
  xcb_window_t makeFrame(xcb_window_t window) {
    const std::optional<Geometry> g = geometryOf(window);
    if (!g) return XCB_WINDOW_NONE;
    const Extents e = kFrameExtents;
    const bool asStatic = staticGravity(window);
    const xcb_window_t frame = xcb_generate_id(c_);
    // No background: what the window leaves unpainted keeps what stood there.
    const uint32_t attributes[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                             XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, frame, root_, static_cast<int16_t>(g->x - (asStatic ? e.left : 0)),
                      static_cast<int16_t>(g->y - (asStatic ? e.top : 0)),
                      static_cast<uint16_t>(g->width + 2 * g->border + e.left + e.right),
                      static_cast<uint16_t>(g->height + 2 * g->border + e.top + e.bottom), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                      attributes);
    // (Given back to the root window, mapped, if this window manager ends.)
    xcb_change_save_set(c_, XCB_SET_MODE_INSERT, window);
    xcb_reparent_window(c_, window, frame, static_cast<int16_t>(e.left), static_cast<int16_t>(e.top));
    const uint32_t extents[] = {e.left, e.right, e.top, e.bottom};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, frameExtents_, XCB_ATOM_CARDINAL, 32, 4, extents);
    frames_[window] = frame;
    raiseFrame(frame);
    return frame;
  }

  // Puts a frame in front of the windows it manages, as window managers stack what they manage:
  // windows of no window manager's (a program's menus) that stand in front of those stay in front.
  void raiseFrame(xcb_window_t frame) {
    auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
    if (tree == nullptr) return;
    xcb_window_t top = XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      const xcb_window_t child = children[i];
      const bool framing = std::any_of(frames_.begin(), frames_.end(), [&](const auto& f) { return f.second == child; });
      if (child != frame && (framing || state_.count(child) != 0)) top = child;
    }
    std::free(tree);
    if (top == XCB_WINDOW_NONE) {
      const uint32_t bottom = XCB_STACK_MODE_BELOW;
      xcb_configure_window(c_, frame, XCB_CONFIG_WINDOW_STACK_MODE, &bottom);
    } else {
      const uint32_t above[] = {top, XCB_STACK_MODE_ABOVE};
      xcb_configure_window(c_, frame, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, above);
    }
  }

  // Gives a window the X input focus where its client takes input (WM_HINTS), and sends it
  // WM_TAKE_FOCUS where its client asks for that (WM_PROTOCOLS), as at a map.
  void focus(xcb_window_t window) {
    const std::vector<uint32_t> hints = values(window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    const bool input = hints.size() < 2 || (hints[0] & kInputHint) == 0 || hints[1] != 0;
    if (input) xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    const std::vector<uint32_t> protocols = values(window, protocols_, XCB_ATOM_ATOM);
    if (std::find(protocols.begin(), protocols.end(), takeFocus_) == protocols.end()) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols_;
    message.data.data32[0] = takeFocus_;
    message.data.data32[1] = lastTime_;
    xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  }

  // A configure request of a framed window: the frame moved where the window's gravity puts it and
  // sized to the window, which is told where it stands (ICCCM 4.1.5); false where the window has
  // no frame.
  bool configureFramed(const xcb_configure_request_event_t& request) {
    const auto it = frames_.find(request.window);
    if (it == frames_.end()) return false;
    const xcb_window_t frame = it->second;
    const std::optional<Geometry> f = geometryOf(frame);
    const std::optional<Geometry> g = geometryOf(request.window);
    if (!f || !g) return true;
    const Extents e = kFrameExtents;
    const bool asStatic = staticGravity(request.window);
    const uint16_t mask = request.value_mask;
    int x = f->x, y = f->y;
    uint32_t width = g->width, height = g->height, border = g->border;
    if ((mask & XCB_CONFIG_WINDOW_X) != 0) x = request.x - (asStatic ? static_cast<int>(e.left) : 0);
    if ((mask & XCB_CONFIG_WINDOW_Y) != 0) y = request.y - (asStatic ? static_cast<int>(e.top) : 0);
    if ((mask & XCB_CONFIG_WINDOW_WIDTH) != 0) width = request.width;
    if ((mask & XCB_CONFIG_WINDOW_HEIGHT) != 0) height = request.height;
    if ((mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) != 0) border = request.border_width;
    const uint32_t inside[] = {width, height, border};
    xcb_configure_window(c_, request.window,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_BORDER_WIDTH, inside);
    const uint32_t outside[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                width + 2 * border + e.left + e.right, height + 2 * border + e.top + e.bottom,
                                request.stack_mode};
    uint16_t frameMask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    // (Raised among the windows it manages; another restacking as asked.)
    const bool stacks = (mask & XCB_CONFIG_WINDOW_STACK_MODE) != 0;
    const bool raises = stacks && request.stack_mode == XCB_STACK_MODE_ABOVE && (mask & XCB_CONFIG_WINDOW_SIBLING) == 0;
    if (stacks && !raises) frameMask |= XCB_CONFIG_WINDOW_STACK_MODE;
    xcb_configure_window(c_, frame, frameMask, outside);
    if (raises) raiseFrame(frame);
    xcb_configure_notify_event_t told{};
    told.response_type = XCB_CONFIGURE_NOTIFY;
    told.event = request.window;
    told.window = request.window;
    told.above_sibling = XCB_WINDOW_NONE;
    told.x = static_cast<int16_t>(x + static_cast<int>(e.left));
    told.y = static_cast<int16_t>(y + static_cast<int>(e.top));
    told.width = static_cast<uint16_t>(width);
    told.height = static_cast<uint16_t>(height);
    told.border_width = static_cast<uint16_t>(border);
    xcb_send_event(c_, 0, request.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&told));
    return true;
  }

  // Paints a frame's title band and borders where they are exposed.
  void paintFrame(const xcb_expose_event_t& expose) {
    if (expose.count != 0) return;
    const auto framed = std::find_if(frames_.begin(), frames_.end(), [&](const auto& f) { return f.second == expose.window; });
    if (framed == frames_.end()) return;
    const std::optional<Geometry> g = geometryOf(expose.window);
    if (!g) return;
    if (gc_ == 0) {
      gc_ = xcb_generate_id(c_);
      xcb_create_gc(c_, gc_, root_, 0, nullptr);
    }
    const Extents e = kFrameExtents;
    const auto w = static_cast<int>(g->width), h = static_cast<int>(g->height);
    const auto fill = [&](uint32_t colour, int x, int y, int width, int height) {
      xcb_change_gc(c_, gc_, XCB_GC_FOREGROUND, &colour);
      const xcb_rectangle_t r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(std::max(width, 0)),
                              static_cast<uint16_t>(std::max(height, 0))};
      xcb_poly_fill_rectangle(c_, expose.window, gc_, 1, &r);
    };
    const int left = static_cast<int>(e.left), right = static_cast<int>(e.right);
    const int top = static_cast<int>(e.top), bottom = static_cast<int>(e.bottom);
    fill(kTitleColour, 0, 0, w, top);
    fill(kBorderColour, 0, top, left, h - top);
    fill(kBorderColour, w - right, top, right, h - top);
    fill(kBorderColour, 0, h - bottom, w, bottom);
  }

  // Offers _NET_FRAME_EXTENTS in _NET_SUPPORTED on the root window and names a window of its own
  // in _NET_SUPPORTING_WM_CHECK (`on`), or takes both back.
  void publishFrames(bool on) {
    if (on == published_) return;
    published_ = on;
    if (!on) {
      xcb_delete_property(c_, root_, supported_);
      xcb_delete_property(c_, root_, supportingCheck_);
      return;
    }
    if (checkWindow_ == XCB_WINDOW_NONE) {
      checkWindow_ = xcb_generate_id(c_);
      const uint32_t overrideRedirect = 1;
      xcb_create_window(c_, 0, checkWindow_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                        XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, checkWindow_, supportingCheck_, XCB_ATOM_WINDOW, 32, 1,
                          &checkWindow_);
      const std::string name = "lingheng-lagging-wm";
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, checkWindow_, netName_, utf8_, 8,
                          static_cast<uint32_t>(name.size()), name.data());
    }
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, supportingCheck_, XCB_ATOM_WINDOW, 32, 1, &checkWindow_);
    const xcb_atom_t offered[] = {frameExtents_, supportingCheck_};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, supported_, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(std::size(offered)), offered);
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  const lh::tools::LagAtoms atoms_;
  xcb_atom_t waiting_ = XCB_ATOM_NONE;
  const int startDelay_;
  int delay_;
  const Mode startMode_;
  Mode mode_;
  const bool log_;
  const bool holdFirst_;
  const bool tellWaiting_;
  const bool tellLate_;
  xcb_atom_t late_ = XCB_ATOM_NONE;
  uint32_t lateMs_ = 0;  // how late its handlings came, added up (--tell-late)
  std::optional<xcb_window_t> firstWindow_;        // the first window heard of (--hold-first)
  bool firstReleased_ = false;                     // a request of another came (--hold-first)
  std::optional<std::vector<xcb_window_t>> told_;  // the windows last written (--tell-waiting)
  std::deque<Pending> queue_;
  std::map<xcb_window_t, uint32_t> state_;  // the WM_STATE last written to each window
  std::set<xcb_window_t> handledSinceArmed_;  // mapped, or its withdrawal answered, since armed
  Clock::time_point busy_ = Clock::now();   // when the queue last had something to do
  bool armed_ = false;                      // an act of its own is due on the window armed
  std::string armedTag_;
  std::string armedTitle_;
  // The window manager selection, where it owns it: its atom, its window, when it was taken.
  xcb_atom_t selection_ = XCB_ATOM_NONE;
  xcb_window_t selectionWindow_ = XCB_WINDOW_NONE;
  xcb_timestamp_t selectionTime_ = XCB_CURRENT_TIME;
  bool replaced_ = false;  // another took the selection
  Clock::time_point lastRequest_;  // when the last request reached it
  bool managing_ = false;  // it manages the screen
  // Frame mode: each framed window's frame, the atoms it names, whether _NET_SUPPORTED offers the
  // extents, its window named there, its painter, and the X server's last time it heard.
  std::map<xcb_window_t, xcb_window_t> frames_;
  xcb_atom_t protocols_ = XCB_ATOM_NONE;
  xcb_atom_t takeFocus_ = XCB_ATOM_NONE;
  xcb_atom_t frameExtents_ = XCB_ATOM_NONE;
  xcb_atom_t supported_ = XCB_ATOM_NONE;
  xcb_atom_t supportingCheck_ = XCB_ATOM_NONE;
  xcb_atom_t netName_ = XCB_ATOM_NONE;
  xcb_atom_t utf8_ = XCB_ATOM_NONE;
  bool published_ = false;
  xcb_window_t checkWindow_ = XCB_WINDOW_NONE;
  xcb_gcontext_t gc_ = 0;
  xcb_timestamp_t lastTime_ = XCB_CURRENT_TIME;
};

}  // namespace

int main(int argc, char** argv) {
  int delayMs = 300;
  Mode mode;
  bool log = false;
  bool ownSelection = false;
  bool replace = false;
  int lingerMs = 0;
  bool holdFirst = false;
  bool tellWaiting = false;
  bool tellLate = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--delay-ms" && i + 1 < argc) {
      delayMs = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--mode" && i + 1 < argc && modeNamed(argv[i + 1])) {
      mode = *modeNamed(argv[++i]);
    } else if (arg == "--log") {
      log = true;
    } else if (arg == "--own-selection") {
      ownSelection = true;
    } else if (arg == "--replace") {
      ownSelection = replace = true;
    } else if (arg == "--linger-ms" && i + 1 < argc) {
      lingerMs = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--hold-first") {
      holdFirst = true;
    } else if (arg == "--tell-waiting") {
      tellWaiting = true;
    } else if (arg == "--tell-late") {
      tellLate = true;
    } else {
      std::string names;
      for (const auto& h : kHandlings) names += std::string(names.empty() ? "" : "|") + h.name;
      for (const auto& a : kLagActs) names += std::string("|") + a.name;
      names += std::string("|") + kFold + "|" + kLateAnswers + "|" + kFrame;
      names += std::string("|") + kLagHoldRead;
      std::fprintf(stderr,
                   "usage: %s [--delay-ms N] [--mode NAME[+NAME...]] [--log] [--own-selection] [--replace]"
                   " [--linger-ms N] [--hold-first] [--tell-waiting] [--tell-late]   (NAME: %s)\n",
                   argv[0], names.c_str());
      return 2;
    }
  }
  int screen = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen);
  if (xcb_connection_has_error(c) != 0) {
    std::fprintf(stderr, "lingheng-lagging-wm: no X11 display\n");
    xcb_disconnect(c);
    return 2;
  }
  LaggingManager manager(c, delayMs, mode, log, holdFirst, tellWaiting, tellLate);
  if (ownSelection && !manager.ownSelection(screen, replace)) {
    std::fprintf(stderr, "lingheng-lagging-wm: another window manager owns the selection WM_S%d\n", screen);
    xcb_disconnect(c);
    return 1;
  }
  // (The window manager replaced lets go of the screen as its connection closes, just after its
  // window goes.)
  const auto gaveUp = std::chrono::steady_clock::now() + std::chrono::seconds(replace ? 5 : 0);
  bool managing = manager.manage();
  while (!managing && std::chrono::steady_clock::now() < gaveUp) {
    poll(nullptr, 0, 5);
    managing = manager.manage();
  }
  if (!managing) {
    std::fprintf(stderr, "lingheng-lagging-wm: another window manager runs\n");
    xcb_disconnect(c);
    return 1;
  }
  manager.announce();
  manager.run();
  if (lingerMs > 0 && xcb_connection_has_error(c) == 0) {
    const auto ends = std::chrono::steady_clock::now() + std::chrono::milliseconds(lingerMs);
    while (std::chrono::steady_clock::now() < ends) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(c)) std::free(event);
      poll(nullptr, 0, 5);
    }
  }
  xcb_disconnect(c);
  return 0;
}
