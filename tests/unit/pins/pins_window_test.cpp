// The pins window where a scenario cannot reach: the state between the two continuation ticks,
// the keys window's hand-off into this window, a main window that moved or stands near the
// screen's left edge, and ticks of a hidden window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/user.h"
#include "pins/formx.h"
#include "pins/pins_picture.h"
#include "scenario/scenario.h"
#include "shell/openers.h"
#include "shell/window_id.h"

namespace {

class PinsWindow : public ::testing::Test {
 protected:
  void SetUp() override { session.scheduler().tickUntilIdle(); }  // the main window's own timers
  lh::Program& program() { return session.program(); }
  lh::Form& main() { return lh::mainWindow(program()); }
  lh::FormX& openPins() {
    lh::open(program(), lh::Opener::销公差分支);
    return program().get<lh::FormX>();
  }
  bool armed(const lh::Control& timer) { return session.scheduler().isArmed(timer); }
  static std::vector<std::string> lengths(const lh::FormX& f) { return f.Combo3.list(); }
  lh::scenario::Session session;
};

// Threaded-end taper pins: the first tick only hands over, the second fills the list.
TEST_F(PinsWindow, BetweenTheTwoTicks) {
  auto& f = openPins();
  lh::user::click(f.Label13);
  lh::user::pick(f.Combo2, 0);  // "5"
  EXPECT_TRUE(armed(f.Timer1));
  EXPECT_FALSE(armed(f.Timer2));
  EXPECT_EQ(lengths(f), std::vector<std::string>{""});

  ASSERT_TRUE(session.scheduler().tickOnce());
  EXPECT_FALSE(armed(f.Timer1));
  EXPECT_TRUE(armed(f.Timer2));
  EXPECT_EQ(lengths(f), std::vector<std::string>{""});
  EXPECT_EQ(f.Text2.text(), "");

  ASSERT_TRUE(session.scheduler().tickOnce());
  EXPECT_FALSE(armed(f.Timer1));
  EXPECT_FALSE(armed(f.Timer2));
  EXPECT_EQ(lengths(f), (std::vector<std::string>{"40 (M5)", "45 (M5)", "50 (M5)"}));
  EXPECT_FALSE(session.scheduler().tickOnce());
}

// Spring pins: the first tick writes the wall thickness and the lengths, the second changes
// nothing.
TEST_F(PinsWindow, FirstTickServesSpringPins) {
  auto& f = openPins();
  lh::user::click(f.Label8);
  lh::user::pick(f.Combo2, 0);  // "3"
  ASSERT_TRUE(session.scheduler().tickOnce());
  EXPECT_EQ(f.Text2.text(), "0.6");
  EXPECT_EQ(f.Combo3.listCount(), 18);
  EXPECT_TRUE(armed(f.Timer2));
  f.Text2.setText("x");  // the second tick writes no Text2 and no list for spring pins
  ASSERT_TRUE(session.scheduler().tickOnce());
  EXPECT_EQ(f.Text2.text(), "x");
  EXPECT_EQ(f.Combo3.listCount(), 18);
}

// A diameter choice while the second tick is due: both ticks due; each reads the texts when it
// runs, so the second tick already answers the new choice and the list ends right.
TEST_F(PinsWindow, BothTicksDue) {
  auto& f = openPins();
  lh::user::click(f.Label11);
  lh::user::pick(f.Combo2, 0);  // "3"
  ASSERT_TRUE(session.scheduler().tickOnce());
  lh::user::pick(f.Combo2, 12);  // "50"
  EXPECT_TRUE(armed(f.Timer1));
  EXPECT_TRUE(armed(f.Timer2));
  ASSERT_TRUE(session.scheduler().tickOnce());
  EXPECT_EQ(f.Combo3.listCount(), 13);
  EXPECT_EQ(f.Combo3.listEntry(0), "65");
  ASSERT_TRUE(session.scheduler().tickUntilIdle());
  EXPECT_EQ(f.Combo3.listCount(), 13);
  EXPECT_FALSE(armed(f.Timer1));
  EXPECT_FALSE(armed(f.Timer2));
}

// A hidden window keeps its armed ticks, and they run.
TEST_F(PinsWindow, TicksOfAHiddenWindowRun) {
  auto& f = openPins();
  lh::user::click(f.Label10);
  lh::user::pick(f.Combo2, 0);  // "3"
  lh::open(program(), lh::Opener::计量单位);
  ASSERT_FALSE(f.visible());
  ASSERT_TRUE(session.scheduler().tickUntilIdle());
  EXPECT_EQ(f.Text2.text(), "1.6");
  EXPECT_EQ(f.Combo3.listCount(), 9);
}

// "转到 销类查询" of the keys window: the pins window placed beside the main window and shown;
// no window is hidden (the keys window closes itself afterwards).
TEST_F(PinsWindow, HandOffFromTheKeysWindow) {
  lh::open(program(), lh::Opener::计量单位);
  lh::Form& charts = lh::window(program(), lh::WindowId::Form6);
  ASSERT_TRUE(charts.visible());
  main().setLeft(3000);
  main().setTop(700);
  lh::open(program(), lh::Opener::Form4_Command1);
  auto& f = program().get<lh::FormX>();
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.left(), 1600);
  EXPECT_EQ(f.top(), 700);
  EXPECT_TRUE(charts.visible());
  EXPECT_EQ(f.Text5.text(), std::string(lh::pins::kIntroduction));
}

// Each opening places the window from the main window's position at that moment, also off the
// screen's left edge; the contents stay.
TEST_F(PinsWindow, PlacedFromTheMainWindowEachTime) {
  auto& f = openPins();
  lh::user::click(f.Label5);
  lh::user::pick(f.Combo2, 4);  // "8"
  main().setLeft(9000);
  main().setTop(1200);
  lh::open(program(), lh::Opener::销公差分支);
  EXPECT_EQ(f.left(), 7600);
  EXPECT_EQ(f.top(), 1200);
  EXPECT_EQ(f.Combo2.text(), "8");
  main().setLeft(600);
  lh::open(program(), lh::Opener::销公差分支);
  EXPECT_EQ(f.left(), -800);
}

// The hotspots choose exactly the list entries, and the picture box shows the pins drawing.
TEST_F(PinsWindow, HotspotsAndDrawing) {
  auto& f = openPins();
  EXPECT_EQ(f.Picture1.picture(), lh::pins::kPinsDrawing);
  for (std::size_t i = 0; i < f.hotspots.size(); ++i) {
    EXPECT_EQ(f.hotspots[i]->name(), lh::pins::kHotspots[i].control);
    EXPECT_EQ(f.hotspots[i]->cursor(), lh::Cursor::Hand);
    lh::user::click(*f.hotspots[i]);
    EXPECT_EQ(f.Combo1.text(), lh::pins::kHotspots[i].type);
    EXPECT_EQ(f.Combo1.listEntry(f.Combo1.listIndex()), lh::pins::kHotspots[i].type);
  }
}

}  // namespace
