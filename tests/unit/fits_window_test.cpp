// The preferred-fits window where a scenario cannot reach: a hotspot run on a basis where it
// is hidden, a window hidden by another opener, a main window near the screen's left edge.
#include <gtest/gtest.h>

#include "fits/fits_data.h"
#include "fits/form3.h"
#include "forms/user.h"
#include "main/form1.h"
#include "scenario/scenario.h"

namespace {

class FitsWindow : public ::testing::Test {
 protected:
  lh::Form1& main() { return session.program().get<lh::Form1>(); }
  lh::Form3& open(const char* size) {
    lh::user::type(main().Text1, size);
    lh::user::click(main().Command5);
    return session.program().get<lh::Form3>();
  }
  static std::vector<std::string> results(const lh::Form3& f) {
    return {f.Text2.text(), f.Text3.text(), f.Text4.text(), f.Text5.text()};
  }
  static int visibleShapes(const lh::Form3& f) {
    int n = 0;
    for (const auto* s : f.shapes) n += s->visible() ? 1 : 0;
    return n;
  }
  lh::scenario::Session session;
};

// H7/n6 has no shaft-basis fit: run there, its handler looks nothing up, keeps the size box
// even when it is out of range, shows no outline and empties the results.
TEST_F(FitsWindow, HoleBasisOnlyFitOnTheShaftBasis) {
  auto& f = open("20000");
  lh::user::click(f.Option1);
  f.Text2.setText("x");
  f.Text5.setText("y");
  f.k6.setVisible(true);
  f.Label4.raiseClick();
  EXPECT_EQ(f.Text1.text(), "20000");
  EXPECT_EQ(results(f), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(visibleShapes(f), 0);
  EXPECT_EQ(f.Text6.text(), std::string(lh::fits::fitEntries()[3].description));

  // On the hole basis the same size is out of range: the size box and the view are reset.
  lh::user::click(f.Option2);
  f.Label4.raiseClick();
  EXPECT_EQ(f.Text1.text(), "");
  EXPECT_EQ(f.Text6.text(), std::string(lh::kFitHint));
  EXPECT_EQ(visibleShapes(f), 0);
}

// A window hidden by another opener keeps its description when it opens again with the same
// size; the results and the outline go.
TEST_F(FitsWindow, ReopeningAHiddenWindowWithTheSameSize) {
  auto& f = open("25");
  lh::user::click(f.Label3);
  ASSERT_EQ(results(f), (std::vector<std::string>{"+0.021", "0", "+0.015", "+0.002"}));
  f.hide();
  lh::user::click(main().Command5);
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(&session.program().get<lh::Form3>(), &f);
  EXPECT_EQ(results(f), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(visibleShapes(f), 0);
  EXPECT_EQ(f.Text6.text(), std::string(lh::fits::fitEntries()[2].description));
  EXPECT_EQ(f.focus(), &f.Text1);
}

// The window stands 2000 twips left of the main window, unclamped.
TEST_F(FitsWindow, PlacedLeftOfTheMainWindowEvenOffTheScreen) {
  main().setLeft(1500);
  main().setTop(900);
  auto& f = open("25");
  EXPECT_EQ(f.left(), -500);
  EXPECT_EQ(f.top(), 900);
  main().setLeft(7000);
  lh::user::click(main().Command5);
  EXPECT_EQ(f.left(), 5000);
}

// The return button, and so Esc, gives the focus back to the main window's size box; the
// close box closes without it.
TEST_F(FitsWindow, ReturnGivesTheFocusBackToTheMainSizeBox) {
  open("25");
  main().Command4.setFocus();
  lh::user::key(session.program().get<lh::Form3>(), lh::user::Key::Escape);
  EXPECT_FALSE(session.program().exists("Form3"));
  EXPECT_EQ(main().focus(), &main().Text1);

  open("25");
  main().Command4.setFocus();
  lh::user::close(session.program().get<lh::Form3>());
  EXPECT_FALSE(session.program().exists("Form3"));
  EXPECT_EQ(main().focus(), &main().Command4);
}

// Every control of the window in its container, with its design state.
TEST_F(FitsWindow, DesignState) {
  auto& f = open("");
  EXPECT_EQ(f.caption(), "公差优先配合速查表");
  EXPECT_EQ(f.clientWidth(), 11010);
  EXPECT_EQ(f.clientHeight(), 7665);
  EXPECT_EQ(f.cancelButton(), &f.返回);
  EXPECT_EQ(f.defaultButton(), nullptr);
  for (const lh::Control* c : f.controls()) {
    const bool onWindow = c == &f.Picture1 || c == &f.Label22 || c == &f.返回 || c == &f.Image1 || c == &f.Image2;
    EXPECT_EQ(c->container(), onWindow ? nullptr : &f.Picture1) << c->name();
  }
  for (std::size_t i = 0; i < 13; ++i) {
    const lh::Control& h = *f.hotspots[i];
    EXPECT_EQ(h.kind(), lh::Kind::Label);
    EXPECT_TRUE(h.transparent());
    EXPECT_EQ(h.caption(), "");
    EXPECT_EQ(h.cursor(), lh::Cursor::Hand);
    EXPECT_EQ(h.tabIndex(), static_cast<int>(i) + 3);
    const lh::Control& s = *f.shapes[i];
    EXPECT_EQ(s.kind(), lh::Kind::Shape);
    EXPECT_EQ(s.name(), lh::fits::kShapeNames[i]);
    EXPECT_EQ(s.foreColour(), lh::kRed);
    EXPECT_EQ(s.borderWidth(), 3);
    EXPECT_FALSE(s.visible());
  }
  // The picture stores lie outside the client area.
  EXPECT_GE(f.Image1.left(), f.clientWidth());
  EXPECT_GE(f.Image2.top(), f.clientHeight());
  EXPECT_FALSE(lh::user::reachable(f.Image1));
  EXPECT_FALSE(lh::user::reachable(f.Image2));
  EXPECT_EQ(f.Text1.maxLength(), 6);
  for (const lh::Control* box : {&f.Text2, &f.Text3, &f.Text4, &f.Text5, &f.Text6}) EXPECT_TRUE(box->locked());
  EXPECT_TRUE(f.Option2.isOn());
  EXPECT_FALSE(f.Option1.isOn());
}

}  // namespace
