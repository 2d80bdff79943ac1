// The edit menu of text boxes and of the text of drop-down lists: Qt's own, in Chinese; what it
// changes reaches the model as typing does, within the box's maximum length; a locked box
// offers only Copy and Select All.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "bearings/form7.h"
#include "common/every_opener.h"
#include "forms/user.h"
#include "main/form1.h"
#include "metric_threads/form2.h"
#include "qtview/edit_menu.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

// Opens a widget's edit menu as the right button does (or the Menu key), and returns it.
QMenu* openEditMenu(QWidget* widget, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse) {
  widget->window()->activateWindow();
  const QPoint at(4, widget->height() / 2);
  QContextMenuEvent event(reason, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &event);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The entries of a menu without their keys and shortcuts: "粘贴(&P)\tCtrl+V" is "粘贴".
std::vector<std::string> entries(const QMenu& menu) {
  std::vector<std::string> out;
  for (const QAction* a : menu.actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    QString text = a->text().section(QLatin1Char('\t'), 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    out.push_back(text.toStdString());
  }
  return out;
}

QAction* entry(const QMenu& menu, const std::string& text) {
  for (QAction* a : menu.actions()) {
    QString shown = a->text().section(QLatin1Char('\t'), 0, 0);
    shown.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    if (shown.toStdString() == text) return a;
  }
  return nullptr;
}

// Chooses an entry with the mouse, as a user does.
void choose(QMenu* menu, const std::string& text) {
  QAction* a = entry(*menu, text);
  ASSERT_NE(a, nullptr) << text;
  ASSERT_TRUE(a->isEnabled()) << text;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

const std::vector<std::string> kFullMenu = {"撤消", "重做", "剪切", "复制", "粘贴", "删除", "全选"};
const std::vector<std::string> kReadOnlyMenu = {"复制", "全选"};

// Counts the Change and Click events a control raises, its own handlers still running.
struct Events {
  int changes = 0;
  int clicks = 0;
  explicit Events(Control& c) {
    c.onChange = [this, own = c.onChange] {
      ++changes;
      if (own) own();
    };
    c.onClick = [this, own = c.onClick] {
      ++clicks;
      if (own) own();
    };
  }
};

// The main window, shown: its size box and its letter list.
struct MainWindow {
  scenario::Session session;
  view::View view{session.program()};
  Control& size = session.program().get<Form1>().Text1;
  Control& letter = session.program().get<Form1>().Text2;
  view::LineBox* sizeBox = qobject_cast<view::LineBox*>(view.widget(size));
  view::Combo* letterList = qobject_cast<view::Combo*>(view.widget(letter));
  MainWindow() { view.window("Form1")->show(); }
};

struct BearingsWindow : ::testing::Test {
  scenario::Session session;
  view::View view{session.program()};
  Form7& form7 = (tools::run(session.program(), Opener::轴承公差), session.program().get<Form7>());
};

// A paste through the menu into a box of at most four characters: a change of the text, cut to
// four characters, and no click; then undone through the menu, again as typing.
TEST_F(BearingsWindow, APasteThroughTheMenuIsTypingWithinTheMaximumLength) {
  Control& size = form7.Text2;
  ASSERT_EQ(size.maxLength(), 4);
  auto* box = qobject_cast<view::LineBox*>(view.widget(size));
  ASSERT_NE(box, nullptr);
  size.setText("12");
  Events events(size);
  QGuiApplication::clipboard()->setText(QStringLiteral("34567"));
  box->setFocus();
  box->end(false);
  QMenu* menu = openEditMenu(box);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(*menu), kFullMenu);
  choose(menu, "粘贴");
  EXPECT_EQ(size.text(), "1234");
  EXPECT_EQ(box->text(), QStringLiteral("1234"));
  EXPECT_EQ(events.changes, 1);
  EXPECT_EQ(events.clicks, 0);

  menu = openEditMenu(box);
  ASSERT_NE(menu, nullptr);
  choose(menu, "撤消");
  EXPECT_EQ(size.text(), "12");
  EXPECT_EQ(events.changes, 2);

  // Select All, then Cut and Delete: each a change of the text.
  menu = openEditMenu(box);
  choose(menu, "全选");
  menu = openEditMenu(box);
  choose(menu, "剪切");
  EXPECT_EQ(size.text(), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
  EXPECT_EQ(events.changes, 3);
  EXPECT_EQ(events.clicks, 0);
}

// A locked box, single- or multi-line, offers Copy and Select All only, and its text stays.
TEST_F(BearingsWindow, ALockedBoxOffersOnlyCopyAndSelectAll) {
  ASSERT_TRUE(form7.Text3.locked());
  QGuiApplication::clipboard()->setText(QStringLiteral("99"));
  QMenu* menu = openEditMenu(view.widget(form7.Text3));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(*menu), kReadOnlyMenu);
  menu->close();

  tools::run(session.program(), Opener::螺纹要素);
  Control& note = session.program().get<Form2>().Text4;
  ASSERT_TRUE(note.locked() && note.multiLine());
  auto* multi = qobject_cast<view::MultiBox*>(view.widget(note));
  ASSERT_NE(multi, nullptr);
  menu = openEditMenu(multi->viewport());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(*menu), kReadOnlyMenu);
  menu->close();
}

// The text of a drop-down list has the same menu, by the right button on its text and by the
// Menu key (at the caret); locked, it offers no Paste.
TEST(EditMenu, TheTextOfADropDownListHasTheSameMenu) {
  MainWindow main;
  Control& letter = main.letter;
  view::Combo* combo = main.letterList;
  ASSERT_NE(combo, nullptr);
  Events events(letter);
  QGuiApplication::clipboard()->setText(QStringLiteral("h7"));

  combo->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(combo->window()));
  combo->setFocus();
  QMenu* menu = openEditMenu(combo->editor());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(*menu), kFullMenu);
  choose(menu, "全选");
  EXPECT_EQ(combo->editor()->selectedText(), combo->editText());
  ASSERT_TRUE(combo->hasFocus());
  menu = openEditMenu(combo, QContextMenuEvent::Keyboard);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(*menu), kFullMenu);
  // Opened at the caret, inside the box.
  EXPECT_TRUE(combo->rect().contains(combo->mapFromGlobal(menu->pos())));
  choose(menu, "粘贴");
  EXPECT_EQ(letter.text(), "h7");
  EXPECT_EQ(letter.listIndex(), -1);
  EXPECT_EQ(combo->editText(), QStringLiteral("h7"));
  EXPECT_EQ(events.changes, 1);
  EXPECT_EQ(events.clicks, 0);

  letter.setLocked(true);
  menu = openEditMenu(combo->editor());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(*menu), kReadOnlyMenu);
  menu->close();
  EXPECT_EQ(letter.text(), "h7");
}

// Where a right click lands on a drop-down list: the middle of its button, its right edge, the
// frame left of, above and below its text, and the text itself.
std::vector<std::pair<std::string, QPoint>> listPlaces(const QComboBox& list) {
  QStyleOptionComboBox option;
  option.initFrom(&list);
  option.editable = true;
  const QRect button = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &list);
  const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
  const int middle = list.height() / 2;
  return {{"button", button.center()},
          {"button's right edge", {list.width() - 1, middle}},
          {"frame left", {field.left() - 1, middle}},
          {"frame above", {field.center().x(), field.top() - 1}},
          {"frame below", {field.center().x(), field.bottom() + 1}},
          {"text", field.center()}};
}

// A click of the right button as the platform reports one to the window, which makes of it the
// request for a menu that the widget under the pointer gets.
void rightClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {}, widget->mapTo(widget->window(), at));
}

// What a right click at a place opens: the entries of the menu and where it stands relative to
// the pointer; nothing if no menu opens.
std::string rightClickMenu(QWidget* widget, QPoint at) {
  rightClick(widget, at);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return "nothing";
  std::string out;
  for (const std::string& e : entries(*menu)) out += e + " ";
  const QPoint offset = menu->pos() - widget->mapToGlobal(at);
  out += "at the pointer + (" + std::to_string(offset.x()) + ", " + std::to_string(offset.y()) + ")";
  menu->close();
  return out;
}

// A right click on a drop-down list's button or frame opens the edit menu of its text at the
// pointer, as on Qt's own editable list; a locked list's offers Copy and Select All only, as the
// menu of Qt's list with a read-only text does. What the menu changes reaches the model as typing.
TEST(EditMenu, ARightClickOnAListsButtonOrFrameOpensTheMenuOfItsText) {
  view::useQtTranslations();
  MainWindow main;
  Control& letter = main.letter;
  view::Combo* combo = main.letterList;
  ASSERT_NE(combo, nullptr);
  QWidget window;
  QComboBox qts(&window);
  qts.setEditable(true);
  qts.setFont(combo->font());
  qts.setGeometry(combo->geometry());
  qts.setEditText(combo->editText());
  window.show();

  for (const bool locked : {false, true}) {
    letter.setLocked(locked);
    qts.lineEdit()->setReadOnly(locked);
    for (const auto& [place, at] : listPlaces(qts)) {
      SCOPED_TRACE(place + (locked ? ", locked" : ""));
      const std::string theirs = rightClickMenu(&qts, at);
      EXPECT_EQ(theirs, std::string(locked ? "复制 全选 " : "撤消 重做 剪切 复制 粘贴 删除 全选 ") + "at the pointer + (0, 0)");
      EXPECT_EQ(rightClickMenu(combo, at), theirs);
    }
  }

  // Paste from the menu of the list's button: a change of its text, no click.
  letter.setLocked(false);
  Events events(letter);
  QGuiApplication::clipboard()->setText(QStringLiteral("js"));
  const QPoint button = listPlaces(*combo)[0].second;
  rightClick(combo, button);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  choose(menu, "全选");
  rightClick(combo, button);
  menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  choose(menu, "粘贴");
  EXPECT_EQ(letter.text(), "js");
  EXPECT_EQ(combo->editText(), QStringLiteral("js"));
  EXPECT_EQ(letter.listIndex(), -1);
  EXPECT_EQ(events.changes, 1);
  EXPECT_EQ(events.clicks, 0);
  EXPECT_FALSE(combo->view()->isVisible());
}

// A text box as the steps below drive it: the widget that takes the keys, the one that takes the
// edit menu's request, and what it shows.
struct Box {
  QWidget* keys;
  QWidget* menu;
  QLineEdit* edit;
  const Control* model = nullptr;  // the control the box shows, if any
};

// What a box shows after a step: its text, the caret and the selected text.
std::string shown(const Box& box) {
  return "\"" + box.edit->text().toStdString() + "\" caret " + std::to_string(box.edit->cursorPosition()) +
         " selected \"" + box.edit->selectedText().toStdString() + "\"";
}

// Steps as a user takes them: "clip:TEXT" puts TEXT on the clipboard, "type:TEXT" types it,
// "key:KEYS" presses a key with its modifiers ("End", "Ctrl+V"), "menu:ENTRY" chooses an entry of
// the edit menu. What the box shows after each.
std::vector<std::string> run(const Box& box, const std::vector<std::string>& steps) {
  std::vector<std::string> after;
  for (const std::string& step : steps) {
    const QString arg = QString::fromStdString(step.substr(step.find(':') + 1));
    if (step.starts_with("clip:")) {
      QGuiApplication::clipboard()->setText(arg);
      continue;
    }
    if (step.starts_with("type:")) {
      QTest::keyClicks(box.keys, arg);
    } else if (step.starts_with("key:")) {
      const QKeyCombination key = QKeySequence(arg)[0];
      QTest::keyClick(box.keys, key.key(), key.keyboardModifiers());
    } else if (QMenu* menu = openEditMenu(box.menu)) {
      choose(menu, arg.toStdString());
    } else {
      ADD_FAILURE() << "no edit menu for " << step;
    }
    after.push_back(step + " -> " + shown(box));
    if (box.model != nullptr) {
      EXPECT_EQ(box.model->text(), box.edit->text().toStdString()) << step;
    }
  }
  return after;
}

const std::vector<std::vector<std::string>> kPastes = {
    // Typed, the caret moved nowhere by End, typed again; a paste cut to the room left; Undo
    // takes back the paste alone, then the typing; Redo brings the paste back.
    {"clip:23456789", "type:80", "key:End", "type:1", "key:Ctrl+V", "key:Ctrl+Z", "key:Ctrl+Z", "menu:重做"},
    {"clip:23456789", "type:80", "key:End", "type:1", "menu:粘贴", "menu:撤消", "menu:重做", "menu:撤消",
     "menu:撤消"},
    // A paste over a selection, cut to fit; typing after it is a step of its own.
    {"type:801234", "key:Shift+Left", "key:Shift+Left", "clip:ABCDEFG", "key:Ctrl+V", "key:Backspace", "type:9",
     "key:Ctrl+Z", "key:Ctrl+Z", "key:Ctrl+Z"},
    // A paste that fits, between typing.
    {"type:8", "clip:12", "key:Ctrl+V", "type:3", "key:Ctrl+Z", "key:Ctrl+Z", "key:Ctrl+Z"},
    // Into a full box nothing goes, and Undo takes back the typing.
    {"type:801234", "clip:5", "key:Ctrl+V", "menu:撤消"},
    // Everything deleted, then a paste cut to fit.
    {"type:80", "key:Ctrl+A", "key:Delete", "clip:12345678", "key:Ctrl+V", "key:Ctrl+Z", "key:Ctrl+Z"},
};

// Undo after a paste does as in Qt's own box and list: in the main window's size box as in Qt's
// box of its maximum length (six characters), in its letter list as in Qt's editable list, which
// has none. A paste, cut to fit or not, is a step of its own. Every change reaches the model as
// typing, never as a click.
TEST(EditMenu, UndoAfterAPasteIsAsInQtsOwnBoxAndList) {
  view::useQtTranslations();
  for (const auto& steps : kPastes) {
    SCOPED_TRACE(steps[1]);
    QWidget window;
    QLineEdit qtsBox(&window);
    qtsBox.setMaxLength(6);
    QComboBox qtsList(&window);
    qtsList.setEditable(true);
    qtsList.move(0, 40);
    window.show();
    const std::vector<std::string> box = run({&qtsBox, &qtsBox, &qtsBox}, steps);
    const std::vector<std::string> list = run({&qtsList, &qtsList, qtsList.lineEdit()}, steps);

    MainWindow ours;
    ASSERT_NE(ours.sizeBox, nullptr);
    ASSERT_NE(ours.letterList, nullptr);
    ASSERT_EQ(ours.size.maxLength(), 6);
    user::type(ours.letter, "");
    Events size(ours.size);
    Events letter(ours.letter);
    EXPECT_EQ(run({ours.sizeBox, ours.sizeBox, ours.sizeBox, &ours.size}, steps), box);
    EXPECT_EQ(run({ours.letterList, ours.letterList->editor(), ours.letterList->editor(), &ours.letter}, steps), list);
    EXPECT_EQ(size.clicks + letter.clicks, 0);
  }
}

}  // namespace
}  // namespace lh
