// The thread catalogue window where a scenario cannot reach: the program-wide state of the
// tolerance query across closing, the hand-off from the metric thread window, and a main
// window near the screen's left edge.
#include <gtest/gtest.h>

#include "forms/user.h"
#include "scenario/scenario.h"
#include "shell/openers.h"
#include "shell/window_id.h"
#include "thread_catalogue/catalogue_data.h"
#include "thread_catalogue/form5.h"

namespace {

using lh::Form5;
using lh::Opener;

class ThreadCatalogue : public ::testing::Test {
 protected:
  Form5& catalogue() { return session.program().get<Form5>(); }
  lh::scenario::Session session;
};

// The size, family and grade survive the window's closing; a new program starts from zero.
TEST_F(ThreadCatalogue, ToleranceStateOutlivesTheWindow) {
  lh::open(session.program(), Opener::欧美螺纹);
  auto& w = catalogue();
  lh::user::click(w.锯齿形螺纹);
  lh::user::pick(w.Combo2, 8);  // " B40X7"
  lh::user::pick(w.C梯形等级, 2);  // "9c"
  lh::user::click(w.返回);
  ASSERT_FALSE(session.program().exists("Form5"));
  const auto& state = session.program().moduleState<lh::ThreadToleranceState>();
  EXPECT_EQ(state.family, 2);
  EXPECT_EQ(state.diameter, 40);
  EXPECT_EQ(state.pitch, 7.0);
  EXPECT_EQ(state.grade, 9);
  lh::open(session.program(), Opener::欧美螺纹);
  EXPECT_EQ(catalogue().tolerance().diameter, 40);
  lh::user::click(catalogue().梯形螺纹);
  EXPECT_EQ(state.family, 1);
  EXPECT_EQ(state.diameter, 0);
  EXPECT_EQ(state.pitch, 0.0);
  EXPECT_EQ(state.grade, 7);
  lh::user::pick(catalogue().Combo2, 0);  // " Tr8X1.5"
  EXPECT_EQ(state.pitch, 1.5);

  lh::scenario::Session fresh;
  const auto& other = fresh.program().moduleState<lh::ThreadToleranceState>();
  EXPECT_EQ(other.family, 0);
  EXPECT_EQ(other.diameter, 0);
}

// "转到[螺纹分类]": the set-up of the menu entry with the placeholder back in Combo1, hiding
// only the metric thread window, which its own handler then closes.
TEST_F(ThreadCatalogue, FromTheMetricThreadWindow) {
  lh::open(session.program(), Opener::欧美螺纹);
  catalogue().unload();
  // The hand-off meets no catalogue window and creates it.
  auto& form2 = lh::window(session.program(), lh::WindowId::Form2);
  form2.show();
  lh::open(session.program(), Opener::Form2_返回螺纹一);
  auto& w = catalogue();
  EXPECT_TRUE(w.visible());
  EXPECT_FALSE(form2.visible());
  EXPECT_EQ(w.Combo1.text(), "请选螺纹类型");
  EXPECT_EQ(w.Text1.text(), lh::thread_catalogue::kGeneralNote);
  EXPECT_EQ(w.Picture1.picture(), "螺纹2");
  EXPECT_FALSE(w.C沉孔默认.visible());
  EXPECT_EQ(w.left(), lh::mainWindow(session.program()).left() - 1400);

  // On a loaded window the list stays and the text becomes the placeholder again.
  lh::user::click(w.UNC粗牙螺纹);
  lh::user::pick(w.Combo1, 3);
  lh::open(session.program(), Opener::计量单位);
  lh::open(session.program(), Opener::Form2_返回螺纹一);
  EXPECT_EQ(w.Combo1.text(), "请选螺纹类型");
  EXPECT_EQ(w.Combo1.listCount(), 23);
  // Only the metric thread window is hidden by this opener.
  EXPECT_TRUE(lh::window(session.program(), lh::WindowId::Form6).visible());
}

// Nothing is clamped: a main window 1000 twips from the left edge puts the catalogue at -400.
TEST_F(ThreadCatalogue, PlacedOffTheScreenEdge) {
  auto& main = lh::mainWindow(session.program());
  main.setLeft(1000);
  main.setTop(500);
  lh::open(session.program(), Opener::欧美螺纹);
  EXPECT_EQ(catalogue().left(), -400);
  EXPECT_EQ(catalogue().top(), 500);
  lh::open(session.program(), Opener::螺钉沉孔);
  EXPECT_EQ(catalogue().left(), -400);
}

}  // namespace
