// Checks the program on a real X11 desktop whose window manager goes away, comes, or is replaced
// by another: run it through tools/check-desktop.sh with LH_DESKTOP_WM=changing, which starts the X
// server alone. The check starts twm, openbox, mutter, fluxbox and the build's lagging window
// manager itself (with the settings files and the program it is given; mutter on a session bus of
// its own, and each with a home of its own in the logs folder), stops, replaces and kills them,
// each step judged by the states the X server reports, in turn:
//   twm runs, the main window minimised, twm killed: the X server maps the main window on the root
//   window where its client area stood; twm started again;
//   twm stopped, another opener chosen (its window's map and the program's questions wait in twm's
//   queue), twm killed, none after it: the X server gives the main window back to the root window
//   where its client area stood;
//   openbox started (it frames every window there is); `openbox --replace`; openbox killed, none
//   after it; openbox started again, the main window's frame extents written anew by the check
//   (its client area unmoved, as mutter writes its own a moment after it has framed a window), then
//   openbox's written back; openbox killed with twm started right after it;
//   twm framing the main window with openbox's extents left on it, the words of a window manager
//   that publishes frame extents written on the root window by the check (a window naming itself
//   in _NET_SUPPORTING_WM_CHECK, _NET_FRAME_EXTENTS in _NET_SUPPORTED), withdrawn, written again,
//   then left behind (the naming window destroyed) and twm killed and started again, and the main
//   window moved through twm: the program takes the extents for the frame only while the words
//   say a window manager that publishes them runs;
//   openbox started again, and `mutter --x11 --replace` over it: mutter publishes its frames'
//   extents only a moment after it has taken the manager selection, and its frame windows reach a
//   pixel beyond them each way;
//   mutter killed, fluxbox started, and killed with twm after it: fluxbox owns no manager
//   selection, and the frame extents it published stay on the windows it framed;
//   the lagging window manager owning the manager selection WM_S0 and framing nothing, so that the
//   program hears of a change from the selection alone: with an opener's requests waiting in its
//   queue it is killed, none after it, and then replaced by another (`--replace`); every window
//   must end as the model shows it within the turns of the new one (a question, the map made
//   again), a margin and what the machine's late wakes add, from the kill or from the new one's
//   word that it has taken over (MANAGER): well before the program would ask an unanswered
//   question again on an idle machine;
//   replaced by one that leaves the requests that reach it with another unhandled until something
//   new reaches it (`--mode hold-read`, as openbox does just after it has taken another's place):
//   a window an opener shows must be on the screen within the second after which the program asks
//   again, the delay and the margin;
//   replaced while the program's question and the question it asked again a second later (a
//   nudge) wait in its queue, by one that leaves the requests of the first window it hears of
//   unhandled until a request of another window reaches it (`--hold-first`): the nudge lost with
//   the old one must not hold back the next, through which the new one answers; every window must
//   end as the model shows it within a second, the new one's turns and the margin.
// The mutter and fluxbox steps are left out where those are not installed.
// A window manager started is judged once it has handled a request of the check's own, by which
// time it has framed every window there is. After each step, once the program has heard all the X
// server did and has settled, every window it shows stands where the model holds it (the main
// window too: the model learnt where the X server or the window manager put it), every window it
// hides is unmapped, and Qt warned of nothing; and a window opened then stands on its rule from
// where the main window stands, and nowhere else once mapped. A window's frame is the one the
// window manager publishes while one that publishes EWMH runs and frames it, else the window's
// ancestor just below the root window.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/setup.h"
#include "common/every_opener.h"
#include "desktop_check/frame_recorder.h"
#include "desktop_check/lag_protocol.h"
#include "desktop_check/lag_waiting.h"
#include "desktop_check/late_wakes.h"
#include "desktop_check/manager_probe.h"
#include "desktop_check/process_stopped.h"
#include "desktop_check/program_windows.h"
#include "desktop_check/report.h"
#include "desktop_check/rule_from_main.h"
#include "desktop_check/screen_pixels.h"
#include "desktop_check/tally.h"
#include "desktop_check/waits.h"
#include "desktop_check/x_atom.h"
#include "desktop_check/x_frame.h"
#include "desktop_check/x_manager.h"
#include "desktop_check/x_window.h"

namespace {

using lh::tools::check;
using lh::tools::kPlaceMs;
using lh::tools::nativeWindowOf;
using lh::tools::note;
using lh::tools::Opener;
using lh::tools::pixelOfTwips;
using lh::tools::roundTripOnQts;
using lh::tools::ruleFromMain;
using lh::tools::text;
using lh::tools::twipsText;
using lh::tools::waitFor;

// How long a window manager may take to start and frame the windows there are, or to end once
// killed or replaced: a bound that catches one that never does, not a busy machine.
constexpr int kManagerMs = 30000;
// How long the program may take to settle its windows after a step (a bound that catches one that
// waits for ever, not a window manager slow to answer on a busy machine), and after how long that
// is worth a note; and how long it may take to learn where a window stands once the window manager
// has put it there.
constexpr int kSettleMs = 30000;
constexpr int kSlowMs = 3000;
constexpr int kModelMs = 3000;
// The program asks a question the window manager has left unanswered this long again; a bound
// that this rule would meet must lie well below it.
constexpr int kAskAgainMs = 1000;
// A bound on how soon the screen agrees with the model also allows what the machine's late wakes
// come to for this many steps that each wait for one (the X server, the window manager, the
// program and the check, each woken by the one before).
constexpr int kWakeSteps = 10;
// Under the build's lagging window manager: the delay of one whose queue holds the program's
// requests as it goes (long enough that they wait there, and shorter than kAskAgainMs, so that
// nothing is asked again while the program settles under it), the delay of the one after it, and
// the time the program has beyond the turns the new one takes.
constexpr int kQueueHoldsMs = 600;
constexpr int kNewDelayMs = 100;
constexpr int kMarginMs = 400;
// How long the lagging window manager that is replaced keeps the screen once it has lost the
// selection, handling nothing: the question the program asks on hearing of the new owner reaches
// it, and is lost with it.
constexpr int kLingerMs = 200;
// How long each request waits in the queue of the lagging window manager that holds a question
// asked again when it is replaced: far longer than the step.
constexpr uint32_t kQuestionsHeldMs = 60000;

// What Qt warned of (warnings and worse), each passed on to Qt's own handler too.
std::vector<std::string> qtWarnings;
QtMessageHandler qtHandler = nullptr;
void heedQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) qtWarnings.push_back(text.toStdString());
  if (qtHandler != nullptr) qtHandler(type, context, text);
}

// A window manager's process, started by the check, and stopped or killed by it (killed at the end
// where it still runs), on a session bus of its own where it wants one (mutter). What it writes
// goes to a file in the folder given (twm warns of every font it lacks); its home, where it keeps
// its settings (fluxbox writes them there), is a folder in it too.
class WindowManager {
 public:
  WindowManager(const QString& program, const QStringList& arguments, const QString& logs, bool sessionBus = false) {
    static int started = 0;
    const QString name = QFileInfo(program).fileName();
    log_ = QStringLiteral("%1/%2-%3.log").arg(logs, name).arg(++started);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), logs + QStringLiteral("/home"));
    QDir().mkpath(logs + QStringLiteral("/home"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(log_);
    if (sessionBus) {
      process_.start(QStringLiteral("dbus-run-session"), QStringList{QStringLiteral("--"), program} + arguments);
    } else {
      process_.start(program, arguments);
    }
    process_.waitForStarted();
    own_ = static_cast<pid_t>(process_.processId());
    // Under the session bus, the window manager's own process is the bus runner's child.
    if (sessionBus) {
      const pid_t bus = own_;
      waitFor([&] { return (own_ = childNamed(bus, name)) > 0 || !running(); }, kStartMs);
    }
    name_ = (name + (arguments.contains(QStringLiteral("--replace")) ? QStringLiteral(" --replace") : QString()))
                .toStdString();
  }
  ~WindowManager() {
    if (running()) {
      kill();
      process_.waitForFinished(5000);
    }
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  const std::string& name() const { return name_; }
  // What it wrote, for a step that failed.
  std::string log() const {
    QFile file(log_);
    return file.open(QIODevice::ReadOnly) ? file.readAll().right(4000).toStdString() : std::string();
  }
  // Whether it wrote the words.
  bool said(const char* words) const {
    QFile file(log_);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(words);
  }
  bool running() const { return process_.state() != QProcess::NotRunning; }
  pid_t pid() const { return running() ? own_ : 0; }
  void stop() const { signal(SIGSTOP); }
  void kill() const { signal(SIGKILL); }
  // Whether the process is stopped, as the kernel has it.
  bool stopped() const { return lh::tools::processStopped(pid()); }

 private:
  // To this process alone: none once it has ended (its id is 0 then).
  void signal(int number) const {
    if (const pid_t id = pid(); id > 0) ::kill(id, number);
  }

  // How long a session bus may take to start the window manager.
  static constexpr int kStartMs = 10000;

  // The process's child of that name, if any.
  static pid_t childNamed(pid_t parent, const QString& name) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (!children.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& child : children.readAll().split(' ')) {
      QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
      if (!child.trimmed().isEmpty() && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toLatin1()) {
        return static_cast<pid_t>(child.trimmed().toInt());
      }
    }
    return 0;
  }

  QProcess process_;
  pid_t own_ = 0;  // the window manager's own process
  QString log_;
  std::string name_;
};

// What the X server holds of the program's windows, read on a connection of the check's own; and
// a round trip on Qt's, after which the X server has handled everything the program asked.
class XServer {
 public:
  XServer() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_) != 0) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~XServer() { xcb_disconnect(c_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return xcb_connection_has_error(c_) == 0; }
  bool managed() const { return lh::tools::someoneManagesWindows(c_, root_); }
  // The owner of the window manager selection of the screen (ICCCM 2.8); none where no one owns it.
  xcb_window_t selectionOwner() const {
    static const xcb_atom_t selection = lh::tools::internAtom(c_, "WM_S0");
    auto* r = xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr);
    const xcb_window_t owner = r != nullptr ? r->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(r);
    return owner;
  }
  // Whether a window manager that publishes EWMH runs: the root window names a window that names
  // itself (the property outlives a window manager killed, its window does not).
  bool ewmhManagerRuns() const {
    static const xcb_atom_t check = lh::tools::internAtom(c_, "_NET_SUPPORTING_WM_CHECK");
    const auto named = [&](xcb_window_t on) {
      auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, on, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
      const xcb_window_t window = r != nullptr && r->format == 32 && xcb_get_property_value_length(r) == 4
                                      ? *static_cast<const xcb_window_t*>(xcb_get_property_value(r))
                                      : xcb_window_t{XCB_WINDOW_NONE};
      std::free(r);
      return window;
    };
    const xcb_window_t manager = named(root_);
    return manager != XCB_WINDOW_NONE && named(manager) == manager;
  }

  // The window's frame as the user sees it: where a window manager that publishes EWMH runs and
  // frames the window, the client area grown by the frame extents it publishes (mutter's and
  // metacity's frame windows reach beyond them, unseen); otherwise its ancestor just below the root
  // window (the window itself where no window manager frames it), border included, as twm draws
  // it (the extents a window manager that went away left on the window count for nothing). Empty
  // unless the window is viewable.
  QRect frame(xcb_window_t w) const {
    const QRect top = topAncestor(w);
    if (top.isNull() || onRoot(w) || !ewmhManagerRuns()) return top;
    return publishedFrame(w);
  }
  // The window's ancestor just below the root window, border included; empty unless it is viewable.
  QRect topAncestor(xcb_window_t w) const { return lh::tools::topAncestorOnX(c_, root_, w); }
  // The frame the window manager publishes (_NET_FRAME_EXTENTS around the client area), running
  // or gone.
  QRect publishedFrame(xcb_window_t w) const { return lh::tools::frameOnX(c_, root_, w); }
  bool mapped(xcb_window_t w) const { return lh::tools::mappedOnX(c_, w); }
  // The window's parent; none where it is gone.
  xcb_window_t parent(xcb_window_t w) const {
    auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
    const xcb_window_t parent = tree != nullptr ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
    std::free(tree);
    return parent;
  }
  bool onRoot(xcb_window_t w) const { return parent(w) == root_; }
  // In a frame of a window manager's, and shown.
  bool framed(xcb_window_t w) const {
    const xcb_window_t p = parent(w);
    return p != XCB_WINDOW_NONE && p != root_ && !frame(w).isNull();
  }
  // The child of the root window that holds the window.
  xcb_window_t topLevel(xcb_window_t w) const {
    for (int depth = 0; depth < 8; ++depth) {
      const xcb_window_t p = parent(w);
      if (p == root_ || p == XCB_WINDOW_NONE) break;
      w = p;
    }
    return w;
  }
  bool exists(xcb_window_t w) const { return parent(w) != XCB_WINDOW_NONE; }
  // WM_STATE: 1 Normal, 3 Iconic; -1 none.
  int wmState(xcb_window_t w) const { return lh::tools::wmStateOnX(c_, w); }
  // Asks the window manager to minimise the window, as its minimise button does (ICCCM 4.1.4).
  void minimise(xcb_window_t w) const {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w;
    message.type = lh::tools::internAtom(c_, "WM_CHANGE_STATE");
    message.data.data32[0] = 3;
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c_);
  }

  // The frame extents published on the window (_NET_FRAME_EXTENTS: left, right, top, bottom), and
  // the same written anew, as a window manager writes them.
  using Extents = std::array<uint32_t, 4>;
  std::optional<Extents> extents(xcb_window_t w) const {
    static const xcb_atom_t property = lh::tools::internAtom(c_, "_NET_FRAME_EXTENTS");
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<Extents> out;
    if (r != nullptr && r->format == 32 && xcb_get_property_value_length(r) == 16) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
      out = Extents{v[0], v[1], v[2], v[3]};
    }
    std::free(r);
    return out;
  }
  void writeExtents(xcb_window_t w, const Extents& e) const {
    static const xcb_atom_t property = lh::tools::internAtom(c_, "_NET_FRAME_EXTENTS");
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_CARDINAL, 32, 4, e.data());
    roundTrip();
  }

  // The words a window manager that publishes EWMH writes on the root window, written by the check:
  // a window that names itself in _NET_SUPPORTING_WM_CHECK, named there on the root window too, and
  // _NET_FRAME_EXTENTS offered in _NET_SUPPORTED. Withdrawn: both gone from the root window. The
  // naming window destroyed, the words left: as a window manager killed leaves them.
  void publishWords() {
    if (wordsWindow_ == XCB_WINDOW_NONE) {
      wordsWindow_ = xcb_generate_id(c_);
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, wordsWindow_, root_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                        XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    const xcb_atom_t check = lh::tools::internAtom(c_, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t offered[] = {lh::tools::internAtom(c_, "_NET_SUPPORTED"),
                                  lh::tools::internAtom(c_, "_NET_FRAME_EXTENTS")};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, wordsWindow_, check, XCB_ATOM_WINDOW, 32, 1, &wordsWindow_);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, offered[0], XCB_ATOM_ATOM, 32, 1, &offered[1]);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, check, XCB_ATOM_WINDOW, 32, 1, &wordsWindow_);
    roundTrip();
  }
  void withdrawWords() const {
    xcb_delete_property(c_, root_, lh::tools::internAtom(c_, "_NET_SUPPORTING_WM_CHECK"));
    xcb_delete_property(c_, root_, lh::tools::internAtom(c_, "_NET_SUPPORTED"));
    roundTrip();
  }
  void dropWordsWindow() {
    if (wordsWindow_ != XCB_WINDOW_NONE) xcb_destroy_window(c_, std::exchange(wordsWindow_, XCB_WINDOW_NONE));
    roundTrip();
  }

  // Asks the window manager to move the window by `by` (a configure request of it, as a program or
  // a pager asks): it moves the window's frame, and tells the client where it stands.
  void askMove(xcb_window_t w, QPoint by) const {
    auto* t = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
    if (t == nullptr) return;
    const uint32_t values[] = {static_cast<uint32_t>(t->dst_x + by.x()), static_cast<uint32_t>(t->dst_y + by.y())};
    std::free(t);
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    roundTrip();
  }

  // The build's lagging window manager: the delay of every request that reaches it from now on
  // (none: the one it was started with), and the windows whose questions wait in its queue (with
  // --tell-waiting).
  void setLagDelay(std::optional<uint32_t> ms) const {
    static const xcb_atom_t property = lh::tools::internAtom(c_, lh::tools::kLagDelayProperty);
    if (ms) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, property, XCB_ATOM_CARDINAL, 32, 1, &*ms);
    } else {
      xcb_delete_property(c_, root_, property);
    }
    roundTrip();
  }
  std::vector<xcb_window_t> waitingQuestions() const { return lh::tools::waitingQuestions(c_, root_); }
  // How late, added up, the lagging window manager that owns the selection says its handlings came
  // (with --tell-late).
  int lateHandlingsMs() const {
    const xcb_window_t owner = selectionOwner();
    return owner != XCB_WINDOW_NONE ? lh::tools::lateHandlingsMs(c_, owner) : 0;
  }

  // A request of the check's own that the window manager carries out in its turn.
  lh::tools::ManagerProbe& probe() { return probe_; }

  // Whether a window manager has said that it took the selection WM_S0 (the MANAGER message of
  // ICCCM 2.8) since the last call; every other event of the check's connection is let go.
  bool managerAnnounced() {
    if (!hearsAnnouncements_) {
      // (The X server sends the message to the clients that hear of the root window's structure.)
      const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
      xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
      std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
      hearsAnnouncements_ = true;
    }
    static const xcb_atom_t manager = lh::tools::internAtom(c_, "MANAGER");
    static const xcb_atom_t selection = lh::tools::internAtom(c_, "WM_S0");
    bool announced = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        announced = announced || (message->type == manager && message->data.data32[1] == selection);
      }
      std::free(event);
    }
    return announced;
  }

  // Everything the check asked of the X server has been handled once this returns.
  void roundTrip() const { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }


 private:
  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  lh::tools::ManagerProbe probe_{c_};
  bool hearsAnnouncements_ = false;
  xcb_window_t wordsWindow_ = XCB_WINDOW_NONE;  // names itself, as a window manager's (publishWords)
};

// The program has acted on everything the X server told it before: a round trip on Qt's
// connection, then the events in hand handled, and the work they queued.
void heardByProgram() {
  roundTripOnQts();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
}

// Where the model and the screen differ: a window the model shows that does not stand where it
// holds it, or one it hides that is mapped.
std::string differences(lh::app::Desktop& d, const XServer& x) {
  std::string out;
  const auto add = [&out](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
  for (lh::Form* form : d.program().windows()) {
    const xcb_window_t w = nativeWindowOf(d, *form);
    const QPoint model = pixelOfTwips(form->left(), form->top());
    if (form->visible()) {
      const QRect frame = w != XCB_WINDOW_NONE ? x.frame(w) : QRect();
      if (frame.isNull()) {
        add(form->name() + " shown by the model at " + text(model) + ", not on the screen");
      } else if (frame.topLeft() != model) {
        add(form->name() + " at " + text(frame.topLeft()) + ", the model at " + text(model) + " (" + twipsText(*form) +
            " twips)");
      }
    } else if (w != XCB_WINDOW_NONE && x.mapped(w)) {
      add(form->name() + " hidden by the model, mapped on the screen");
    }
  }
  return out;
}

// The windows whose showing, hiding or placing the program has not seen through yet.
std::string onTheirWay(lh::app::Desktop& d) {
  std::string out;
  for (lh::Form* form : d.program().windows()) {
    if (d.view().onItsWay(*form)) out += (out.empty() ? "" : ", ") + form->name();
  }
  return out;
}
bool settled(lh::app::Desktop& d) { return onTheirWay(d).empty(); }

// Once the program has settled after a step, every window stands as the model holds it (waited
// for as long as the program may take), and Qt warned of nothing during the step.
void checkSettled(lh::app::Desktop& d, const XServer& x, const std::string& step, std::size_t warningsBefore) {
  QElapsedTimer took;
  took.start();
  // The program hears everything the X server has done so far before it is judged settled.
  roundTripOnQts();
  QCoreApplication::processEvents();
  const bool quiet = waitFor([&] { return settled(d) && differences(d, x).empty(); }, kSettleMs);
  if (quiet && took.elapsed() > kSlowMs) {
    note(step + ": settled " + std::to_string(took.elapsed()) + " ms after the step");
  }
  const std::string differ = differences(d, x);
  const std::string how = settled(d) ? "settled" : "not settled: " + onTheirWay(d) + " on its way";
  check(quiet && differ.empty(), step + ": once settled every window stands where the model holds it, or is unmapped "
                                        "where it hides it (" + how + (differ.empty() ? "" : "; " + differ) + ")");
  std::string warned;
  for (std::size_t i = warningsBefore; i < qtWarnings.size(); ++i) warned += " \"" + qtWarnings[i] + "\"";
  check(qtWarnings.size() == warningsBefore, step + ": Qt warned of nothing" + (warned.empty() ? "" : ":" + warned));
}

// The model holds where the main window stands on the screen.
void checkMainHeld(lh::app::Desktop& d, const XServer& x, const std::string& step) {
  const xcb_window_t mainWindow = nativeWindowOf(d, d.main());
  const QPoint main = x.frame(mainWindow).topLeft();
  check(waitFor([&] { return pixelOfTwips(d.main().left(), d.main().top()) == main; }, kModelMs),
        step + ": the model holds where the main window stands, " + text(main) + " (the model at " +
            text(pixelOfTwips(d.main().left(), d.main().top())) + ", " + twipsText(d.main()) + " twips)");
}

// Opens through the opener: its window stands on its rule from where the main window stands on
// the screen, and has stood nowhere else since it was mapped; the model holds where it stands.
void checkOpened(lh::app::Desktop& d, const XServer& x, lh::tools::FrameRecorder& recorder, const Opener& opener,
                 const std::string& step) {
  const std::uint64_t since = recorder.now();
  lh::tools::run(d.program(), opener.id);
  lh::Form* form = d.program().find(opener.window);
  if (form == nullptr) {
    check(false, step + ": " + opener.label + " opens " + opener.window);
    return;
  }
  const QPoint main = x.frame(nativeWindowOf(d, d.main())).topLeft();
  const QPoint rule = ruleFromMain(main, lh::openerRow(opener.id).placement);
  QRect frame;
  waitFor([&] {
    const xcb_window_t w = nativeWindowOf(d, *form);
    frame = w != XCB_WINDOW_NONE ? x.frame(w) : QRect();
    return !frame.isNull() && frame.topLeft() == rule;
  }, kPlaceMs);
  const std::string what = step + ", then " + opener.label + ": " + form->name();
  check(!frame.isNull() && frame.topLeft() == rule,
        what + " frame at " + (frame.isNull() ? "nowhere" : text(frame.topLeft())) + ", its rule " + text(rule) +
            " from the main window at " + text(main));
  check(waitFor([&] { return pixelOfTwips(form->left(), form->top()) == frame.topLeft(); }, kModelMs),
        what + ": the model holds where it stands (" + twipsText(*form) + " twips)");
  // (The recorder follows the frame window. Where that reaches beyond the frame the user sees, by a
  // border kept unseen (mutter's), it stands so much beyond the rule; mutter maps it first at the
  // client's size, the border not added yet, with its corner on the rule itself.)
  const xcb_window_t w = nativeWindowOf(d, *form);
  const QPoint unseen = x.topAncestor(w).topLeft() - frame.topLeft();
  std::string places;
  bool elsewhere = false;
  for (const QPoint& p : recorder.placesSince(w, since)) {
    places += " " + text(p);
    elsewhere = elsewhere || (p != rule + unseen && p != rule);
  }
  check(!elsewhere, what + " stands nowhere but on its rule once mapped, its frame" +
                        (unseen.isNull() ? std::string() : " window (" + text(unseen) + " from the frame)") + " at" +
                        (places.empty() ? std::string(" no new place") : places));
}

// Of two openers that hide each other's window, the one whose window the model hides.
const Opener& hiddenOne(lh::app::Desktop& d, const Opener& first, const Opener& second) {
  const lh::Form* form = d.program().find(first.window);
  return form != nullptr && form->visible() ? second : first;
}

// Chooses the opener whose window the model hides while the window manager leaves what reaches it
// in its queue: the window the opener hides leaves the screen (the program's unmap reaches the X
// server itself), and the one it shows, made, waits for the window manager's map, as the program
// knows. Gives the opener chosen.
const Opener& chooseWhileQueued(lh::app::Desktop& d, const XServer& x, const Opener& first, const Opener& second,
                                const std::string& step) {
  const Opener& opener = hiddenOne(d, first, second);
  const Opener& hidden = &opener == &first ? second : first;
  lh::tools::run(d.program(), opener.id);
  const lh::Form* hides = d.program().find(hidden.window);
  const lh::Form* shows = d.program().find(opener.window);
  check(shows != nullptr && waitFor([&] {
          return (hides == nullptr || !x.mapped(nativeWindowOf(d, *hides))) &&
                 nativeWindowOf(d, *shows) != XCB_WINDOW_NONE;
        }, kPlaceMs),
        step + ", " + opener.label + ": " + hidden.window + " not mapped, " + opener.window + " made");
  // (Everything the program asks, its question too, reaches the window manager's queue.)
  QCoreApplication::processEvents();
  roundTripOnQts();
  check(shows != nullptr && d.view().onItsWay(*shows) && !x.mapped(nativeWindowOf(d, *shows)),
        step + ": " + opener.window + "'s map waits in the window manager's queue, the program waiting for it");
  return opener;
}

// How late the window manager itself was in a wait bounded by checkAgreesWithin, measured from the
// X server as the check waits (in milliseconds so far), and what that was, in a report.
struct ManagerLate {
  std::function<int()> ms;
  std::string what;
};

// The event loop turned as turnEventLoop turns it; the time the program spent handling what had
// come, in milliseconds: its own share of putting the screen right, which a loaded machine
// stretches (a wait of the program's on a timer takes none).
double turnEventLoopTimed() {
  QElapsedTimer t;
  t.start();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
  QThread::msleep(2);
  return ms;
}

// The screen agrees with the model (every window the model shows standing where it holds it, every
// one it hides unmapped) within `ms` of the moment `since` marks, and what the machine took beyond
// that, each measured as the check waits: the time the program spent handling events, the longest
// look at the screen, what the machine's late wakes come to, and how late the window manager itself
// was (`late`): checked, with the time it took.
void checkAgreesWithin(lh::app::Desktop& d, const XServer& x, const lh::tools::LateWakes& wakes,
                       const QElapsedTimer& since, int ms, const std::string& step, const ManagerLate& late = {}) {
  const auto from = lh::tools::LateWakes::Clock::now() - std::chrono::milliseconds(since.elapsed());
  qint64 took = 0;
  int bound = ms;
  bool agreed = false;
  double handledMs = 0;
  int lookMs = 0;
  int wakesMs = 0;
  int managerMs = 0;
  std::string atBound;  // what differed at the last look within the bound
  for (;;) {
    // (Timed as the look starts: a look that finds the screen put right tells of a time before.)
    took = since.elapsed();
    wakesMs = wakes.allowanceMs(from, kWakeSteps);
    managerMs = late.ms ? late.ms() : 0;
    bound = ms + wakesMs + managerMs + static_cast<int>(handledMs) + lookMs;
    const std::string differ = differences(d, x);
    // (The longest look: the screen may have been put right as one began.)
    lookMs = std::max(lookMs, static_cast<int>(since.elapsed() - took));
    agreed = differ.empty();
    if (took <= bound) atBound = differ;
    // (Waited for beyond the bound, so that a late agreement tells how late.)
    if (agreed || took > bound + 2 * kAskAgainMs) break;
    handledMs += turnEventLoopTimed();
  }
  check(agreed && took <= bound,
        step + ": every window as the model shows it within " + std::to_string(ms) + " ms and " +
            std::to_string(bound - ms) + " ms for the machine (" + std::to_string(static_cast<int>(handledMs)) +
            " ms the program spent handling events, " + std::to_string(lookMs) + " ms a look at the screen took, " +
            std::to_string(wakesMs) + " ms for the machine's late wakes" +
            (late.ms ? ", " + std::to_string(managerMs) + " ms " + late.what : std::string()) + "): " +
            (agreed ? "after " + std::to_string(took) + " ms" : "not within " + std::to_string(took) + " ms") +
            (atBound.empty() ? std::string() : "; at the bound: " + atBound));
}

// How late a window manager killed reached the X server: the milliseconds from the kill (`since`)
// until the server let go of its selection (as it lets go of everything the window manager held),
// or until now while it has not. Until then the program cannot hear that it went.
ManagerLate goneLate(const XServer& x, const QElapsedTimer& since) {
  auto gone = std::make_shared<int>(-1);
  return {[&x, &since, gone] {
            if (*gone < 0 && x.selectionOwner() == XCB_WINDOW_NONE) *gone = static_cast<int>(since.elapsed());
            return *gone >= 0 ? *gone : static_cast<int>(since.elapsed());
          },
          "until the X server let go of the killed window manager's selection"};
}

// How late the lagging window manager that owns the selection says its handlings came since now
// (it is started with --tell-late).
ManagerLate handlingsLate(const XServer& x) {
  const int before = x.lateHandlingsMs();
  return {[&x, before] { return std::max(0, x.lateHandlingsMs() - before); },
          "by which the window manager's handlings came later than their turns"};
}

// The check's steps as each ends: once the program has settled, every window stands as the model
// holds it and Qt warned of nothing since the step began (the last one ended); and, where said, the
// model holds where the main window stands.
class Steps {
 public:
  Steps(lh::app::Desktop& d, const XServer& x, lh::tools::FrameRecorder& recorder)
      : d_(d), x_(x), recorder_(recorder) {}

  // What Qt warns of is counted from here.
  void begin() { warnings_ = qtWarnings.size(); }
  // The step ends settled.
  void settled(const std::string& step) {
    checkSettled(d_, x_, step, warnings_);
    begin();
  }
  // The step ends settled, the model holding where the main window stands.
  void ended(const std::string& step) {
    checkSettled(d_, x_, step, warnings_);
    checkMainHeld(d_, x_, step);
    begin();
  }
  // The opener chosen after the step: its window on its rule, and all settled.
  void opened(const Opener& opener, const std::string& step) {
    checkOpened(d_, x_, recorder_, opener, step);
    settled(step + ", an opener chosen");
  }

 private:
  lh::app::Desktop& d_;
  const XServer& x_;
  lh::tools::FrameRecorder& recorder_;
  std::size_t warnings_ = qtWarnings.size();
};

bool installed(const char* program) { return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(); }

// Waits for a window manager to frame the main window; for a new one, where the old one's frame
// (`oldFrame`) is gone.
bool waitFramed(const XServer& x, xcb_window_t mainWindow, xcb_window_t oldFrame = XCB_WINDOW_NONE) {
  return waitFor([&] {
    return x.framed(mainWindow) &&
           (oldFrame == XCB_WINDOW_NONE || (x.topLevel(mainWindow) != oldFrame && !x.exists(oldFrame)));
  }, kManagerMs);
}

std::string frameNote(const XServer& x, xcb_window_t w) {
  const QRect frame = x.frame(w);
  const QRect published = x.publishedFrame(w);
  const QRect top = x.topAncestor(w);
  std::string out = frame.isNull() ? std::string("not on the screen") : "frame at " + text(frame.topLeft());
  if (published.topLeft() != frame.topLeft()) {
    out += ", the window manager publishes " + (published.isNull() ? std::string("none") : text(published.topLeft()));
  }
  if (top.topLeft() != frame.topLeft()) out += ", its frame window at " + text(top.topLeft());
  return out + (x.onRoot(w) ? ", on the root window" : ", framed");
}

// Where the check finds its window managers' settings, the lagging window manager and the folder for
// what each writes.
struct Given {
  QString twmrc;
  QString openboxConfig;
  QString logs;
  QString laggingWm;
};

// The check's steps in turn, each named for what it does to the window manager: the program on the
// desktop, the window manager that runs now, and the two openers the steps choose.
class Trial {
 public:
  Trial(const Given& given, XServer& x, lh::tools::FrameRecorder& recorder, const lh::tools::LateWakes& wakes)
      : given_(given), x_(x), recorder_(recorder), wakes_(wakes) {
    // The main window's entry 普通螺纹, and one whose window hides it and is hidden by it.
    const std::vector<Opener> openers = lh::tools::findOpeners();
    const auto byId = [&](lh::Opener id) {
      return *std::find_if(openers.begin(), openers.end(), [id](const Opener& o) { return o.id == id; });
    };
    threads_ = byId(lh::Opener::螺纹要素);
    other_ = byId(lh::Opener::欧美螺纹);
  }

  // Twm runs, and the program starts: twm frames its main window. Whether the steps can go on.
  bool start() {
    check(lh::tools::hides(threads_, other_) && lh::tools::hides(other_, threads_),
          threads_.label + " and " + other_.label + " hide each other's window");
    current_ = startTwm();
    if (!waitFor([&] { return x_.managed(); }, kManagerMs)) {
      check(false, "twm manages the screen: " + current_->log());
      return false;
    }
    d_ = std::make_unique<lh::app::Desktop>();
    mainWindow_ = nativeWindowOf(*d_, d_->main());
    if (!framedBy(*current_, mainWindow_)) return false;
    steps_ = std::make_unique<Steps>(*d_, x_, recorder_);
    steps_->ended("twm");
    return true;
  }

  // The main window minimised, and twm killed: the X server gives the main window, unmapped in its
  // frame, back to the root window where its client area stood, and maps it. Then twm again, which
  // frames it there.
  void twmKilledUnderMinimisedMain() {
    x_.minimise(mainWindow_);
    check(waitFor([&] { return x_.wmState(mainWindow_) == 3 && !x_.mapped(mainWindow_); }, kManagerMs),
          "twm: the main window minimised");
    killed(*current_, mainWindow_);
    steps_->ended("twm killed under the minimised main window");
    current_ = startTwm();
    framedBy(*current_, mainWindow_);
    steps_->ended("twm started again");
    steps_->opened(threads_, "twm started again");
  }

  // Twm stopped, the other opener chosen: its window's map, the withdrawal of the one it hides and
  // the program's questions reach twm's queue. Then twm killed, with none after it: the X server
  // gives the main window back to the root window where its client area stood.
  void twmStoppedThenKilled() {
    current_->stop();
    check(waitFor([&] { return current_->stopped(); }, kManagerMs), "twm stopped");
    lh::tools::run(d_->program(), other_.id);
    lh::Form* hidden = d_->program().find(threads_.window);
    lh::Form* shown = d_->program().find(other_.window);
    // (The program's unmap of the hidden window reaches the X server itself; the rest waits for twm.)
    check(hidden != nullptr && shown != nullptr && waitFor([&] {
            return !x_.mapped(nativeWindowOf(*d_, *hidden)) && nativeWindowOf(*d_, *shown) != XCB_WINDOW_NONE;
          }, kPlaceMs),
          "twm stopped, " + other_.label + ": " + threads_.window + " unmapped, " + other_.window + " made");
    QCoreApplication::processEvents();
    roundTripOnQts();
    check(shown != nullptr && d_->view().onItsWay(*shown), "twm stopped: the program waits for twm to show " + other_.window);
    killed(*current_, mainWindow_);
    steps_->ended("twm killed");
    steps_->opened(threads_, "twm killed");
  }

  // Openbox comes: it frames every window there is. Then it is replaced by another (the old one
  // gives the windows back, the new one frames them), killed with none after it, and started again.
  void openboxStartedReplacedKilled() {
    current_ = startOpenbox(false);
    framedBy(*current_, mainWindow_);
    note("openbox started: the main window " + frameNote(x_, mainWindow_));
    steps_->ended("openbox started");
    steps_->opened(other_, "openbox started");

    replaced([&] { return startOpenbox(true); }, "openbox replaced");
    steps_->opened(threads_, "openbox replaced");

    killed(*current_, mainWindow_);
    steps_->ended("openbox killed");
    steps_->opened(other_, "openbox killed");
    current_ = startOpenbox(false);
    framedBy(*current_, mainWindow_);
    steps_->ended("openbox started again");
  }

  // The main window's frame extents written anew while its client area stays (as mutter writes its
  // own a moment after it has framed a window; here the check writes them, openbox leaving them
  // be): the program looks again, and the model learns where the frame stands now. Then openbox's
  // own written back.
  void frameExtentsWrittenAnew() {
    const std::optional<XServer::Extents> own = x_.extents(mainWindow_);
    if (!own) {
      check(false, "openbox publishes the main window's frame extents");
      return;
    }
    const std::string step = "openbox, the main window's frame extents written anew";
    const QPoint before = x_.frame(mainWindow_).topLeft();
    constexpr int kWider = 7;
    constexpr int kTaller = 5;
    heardByProgram();
    x_.writeExtents(mainWindow_, {(*own)[0] + kWider, (*own)[1], (*own)[2] + kTaller, (*own)[3]});
    check(x_.frame(mainWindow_).topLeft() == before - QPoint(kWider, kTaller),
          step + ": the frame published stands " + std::to_string(kWider) + "," + std::to_string(kTaller) +
              " further up and left, " + frameNote(x_, mainWindow_));
    steps_->ended(step);
    heardByProgram();
    x_.writeExtents(mainWindow_, *own);
    steps_->ended(step + ", then openbox's written back");
  }

  // Openbox killed, twm started as soon as the X server has given the windows back.
  void openboxKilledTwmAfter() {
    current_ = twmAfter(*current_, "openbox killed, twm after it");
    steps_->opened(threads_, "openbox killed, twm after it");
  }

  // Twm frames the main window, on which the extents openbox published stay. The words of a window
  // manager that publishes EWMH and offers frame extents written on the root window (by the check,
  // as such a window manager writes them a moment after it has framed the windows): the program
  // hears them, and takes the extents on the window for its frame; withdrawn, twm's frame again.
  // Then written once more, the window that names itself destroyed with the words left on the root
  // window (as a window manager killed leaves them, which tells the program nothing), and twm killed
  // and started again: what the program knew of the window manager goes with the change. Twm frames
  // the main window where it stood, and the program has no cause to look; the check then asks twm to
  // move it, and the model learns where it stands in twm's frame.
  void managerWordsUnderTwm() {
    const std::string step = "twm, the words of a window manager that publishes frame extents";
    check(x_.publishedFrame(mainWindow_).topLeft() != x_.topAncestor(mainWindow_).topLeft(),
          step + ": the extents openbox left on the main window tell of another frame than twm's (" +
              frameNote(x_, mainWindow_) + ")");
    heardByProgram();
    x_.publishWords();
    note(step + " written: the main window " + frameNote(x_, mainWindow_));
    steps_->ended(step + " written");
    heardByProgram();
    x_.withdrawWords();
    steps_->ended(step + " withdrawn");
    heardByProgram();
    x_.publishWords();
    steps_->ended(step + " written again");
    x_.dropWordsWindow();
    const std::string after = step + " left behind, twm killed, twm after it";
    current_ = twmAfter(*current_, after);
    heardByProgram();
    const QPoint before = x_.frame(mainWindow_).topLeft();
    x_.askMove(mainWindow_, QPoint(30, 20));
    check(waitFor([&] { return x_.frame(mainWindow_).topLeft() != before; }, kManagerMs),
          after + ": twm moves the main window, " + frameNote(x_, mainWindow_));
    steps_->ended(after + ", the main window moved");
  }

  // Openbox started again, for the window managers that follow it.
  void openboxStartedAgain() {
    killed(*current_, mainWindow_);
    current_ = startOpenbox(false);
    framedBy(*current_, mainWindow_);
    steps_->settled("openbox started again");
  }

  // Mutter, on a session bus of its own, takes openbox's place (--replace): it publishes its
  // frames' extents a moment after it has taken the selection, and its frame windows reach a pixel
  // beyond them each way, unseen; the windows opened then stand on their rules from its frame as
  // published. (Metacity, lighter, shows the same only now and then.)
  void mutterReplacesOpenbox() {
    replaced([&] {
      return std::make_unique<WindowManager>(
          QStringLiteral("mutter"),
          QStringList{QStringLiteral("--x11"), QStringLiteral("--sm-disable"), QStringLiteral("--replace")}, given_.logs,
          true);
    }, "mutter replaced openbox");
    bothOpened("mutter replaced openbox");
  }

  // Fluxbox, which owns no manager selection and publishes the extents of its frames, started once
  // the one that owned it (mutter, or openbox) is killed, then killed with twm after it: the
  // extents it left on the windows it framed count for nothing under twm, which publishes none,
  // and the windows opened then stand on their rules from twm's frame.
  void fluxboxThenTwm() {
    killed(*current_, mainWindow_);
    current_ = std::make_unique<WindowManager>(QStringLiteral("fluxbox"), QStringList{}, given_.logs);
    framedBy(*current_, mainWindow_);
    note("fluxbox started: the main window " + frameNote(x_, mainWindow_));
    steps_->ended("fluxbox started");
    steps_->opened(hiddenOne(*d_, threads_, other_), "fluxbox started");
    current_ = twmAfter(*current_, "fluxbox killed, twm after it");
    bothOpened("fluxbox killed, twm after it");
  }

  // The build's lagging window manager, which frames nothing and owns the manager selection: the
  // program hears that it went, or that another took its place, from the selection alone. With
  // the program's requests in its queue it is killed, none after it (here), and replaced by another
  // (laggingReplaced); the program asks again at once, and every window ends as the model shows it
  // within the new one's turns (a question, then the map made again) and a margin, well before the
  // program would ask an unanswered question again.
  void laggingKilled() {
    killed(*current_, mainWindow_);
    const xcb_window_t owner = x_.selectionOwner();
    current_ = startLagging(kQueueHoldsMs, {QStringLiteral("--own-selection")});
    ownsScreen(*current_, owner, "lagging window manager started");
    steps_->settled("lagging window manager started");
    questionsAnswered();
    checkMainHeld(*d_, x_, "lagging window manager started");

    chooseWhileQueued(*d_, x_, threads_, other_, "lagging window manager");
    QElapsedTimer since;
    since.start();
    killed(*current_, mainWindow_, [&] {
      checkAgreesWithin(*d_, x_, wakes_, since, kMarginMs, "lagging window manager killed, none after it",
                        goneLate(x_, since));
    });
    steps_->ended("lagging window manager killed, none after it");
  }

  // The one replaced keeps the screen a moment after it has lost the selection, so that the
  // question the program asks on hearing of that is lost with it: the program asks again when the
  // new one says it has taken over (MANAGER).
  void laggingReplaced() {
    xcb_window_t owner = x_.selectionOwner();
    current_ = startLagging(kQueueHoldsMs, {QStringLiteral("--own-selection"), QStringLiteral("--linger-ms"),
                                            QString::number(kLingerMs)});
    ownsScreen(*current_, owner, "lagging window manager started again");
    steps_->settled("lagging window manager started again");
    questionsAnswered();
    chooseWhileQueued(*d_, x_, threads_, other_, "lagging window manager started again");
    owner = x_.selectionOwner();
    x_.managerAnnounced();  // (what was said before goes)
    auto replacing = startLagging(kNewDelayMs, {QStringLiteral("--replace"), QStringLiteral("--tell-late")});
    // Timed from the moment the new one says it has taken over: how long the one replaced keeps the
    // screen before that is the machine's time, not the program's.
    check(waitFor([&] { return x_.managerAnnounced(); }, kManagerMs),
          "lagging window manager --replace: it says it has taken over (MANAGER)");
    QElapsedTimer since;
    since.start();
    // (Judged before the check waits to hear that the old one's process ended.)
    checkAgreesWithin(*d_, x_, wakes_, since, 2 * kNewDelayMs + kMarginMs, "lagging window manager replaced",
                      handlingsLate(x_));
    check(waitFor([&] { return !current_->running(); }, kManagerMs), "lagging window manager --replace: the old one ends");
    ownsScreen(*replacing, owner, "lagging window manager --replace");
    current_ = std::move(replacing);
    steps_->ended("lagging window manager replaced");
  }

  // A lagging window manager that leaves what reaches it with another request unhandled until
  // something new reaches it takes the place of the one there is: a window the program shows is
  // mapped once the program asks its question again, within a second, the delay and the margin.
  // The check hands it a request of its own just before each opener is chosen, so that what the
  // program asks comes with that one, as to openbox while it handles another's request.
  void laggingHoldingRead() {
    const xcb_window_t owner = x_.selectionOwner();
    auto replacing = startLagging(kNewDelayMs, {QStringLiteral("--replace"), QStringLiteral("--mode"),
                                                QString::fromLatin1(lh::tools::kLagHoldRead),
                                                QStringLiteral("--tell-late")});
    ownsScreen(*replacing, owner, "lagging window manager holding what it reads --replace");
    current_ = std::move(replacing);
    steps_->settled("lagging window manager holding what it reads");
    for (int round = 1; round <= 2; ++round) {
      const std::string step = "lagging window manager holding what it reads, opener " + std::to_string(round);
      const Opener& opener = hiddenOne(*d_, threads_, other_);
      const ManagerLate late = handlingsLate(x_);
      x_.probe().ask();
      QElapsedTimer since;
      since.start();
      lh::tools::run(d_->program(), opener.id);
      checkAgreesWithin(*d_, x_, wakes_, since, kAskAgainMs + kNewDelayMs + kMarginMs, step + " (" + opener.label + ")",
                        late);
      steps_->settled(step);
    }
  }

  // The program's question asked again (a nudge) waits in the queue of the window manager there is,
  // which is then replaced: the program asks no more than one question again at a time, and the
  // nudge lost with the old one must not hold back the next. The old one, answering at first,
  // then takes kQuestionsHeldMs over each request, while an opener is chosen: the window's map and
  // the program's question wait in its queue, and a second later the question asked again, as it
  // tells (--tell-waiting). It is replaced by one that leaves the requests of the first window it
  // hears of unhandled until a request of another window reaches it (--hold-first): the program's
  // own questions, which go through one window, are answered once it asks again, through another.
  // Every window must end as the model shows it within the second after which it asks again, the
  // new one's turns and the margin, from the new one's word that it has taken over.
  void laggingReplacedWhileNudgeWaits() {
    const std::string step = "lagging window manager replaced while a question asked again waits in its queue";
    xcb_window_t owner = x_.selectionOwner();
    auto replacing = startLagging(kNewDelayMs, {QStringLiteral("--replace"), QStringLiteral("--tell-waiting"),
                                                QStringLiteral("--linger-ms"), QString::number(kLingerMs)});
    ownsScreen(*replacing, owner, step + ": the old one --replace");
    current_ = std::move(replacing);
    steps_->settled(step + ": the old one started");
    x_.setLagDelay(kQuestionsHeldMs);
    const Opener& opener = hiddenOne(*d_, threads_, other_);
    lh::tools::run(d_->program(), opener.id);
    // The windows of the program's questions waiting there: none of its windows', its probes' (the
    // one it asks through, and the one it asks again through).
    const auto probesWaiting = [&] {
      const auto forms = d_->program().windows();
      const auto ofForm = [&](xcb_window_t w) {
        return std::any_of(forms.begin(), forms.end(), [&](lh::Form* f) { return nativeWindowOf(*d_, *f) == w; });
      };
      const std::vector<xcb_window_t> waiting = x_.waitingQuestions();
      return std::count_if(waiting.begin(), waiting.end(), [&](xcb_window_t w) { return !ofForm(w); });
    };
    std::ptrdiff_t probes = 0;
    waitFor([&] { return (probes = probesWaiting()) >= 2; }, kManagerMs);
    check(probes >= 2, step + ": " + opener.label + ", its question and the question asked again wait in the old one's "
                              "queue (" + std::to_string(probes) + " windows of the program's questions)");
    x_.setLagDelay(std::nullopt);
    owner = x_.selectionOwner();
    x_.managerAnnounced();  // (what was said before goes)
    replacing = startLagging(kNewDelayMs,
                             {QStringLiteral("--replace"), QStringLiteral("--hold-first"), QStringLiteral("--tell-late")});
    check(waitFor([&] { return x_.managerAnnounced(); }, kManagerMs),
          step + ": the new one says it has taken over (MANAGER)");
    QElapsedTimer since;
    since.start();
    checkAgreesWithin(*d_, x_, wakes_, since, kAskAgainMs + 2 * kNewDelayMs + kMarginMs, step, handlingsLate(x_));
    check(waitFor([&] { return !current_->running(); }, kManagerMs), step + ": the old one ends");
    ownsScreen(*replacing, owner, step + ": the new one --replace --hold-first");
    current_ = std::move(replacing);
    steps_->ended(step);
  }

  // The program ends before the window manager does.
  void end() {
    steps_.reset();
    d_.reset();
  }

 private:
  std::unique_ptr<WindowManager> startTwm() const {
    return std::make_unique<WindowManager>(QStringLiteral("twm"), QStringList{QStringLiteral("-f"), given_.twmrc},
                                           given_.logs);
  }
  std::unique_ptr<WindowManager> startOpenbox(bool replace) const {
    QStringList arguments{QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), given_.openboxConfig};
    if (replace) arguments << QStringLiteral("--replace");
    return std::make_unique<WindowManager>(QStringLiteral("openbox"), arguments, given_.logs);
  }
  std::unique_ptr<WindowManager> startLagging(int delayMs, const QStringList& more) const {
    return std::make_unique<WindowManager>(
        given_.laggingWm,
        QStringList{QStringLiteral("--delay-ms"), QString::number(delayMs), QStringLiteral("--log")} + more,
        given_.logs);
  }

  // The window manager frames the main window (the old one's frame gone, where there was one); and
  // what it wrote where it does not. Then it has handled a request of the check's own, so that it
  // has taken up every window there is: one it takes up after the main window would be unmapped
  // and framed under the step's judgement.
  bool framedBy(const WindowManager& wm, xcb_window_t mainWindow, xcb_window_t oldFrame = XCB_WINDOW_NONE) {
    const bool framed = waitFramed(x_, mainWindow, oldFrame);
    check(framed, wm.name() + " frames the main window" + (framed ? std::string() : ": " + wm.log()));
    check(framed && x_.probe().caughtUp(kManagerMs), wm.name() + " has framed every window there is");
    return framed;
  }

  // The window manager killed: none runs, and the X server has given the main window back to the
  // root window. What is to be judged from the moment it is killed (`meanwhile`) is judged before
  // the check waits to hear that its process ended, which a loaded machine may tell late.
  void killed(WindowManager& wm, xcb_window_t mainWindow, const std::function<void()>& meanwhile = {}) {
    const std::string before = frameNote(x_, mainWindow);
    wm.kill();
    if (meanwhile) meanwhile();
    check(waitFor([&] {
            return !wm.running() && !x_.managed() && x_.onRoot(mainWindow) && !x_.frame(mainWindow).isNull();
          }, kManagerMs),
          wm.name() + " killed: no window manager, the main window on the root window");
    note(wm.name() + " killed: the main window " + before + "; now " + frameNote(x_, mainWindow));
  }

  // The window manager killed, and twm started as soon as the X server has given the windows back:
  // once twm frames the main window and the program has settled, every window stands where the
  // model holds it. Gives twm.
  std::unique_ptr<WindowManager> twmAfter(WindowManager& wm, const std::string& step) {
    steps_->begin();
    killed(wm, mainWindow_);
    auto started = startTwm();
    framedBy(*started, mainWindow_);
    note("twm started: the main window " + frameNote(x_, mainWindow_));
    steps_->ended(step);
    return started;
  }

  // The window manager there is replaced by one `start` starts to take its place: the old one ends,
  // giving the windows back, and the new one frames them; once the program has settled, every
  // window stands where the model holds it.
  void replaced(const std::function<std::unique_ptr<WindowManager>()>& start, const std::string& step) {
    steps_->begin();
    const xcb_window_t oldFrame = x_.topLevel(mainWindow_);
    auto replacing = start();
    check(waitFor([&] { return !current_->running(); }, kManagerMs),
          replacing->name() + ": the old " + current_->name() + " ends");
    framedBy(*replacing, mainWindow_, oldFrame);
    current_ = std::move(replacing);
    note(step + ": the main window " + frameNote(x_, mainWindow_));
    steps_->ended(step);
  }

  // Each opener chosen after a step: its window stands on its rule.
  void bothOpened(const std::string& step) {
    for (const Opener* opener : {&other_, &threads_}) steps_->opened(*opener, step);
  }

  // The question the program asked on hearing of it is answered: none of the program's is on its
  // way when the next opener is chosen, so that a question asked again comes a full second after
  // that opener's.
  static void questionsAnswered() { lh::tools::settle(kQueueHoldsMs + 200); }

  // It owns the selection (taken from the owner there was before it) and manages the screen, as it
  // says once it has taken the redirection from the one it replaced.
  bool ownsScreen(const WindowManager& wm, xcb_window_t before, const std::string& step) {
    const bool owns = waitFor([&] {
      const xcb_window_t owner = x_.selectionOwner();
      return owner != XCB_WINDOW_NONE && owner != before && x_.managed() && wm.said("managing the screen");
    }, kManagerMs);
    check(owns,
          step + ": it owns the selection WM_S0 and manages the screen" + (owns ? std::string() : ": " + wm.log()));
    return owns;
  }

  const Given given_;
  XServer& x_;
  lh::tools::FrameRecorder& recorder_;
  const lh::tools::LateWakes& wakes_;
  Opener threads_;
  Opener other_;
  std::unique_ptr<WindowManager> current_;  // the window manager the steps act on
  std::unique_ptr<lh::app::Desktop> d_;
  xcb_window_t mainWindow_ = XCB_WINDOW_NONE;
  std::unique_ptr<Steps> steps_;
};

}  // namespace

int main(int argc, char** argv) {
  qtHandler = qInstallMessageHandler(heedQtMessages);
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  lh::app::setUpApplication();
  const QStringList args = app.arguments();
  const auto argument = [&args](const QString& name) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
  };
  const Given given{argument(QStringLiteral("--twmrc")), argument(QStringLiteral("--openbox-config")),
                    argument(QStringLiteral("--logs")), argument(QStringLiteral("--lagging-wm"))};
  if (given.twmrc.isEmpty() || given.openboxConfig.isEmpty() || given.logs.isEmpty() || given.laggingWm.isEmpty()) {
    std::fprintf(stderr, "usage: %s --twmrc FILE --openbox-config FILE --lagging-wm PROGRAM --logs FOLDER\n", argv[0]);
    return 2;
  }
  XServer x;
  if (!x.ok()) {
    std::fprintf(stderr, "no X11 display\n");
    return 2;
  }
  if (x.managed()) {
    std::fprintf(stderr, "a window manager runs on the display already: the check starts its own\n");
    return 2;
  }
  lh::tools::FrameRecorder recorder;
  const lh::tools::LateWakes wakes;
  Trial trial(given, x, recorder, wakes);
  if (!trial.start()) return lh::tools::summary();
  trial.twmKilledUnderMinimisedMain();
  trial.twmStoppedThenKilled();
  trial.openboxStartedReplacedKilled();
  trial.frameExtentsWrittenAnew();
  trial.openboxKilledTwmAfter();
  trial.managerWordsUnderTwm();
  trial.openboxStartedAgain();
  if (installed("mutter") && installed("dbus-run-session")) {
    trial.mutterReplacesOpenbox();
  } else {
    note("mutter or dbus-run-session is not installed: its steps are left out");
  }
  if (installed("fluxbox")) {
    trial.fluxboxThenTwm();
  } else {
    note("fluxbox is not installed: its steps are left out");
  }
  trial.laggingKilled();
  trial.laggingReplaced();
  trial.laggingHoldingRead();
  trial.laggingReplacedWhileNudgeWaits();
  trial.end();
  return lh::tools::summary();
}
