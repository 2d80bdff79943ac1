// Where Qt leaves the caret of a text box or of a drop-down list's text past the end of the text,
// what the user types, commits, pastes or drops goes in at the end: the box shows what the model
// holds, and that is what was typed, in a full box as in one with room. A paste comes by Ctrl+V,
// by the edit menu's Paste (no key pressed before it) and by the middle button, which pastes the
// desktop's selection where the platform has one (X11: the view-caret-x11 test runs these cases
// on a virtual desktop; the offscreen platform has none and skips them).
//
// Two ways put the caret there on the offscreen platform, the same on every run:
// - a click in text of mixed directions: Qt's layout of "ڨ＝😴醪😴 " maps a band of points inside
//   the box to a position after the last one (in the size box 9, of 8 UTF-16 units). The point is
//   found with cursorPositionAt, the mapping a click and a drop use;
// - a composition dropped by a click beside it: Qt asks the platform's input method to commit
//   the composition before it moves the caret, and the offscreen platform has no input method,
//   so the composition is dropped uncommitted; the caret goes where the click fell in the text
//   that still held the composition, past the end of what is left when the click falls past both.
// Both do the same on X11 (xcb) with Qt's compose input method, which commits no composition either.
// The middle button's press is itself that click: it moves the caret where it falls, as the left
// button's does, and its release pastes there.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <optional>
#include <gtest/gtest.h>

#include "common/every_opener.h"
#include "main/form1.h"
#include "metric_threads/form2.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

const QString kMixed = QString::fromUtf8("ڨ＝😴醪😴 ");  // six characters, all Text1 holds

// A point of the box where Qt puts the caret past the end of its text; none if there is none.
std::optional<QPoint> pointPastTheEnd(view::LineBox* box) {
  for (int x = 0; x < box->width(); ++x) {
    const QPoint at(x, box->height() / 2);
    if (box->cursorPositionAt(at) > box->text().size()) return at;
  }
  return std::nullopt;
}

enum class Caret {
  MixedClick,          // a click in mixed-direction text
  MixedShiftClick,     // the same with Shift from the start: the selection reaches past the end
  DroppedComposition,  // "中文" composed at the start, then a click past both
};
enum class Input {
  Keys,
  Backspace,
  Commit,
  Paste,        // Ctrl+V
  MenuPaste,    // the edit menu opened by the right button at the point, its Paste chosen
  MiddlePaste,  // the middle button at the point, the text on the desktop's selection
  Drop,
};

struct Case {
  const char* name;
  bool list;  // 螺纹要素's pitch list (no maximum length), else the main window's size box (six characters)
  QString before;
  Caret caret;
  Input input;
  QString what;  // typed, committed, pasted or dropped
  QString after;
};

// The window's own view of a point of one of its widgets: the platform reports the mouse to the
// window, which hands a press or release to the widget under the pointer, and makes of the right
// button's press a request for that widget's menu.
QPoint inWindow(const QWidget* widget, QPoint at) { return widget->mapTo(widget->window(), at); }

// The edit menu's Paste entry: "粘贴(&P)\tCtrl+V".
QAction* pasteEntry(const QMenu& menu) {
  for (QAction* a : menu.actions()) {
    if (a->text().startsWith(QStringLiteral("粘贴"))) return a;
  }
  return nullptr;
}

// Puts the caret past the end of the box's text as the case says, then what the case puts in.
void putInPastTheEnd(const Case& c) {
  scenario::Session session;
  view::View view{session.program()};
  if (c.list) tools::run(session.program(), Opener::螺纹要素);
  Control& control = c.list ? session.program().get<Form2>().C2 : session.program().get<Form1>().Text1;
  auto* combo = c.list ? qobject_cast<view::Combo*>(view.widget(control)) : nullptr;
  auto* box = combo != nullptr ? combo->editor() : qobject_cast<view::LineBox*>(view.widget(control));
  ASSERT_NE(box, nullptr);
  // Keys and input-method text go where the keyboard is: to a list, which hands them to its box.
  QWidget* keyboard = combo != nullptr ? static_cast<QWidget*>(combo) : box;
  // The window up and holding the keyboard, as the user has it: on X11 it is exposed and made
  // active a while after it is shown.
  QWidget* window = box->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  keyboard->setFocus();
  ASSERT_TRUE(keyboard->hasFocus());
  control.setText(c.before.toStdString());
  ASSERT_EQ(box->text(), c.before);

  if (c.caret == Caret::DroppedComposition) {
    box->setCursorPosition(0);
    QInputMethodEvent composing(QStringLiteral("中文"), {});
    QApplication::sendEvent(keyboard, &composing);
  }
  const std::optional<QPoint> past = pointPastTheEnd(box);
  ASSERT_TRUE(past) << "Qt maps no point of the box past the end of its text; box " << box->width() << " px";
  const QPoint at = *past;
  if (c.input == Input::Drop) {
    // Dragged in from another program: the drag enters the box, and the text is dropped.
    QMimeData data;
    data.setText(c.what);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
  } else if (c.input == Input::MiddlePaste) {
    QGuiApplication::clipboard()->setText(c.what, QClipboard::Selection);
    ASSERT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), c.what);
    QTest::mousePress(window->windowHandle(), Qt::MiddleButton, {}, inWindow(box, at));
    ASSERT_EQ(box->text(), c.before);
    ASSERT_GT(box->cursorPosition(), box->text().size()) << "the set-up leaves the caret in the text";
    QTest::mouseRelease(window->windowHandle(), Qt::MiddleButton, {}, inWindow(box, at));
  } else {
    const bool select = c.caret == Caret::MixedShiftClick;
    if (select) box->setCursorPosition(0);
    QTest::mouseClick(box, Qt::LeftButton, select ? Qt::ShiftModifier : Qt::NoModifier, at);
    ASSERT_EQ(box->text(), c.before);
    ASSERT_GT(box->cursorPosition(), box->text().size()) << "the set-up leaves the caret in the text";
    ASSERT_EQ(box->selectedText(), select ? c.before : QString());
    switch (c.input) {
      case Input::Keys:
        QTest::keyClicks(keyboard, c.what);
        break;
      case Input::Backspace:
        QTest::keyClick(keyboard, Qt::Key_Backspace);
        break;
      case Input::Commit: {
        QInputMethodEvent commit;
        commit.setCommitString(c.what);
        QApplication::sendEvent(keyboard, &commit);
        break;
      }
      case Input::Paste:
        QGuiApplication::clipboard()->setText(c.what);
        QTest::keyClick(keyboard, Qt::Key_V, Qt::ControlModifier);
        break;
      case Input::MenuPaste: {
        // The right button on the text opens the menu there; Paste chosen with the mouse.
        QGuiApplication::clipboard()->setText(c.what);
        // (A busy desktop may close the menu before the test sees it, the window manager taking
        // the pointer from it: the click is made again, later each time.)
        QMenu* menu = nullptr;
        for (int tries = 0; tries < 4 && menu == nullptr; ++tries) {
          if (tries > 0) QTest::qWait(200 * tries);
          QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, inWindow(box, at));
          menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        }
        ASSERT_NE(menu, nullptr) << "no edit menu";
        QAction* paste = pasteEntry(*menu);
        ASSERT_NE(paste, nullptr) << "no Paste in the edit menu";
        ASSERT_TRUE(paste->isEnabled());
        ASSERT_GT(box->cursorPosition(), box->text().size()) << "the menu brings the caret into the text";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stays open";
        break;
      }
      case Input::MiddlePaste:
      case Input::Drop:
        break;
    }
  }
  EXPECT_EQ(box->text().toStdString(), c.after.toStdString());
  EXPECT_EQ(control.text(), c.after.toStdString());
}

TEST(CaretPastTheEnd, WhatTheUserPutsInGoesAtTheEnd) {
  const Case cases[] = {
      // The size box, full.
      {"a key in a full box", false, kMixed, Caret::MixedClick, Input::Keys, "1", kMixed},
      {"Backspace", false, kMixed, Caret::MixedClick, Input::Backspace, "", kMixed.chopped(1)},
      {"a key over the selection", false, kMixed, Caret::MixedShiftClick, Input::Keys, "1", "1"},
      {"a drop into a full box", false, kMixed, Caret::MixedClick, Input::Drop, "1", kMixed},
      {"the menu's paste into a full box", false, kMixed, Caret::MixedClick, Input::MenuPaste, "1", kMixed},
      // The size box with room.
      {"a key", false, "123", Caret::DroppedComposition, Input::Keys, "1", "1231"},
      {"a commit", false, "123", Caret::DroppedComposition, Input::Commit, "中", "123中"},
      {"a paste", false, "123", Caret::DroppedComposition, Input::Paste, "45", "12345"},
      {"the menu's paste", false, "123", Caret::DroppedComposition, Input::MenuPaste, "45", "12345"},
      // The pitch list's text.
      {"keys into the list", true, kMixed, Caret::MixedClick, Input::Keys, "12", kMixed + "12"},
      {"a drop into the list", true, kMixed, Caret::MixedClick, Input::Drop, "1", kMixed + "1"},
      {"a commit into the list", true, "123", Caret::DroppedComposition, Input::Commit, "中", "123中"},
      {"a paste into the list", true, "123", Caret::DroppedComposition, Input::Paste, "45", "12345"},
      {"the menu's paste into the list", true, kMixed, Caret::MixedClick, Input::MenuPaste, "12", kMixed + "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    putInPastTheEnd(c);
  }
}

// The middle button pastes the desktop's selection, which only some platforms have.
TEST(CaretPastTheEnd, WhatTheMiddleButtonPastesGoesAtTheEnd) {
  if (!QGuiApplication::clipboard()->supportsSelection()) {
    GTEST_SKIP() << "the " << QGuiApplication::platformName().toStdString()
                 << " platform has no selection for the middle button to paste (view-caret-x11 runs these on X11)";
  }
  const Case cases[] = {
      {"into the box with room", false, "123", Caret::DroppedComposition, Input::MiddlePaste, "45", "12345"},
      {"into the list", true, "123", Caret::DroppedComposition, Input::MiddlePaste, "45", "12345"},
      {"into a full box", false, kMixed, Caret::MixedClick, Input::MiddlePaste, "1", kMixed},
      {"into the list's mixed text", true, kMixed, Caret::MixedClick, Input::MiddlePaste, "12", kMixed + "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    putInPastTheEnd(c);
  }
}

}  // namespace
}  // namespace lh
