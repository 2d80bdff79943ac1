// An editable combo box passes on a choice from its drop-down list and nothing else: typing an
// entry's text and leaving the box is typing, whatever Qt's own combo box makes of it; the row
// the widget selects is always the model's; and the view can be destroyed under open windows.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QStyle>
#include <QStyleOptionComboBox>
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

// A combo box the user can type into, in the window an opener shows (none: the main window).
struct ComboCase {
  std::optional<Opener> opener;
  std::string form;
  std::string control;
};

// Opens the case's window in a session.
Control& openCase(scenario::Session& session, const ComboCase& c) {
  if (c.opener) tools::run(session.program(), *c.opener);
  return *session.program().form(c.form).control(c.control);
}

bool typeable(const Control& c) {
  return c.kind() == Kind::ComboBox && user::reachable(c) && !c.locked() && c.listCount() > 0;
}

// Every combo box of every window and mode that the user can type into and choose from.
std::vector<ComboCase> everyCombo() {
  std::vector<ComboCase> cases;
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<std::optional<Opener>> openers = {std::nullopt};
  for (const tools::Opener& o : tools::findOpeners()) openers.emplace_back(o.id);
  for (const auto& opener : openers) {
    scenario::Session session;
    if (opener) tools::run(session.program(), *opener);
    for (Form* form : session.program().windows()) {
      if (!form->visible()) continue;
      for (Control* c : form->controls()) {
        if (typeable(*c) && seen.emplace(form->name(), c->name()).second) cases.push_back({opener, form->name(), c->name()});
      }
    }
  }
  return cases;
}

// The window in front with the keyboard, and the keyboard in the box, as after a click into it.
void focusInto(QWidget* widget) {
  QWidget* window = widget->window();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  widget->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(widget->hasFocus());
}

// Types a text as a user would: printable ASCII on the keyboard, the rest through an input method.
void typeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F) {
      QTest::keyClicks(widget, QString(ch));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(ch));
      QApplication::sendEvent(widget, &commit);
    }
  }
}

// The lines of the model's state that differ between two moments.
std::vector<std::string> changed(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::vector<std::string> out;
  std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(out));
  return out;
}

TEST(ComboChoice, TypingAnEntryAndLeavingTheBoxIsNoChoice) {
  const auto cases = everyCombo();
  ASSERT_GE(cases.size(), 10u);
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.form + "." + c.control);
    scenario::Session session;
    view::View view(session.program());
    Control& control = openCase(session, c);
    ASSERT_TRUE(typeable(control));
    auto* combo = qobject_cast<view::Combo*>(view.widget(control));
    ASSERT_NE(combo, nullptr);
    const std::string entry = control.list()[static_cast<std::size_t>(control.listCount() / 2)];
    focusInto(combo->editor());
    combo->editor()->selectAll();
    typeText(combo->editor(), QString::fromStdString(entry));
    // Typing may have hidden the box or closed the window; then there is nothing to leave.
    if (!session.program().exists(c.form) || !combo->editor()->hasFocus()) continue;
    EXPECT_EQ(control.listIndex(), -1);
    auto before = monkey::stateLines(session.program());
    QTest::keyClick(combo->editor(), Qt::Key_Tab);
    auto after = monkey::stateLines(session.program());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(changed(before, after), std::vector<std::string>{});
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->editText().toStdString(), control.text());
  }
}

// What the user types into a box whose entry is selected goes in as typed, in order: the
// position cleared by the first character does not bring back the entry's text.
TEST(ComboChoice, TypingIntoASelectedEntryKeepsTheTypedText) {
  scenario::Session session;
  view::View view(session.program());
  Control& letter = *session.program().form("Form1").control("Text2");
  ASSERT_GE(letter.listIndex(), 0);
  auto* combo = qobject_cast<view::Combo*>(view.widget(letter));
  ASSERT_NE(combo, nullptr);
  focusInto(combo->editor());
  combo->editor()->selectAll();
  QTest::keyClicks(combo->editor(), QStringLiteral(" A"));
  EXPECT_EQ(letter.text(), " A");
  EXPECT_EQ(letter.listIndex(), -1);
  EXPECT_EQ(combo->editText(), QStringLiteral(" A"));
  EXPECT_EQ(combo->editor()->cursorPosition(), 2);
  EXPECT_EQ(combo->currentIndex(), -1);
}

// The counterbore window's size box, focused.
struct CounterboreBox : ::testing::Test {
  scenario::Session session;
  view::View view{session.program()};
  Form5& form5 = (tools::run(session.program(), Opener::螺钉沉孔), session.program().get<Form5>());
  view::Combo* combo = qobject_cast<view::Combo*>(view.widget(form5.Combo2沉孔));
  void SetUp() override {
    ASSERT_NE(combo, nullptr);
    focusInto(combo->editor());
  }
};

// The counterbore box: typing a size and leaving it looks nothing up; Enter does, and so does a
// choice from the list, by mouse or by keyboard.
TEST_F(CounterboreBox, SizeIsLookedUpByEnterOrAChoiceOnly) {
  const std::string blank = form5.LabelD.caption();
  combo->editor()->selectAll();
  QTest::keyClicks(combo->editor(), QStringLiteral(" M6"));
  QTest::keyClick(combo->editor(), Qt::Key_Tab);
  EXPECT_EQ(form5.LabelD.caption(), blank);
  EXPECT_EQ(form5.Combo2沉孔.listIndex(), -1);
  EXPECT_EQ(combo->currentIndex(), -1);

  focusInto(combo->editor());
  QTest::keyClick(combo->editor(), Qt::Key_Return);
  EXPECT_EQ(form5.LabelD.caption(), "15");

  // The list drops down at the model's row (none after typing) and a keyboard choice reaches
  // the model as a pick.
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(combo->currentIndex(), form5.Combo2沉孔.listIndex());
  const QModelIndex m10 = list->model()->index(combo->findText(QStringLiteral(" M10")), 0);
  list->setCurrentIndex(m10);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(form5.Combo2沉孔.listIndex(), m10.row());
  EXPECT_EQ(form5.LabelD.caption(), "24");

  // And by mouse.
  combo->showPopup();
  const QModelIndex m3 = list->model()->index(combo->findText(QStringLiteral(" M3")), 0);
  list->scrollTo(m3);
  const QPoint at = list->visualRect(m3).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(form5.Combo2沉孔.listIndex(), m3.row());
  EXPECT_EQ(form5.LabelD.caption(), " 9");
}

// A model change mirrored into a focused box whose text is an entry (here a handler hides the
// box as a hotspot is clicked) leaves the widget's row at the model's.
TEST_F(CounterboreBox, HidingTheFocusedBoxKeepsTheModelsRow) {
  combo->editor()->selectAll();
  QTest::keyClicks(combo->editor(), QStringLiteral(" M6"));
  QTest::mouseClick(view.widget(form5.梯形螺纹), Qt::LeftButton);
  ASSERT_FALSE(form5.Combo2沉孔.visible());
  EXPECT_EQ(form5.Combo2沉孔.listIndex(), -1);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->editText(), QStringLiteral(" M6"));
}

// The main window's fit box: the list has the focus and hands keys and input-method text to its
// edit box, the button drops the list down, and no completer is made.
struct FitBox : ::testing::Test {
  scenario::Session session;
  view::View view{session.program()};
  Control& control = *session.program().form("Form1").control("Text2");
  view::Combo* combo = qobject_cast<view::Combo*>(view.widget(control));
  void SetUp() override {
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(control.listIndex(), 10);
  }
};

TEST_F(FitBox, TheListHandsKeysAndInputMethodTextToItsEditBox) {
  EXPECT_TRUE(combo->findChildren<QCompleter*>().isEmpty());
  focusInto(combo->editor());
  QWidget* focus = QApplication::focusWidget();
  EXPECT_EQ(focus, combo);
  QTest::keyClick(focus, Qt::Key_End);
  QTest::keyClick(focus, Qt::Key_Backspace);
  QTest::keyClicks(focus, QStringLiteral("js"));
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("７"));
  QApplication::sendEvent(focus, &commit);
  EXPECT_EQ(control.text(), " js７");
  EXPECT_EQ(control.listIndex(), -1);
  EXPECT_EQ(combo->editText(), QStringLiteral(" js７"));
  EXPECT_EQ(combo->editor()->cursorPosition(), 4);
  // Arrow keys change no selection; Ctrl+A selects the text in the box.
  QTest::keyClick(focus, Qt::Key_Down);
  EXPECT_EQ(control.listIndex(), -1);
  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(combo->editor()->selectedText(), QStringLiteral(" js７"));
  // Locked, it takes neither.
  control.setLocked(true);
  QTest::keyClicks(focus, QStringLiteral("x"));
  QApplication::sendEvent(focus, &commit);
  EXPECT_EQ(control.text(), " js７");
}

TEST_F(FitBox, TheButtonDropsTheListDownAndAChoiceShowsInTheBox) {
  combo->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(combo->window()));
  // A press in the edit box puts the caret there and drops nothing down.
  QTest::mouseClick(combo->editor(), Qt::LeftButton, {}, QPoint(2, combo->editor()->height() / 2));
  EXPECT_EQ(QApplication::focusWidget(), combo);
  EXPECT_FALSE(combo->view()->isVisible());
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = true;
  const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
  QTest::mousePress(combo, Qt::LeftButton, {}, arrow.center());
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(list->isVisible());
  const QModelIndex row = list->model()->index(3, 0);
  list->setCurrentIndex(row);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(control.listIndex(), 3);
  EXPECT_EQ(combo->editText(), combo->itemText(3));
  // Typed over and chosen again, the same entry shows again.
  focusInto(combo->editor());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
  ASSERT_NE(combo->editText(), combo->itemText(3));
  combo->showPopup();
  list->setCurrentIndex(row);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(control.listIndex(), 3);
  EXPECT_EQ(combo->editText(), combo->itemText(3));
  EXPECT_EQ(control.text(), combo->itemText(3).toStdString());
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
  focusInto(combo->editor());
  combo->editor()->selectAll();
  QTest::keyClicks(combo->editor(), QStringLiteral(" M6"));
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
