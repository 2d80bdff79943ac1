// The keys window on screen: where both query buttons stand at one place (自选键 ticked, then
// a detour through the centre holes), a click there reaches the chosen key's query, as Enter
// does.
#include <QTest>
#include <gtest/gtest.h>

#include "forms/user.h"
#include "keys/form4.h"
#include "main/form1.h"
#include "qtview/view.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

TEST(KeysView, ClickWhereBothQueryButtonsStandRunsTheChosenKeyQuery) {
  scenario::Session session;
  view::View view{session.program()};
  auto& main = session.program().get<Form1>();
  ASSERT_TRUE(user::menu(*main.control("键公差分支")));
  auto& keys = session.program().get<Form4>();
  user::click(keys.Label1);
  ASSERT_TRUE(user::menu(*main.control("中心孔")));
  ASSERT_TRUE(user::menu(*main.control("键公差分支")));
  ASSERT_TRUE(keys.Command2.visible());
  ASSERT_TRUE(keys.Command3.visible());

  QWidget* command2 = view.widget(keys.Command2);
  QWidget* command3 = view.widget(keys.Command3);
  ASSERT_NE(command2, nullptr);
  ASSERT_EQ(command2->geometry(), command3->geometry());
  QWidget* picture = command2->parentWidget();
  EXPECT_EQ(picture->childAt(command3->geometry().center()), command2);

  user::type(keys.Text1, "25");
  QTest::mouseClick(picture->childAt(command3->geometry().center()), Qt::LeftButton);
  // The chosen key's query: no size chosen.
  EXPECT_EQ(keys.jb.caption(), "0");
  EXPECT_EQ(keys.Label2.caption(), "未选键尺寸!");
}

}  // namespace
}  // namespace lh
