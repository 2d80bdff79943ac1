// What the program writes and asks to put a window on a desktop (putOnDesktop), read on a real X
// server. A second client of the server plays the window manager's part: it writes the window's
// WM_STATE and _NET_WM_DESKTOP as one would, reads the property back, and hears the program's
// request as a window manager does (a client message to the root window). The window bypasses the
// running window manager, which so takes no part. Then the same under openbox itself: a window the
// program put on a desktop while it was hidden comes up there, and a window openbox holds on
// another desktop than its property names, as the property the program wrote earlier can, is moved
// when the program asks whatever the property says.
// And an icon offered on a connection another client killed: nothing is offered, nothing said.
// Runs on X11 (the view-desktop-x11 test, on a virtual desktop with openbox); skipped elsewhere.
#ifdef LH_HAVE_XCB

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qtview/platform.h"
#include "qtview/x11_shared.h"
#include "warnings.h"
#include "x11_client.h"

namespace lh {
namespace {

constexpr int kWaitMs = 30000;
constexpr uint32_t kEveryDesktop = 0xFFFFFFFF;
constexpr int kNoState = -1;
constexpr int kWithdrawn = 0;
constexpr int kNormal = 1;
constexpr int kIconic = 3;

bool onX11() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
  const view::x11::Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  if (!reply) return XCB_ATOM_NONE;
  return reply->atom;
}

// A round trip on the connection: the X server has handled everything sent on it before.
bool roundTrip(xcb_connection_t* c) {
  const view::x11::Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return reply != nullptr;
}

// The program's own connection, Qt's.
bool programRoundTrip() { return roundTrip(view::x11::connection()); }

xcb_window_t idOf(QWidget& w) { return static_cast<xcb_window_t>(w.winId()); }

// The second client. It hears what is sent to the root window for the window manager and the
// changes of the properties of the windows it is told to listen to.
class Other {
 public:
  Other() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_.get()) != 0) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data->root;
    state_ = intern(c_.get(), "WM_STATE");
    desktop_ = intern(c_.get(), "_NET_WM_DESKTOP");
    extents_ = intern(c_.get(), "_NET_FRAME_EXTENTS");
    askExtents_ = intern(c_.get(), "_NET_REQUEST_FRAME_EXTENTS");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_.get(), root_, XCB_CW_EVENT_MASK, &mask);
    ok_ = roundTrip(c_.get());
  }
  bool ok() const { return ok_; }
  xcb_connection_t* c() const { return c_.get(); }

  // WM_STATE and _NET_WM_DESKTOP as a window manager writes them (kNoState, nothing: none).
  void write(xcb_window_t w, int state, std::optional<uint32_t> says) {
    if (state == kNoState) {
      xcb_delete_property(c(), w, state_);
    } else {
      const uint32_t values[] = {static_cast<uint32_t>(state), XCB_WINDOW_NONE};
      xcb_change_property(c(), XCB_PROP_MODE_REPLACE, w, state_, state_, 32, 2, values);
    }
    if (says) {
      xcb_change_property(c(), XCB_PROP_MODE_REPLACE, w, desktop_, XCB_ATOM_CARDINAL, 32, 1, &*says);
    } else {
      xcb_delete_property(c(), w, desktop_);
    }
  }

  // _NET_WM_DESKTOP alone, as the program writes it.
  void writeDesktop(xcb_window_t w, uint32_t desktop) {
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, w, desktop_, XCB_ATOM_CARDINAL, 32, 1, &desktop);
  }

  // Hears the changes of the window's properties from now on, and nothing heard before.
  void listen(xcb_window_t w) {
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c(), w, XCB_CW_EVENT_MASK, &mask);
    roundTrip(c());
    heard_.clear();
    take();
    heard_.clear();
  }

  // What the program did to the window, as heard after a round trip of the program's connection
  // and then of this one: whether it wrote its _NET_WM_DESKTOP, and the values of its requests
  // to move it to a desktop.
  struct Done {
    bool written = false;
    std::vector<std::array<uint32_t, 2>> asked;
  };
  Done doneTo(xcb_window_t w) {
    Done done;
    if (!programRoundTrip() || !roundTrip(c())) return done;
    take();
    for (const Event& e : heard_) {
      if (e.window != w) continue;
      if (e.property == desktop_) done.written = true;
      if (e.message == desktop_) done.asked.push_back(e.values);
    }
    heard_.clear();
    return done;
  }

  std::optional<uint32_t> says(xcb_window_t w) const { return first(w, desktop_, XCB_ATOM_CARDINAL); }
  std::optional<uint32_t> state(xcb_window_t w) const { return first(w, state_, state_); }
  std::optional<uint32_t> rootValue(const char* name) const {
    return first(root_, intern(c(), name), XCB_ATOM_CARDINAL);
  }

  // The name the running window manager gives itself, or empty.
  std::string managerName() const {
    const std::optional<uint32_t> check = first(root_, intern(c(), "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check) return {};
    const view::x11::Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
        c(), xcb_get_property(c(), 0, *check, intern(c(), "_NET_WM_NAME"), intern(c(), "UTF8_STRING"), 0, 64), nullptr));
    if (!name) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
  }

  // Asks the window manager a question after everything the program sent before, and waits for
  // its answer: it asks the frame of a window of its own that is never shown
  // (_NET_REQUEST_FRAME_EXTENTS), which the window manager answers in the window's properties. A
  // window manager handles the requests that reach it in turn: once it has answered, it has
  // handled the program's. Whether it answered in time.
  bool managerCaughtUp() {
    if (!programRoundTrip()) return false;
    const xcb_window_t probe = xcb_generate_id(c());
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c(), XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe;
    message.type = askExtents_;
    xcb_send_event(c(), 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c());
    QElapsedTimer waited;
    waited.start();
    bool answered = false;
    while (!answered && waited.elapsed() < kWaitMs && xcb_connection_has_error(c()) == 0) {
      take();
      for (const Event& e : heard_) answered = answered || (e.window == probe && e.property == extents_);
      if (!answered) QThread::msleep(5);
    }
    xcb_destroy_window(c(), probe);
    xcb_flush(c());
    return answered;
  }

 private:
  struct Event {
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;  // a property changed
    xcb_atom_t message = XCB_ATOM_NONE;   // a client message of that type
    std::array<uint32_t, 2> values{};
  };

  void take() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c())) {
      const int type = event->response_type & 0x7f;
      if (type == XCB_PROPERTY_NOTIFY) {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        heard_.push_back({.window = p->window, .property = p->atom});
      } else if (type == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (m->format == 32) {
          heard_.push_back({.window = m->window, .message = m->type, .values = {m->data.data32[0], m->data.data32[1]}});
        }
      }
      std::free(event);
    }
  }

  std::optional<uint32_t> first(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const {
    const view::x11::Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c(), xcb_get_property(c(), 0, w, property, type, 0, 1), nullptr));
    return view::x11::firstValueOf(reply.get(), type);
  }

  std::unique_ptr<xcb_connection_t, Disconnect> c_;
  bool ok_ = false;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t state_ = XCB_ATOM_NONE;
  xcb_atom_t desktop_ = XCB_ATOM_NONE;
  xcb_atom_t extents_ = XCB_ATOM_NONE;
  xcb_atom_t askExtents_ = XCB_ATOM_NONE;
  std::vector<Event> heard_;
};

std::string text(std::optional<uint32_t> value) {
  if (!value) return "none";
  return *value == kEveryDesktop ? "every" : std::to_string(*value);
}

// The property is written only where no window manager holds the window (one that holds it takes
// no heed of the property, which would then name a desktop the window is not on), and the window
// manager asked, as a program asks (source indication 1), only for a window Qt shows, unless the
// window manager holds it on every desktop, or on that one as the property says and the caller
// believes it.
TEST(DesktopRequest, WrittenOrAskedAsTheWindowManagerHoldsTheWindow) {
  if (!onX11()) GTEST_SKIP() << "the " << QGuiApplication::platformName().toStdString() << " platform has no desktops";
  Other wm;
  ASSERT_TRUE(wm.ok()) << "no second connection to the X server";
  constexpr uint32_t kWanted = 2;
  constexpr uint32_t kElsewhere = 1;
  struct Case {
    const char* what;
    bool shown;  // by Qt
    int state;   // WM_STATE, as the window manager wrote it
    std::optional<uint32_t> says;  // _NET_WM_DESKTOP
    bool whateverItSays;
    bool written;  // the property, to the desktop wanted
    bool asked;    // a request to move it there
  };
  const Case cases[] = {
      // Hidden: the property alone, read as the window manager takes the window up, also where it
      // still holds the window (its withdrawal not handled yet).
      {"hidden", false, kNoState, std::nullopt, false, true, false},
      {"hidden, saying another desktop", false, kNoState, kElsewhere, false, true, false},
      {"hidden, held on another desktop", false, kNormal, kElsewhere, false, true, false},
      {"hidden, saying every desktop", false, kNoState, kEveryDesktop, true, true, false},
      // Shown, in no state the window manager wrote (not taken up yet, or taken up where the user
      // is not): both, whatever the property says, since the window manager may take the window up
      // from the map on its way, or hold it elsewhere.
      {"shown, no state", true, kNoState, std::nullopt, false, true, true},
      {"shown, no state, saying the desktop", true, kNoState, kWanted, false, true, true},
      {"shown, no state, saying the desktop, asked whatever it says", true, kNoState, kWanted, true, true, true},
      {"shown, withdrawn, saying the desktop", true, kWithdrawn, kWanted, false, true, true},
      {"shown, withdrawn, saying every desktop", true, kWithdrawn, kEveryDesktop, false, true, true},
      // Held (Normal or Iconic): asked, the property left to the window manager.
      {"held, saying another desktop", true, kNormal, kElsewhere, false, false, true},
      {"iconic, saying nothing", true, kIconic, std::nullopt, false, false, true},
      {"held, saying the desktop", true, kNormal, kWanted, false, false, false},
      {"iconic, saying the desktop", true, kIconic, kWanted, false, false, false},
      {"held, saying the desktop, asked whatever it says", true, kNormal, kWanted, true, false, true},
      {"iconic, saying the desktop, asked whatever it says", true, kIconic, kWanted, true, false, true},
      {"held on every desktop", true, kNormal, kEveryDesktop, false, false, false},
      {"held on every desktop, asked whatever it says", true, kNormal, kEveryDesktop, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(40, 40, 120, 60);
    const xcb_window_t id = idOf(window);
    if (c.shown) {
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ASSERT_TRUE(programRoundTrip());
    wm.write(id, c.state, c.says);
    wm.listen(id);
    view::putOnDesktop(&window, kWanted, c.whateverItSays);
    const Other::Done done = wm.doneTo(id);
    EXPECT_EQ(done.written, c.written) << (c.written ? "the property not written" : "the property written");
    EXPECT_EQ(text(wm.says(id)), text(c.written ? kWanted : c.says)) << "the property says";
    if (!c.asked) {
      EXPECT_TRUE(done.asked.empty()) << "asked for desktop " << text(done.asked.front()[0]);
      continue;
    }
    EXPECT_EQ(done.asked.size(), 1u) << "the requests to move the window";
    if (done.asked.size() != 1) continue;
    EXPECT_EQ(done.asked.front()[0], kWanted) << "the desktop asked for";
    EXPECT_EQ(done.asked.front()[1], 1u) << "the source of the request";
  }
}

// The desktop a window stands on as openbox holds it, read once openbox has handled everything the
// program sent: the property openbox keeps, and whether the window is on the screen (openbox
// unmaps the windows of the desktops the user is not on).
struct Standing {
  std::string says;
  bool viewable = false;
};

Standing standingOf(Other& wm, xcb_window_t id) {
  return {text(wm.says(id)), viewable(wm.c(), id)};
}

// Under openbox: the desktop the program asks for is where openbox puts the window, one it takes up
// from a map and one it holds on another desktop than the window's property names.
TEST(DesktopRequest, OpenboxPutsTheWindowWhereTheProgramAsks) {
  if (!onX11()) GTEST_SKIP() << "the " << QGuiApplication::platformName().toStdString() << " platform has no desktops";
  Other wm;
  ASSERT_TRUE(wm.ok()) << "no second connection to the X server";
  if (wm.managerName() != "Openbox") GTEST_SKIP() << "openbox does not run (\"" << wm.managerName() << "\" does)";
  const std::optional<uint32_t> desktops = wm.rootValue("_NET_NUMBER_OF_DESKTOPS");
  const std::optional<uint32_t> current = wm.rootValue("_NET_CURRENT_DESKTOP");
  ASSERT_TRUE(desktops && current && *desktops >= 2 && *current < *desktops) << "openbox keeps no two desktops";
  const uint32_t other = (*current + 1) % *desktops;

  // A window put on the other desktop while hidden, then shown: openbox takes it up there, and it
  // stays off the user's screen.
  {
    QWidget window;
    window.setGeometry(60, 60, 160, 80);
    const xcb_window_t id = idOf(window);
    view::putOnDesktop(&window, other);
    window.show();
    ASSERT_TRUE(wm.managerCaughtUp()) << "openbox answered no question in " << kWaitMs << " ms";
    const Standing standing = standingOf(wm, id);
    EXPECT_EQ(standing.says, text(other)) << "openbox took the window up on another desktop than the program's";
    EXPECT_FALSE(standing.viewable) << "the window came up on the user's desktop";
  }

  // A window openbox holds on the user's desktop while its property names the other one (written
  // there as by the program while openbox held it elsewhere, which openbox takes no heed of): the
  // program, asked to put it there whatever it says, has openbox move it.
  QWidget window;
  window.setGeometry(60, 60, 160, 80);
  const xcb_window_t id = idOf(window);
  window.show();
  QElapsedTimer waited;
  waited.start();
  while (!(wm.state(id) == static_cast<uint32_t>(kNormal) && viewable(wm.c(), id)) && waited.elapsed() < kWaitMs) {
    QTest::qWait(10);
  }
  ASSERT_EQ(wm.state(id), static_cast<uint32_t>(kNormal)) << "openbox did not take the window up";
  ASSERT_TRUE(viewable(wm.c(), id)) << "openbox does not show the window";
  wm.writeDesktop(id, other);
  ASSERT_TRUE(wm.managerCaughtUp()) << "openbox answered no question in " << kWaitMs << " ms";
  ASSERT_TRUE(viewable(wm.c(), id)) << "openbox moved the window on the change of its property";
  view::putOnDesktop(&window, other, true);
  ASSERT_TRUE(wm.managerCaughtUp()) << "openbox answered no question in " << kWaitMs << " ms";
  const Standing standing = standingOf(wm, id);
  EXPECT_EQ(standing.says, text(other));
  EXPECT_FALSE(standing.viewable) << "the window stays on the user's desktop";
}

// A client whose connection another client killed (as xkill does) reads the largest request the X
// server takes as none: the icon is neither offered nor said to be too large for it.
TEST(IconOffer, NothingIsSaidOnAConnectionAnotherClientKilled) {
  if (!onX11()) GTEST_SKIP() << "the " << QGuiApplication::platformName().toStdString() << " platform is no X server";
  Other other;
  ASSERT_TRUE(other.ok()) << "no second connection to the X server";
  std::unique_ptr<xcb_connection_t, Disconnect> program(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(program.get()), 0);
  const xcb_window_t window = xcb_generate_id(program.get());
  xcb_create_window(program.get(), XCB_COPY_FROM_PARENT, window,
                    xcb_setup_roots_iterator(xcb_get_setup(program.get())).data->root, 0, 0, 16, 16, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  std::vector<uint32_t> icon{16, 16};
  icon.insert(icon.end(), 16 * 16, 0xff336699u);
  const xcb_atom_t property = intern(other.c(), "_NET_WM_ICON");

  const Warnings warnings;
  // Offered on the connection while it holds.
  view::offerIconOnConnection(program.get(), window, icon);
  ASSERT_TRUE(roundTrip(program.get()));
  const view::x11::Reply<xcb_get_property_reply_t> offered(xcb_get_property_reply(
      other.c(), xcb_get_property(other.c(), 0, window, property, XCB_ATOM_CARDINAL, 0, 1024), nullptr));
  ASSERT_TRUE(offered) << "the window is gone";
  EXPECT_EQ(xcb_get_property_value_length(offered.get()), static_cast<int>(icon.size() * 4)) << "the icon offered";

  xcb_kill_client(other.c(), window);
  ASSERT_TRUE(roundTrip(other.c()));
  EXPECT_FALSE(roundTrip(program.get())) << "the connection holds after it was killed";
  ASSERT_NE(xcb_connection_has_error(program.get()), 0);
  view::offerIconOnConnection(program.get(), window, icon);
  for (const QString& text : warnings.all()) ADD_FAILURE() << "said: " << text.toStdString();
}

}  // namespace
}  // namespace lh

#endif  // LH_HAVE_XCB
