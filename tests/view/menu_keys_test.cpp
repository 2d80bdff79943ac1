// Keys typed through the menus faster than the program handles them reach the menu they were
// typed for. The X server names each key's window as the one that held the keyboard grabbed when
// it was typed: a key that moves from one open menu to the next (Right, in a menu without a
// submenu) leaves the keys typed before the program handled it named for the menu it closed,
// which the program holds hidden by the time it handles them. The screen watch (screen_watch.h)
// drops the keys of hidden windows but lets them through while a popup is open, to which Qt gives
// them: the entry they choose runs.
// Runs on X11 (the view-menu-keys-x11 test, on a virtual desktop); skipped elsewhere.
#ifdef LH_HAVE_XCB

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "qtview/screen_watch.h"
#include "x11_client.h"

namespace lh {
namespace {

constexpr int kWaitMs = 10000;

TEST(MenuKeys, KeysTypedThroughTheMenusFasterThanTheProgramChooseTheirEntry) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-menu-keys-x11 runs it on a virtual desktop)";
  }
  const std::unique_ptr<view::ScreenWatch> watch =
      view::watchWindowsOnScreen([](WId, view::WindowNews, std::uint64_t) {}, [](WId) { return false; });
  ASSERT_NE(watch, nullptr);
  // Two menus, the second's entry opening a window, as the main window's menus open the others.
  QWidget main;
  auto* layout = new QVBoxLayout(&main);
  auto* bar = new QMenuBar;
  layout->setMenuBar(bar);
  QMenu* first = bar->addMenu(QStringLiteral("文件"));
  first->addAction(QStringLiteral("另存"));
  first->addAction(QStringLiteral("退出"));
  QMenu* second = bar->addMenu(QStringLiteral("螺纹"));
  QWidget opened;
  opened.setWindowTitle(QStringLiteral("欧美螺纹"));
  opened.resize(200, 100);
  QObject::connect(second->addAction(QStringLiteral("欧美螺纹")), &QAction::triggered, &opened, [&] { opened.show(); });
  main.resize(300, 200);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main, kWaitMs));

  // The keys that follow Right are typed as it reaches the first menu, before the program has
  // handled it (the program's event loop held there): the X server names the first menu for them,
  // which Right then closes.
  struct TypeBehindRight : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (watched == menu && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right &&
          !typed) {
        typed = true;
        done = xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("Down"),
                        QStringLiteral("Return")});
      }
      return false;
    }
    QMenu* menu = nullptr;
    bool typed = false;
    bool done = false;
  } behindRight;
  behindRight.menu = first;
  first->installEventFilter(&behindRight);

  // The first menu opened by keys; Right moves to the second menu, Down to its entry, Return
  // chooses it.
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt")}));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, kWaitMs)) << "the first menu opens";
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Right")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return behindRight.typed; }, kWaitMs)) << "Right reaches the first menu";
  EXPECT_TRUE(behindRight.done) << "xdotool typed Down and Return";
  EXPECT_TRUE(QTest::qWaitFor([&] { return opened.isVisible(); }, kWaitMs))
      << "the entry the keys chose did not run (the second menu is " << (second->isVisible() ? "open" : "closed")
      << ", the first " << (first->isVisible() ? "open" : "closed") << ")";
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

}  // namespace
}  // namespace lh

#endif  // LH_HAVE_XCB
