// A menu the program holds hidden that another client maps (as metacity, continued after it was
// stopped, maps a menu the user closed meanwhile) is taken off the screen before the program
// paints its next window, not only once its event loop gets to the news after painting them all:
// on a loaded machine, at a scale of 1.5, painting two windows takes a second or two, while the
// menu would stand there unpainted over the program's other windows, taking their clicks. Here two
// windows take long to paint, and the menu is mapped while the first paints. Runs on X11 (the
// view-late-undo-x11 test, on a virtual desktop); skipped elsewhere.
#ifdef LH_HAVE_XCB

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "qtview/screen_watch.h"
#include "x11_client.h"

namespace lh {
namespace {

constexpr int kWaitMs = 10000;
// How long each window takes to paint.
constexpr int kPaintMs = 600;

// A window slow to paint, which runs `whilePainting` as it paints.
class SlowWindow : public QWidget {
 public:
  std::function<void()> whilePainting;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (whilePainting) whilePainting();
  }
};

TEST(LateUndo, AHiddenMenuMappedByAnotherClientLeavesTheScreenBeforeTheNextWindowIsPainted) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-late-undo-x11 runs it on a virtual desktop)";
  }
  const std::unique_ptr<view::ScreenWatch> watch =
      view::watchWindowsOnScreen([](WId, view::WindowNews, std::uint64_t) {}, [](WId) { return false; });
  ASSERT_NE(watch, nullptr);
  const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);

  QMenu menu;
  for (const char* entry : {"自由公差", "形位公差", "退出程序"}) menu.addAction(QString::fromUtf8(entry));
  // (Made first, as the main window's menus are, and kept through its closing.)
  const auto window = static_cast<xcb_window_t>(menu.winId());
  menu.popup(QPoint(300, 300));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.windowHandle()->isExposed(); }, kWaitMs));
  menu.hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewable(other.get(), window); }, kWaitMs));

  SlowWindow first, second;
  first.setGeometry(100, 100, 300, 200);
  second.setGeometry(450, 100, 300, 200);
  first.show();
  second.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first, kWaitMs));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second, kWaitMs));
  QTest::qWait(200);

  // The first window, painting, takes its time; the other client maps the closed menu meanwhile.
  // The second window, painting next, finds the menu off the screen.
  bool mapped = false;
  int standing = -1;
  first.whilePainting = [&] {
    if (mapped) return;
    xcb_map_window(other.get(), window);
    std::free(xcb_get_input_focus_reply(other.get(), xcb_get_input_focus(other.get()), nullptr));
    mapped = viewable(other.get(), window);
    QThread::msleep(kPaintMs);
  };
  second.whilePainting = [&] {
    if (!mapped || standing >= 0) return;
    // (The undoing, asked just before this painting, given a moment to reach the X server.)
    QElapsedTimer waited;
    waited.start();
    while (viewable(other.get(), window) && waited.elapsed() < 200) QThread::msleep(5);
    standing = viewable(other.get(), window) ? 1 : 0;
    QThread::msleep(kPaintMs);
  };
  first.update();
  second.update();
  ASSERT_TRUE(QTest::qWaitFor([&] { return standing >= 0; }, kWaitMs));
  ASSERT_TRUE(mapped) << "the other client mapped the closed menu";
  EXPECT_EQ(standing, 0) << "the closed menu mapped while the first window painted still stood on the screen as the "
                            "second painted";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !viewable(other.get(), window); }, kWaitMs));
  EXPECT_TRUE(menu.isHidden());

  // Shown again by the program: it comes up and stays.
  menu.popup(QPoint(300, 300));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.windowHandle()->isExposed(); }, kWaitMs));
  QTest::qWait(300);
  EXPECT_TRUE(viewable(other.get(), window)) << "the menu the program shows again stays on the screen";
  menu.hide();
}

}  // namespace
}  // namespace lh

#endif  // LH_HAVE_XCB
