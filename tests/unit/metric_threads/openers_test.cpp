// The thread catalogue's two ways into the metric thread window set it up like the menu entry
// "普通螺纹", from either mode; the one hides every other feature window, the other only the
// catalogue.
#include <gtest/gtest.h>

#include "forms/user.h"
#include "metric_threads/form2.h"
#include "scenario/scenario.h"
#include "shell/openers.h"
#include "shell/window_id.h"

namespace lh {
namespace {

TEST(MetricThreadOpeners, CatalogueHandOffsSetUpTheThreadMode) {
  for (Opener handOff : {Opener::Form5_普通螺纹, Opener::Form5_转到螺纹二}) {
    scenario::Session session;
    Program& program = session.program();
    open(program, Opener::螺纹要素);
    Form2& f = program.get<Form2>();
    ASSERT_TRUE(user::pick(f.C1, 21));  // " M20"
    ASSERT_TRUE(user::click(f.Command3));
    open(program, Opener::材料密度);
    open(program, Opener::欧美螺纹);
    open(program, handOff);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.Pi1.picture(), "Im3");
    EXPECT_FALSE(f.Op1.visible());
    EXPECT_FALSE(f.Op2.visible());
    EXPECT_TRUE(f.返回螺纹一.visible());
    EXPECT_TRUE(f.C3.visible());
    EXPECT_TRUE(f.Command3.isDefault());
    EXPECT_EQ(f.C1.listCount(), 130);
    EXPECT_EQ(f.C1.text(), "螺纹");
    // The size box showed " M20": its placeholder emptied the results.
    EXPECT_EQ(f.T1.text(), "");
    EXPECT_EQ(f.yujin.text(), "");
    EXPECT_EQ(f.bsA.caption(), "68");
    EXPECT_FALSE(window(program, WindowId::Form5).visible());
  }
}

}  // namespace
}  // namespace lh
