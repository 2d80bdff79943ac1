// Where windows stand: a window the program places stands at the model's position and the model
// keeps its twips, through every showing; a window the user moves tells the model where it is.
// (Also run on a denser screen, where Qt rounds a frame to the logical pixel.)
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/every_opener.h"
#include "qtview/view.h"
#include "scenario/scenario.h"
#include "shell/window_id.h"

namespace lh {
namespace {

struct PlacementFixture : ::testing::Test {
  scenario::Session session;
  view::View view{session.program()};
  Form& main = mainWindow(session.program());

  // Opens through the opener and lets the platform's events in.
  Form& open(Opener opener) {
    tools::run(session.program(), opener);
    QApplication::processEvents();
    return window(session.program(), openerRow(opener).target);
  }

  // The window stands at the logical pixel nearest to the model's position, as Qt reads it: at a
  // scale that is not whole Qt rounds a client area's position and its frame apart, and reads a
  // frame it placed as much as a logical pixel off.
  static void expectAtModel(QWidget* window, const Form& form, const std::string& what) {
    const QPoint model(view::px(form.left()), view::px(form.top()));
    const QPoint off = window->pos() - model;
    const double scale = window->devicePixelRatioF();
    const int most = scale == std::floor(scale) ? 0 : 1;
    EXPECT_TRUE(std::abs(off.x()) <= most && std::abs(off.y()) <= most)
        << what << ": " << form.name() << " at " << window->pos().x() << "," << window->pos().y() << ", the model at "
        << form.left() << "," << form.top() << " twips";
  }
};

// Feature windows opened, hidden and opened again stand beside the main window, and keep the
// twips their rule gave them, whole logical pixels or not; a window left of the screen's edge
// too.
TEST_F(PlacementFixture, ARuleKeepsItsTwipsThroughEveryShowing) {
  for (const int mainLeft : {480, 3000, 6990}) {
    QWidget* mainWidget = view.window(main);
    mainWidget->move(mainLeft / 15, 150 / 15);
    QApplication::processEvents();
    ASSERT_EQ(main.left(), mainLeft);
    ASSERT_EQ(main.top(), 150);
    const std::string where = "main window at " + std::to_string(mainLeft);
    for (const Opener opener : {Opener::键公差分支, Opener::螺钉沉孔, Opener::键公差分支, Opener::Command5, Opener::关于软件,
                                Opener::Form4_Command1, Opener::FormX_Command1, Opener::键公差分支}) {
      Form& form = open(opener);
      const PlacementOffset offset = placementOffset(openerRow(opener).placement);
      const int left = mainLeft + offset.left;
      const int top = 150 + offset.top;
      EXPECT_EQ(form.left(), left) << where;
      EXPECT_EQ(form.top(), top) << where;
      expectAtModel(view.window(form), form, where);
    }
    EXPECT_EQ(main.left(), mainLeft);
    EXPECT_EQ(main.top(), 150);
  }
}

// A window the user moves tells the model where it stands; shown again by its opener, it goes
// back to its rule.
TEST_F(PlacementFixture, TheUsersMoveReachesTheModel) {
  Form& keys = open(Opener::键公差分支);
  QWidget* window = view.window(keys);
  const QPoint moved = window->pos() + QPoint(7, -5);
  window->move(moved);
  QApplication::processEvents();
  EXPECT_EQ(QPoint(keys.left(), keys.top()), moved * 15);
  expectAtModel(window, keys, "moved");

  Form& again = open(Opener::键公差分支);
  EXPECT_EQ(again.left(), main.left() - 1400);
  expectAtModel(window, again, "shown again");
}

}  // namespace
}  // namespace lh
