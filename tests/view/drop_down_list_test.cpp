// A long drop-down list drops down below its box as a plain list with a scroll bar: 16 whole
// rows, no menu-style scroll bands, and the model's entry in view and highlighted.
#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "common/every_opener.h"
#include "forms/user.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

// What a dropped-down list shows.
struct Shown {
  int firstRow = -1;  // the first row in view
  int wholeRows = 0;  // rows wholly in view
  int partRows = 0;   // rows partly in view
  bool bands = false;  // a menu-style scroll band is shown
};

Shown shownRows(view::Combo& combo) {
  QAbstractItemView* list = combo.view();
  const QRect port = list->viewport()->rect();
  Shown shown;
  for (int row = 0; row < combo.count(); ++row) {
    const QRect r = list->visualRect(list->model()->index(row, 0));
    if (!r.intersects(port)) continue;
    if (port.contains(r)) {
      if (shown.firstRow < 0) shown.firstRow = row;
      ++shown.wholeRows;
    } else {
      ++shown.partRows;
    }
  }
  // Qt's menu-style bands are widgets of the list's container beside the list.
  for (QWidget* w : list->parentWidget()->findChildren<QWidget*>()) {
    if (w->isVisible() && QByteArray(w->metaObject()->className()).contains("Scroller")) shown.bands = true;
  }
  return shown;
}

struct LongList {
  std::optional<Opener> opener;
  const char* form;
  const char* control;
};

TEST(DropDownList, ALongListShowsSixteenWholeRowsAndOpensOnTheModelsEntry) {
  const LongList cases[] = {
      {std::nullopt, "Form1", "Text2"},        // the main window's letter box
      {Opener::螺纹要素, "Form2", "C1"},       // metric sizes
      {Opener::螺钉沉孔, "Form5", "Combo2沉孔"},  // counterbore sizes
  };
  for (const LongList& c : cases) {
    SCOPED_TRACE(std::string(c.form) + "." + c.control);
    scenario::Session session;
    view::View view(session.program());
    if (c.opener) tools::run(session.program(), *c.opener);
    Control& control = *session.program().form(c.form).control(c.control);
    auto* combo = qobject_cast<view::Combo*>(view.widget(control));
    ASSERT_NE(combo, nullptr);
    ASSERT_GT(control.listCount(), 16);
    combo->window()->show();
    // Unchosen, then on an entry in the middle, then on the last entry.
    for (const int pick : {-1, control.listCount() / 2, control.listCount() - 1}) {
      if (pick >= 0) {
        ASSERT_TRUE(user::pick(control, pick));
      }
      SCOPED_TRACE(pick);
      combo->showPopup();
      QAbstractItemView* list = combo->view();
      ASSERT_TRUE(list->isVisible());
      const Shown shown = shownRows(*combo);
      EXPECT_FALSE(shown.bands);
      EXPECT_EQ(shown.wholeRows, 16);
      EXPECT_EQ(shown.partRows, 0);
      EXPECT_TRUE(list->verticalScrollBar()->isVisible());
      // Below its box.
      EXPECT_GE(list->window()->geometry().top(), combo->mapToGlobal(QPoint(0, combo->height())).y() - 1);
      const int at = control.listIndex();
      if (at >= 0) {
        EXPECT_EQ(list->currentIndex().row(), at);
        EXPECT_TRUE(list->selectionModel()->isRowSelected(at, {}));
        EXPECT_GE(at, shown.firstRow);
        EXPECT_LT(at, shown.firstRow + shown.wholeRows);
      } else {
        EXPECT_EQ(shown.firstRow, 0);
      }
      // Paging to the end leaves whole rows too.
      QTest::keyClick(list, Qt::Key_End);
      const Shown atEnd = shownRows(*combo);
      EXPECT_FALSE(atEnd.bands);
      EXPECT_EQ(atEnd.partRows, 0);
      EXPECT_EQ(atEnd.firstRow + atEnd.wholeRows, combo->count());
      combo->hidePopup();
    }
  }
}

}  // namespace
}  // namespace lh
