// A menu the program holds hidden that another client maps (as metacity, continued after it was
// stopped, maps a menu the user closed meanwhile) is taken off the screen as the program's watch
// hears of the map, on a thread of its own, whatever the event loop is doing: painting a window
// that takes long (on a loaded machine, at a scale of 1.5, painting a window takes a second or so,
// and a painting begun before the map went on while the menu stood there, unpainted over the
// program's other windows and taking their clicks), or handling something that paints nothing.
// The watch hears the display Qt uses, not the one $DISPLAY names. Runs on X11 (the
// view-late-undo-x11 test, on a virtual desktop, where a second X server is started with Xvfb);
// skipped elsewhere.
#ifdef LH_HAVE_XCB

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "qtview/screen_watch.h"
#include "qtview/x11_shared.h"
#include "x11_client.h"

namespace lh {
namespace {

constexpr int kWaitMs = 10000;
// How long the event loop stays busy at most once the menu is mapped: the menu must be off the
// screen before then.
constexpr int kBusyMs = 5000;

// A window whose painting runs `whilePainting`.
class SlowWindow : public QWidget {
 public:
  std::function<void()> whilePainting;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (whilePainting) whilePainting();
  }
};

// A menu made and opened once, as the main window's menus are, then closed: its window kept.
struct ClosedMenu {
  QMenu menu;
  xcb_window_t window = XCB_WINDOW_NONE;
};

// The closed menu mapped by the other client, the X server's news of the map awaited (the other
// client hears of maps of that window), then how long it stood mapped while the event loop did not
// turn: -1 where the map was not seen made, kBusyMs or more where it stood all that while.
qint64 mappedAndStanding(xcb_connection_t* other, xcb_window_t window) {
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(other, window, XCB_CW_EVENT_MASK, &mask);
  xcb_map_window(other, window);
  xcb_flush(other);
  bool mapped = false;
  QElapsedTimer waited;
  waited.start();
  while (!mapped && waited.elapsed() < kWaitMs) {
    if (xcb_generic_event_t* event = xcb_poll_for_event(other)) {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
      mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY && map->window == window;
      std::free(event);
    } else {
      QThread::msleep(1);
    }
  }
  if (!mapped) return -1;
  QElapsedTimer standing;
  standing.start();
  while (viewable(other, window) && standing.elapsed() < kBusyMs) QThread::msleep(2);
  return standing.elapsed();
}

// What the event loop is doing as the menu is mapped.
enum class Busy { Painting, Handling };

// Opens and closes a menu, then has the other client map it while the event loop paints a window
// or runs a handler; gives how long it stood (as mappedAndStanding).
qint64 standingWhile(Busy busy, xcb_connection_t* other, ClosedMenu& closed) {
  qint64 standing = -2;
  if (busy == Busy::Painting) {
    // The painting of the first window maps it (its update request handled before); the second
    // window paints next.
    SlowWindow first, second;
    first.setGeometry(100, 100, 300, 200);
    second.setGeometry(450, 100, 300, 200);
    first.show();
    second.show();
    if (!QTest::qWaitForWindowExposed(&first, kWaitMs) || !QTest::qWaitForWindowExposed(&second, kWaitMs)) return -2;
    QTest::qWait(200);
    first.whilePainting = [&] {
      if (standing == -2) standing = mappedAndStanding(other, closed.window);
    };
    first.update();
    second.update();
    if (!QTest::qWaitFor([&] { return standing != -2; }, kWaitMs + kBusyMs)) return -2;
  } else {
    QTimer::singleShot(0, [&] { standing = mappedAndStanding(other, closed.window); });
    if (!QTest::qWaitFor([&] { return standing != -2; }, kWaitMs + kBusyMs)) return -2;
  }
  return standing;
}

void openAndClose(ClosedMenu& closed) {
  for (const char* entry : {"自由公差", "形位公差", "退出程序"}) closed.menu.addAction(QString::fromUtf8(entry));
  closed.window = static_cast<xcb_window_t>(closed.menu.winId());
  closed.menu.popup(QPoint(300, 300));
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed.menu.windowHandle()->isExposed(); }, kWaitMs));
  closed.menu.hide();
}

TEST(LateUndo, AHiddenMenuMappedByAnotherClientLeavesTheScreenWhileTheEventLoopIsBusy) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-late-undo-x11 runs it on a virtual desktop)";
  }
  const struct {
    Busy busy;
    const char* what;
  } kCases[] = {
      {Busy::Painting, "while a window paints"},
      {Busy::Handling, "while the event loop runs a handler that paints nothing"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<view::ScreenWatch> watch =
        view::watchWindowsOnScreen([](WId, view::WindowNews, std::uint64_t) {}, [](WId) { return false; });
    ASSERT_NE(watch, nullptr);
    const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
    ASSERT_EQ(xcb_connection_has_error(other.get()), 0);
    ClosedMenu closed;
    ASSERT_NO_FATAL_FAILURE(openAndClose(closed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewable(other.get(), closed.window); }, kWaitMs));

    const qint64 standing = standingWhile(c.busy, other.get(), closed);
    ASSERT_GE(standing, 0) << "the other client mapped the closed menu";
    EXPECT_LT(standing, kBusyMs) << "the closed menu stood on the screen as long as the event loop was busy";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewable(other.get(), closed.window); }, kWaitMs));
    EXPECT_TRUE(closed.menu.isHidden());

    // Shown again by the program: it comes up and stays.
    closed.menu.popup(QPoint(300, 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.menu.windowHandle()->isExposed(); }, kWaitMs));
    QTest::qWait(300);
    EXPECT_TRUE(viewable(other.get(), closed.window)) << "the menu the program shows again stays on the screen";
    closed.menu.hide();
  }
}

// A second X server (Xvfb), ended with the object.
class SecondServer {
 public:
  SecondServer() {
    xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("640x480x24")});
    if (!xvfb_.waitForStarted(kWaitMs)) return;
    QElapsedTimer waited;
    waited.start();
    while (!xvfb_.canReadLine() && xvfb_.state() == QProcess::Running && waited.elapsed() < kWaitMs) {
      xvfb_.waitForReadyRead(100);
    }
    if (xvfb_.canReadLine()) display_ = ":" + xvfb_.readLine().trimmed().toStdString();
  }
  ~SecondServer() {
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(kWaitMs)) xvfb_.kill();
  }
  SecondServer(const SecondServer&) = delete;
  SecondServer& operator=(const SecondServer&) = delete;
  const std::string& display() const { return display_; }

 private:
  QProcess xvfb_;
  std::string display_;
};

// $DISPLAY names another display while it lives.
class DisplayNamed {
 public:
  explicit DisplayNamed(const std::string& display) : was_(qgetenv("DISPLAY")) {
    qputenv("DISPLAY", QByteArray::fromStdString(display));
  }
  ~DisplayNamed() { qputenv("DISPLAY", was_); }
  DisplayNamed(const DisplayNamed&) = delete;
  DisplayNamed& operator=(const DisplayNamed&) = delete;

 private:
  QByteArray was_;
};

// Whether a connection to the display named reaches the X server that holds the window.
bool reaches(const std::string& display, xcb_window_t window) {
  if (display.empty()) return false;
  const std::unique_ptr<xcb_connection_t, Disconnect> c(xcb_connect(display.c_str(), nullptr));
  if (xcb_connection_has_error(c.get()) != 0) return false;
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c.get(), xcb_get_window_attributes(c.get(), window), nullptr);
  const bool found = reply != nullptr;
  std::free(reply);
  return found;
}

// The program started as `DISPLAY=B lingheng -display A`: its windows stand on A, and the watch
// hears A, whatever $DISPLAY names once it is made.
TEST(LateUndo, TheWatchHearsTheDisplayQtUsesNotTheOneDisplayNames) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-late-undo-x11 runs it on a virtual desktop)";
  }
  // The display Qt uses, reached as another client of it.
  const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);
  const SecondServer second;
  ASSERT_FALSE(second.display().empty()) << "Xvfb started a second X server";
  const DisplayNamed elsewhere(second.display());

  ClosedMenu closed;
  ASSERT_NO_FATAL_FAILURE(openAndClose(closed));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewable(other.get(), closed.window); }, kWaitMs));
  ASSERT_FALSE(reaches(second.display(), closed.window)) << "the second X server holds no window of the program's";
  // The names the view takes for Qt's display: Qt's own, and the one its connection's socket
  // reaches.
  EXPECT_TRUE(reaches(view::x11::displayName(), closed.window)) << view::x11::displayName();
  EXPECT_TRUE(reaches(view::x11::displayOfSocket(view::x11::connection()), closed.window))
      << view::x11::displayOfSocket(view::x11::connection());

  const std::unique_ptr<view::ScreenWatch> watch =
      view::watchWindowsOnScreen([](WId, view::WindowNews, std::uint64_t) {}, [](WId) { return false; });
  ASSERT_NE(watch, nullptr);
  const qint64 standing = standingWhile(Busy::Handling, other.get(), closed);
  ASSERT_GE(standing, 0) << "the other client mapped the closed menu";
  EXPECT_LT(standing, kBusyMs) << "the closed menu stood on the screen as long as the event loop was busy";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !viewable(other.get(), closed.window); }, kWaitMs));
}

}  // namespace
}  // namespace lh

#endif  // LH_HAVE_XCB
