// A menu closed by a key before the X server's news of its map came (keys faster than the news,
// as right after a stopped window manager is continued) hears of that map after it was hidden,
// and of the unmap right behind it only later. Shown again in between, Qt took it for still
// mapped and said so on the standard error ("called on mapped window"). Here the late news is
// made by a second client of the X server, which maps and unmaps the hidden menu, the unmap's
// news held back until the menu is shown again: no warning, the menu comes up on the screen, and
// the program's own watch of its windows still hears of the map. Runs on X11 (the
// view-map-heard-late-x11 test, on a virtual desktop); skipped elsewhere.
// A hidden window that another client maps and leaves mapped (as metacity, continued after it was
// stopped, maps a menu the user closed meanwhile) is taken off the screen again by the program at
// once, and what the user clicks or types there reaches none of the program's hidden windows.
#ifdef LH_HAVE_XCB

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "qtview/screen_watch.h"
#include "warnings.h"
#include "x11_client.h"

namespace lh {
namespace {

constexpr int kWaitMs = 10000;
// How soon a hidden window mapped by another client is off the screen again: the program unmaps
// it as it hears of the map, with no question to the window manager in between.
constexpr int kAtOnceMs = 2000;

// Sees the window's map and unmap news before the program does, and holds back the news of an
// unmap while told to.
class NewsOfWindow : public QAbstractNativeEventFilter {
 public:
  explicit NewsOfWindow(xcb_window_t window) : window_(window) { qApp->installNativeEventFilter(this); }
  ~NewsOfWindow() override { qApp->removeNativeEventFilter(this); }
  NewsOfWindow(const NewsOfWindow&) = delete;
  NewsOfWindow& operator=(const NewsOfWindow&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (map->event == window_ && map->window == window_) ++maps;
        return false;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if (unmap->event != window_ || unmap->window != window_) return false;
        if (!holdUnmaps) {
          ++unmaps;
          return false;
        }
        ++unmapsHeld;
        return true;
      }
      default:
        return false;
    }
  }

  // Counts from now on.
  void startAfresh() { maps = unmaps = unmapsHeld = 0; }

  int maps = 0;
  int unmaps = 0;
  int unmapsHeld = 0;
  bool holdUnmaps = false;

 private:
  xcb_window_t window_;
};

// Waits until the program has handled everything the X server sent it before now: the second
// client writes a property of a window of the program's, and the program hears of it behind
// everything before; whether it did in time.
bool handledUpToNow(xcb_connection_t* other, xcb_window_t window) {
  static const char kName[] = "_LH_TEST_MARK";
  xcb_intern_atom_reply_t* interned =
      xcb_intern_atom_reply(other, xcb_intern_atom(other, 0, sizeof kName - 1, kName), nullptr);
  if (interned == nullptr) return false;
  const xcb_atom_t mark = interned->atom;
  std::free(interned);
  struct Heard : QAbstractNativeEventFilter {
    Heard(xcb_window_t w, xcb_atom_t a) : window(w), atom(a) { qApp->installNativeEventFilter(this); }
    ~Heard() override { qApp->removeNativeEventFilter(this); }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
      const auto* event = static_cast<const xcb_generic_event_t*>(message);
      if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        heard = heard || (property->window == window && property->atom == atom);
      }
      return false;
    }
    xcb_window_t window;
    xcb_atom_t atom;
    bool heard = false;
  } heard(window, mark);
  const uint32_t value = 1;
  xcb_change_property(other, XCB_PROP_MODE_REPLACE, window, mark, XCB_ATOM_CARDINAL, 32, 1, &value);
  xcb_flush(other);
  return QTest::qWaitFor([&] { return heard.heard; }, kWaitMs);
}

// The caller keeps no window's conversation with the window manager.
bool kNone(WId) { return false; }

// The window of the X server's that stands at a pixel of the screen, seen from the root window.
xcb_window_t windowAt(xcb_connection_t* c, QPoint pixel) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, root, root, static_cast<int16_t>(pixel.x()), static_cast<int16_t>(pixel.y())),
      nullptr);
  const xcb_window_t child = reply != nullptr ? reply->child : xcb_window_t{XCB_WINDOW_NONE};
  std::free(reply);
  return child;
}

// The X server grabbed by a client while it lives (no other client's requests are carried out
// meanwhile, but the server still takes input, and sends every client its events), and real
// clicks made by that client through the server's XTEST extension.
class HeldServer {
 public:
  explicit HeldServer(xcb_connection_t* c) : c_(c) {
    xcb_grab_server(c_);
    xcb_flush(c_);
  }
  ~HeldServer() {
    xcb_ungrab_server(c_);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  HeldServer(const HeldServer&) = delete;
  HeldServer& operator=(const HeldServer&) = delete;

  // A click of the first button at the pixel, once the pointer is there; whether the server took
  // the press and the release.
  bool click(QPoint pixel) const {
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c_, &xtestId);
    if (xtest == nullptr || xtest->present == 0) return false;
    fake(XCB_MOTION_NOTIFY, 0, pixel);
    fake(XCB_BUTTON_PRESS, 1, pixel);
    if (!pointerBecomes(pixel, true)) return false;
    fake(XCB_BUTTON_RELEASE, 1, pixel);
    return pointerBecomes(pixel, false);
  }

 private:
  static inline xcb_extension_t xtestId = {"XTEST", 0};

  // XTEST's FakeInput request: the event, at once, at a place of the root window.
  void fake(uint8_t type, uint8_t detail, QPoint at) const {
    struct FakeInput {
      uint8_t major, minor;  // filled in by xcb
      uint16_t length;
      uint8_t type, detail;
      uint8_t pad0[2];
      uint32_t time;
      xcb_window_t root;
      uint8_t pad1[8];
      int16_t x, y;
      uint8_t pad2[7];
      uint8_t device;
    };
    static_assert(sizeof(FakeInput) == 36);
    FakeInput request{};
    request.type = type;
    request.detail = detail;
    request.root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    request.x = static_cast<int16_t>(at.x());
    request.y = static_cast<int16_t>(at.y());
    iovec parts[4] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    const xcb_protocol_request_t protocol = {2, &xtestId, 2, 1};
    xcb_send_request(c_, 0, parts + 2, &protocol);
    xcb_flush(c_);
  }

  // Waits until the pointer stands at the pixel with its first button down, or up.
  bool pointerBecomes(QPoint pixel, bool down) const {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWaitMs) {
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
      xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root), nullptr);
      const bool there = pointer != nullptr && pointer->root_x == pixel.x() && pointer->root_y == pixel.y() &&
                         ((pointer->mask & XCB_BUTTON_MASK_1) != 0) == down;
      std::free(pointer);
      if (there) return true;
      QThread::msleep(2);
    }
    return false;
  }

  xcb_connection_t* c_;
};

// A widget's point as a pixel of the screen.
QPoint pixelOf(const QWidget& w, QPoint at) {
  return (QPointF(w.mapToGlobal(at)) * w.devicePixelRatioF()).toPoint();
}

TEST(MapHeardLate, AMenuShownAgainBeforeTheNewsOfItsUnmapComesUpWithoutFault) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-map-heard-late-x11 runs it on a virtual desktop)";
  }
  int mapsHeard = 0;
  QMenu menu;
  const std::unique_ptr<view::ScreenWatch> watch =
      view::watchWindowsOnScreen(
          [&](WId id, view::WindowNews news, std::uint64_t) {
            if (news == view::WindowNews::Mapped && menu.windowHandle() != nullptr && id == menu.windowHandle()->winId()) {
              ++mapsHeard;
            }
          },
          kNone);
  ASSERT_NE(watch, nullptr);
  const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);

  menu.addAction(QStringLiteral("普通螺纹"));
  menu.addAction(QStringLiteral("螺纹分类"));
  // (The menu's window made first and watched from its first showing: whatever closes the menu,
  // the test or the desktop, its unmap is seen.)
  const auto window = static_cast<xcb_window_t>(menu.winId());
  NewsOfWindow news(window);
  menu.popup(QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.windowHandle()->isExposed(); }, kWaitMs));
  menu.hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return news.unmaps == 1; }, kWaitMs));  // taken in by Qt
  news.startAfresh();

  // The late news: a map, and the unmap right behind it held back.
  news.holdUnmaps = true;
  xcb_map_window(other.get(), window);
  xcb_unmap_window(other.get(), window);
  EXPECT_FALSE(viewable(other.get(), window));  // both carried out
  ASSERT_TRUE(QTest::qWaitFor([&] { return news.maps == 1 && news.unmapsHeld == 1; }, kWaitMs));

  const Warnings warnings;
  menu.popup(QPoint(100, 100));
  // Up once Qt has taken in the news of the new map.
  EXPECT_TRUE(QTest::qWaitFor([&] { return news.maps == 2 && menu.windowHandle()->isExposed(); }, kWaitMs));
  EXPECT_TRUE(viewable(other.get(), window));
  news.holdUnmaps = false;
  for (const QString& text : warnings.all()) ADD_FAILURE() << "warning: " << text.toStdString();
  // The program's watch hears of every map all the same: the first showing's, the late one's
  // and the second showing's.
  EXPECT_EQ(mapsHeard, 3);
  menu.hide();
}

// The window that has the keyboard, as the X server has it.
xcb_window_t focusOf(xcb_connection_t* c) {
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t focus = reply != nullptr ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
  std::free(reply);
  return focus;
}

// How many times a menu is opened and closed at most where the desktop closed it itself meanwhile.
constexpr int kMenuTries = 5;

// A closed menu that another client maps and leaves mapped: a click made on it before the program
// heard of the map runs none of its entries, the program unmaps it at once, and a click at its
// place then reaches the button beneath.
TEST(MapHeardLate, AClosedMenuMappedByAnotherClientLeavesTheScreenAndTakesNoClick) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-map-heard-late-x11 runs it on a virtual desktop)";
  }
  const std::unique_ptr<view::ScreenWatch> watch =
      view::watchWindowsOnScreen([](WId, view::WindowNews, std::uint64_t) {}, kNone);
  ASSERT_NE(watch, nullptr);
  const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);

  QPushButton beneath(QStringLiteral("长度单位"));
  int clicks = 0;
  QObject::connect(&beneath, &QPushButton::clicked, [&] { ++clicks; });
  beneath.setGeometry(200, 200, 400, 300);
  beneath.show();
  beneath.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&beneath, kWaitMs));
  // The keyboard on the button's window as the X server has it, and the program has heard so: Qt
  // takes the window manager's focus arriving while the menu is up, behind the menu's own grab of
  // the keyboard, for the application losing the keyboard, and closes its popups.
  const auto beneathWindow = static_cast<xcb_window_t>(beneath.windowHandle()->winId());
  ASSERT_TRUE(QTest::qWaitFor([&] { return focusOf(other.get()) == beneathWindow; }, kWaitMs));
  ASSERT_TRUE(handledUpToNow(other.get(), beneathWindow));

  // The menu opened and closed, as the user would. A loaded machine may still leave nothing to
  // judge: Qt closes the menu itself while it is up where the keyboard seems to leave the
  // application for a moment, and lets go of its native window, which the test then cannot map.
  // The menu is made and opened again then, a few times at most.
  std::unique_ptr<QMenu> menu;
  std::unique_ptr<NewsOfWindow> news;
  xcb_window_t window = XCB_WINDOW_NONE;
  QPoint entry;
  int ran = 0;
  for (int tries = 1;; ++tries) {
    news.reset();
    menu = std::make_unique<QMenu>();
    for (const char* name : {"自由公差", "形位公差", "退出程序"}) {
      QObject::connect(menu->addAction(QString::fromUtf8(name)), &QAction::triggered, [&] { ++ran; });
    }
    // (The menu's window made first and watched from its first showing: whatever closes the menu,
    // the test or the desktop, its unmap is seen.)
    window = static_cast<xcb_window_t>(menu->winId());
    news = std::make_unique<NewsOfWindow>(window);
    const auto closedByDesktop = [&] { return menu->internalWinId() != window; };
    menu->popup(beneath.mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->windowHandle()->isExposed() || closedByDesktop(); }, kWaitMs));
    if (!closedByDesktop()) {
      entry = pixelOf(*menu, menu->actionGeometry(menu->actions().front()).center());
      menu->hide();
      // (Taken in by Qt.)
      ASSERT_TRUE(QTest::qWaitFor([&] { return news->unmaps == 1 || closedByDesktop(); }, kWaitMs));
    }
    if (!closedByDesktop()) break;
    if (tries == kMenuTries) {
      GTEST_SKIP() << "not judged: the desktop closed the menu itself each of " << kMenuTries << " times";
    }
    std::printf("the desktop closed the menu itself (its native window let go of): opened again\n");
  }

  const Warnings warnings;
  // Mapped by the other client, and clicked on its first entry, while the program handles nothing:
  // the X server held by the other client meanwhile, so that the click finds the menu mapped
  // however soon the program hears of the map.
  {
    const HeldServer held(other.get());
    xcb_map_window(other.get(), window);
    ASSERT_TRUE(viewable(other.get(), window));
    ASSERT_EQ(windowAt(other.get(), entry), window);
    ASSERT_TRUE(held.click(entry));
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return !viewable(other.get(), window); }, kAtOnceMs))
      << "the closed menu stays on the screen";
  ASSERT_TRUE(handledUpToNow(other.get(), window));
  EXPECT_EQ(ran, 0) << "a click on the closed menu ran its entry";
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(menu->isHidden());

  // The same place clicked again: the button beneath takes it.
  ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(entry.x()), QString::number(entry.y()),
                       QStringLiteral("click"), QStringLiteral("1")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, kWaitMs)) << "the click never reached the button beneath";
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(viewable(other.get(), window));
  for (const QString& text : warnings.all()) ADD_FAILURE() << "warning: " << text.toStdString();
}

// A closed menu that another client maps, shown again by the program right behind the news of that
// map: the program's undoing of the map comes before the showing, never after it, and the menu
// stays up.
TEST(MapHeardLate, AMenuShownRightAfterAnotherClientMappedItStaysUp) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-map-heard-late-x11 runs it on a virtual desktop)";
  }
  QMenu menu;
  menu.addAction(QStringLiteral("自由公差"));
  menu.addAction(QStringLiteral("形位公差"));
  bool showAgain = false;
  const std::unique_ptr<view::ScreenWatch> watch = view::watchWindowsOnScreen(
      [&](WId id, view::WindowNews news, std::uint64_t) {
        if (news == view::WindowNews::Mapped && std::exchange(showAgain, false) && id == menu.windowHandle()->winId()) {
          QTimer::singleShot(0, &menu, [&] { menu.popup(QPoint(100, 100)); });
        }
      },
      kNone);
  ASSERT_NE(watch, nullptr);
  const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);

  // (The menu's window made first and watched from its first showing: whatever closes the menu,
  // the test or the desktop, its unmap is seen.)
  const auto window = static_cast<xcb_window_t>(menu.winId());
  NewsOfWindow news(window);
  menu.popup(QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.windowHandle()->isExposed(); }, kWaitMs));
  menu.hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return news.unmaps == 1; }, kWaitMs));

  const Warnings warnings;
  showAgain = true;
  xcb_map_window(other.get(), window);
  xcb_flush(other.get());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !showAgain && menu.isVisible() && menu.windowHandle()->isExposed(); }, kWaitMs));
  // Everything the X server had sent by then handled: the menu is still up.
  ASSERT_TRUE(handledUpToNow(other.get(), window));
  EXPECT_TRUE(viewable(other.get(), window)) << "the menu shown again is off the screen";
  EXPECT_TRUE(menu.windowHandle()->isExposed());
  for (const QString& text : warnings.all()) ADD_FAILURE() << "warning: " << text.toStdString();
  menu.hide();
}

// A hidden top-level window that another client maps, which the window manager takes up, and
// gives the keyboard: keys typed before the program heard of the map reach none of its boxes. The
// program withdraws it at once; one whose conversation with the window manager the caller keeps
// is left to the caller, mapped, and takes no keys either.
TEST(MapHeardLate, AHiddenWindowMappedByAnotherClientTakesNoKeys) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-map-heard-late-x11 runs it on a virtual desktop)";
  }
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "a window the caller keeps" : "a window the caller does not keep");
    QLineEdit box;
    const std::unique_ptr<view::ScreenWatch> watch = view::watchWindowsOnScreen(
        [](WId, view::WindowNews, std::uint64_t) {},
        [&](WId id) { return kept && box.windowHandle() != nullptr && id == box.windowHandle()->winId(); });
    ASSERT_NE(watch, nullptr);
    const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
    ASSERT_EQ(xcb_connection_has_error(other.get()), 0);

    box.setGeometry(300, 300, 300, 40);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, kWaitMs));
    const auto window = static_cast<xcb_window_t>(box.windowHandle()->winId());
    NewsOfWindow news(window);
    box.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.unmaps == 1 && !viewable(other.get(), window); }, kWaitMs));

    const Warnings warnings;
    // Mapped by the other client (the window manager maps it for it), given the keyboard, and
    // typed into, while the program handles nothing.
    xcb_map_window(other.get(), window);
    xcb_flush(other.get());
    QElapsedTimer waited;
    waited.start();
    while (!viewable(other.get(), window) && waited.elapsed() < kWaitMs) QThread::msleep(5);
    ASSERT_TRUE(viewable(other.get(), window));
    xcb_set_input_focus(other.get(), XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(other.get(), xcb_get_input_focus(other.get()), nullptr));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("789")}));
    if (kept) {
      ASSERT_TRUE(handledUpToNow(other.get(), window));
      EXPECT_TRUE(viewable(other.get(), window)) << "the watch took off a window the caller keeps";
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !viewable(other.get(), window); }, kAtOnceMs))
          << "the hidden window stays on the screen";
      ASSERT_TRUE(handledUpToNow(other.get(), window));
    }
    EXPECT_EQ(box.text(), QString()) << "keys reached a box of a hidden window";
    EXPECT_TRUE(box.isHidden());
    for (const QString& text : warnings.all()) ADD_FAILURE() << "warning: " << text.toStdString();
    xcb_unmap_window(other.get(), window);
    xcb_flush(other.get());
  }
}

}  // namespace
}  // namespace lh

#endif  // LH_HAVE_XCB
