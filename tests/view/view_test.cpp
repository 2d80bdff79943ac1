// The view mirrors the model and forwards the user's input to it.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "main/form1.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

struct ViewFixture : ::testing::Test {
  scenario::Session session;
  view::View view{session.program()};
  Form1& main = session.program().get<Form1>();

  template <class W>
  W* widgetOf(const Control& c) {
    return qobject_cast<W*>(view.widget(c));
  }
};

TEST_F(ViewFixture, GeometryFollowsTwips) {
  QWidget* window = view.window(main);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("翎衡通览宝典9.0(厚载工程卷) "));
  // The client area below the menu bar is 7020 x 7365 twips.
  QWidget* frame1 = view.widget(main.Frame1);
  ASSERT_NE(frame1, nullptr);
  EXPECT_EQ(frame1->parentWidget()->size(), QSize(468, 491));
  EXPECT_EQ(frame1->geometry(), QRect(8, 8, 452, 193));
  // Controls in a frame are placed relative to the frame.
  EXPECT_EQ(view.widget(main.Text1)->parentWidget(), frame1);
  EXPECT_EQ(view.widget(main.Text1)->geometry(), QRect(16, 37, 59, 21));
  EXPECT_EQ(view.widget(main.Text8)->parentWidget(), view.widget(main.Frame3));
  // The menu bar carries the four menus with their captions, trailing blanks kept.
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 4);
  EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("文件菜单  "));
  EXPECT_EQ(bar->actions()[3]->text(), QStringLiteral("帮助菜单"));
}

TEST_F(ViewFixture, DesignStateReachesWidgets) {
  auto* text1 = widgetOf<view::LineBox>(main.Text1);
  ASSERT_NE(text1, nullptr);
  EXPECT_EQ(text1->maxChars(), 6);
  EXPECT_TRUE(text1->hasFocus() || QApplication::focusWidget() == nullptr || view.window(main)->focusWidget() == text1);
  auto* text2 = widgetOf<view::Combo>(main.Text2);
  ASSERT_NE(text2, nullptr);
  EXPECT_EQ(text2->count(), 56);
  EXPECT_EQ(text2->currentIndex(), 10);
  EXPECT_EQ(text2->editText(), QStringLiteral(" h"));
  EXPECT_EQ(text2->completer(), nullptr);
  EXPECT_FALSE(view.widget(main.Command2)->isVisibleTo(view.window(main)));
  EXPECT_FALSE(view.widget(main.Op1)->isEnabled());
  auto* text7 = widgetOf<QTextEdit>(main.Text7);
  ASSERT_NE(text7, nullptr);
  EXPECT_TRUE(text7->isReadOnly());
  EXPECT_TRUE(text7->toPlainText().startsWith(QStringLiteral("轴用公差对照表\nd  ----h6\n")));
}

TEST_F(ViewFixture, ModelChangesAreMirrored) {
  main.Text4.setText("+0.025");
  EXPECT_EQ(widgetOf<QLineEdit>(main.Text4)->text(), QStringLiteral("+0.025"));
  main.Text3.setListIndex(9);
  EXPECT_EQ(widgetOf<view::Combo>(main.Text3)->editText(), QStringLiteral("10级"));
  main.Text3.setListEntry(15, "ZZ");
  EXPECT_EQ(widgetOf<view::Combo>(main.Text3)->itemText(15), QStringLiteral("ZZ"));
  main.Command1.setVisible(false);
  EXPECT_FALSE(view.widget(main.Command1)->isVisibleTo(view.window(main)));
  main.Text2.setLocked(true);
  EXPECT_TRUE(static_cast<view::Combo*>(view.widget(main.Text2))->locked());
  main.Check2.setValue(1);
  EXPECT_TRUE(view.widget(main.Check2)->findChild<QCheckBox*>()->isChecked());
}

TEST_F(ViewFixture, TypingReachesTheModel) {
  main.Text4.setText("x");
  auto* text1 = widgetOf<QLineEdit>(main.Text1);
  QTest::keyClicks(text1, "25.51234");
  EXPECT_EQ(main.Text1.text(), "25.512");  // six characters at most
  EXPECT_EQ(main.Text4.text(), "");        // the edit emptied the results

  auto* text3 = widgetOf<view::Combo>(main.Text3);
  text3->editor()->selectAll();
  QTest::keyClicks(text3->editor(), "7");
  EXPECT_EQ(main.Text3.text(), "7");
  EXPECT_EQ(main.Text3.listIndex(), -1);
}

TEST_F(ViewFixture, ClicksAndKeysReachTheModel) {
  int clicks = 0;
  main.Command1.onClick = [&] { ++clicks; };
  QTest::mouseClick(view.widget(main.Command1), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(view.widget(main.Text1), Qt::Key_Return);
  EXPECT_EQ(clicks, 2);  // Enter presses the default button

  main.Text1.setText("12");
  QTest::keyClick(view.widget(main.Text3), Qt::Key_Escape);
  EXPECT_EQ(main.Text1.text(), "");  // Esc presses 尺寸清零

  auto* combo = widgetOf<view::Combo>(main.Text2);
  emit combo->activated(3);
  EXPECT_EQ(main.Text2.listIndex(), 3);
  EXPECT_EQ(main.Text2.text(), "cd");
}

TEST_F(ViewFixture, DoubleClickRaisesClickThenDblClick) {
  std::vector<std::string> log;
  main.Check2.setValue(1);
  main.Op3.onClick = [&] { log.push_back("click"); };
  main.Op3.onDblClick = [&] { log.push_back("dblclick"); };
  // A user's double click: press and release, then the double click and its release.
  auto* box = static_cast<view::ChoiceBox*>(view.widget(main.Op3));
  for (QWidget* target : {static_cast<QWidget*>(box->label()), static_cast<QWidget*>(box->indicator())}) {
    log.clear();
    QTest::mouseClick(target, Qt::LeftButton);
    QTest::mouseDClick(target, Qt::LeftButton);
    QTest::mouseRelease(target, Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "dblclick"}));
  }
  EXPECT_EQ(main.Op3.value(), 1);
}

TEST_F(ViewFixture, ComboListDropsDownWithItsEntries) {
  auto* combo = widgetOf<view::Combo>(main.Text3);
  ASSERT_NE(combo, nullptr);
  combo->showPopup();
  ASSERT_NE(combo->view(), nullptr);
  EXPECT_TRUE(combo->view()->isVisible());
  EXPECT_EQ(combo->view()->model()->rowCount(), 16);
  combo->hidePopup();
  main.Text2.setLocked(true);
  auto* locked = widgetOf<view::Combo>(main.Text2);
  locked->showPopup();
  EXPECT_FALSE(locked->view()->isVisible());
}

TEST_F(ViewFixture, LockedComboIgnoresTheUser) {
  main.Text2.setLocked(true);
  auto* combo = widgetOf<view::Combo>(main.Text2);
  QTest::keyClicks(combo->editor(), "a");
  EXPECT_EQ(main.Text2.text(), " h");
  EXPECT_EQ(main.Text2.listIndex(), 10);
}

TEST_F(ViewFixture, ClosingTheMainWindowEndsTheProgram) {
  view.window(main)->close();
  EXPECT_TRUE(session.program().ended());
  EXPECT_FALSE(session.program().exists("Form1"));
}

}  // namespace
}  // namespace lh
