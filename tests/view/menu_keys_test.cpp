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
#include <QLineEdit>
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

// Keys typed behind the key that closes a menu, before the program has handled that one, are for
// the window the menu was opened for: the X server names the menu for them, which held the keyboard
// grabbed when they were typed, and Qt lets go of the menu's native window as it closes it. Typed
// behind the Return that chooses an entry (taken in from the X server once the menu has closed)
// or behind the Down before it (taken in with that Return, and handed on after it closed the
// menu), they reach the window's focused box.
TEST(MenuKeys, KeysTypedBehindTheKeyThatClosesTheMenuReachTheWindow) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-menu-keys-x11 runs it on a virtual desktop)";
  }
  const std::unique_ptr<view::ScreenWatch> watch =
      view::watchWindowsOnScreen([](WId, view::WindowNews, std::uint64_t) {}, [](WId) { return false; });
  ASSERT_NE(watch, nullptr);
  struct Case {
    const char* name;
    Qt::Key behind;       // the key in the menu the program is held at while the user types on
    QStringList typed;    // what the user types then
  };
  const Case cases[] = {
      {"behind Return", Qt::Key_Return, {QStringLiteral("2"), QStringLiteral("5")}},
      {"behind Down, with Return", Qt::Key_Down, {QStringLiteral("Return"), QStringLiteral("2"), QStringLiteral("5")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget main;
    auto* layout = new QVBoxLayout(&main);
    auto* bar = new QMenuBar;
    layout->setMenuBar(bar);
    auto* box = new QLineEdit;
    layout->addWidget(box);
    QMenu* menu = bar->addMenu(QStringLiteral("文件"));
    bool chosen = false;
    QObject::connect(menu->addAction(QStringLiteral("螺纹分类")), &QAction::triggered, &main, [&] { chosen = true; });
    main.resize(300, 200);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main, kWaitMs));
    box->setFocus();

    // The user types on as the key reaches the menu, before the program has handled it (the
    // program's event loop held there).
    struct TypeBehind : QObject {
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key && !typed) {
          typed = true;
          done = xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys);
        }
        return false;
      }
      Qt::Key key = Qt::Key_unknown;
      QStringList keys;
      bool typed = false;
      bool done = false;
    } behind;
    behind.key = c.behind;
    behind.keys = c.typed;
    menu->installEventFilter(&behind);

    // The menu opened by keys; Down moves to its entry, Return chooses it.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWaitMs)) << "the menu opens";
    ASSERT_TRUE(xdotool(c.behind == Qt::Key_Return ? QStringList{QStringLiteral("key"), QStringLiteral("Down"),
                                                                 QStringLiteral("Return")}
                                                   : QStringList{QStringLiteral("key"), QStringLiteral("Down")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return behind.typed; }, kWaitMs)) << "the key reaches the menu";
    EXPECT_TRUE(behind.done) << "xdotool typed on";
    EXPECT_TRUE(QTest::qWaitFor([&] { return chosen; }, kWaitMs)) << "Return chose the entry";
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == QStringLiteral("25"); }, kWaitMs))
        << "the box reads \"" << box->text().toStdString() << "\", not the keys typed behind (the menu is "
        << (menu->isVisible() ? "open" : "closed") << ")";
    menu->removeEventFilter(&behind);
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
}

}  // namespace
}  // namespace lh

#endif  // LH_HAVE_XCB
