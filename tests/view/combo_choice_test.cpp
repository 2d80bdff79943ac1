// An editable combo box passes on a choice from its drop-down list and nothing else: typing an
// entry's text and leaving the box is typing, whatever Qt's own combo box makes of it; the row
// the widget selects is always the model's; and the view can be destroyed under open windows.
#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>

#include "common/every_opener.h"
#include "forms/user.h"
#include "monkey/invariants.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "scenario/scenario.h"
#include "shell/window_id.h"
#include "thread_catalogue/form5.h"

namespace lh {
namespace {

// The window in front with the keyboard, and the keyboard in the box, as after a click into it.
void focusInto(QWidget* widget) {
  QWidget* window = widget->window();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  widget->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(widget->hasFocus());
}

// Destroying the view under open windows runs none of its slots on a window being destroyed,
// whatever the widgets emit as they go (the sanitizers check the reads).
TEST(ComboChoice, DestroyingTheViewUnderOpenWindowsIsClean) {
  scenario::Session session;
  auto view = std::make_unique<view::View>(session.program());
  tools::run(session.program(), Opener::螺钉沉孔);
  auto& form5 = session.program().get<Form5>();
  auto* combo = qobject_cast<view::Combo*>(view->widget(form5.Combo2沉孔));
  ASSERT_NE(combo, nullptr);
  focusInto(combo->lineEdit());
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), QStringLiteral(" M6"));
  int clicks = 0;
  form5.Combo2沉孔.onClick = [&clicks] { ++clicks; };
  form5.返回.onClick = [&clicks] { ++clicks; };
  // As a box made before them goes, the counterbore box and the return button, which go
  // later, report a choice and a click, as widgets may while their window is torn down.
  QWidget* first = view->widget(form5.Combo1);
  QWidget* button = view->widget(form5.返回);
  QObject::connect(first, &QObject::destroyed, [combo, button] {
    emit combo->activated(2);
    emit static_cast<QAbstractButton*>(button)->clicked();
  });
  view.reset();
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace lh
