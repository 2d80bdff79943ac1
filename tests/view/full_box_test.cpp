// A text box with a maximum length keeps its own text: what the user pastes, commits through an
// input method or drops goes in at the caret, or in place of the selection, as far as the room
// left allows, counted in characters (a surrogate pair is one); where nothing fits, the edit is
// refused as a key is, and what Undo takes back stays; where part of it fits, Undo takes back the
// edit. The model holds what the box shows.
// Texts outside the Basic Multilingual Plane are where this goes wrong: 😀 (D83D DE00) and 😁
// (D83D DE01) share their first UTF-16 unit, and a text put in may repeat the box's own. An input
// method can commit a lone surrogate, replace units before the caret, and put the caret or an end
// of the selection inside a pair.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "forms/manual_scheduler.h"
#include "forms/program.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "spelled.h"

namespace lh {
namespace {

Design boxAt(int top, int limit) {
  return {.left = 100, .top = top, .width = 4000, .height = 300, .maxLength = limit};
}

// A window of text boxes that take two, three, four and five characters, and one that takes any number.
class Boxes : public Form {
 public:
  static constexpr const char* kName = "Boxes";
  explicit Boxes(Program& p) : Form(p, kName) { setWindow("Boxes", 4200, 2200, "Boxes"); }
  Control& withLimit(int limit) {
    return limit == 2 ? Two : limit == 3 ? Three : limit == 4 ? Four : limit == 5 ? Five : Any;
  }

  Control Two{*this, "Two", Kind::TextBox, nullptr, boxAt(100, 2)};
  Control Three{*this, "Three", Kind::TextBox, nullptr, boxAt(500, 3)};
  Control Four{*this, "Four", Kind::TextBox, nullptr, boxAt(900, 4)};
  Control Any{*this, "Any", Kind::TextBox, nullptr, boxAt(1300, 0)};
  Control Five{*this, "Five", Kind::TextBox, nullptr, boxAt(1700, 5)};
};

enum class Way {
  Keys,
  Paste,           // Ctrl+V
  MenuPaste,       // the edit menu's Paste, chosen with the mouse
  MiddlePaste,     // the middle button at the caret, the text on the desktop's selection
  Commit,          // an input method commits
  ReplacingCommit, // an input method commits in place of `length` units from `from` past the caret
  CommitToStart,   // an input method commits and puts the caret at the start of the text
  ComposedCommit,  // an input method composes "中文", then commits in its place
  Drop,            // dragged in from another program and dropped at the caret
};

struct Case {
  int limit;  // 0: none
  QString before;
  // The selection runs from the anchor to the caret, in UTF-16 units; none where they meet.
  int anchor;
  int caret;
  Way way;
  QString what;  // typed, pasted, committed or dropped
  QString after;
  int caretAfter;
  int from = 0;
  int length = 0;
};

// A text for a message: spelled out, a long one by its ends and its length.
std::string shown(const QString& text) {
  if (text.size() <= 40) return spelled(text);
  return spelled(text.left(6)) + " ... " + spelled(text.right(6)) + " (" + std::to_string(text.size()) + " units)";
}

std::string describe(const Case& c) {
  static const char* const ways[] = {"keys", "Ctrl+V", "menu paste", "middle paste", "commit",
                                     "replacing commit", "commit to the start", "composed commit", "drop"};
  std::string out = "limit " + std::to_string(c.limit) + " [" + shown(c.before) + "] ";
  out += c.anchor == c.caret ? "caret " + std::to_string(c.caret)
                             : "selected " + std::to_string(c.anchor) + "-" + std::to_string(c.caret);
  out += std::string(", ") + ways[static_cast<int>(c.way)] + " [" + shown(c.what) + "]";
  if (c.way == Way::ReplacingCommit) out += " from " + std::to_string(c.from) + " length " + std::to_string(c.length);
  return out;
}

bool insidePair(const QString& text, int at) {
  return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

void commit(QWidget* box, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(box, &event);
}

// A point of the box that a click or a drop maps to a caret position.
std::optional<QPoint> pointAt(view::LineBox& box, int caret) {
  for (int x = 0; x < box.width(); ++x) {
    const QPoint at(x, box.height() / 2);
    if (box.cursorPositionAt(at) == caret) return at;
  }
  return std::nullopt;
}

// The box's own text goes in as the user's, by a commit that Undo takes back; then the caret or
// selection is set (inside a pair as only an input method puts it) and the case's text put in its
// way. The box then shows what the case expects, and the model holds it; where nothing went in,
// Undo still takes back the box's own text, and where something did, Undo gives the text before.
void putIn(const Case& c) {
  ManualScheduler scheduler;
  Program program{scheduler};
  scheduler.attach(program);
  program.registerWindow<Boxes>();
  view::View view{program};
  Boxes& boxes = program.get<Boxes>();
  boxes.show();
  Control& control = boxes.withLimit(c.limit);
  auto* box = qobject_cast<view::LineBox*>(view.widget(control));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->maxChars(), c.limit);
  QWidget* window = box->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  box->setFocus();

  commit(box, c.before);
  ASSERT_EQ(box->text(), c.before);
  ASSERT_EQ(control.text(), c.before.toStdString());
  // A move of the caret ends the step Undo takes back.
  box->setCursorPosition(0);
  if (insidePair(c.before, c.anchor) || insidePair(c.before, c.caret)) {
    QInputMethodEvent place(QString(), {QInputMethodEvent::Attribute(QInputMethodEvent::Selection, c.anchor, c.caret - c.anchor)});
    QApplication::sendEvent(box, &place);
  } else if (c.anchor == c.caret) {
    box->setCursorPosition(c.caret);
  } else {
    box->setSelection(c.anchor, c.caret - c.anchor);
  }
  ASSERT_EQ(box->cursorPosition(), c.caret);
  ASSERT_EQ(box->selectedText(), c.before.mid(std::min(c.anchor, c.caret), std::abs(c.caret - c.anchor)));

  switch (c.way) {
    case Way::Keys:
      QTest::keyClicks(box, c.what);
      break;
    case Way::Paste:
      QGuiApplication::clipboard()->setText(c.what);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      break;
    case Way::MenuPaste: {
      QGuiApplication::clipboard()->setText(c.what);
      const QPoint at(box->width() - 4, box->height() / 2);
      QContextMenuEvent request(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
      QApplication::sendEvent(box, &request);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr) << "no edit menu";
      QAction* paste = nullptr;
      for (QAction* entry : menu->actions()) {
        if (entry->text().startsWith(QStringLiteral("粘贴"))) paste = entry;
      }
      ASSERT_NE(paste, nullptr) << "no Paste in the edit menu";
      ASSERT_EQ(box->cursorPosition(), c.caret) << "the menu moved the caret";
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
      break;
    }
    case Way::MiddlePaste: {
      QGuiApplication::clipboard()->setText(c.what, QClipboard::Selection);
      const std::optional<QPoint> at = pointAt(*box, c.caret);
      ASSERT_TRUE(at) << "no point of the box puts the caret at " << c.caret;
      const QPoint inWindow = box->mapTo(window, *at);
      QTest::mousePress(window->windowHandle(), Qt::MiddleButton, {}, inWindow);
      QTest::mouseRelease(window->windowHandle(), Qt::MiddleButton, {}, inWindow);
      break;
    }
    case Way::ComposedCommit: {
      QInputMethodEvent composing(QStringLiteral("中文"), {});
      QApplication::sendEvent(box, &composing);
      commit(box, c.what);
      break;
    }
    case Way::Commit:
      commit(box, c.what);
      break;
    case Way::ReplacingCommit: {
      QInputMethodEvent event;
      event.setCommitString(c.what, c.from, c.length);
      QApplication::sendEvent(box, &event);
      break;
    }
    case Way::CommitToStart: {
      QInputMethodEvent event(QString(), {QInputMethodEvent::Attribute(QInputMethodEvent::Selection, 0, 0)});
      event.setCommitString(c.what);
      QApplication::sendEvent(box, &event);
      break;
    }
    case Way::Drop: {
      const std::optional<QPoint> at = pointAt(*box, c.caret);
      ASSERT_TRUE(at) << "no point of the box puts the caret at " << c.caret;
      QMimeData data;
      data.setText(c.what);
      QDragEnterEvent enter(*at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(box, &enter);
      ASSERT_TRUE(enter.isAccepted());
      QDropEvent drop(*at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(box, &drop);
      break;
    }
  }
  EXPECT_TRUE(box->text() == c.after) << "the box gives [" << shown(box->text()) << "], not [" << shown(c.after) << "]";
  EXPECT_EQ(box->cursorPosition(), c.caretAfter);
  EXPECT_EQ(control.text(), box->text().toStdString());

  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  if (c.after == c.before) {
    EXPECT_EQ(box->text().toStdString(), "") << "Undo no longer takes back the box's own text";
    EXPECT_EQ(control.text(), "");
  } else {
    EXPECT_TRUE(box->text() == c.before) << "Undo gives [" << shown(box->text()) << "], not the text before";
    EXPECT_EQ(control.text(), c.before.toStdString());
  }
}

// A text of the given UTF-16 units, lone surrogates among them.
QString units(std::initializer_list<char16_t> list) {
  QString out;
  for (const char16_t unit : list) out += QChar(unit);
  return out;
}

const QString kGrin = QStringLiteral("😀");
const QString kBeam = QStringLiteral("😁");
const QString kFamily = QStringLiteral("👨‍👩‍");  // man, joiner, woman, joiner: four characters
// A text a pair short of Qt's length of a text, 32 767 units.
const QString kLong(32766, QLatin1Char('a'));

TEST(FullBox, WhatFitsGoesInAtTheCaretAndTheBoxKeepsItsText) {
  const QString two = kGrin + kGrin;
  const QString ideoLowArabic = units({0x3000, 0xDE00, 0x0628});  // an ideographic space, a lone low surrogate, ب
  const Case cases[] = {
      // A full box takes nothing: what is put in is refused, where the caret is and however it comes.
      {2, two, 0, 0, Way::Paste, kBeam, two, 0},
      {2, two, 0, 0, Way::Commit, kBeam, two, 0},
      {2, two, 2, 2, Way::Paste, kBeam, two, 2},
      {2, two, 2, 2, Way::Commit, kBeam, two, 2},
      {2, two, 4, 4, Way::MenuPaste, kBeam, two, 4},
      {2, two, 2, 2, Way::ComposedCommit, kBeam, two, 2},
      {2, two, 0, 0, Way::Drop, kBeam, two, 0},
      {2, "𠀀𠀁", 0, 0, Way::Commit, "𠀂", "𠀀𠀁", 0},
      {2, "𠀀𠀁", 2, 2, Way::MenuPaste, "𠀂", "𠀀𠀁", 2},
      {4, kFamily, 0, 0, Way::Paste, "😀𠀀𠀀😀𠀀", kFamily, 0},
      {4, kFamily, 0, 0, Way::Commit, "😀𠀀𠀀😀𠀀", kFamily, 0},
      {4, kFamily, 6, 6, Way::ComposedCommit, kGrin, kFamily, 6},
      // Room for one: the first character put in goes in at the caret.
      {3, two, 0, 0, Way::Commit, kBeam + kBeam, kBeam + two, 2},
      {3, two, 0, 0, Way::Paste, kBeam + kBeam, kBeam + two, 2},
      {3, two, 2, 2, Way::Commit, kBeam + kBeam, kGrin + kBeam + kGrin, 4},
      {3, two, 4, 4, Way::ComposedCommit, kBeam + kBeam, two + kBeam, 6},
      {3, two, 2, 2, Way::Drop, kBeam + kBeam, kGrin + kBeam + kGrin, 4},
      // What is put in repeats the box's text, which stays whole after the caret.
      {3, "ab", 0, 0, Way::Commit, "abab", "aab", 1},
      {3, "ab", 1, 1, Way::Commit, "abab", "aab", 2},
      {3, "ab", 0, 0, Way::Drop, "abab", "aab", 1},
      {3, "ab", 2, 2, Way::Commit, "ab", "aba", 3},
      {3, "ab", 0, 0, Way::Paste, "abab", "aab", 1},
      {3, two, 2, 2, Way::Commit, two, kGrin + two, 4},
      {3, two, 0, 0, Way::ComposedCommit, two + two, kGrin + two, 2},
      // An input method that moves the caret leaves no sign of where its text went in but where
      // the texts agree from the end: 𐘀 (D801 DE00) and 😀 (D83D DE00) share their second unit.
      {2, two, 2, 2, Way::CommitToStart, "𐘀", two, 2},
      {3, two, 2, 2, Way::CommitToStart, "𐘀𐘀", "😀𐘀😀", 4},
      // ASCII and ideographs: a key into a full box is refused, what fits goes in.
      {2, "ab", 1, 1, Way::Keys, "c", "ab", 1},
      {4, "ab", 1, 1, Way::Paste, "XYZ", "aXYb", 3},
      {4, "公差", 1, 1, Way::Commit, "配合等级", "公配合差", 3},
      {4, "公差", 0, 0, Way::Drop, "配合等级", "配合公差", 2},
      {2, "公差", 1, 1, Way::ComposedCommit, "中", "公差", 1},
      // In place of a selection, as much as there is room for.
      {2, two, 0, 2, Way::Commit, kBeam + kBeam, kBeam + kGrin, 2},
      {2, kGrin + kBeam, 2, 4, Way::MenuPaste, two, two, 4},
      {2, two, 4, 0, Way::ComposedCommit, kBeam + kBeam + kBeam, kBeam + kBeam, 4},
      {3, "abc", 1, 3, Way::Paste, "😀😀😀", "a😀😀", 5},
      {3, kGrin + kBeam + kGrin, 4, 2, Way::Commit, kGrin + kBeam + kBeam, kGrin + kGrin + kGrin, 4},
      // A lone surrogate of the box's own (an input method can commit one) is a character of its
      // own: an edit right before a lone low surrogate never takes it for the second half of a pair
      // of what went in, and what went in never ends in a lone high surrogate that would pair with it.
      {3, ideoLowArabic, 1, 1, Way::Paste, "𠀀", ideoLowArabic, 1},
      {3, ideoLowArabic, 1, 1, Way::Commit, "𠀀", ideoLowArabic, 1},
      {5, units({0xDE00}) + "😀🇨🇳e", 0, 0, Way::Keys, "x", units({0xDE00}) + "😀🇨🇳e", 0},
      {4, ideoLowArabic, 1, 1, Way::Paste, "𠀀𠀁", units({0x3000, 0xD840, 0xDC00, 0xDE00, 0x0628}), 3},
      {3, units({0x3000, 0xDE00}), 1, 1, Way::Drop, "𠀀𠀁", units({0x3000, 0xD840, 0xDC00, 0xDE00}), 3},
      {4, "a" + units({0xDE00}), 1, 1, Way::Commit, "x" + units({0xD800}) + "y", "ax" + units({0xDE00}), 2},
      // Lone surrogates of the box's and put in count one character each.
      {4, "a" + units({0xD800}) + "b", 2, 2, Way::Paste, two, "a" + units({0xD800}) + kGrin + "b", 4},
      {3, "ab", 2, 2, Way::Commit, units({0xDE00, 0xD800}) + "x", "ab" + units({0xDE00}), 3},
      {2, "ab", 1, 1, Way::Commit, units({0xD800}), "ab", 1},
      // An input method's commit in place of units before the caret takes only those: the box's
      // text outside them stays, also the text before a selection the commit replaces first, and
      // the half of a pair its range does not reach.
      {4, units({0x200F, 0xE9, 0x200D}), 1, 2, Way::ReplacingCommit, "éע１" + units({0xD800}),
       units({0xE9, 0x5E2, 0x200F, 0x200D}), 2, -1, 0},
      {3, "abc", 1, 2, Way::ReplacingCommit, "XY", "Xac", 1, -1, 0},
      {3, "abc", 3, 3, Way::ReplacingCommit, "XYZW", "aXY", 3, -2, 2},
      {2, two, 4, 4, Way::ReplacingCommit, kBeam + kBeam, kGrin + kBeam, 4, -2, 2},
      {2, two, 4, 4, Way::ReplacingCommit, kBeam, two, 4, -1, 1},
      {3, two, 4, 4, Way::ReplacingCommit, kBeam + kBeam, two, 4, -1, 1},
      // A range that reaches past the end ends there, and the text goes in at the end: Qt's own box
      // would put spaces before it, which a refused commit would leave behind.
      {3, "ab", 2, 2, Way::ReplacingCommit, "x", "abx", 3, 1, 0},
      {2, "ab", 2, 2, Way::ReplacingCommit, "x", "ab", 2, 1, 0},
      {3, "ab", 1, 1, Way::ReplacingCommit, "xy", "axy", 3, 0, 5},
      {0, "ab", 2, 2, Way::ReplacingCommit, "x", "abx", 3, 1, 0},
      // Where all of it goes in, the caret goes where the input method asks.
      {4, "ab", 2, 2, Way::CommitToStart, "c", "abc", 0},
      // The caret or an end of the selection inside a pair, where an input method put it: an edit
      // that does not fit leaves the box's characters whole.
      {2, two, 1, 1, Way::Paste, kBeam, two, 1},
      {2, two, 1, 1, Way::Commit, kBeam, two, 1},
      {2, two, 1, 1, Way::Keys, "x", two, 1},
      {4, two, 1, 1, Way::Paste, kBeam + kBeam + kBeam, two, 1},
      {2, two, 0, 3, Way::Commit, "xy", two, 3},
      {3, two, 3, 1, Way::MenuPaste, "xyz", two, 1},
      // One that fits goes in as Qt's own box makes it, between the halves.
      {4, two, 1, 1, Way::Commit, "x", units({0xD83D}) + "x" + units({0xDE00}) + kGrin, 2},
      // A composition started over a selection takes the characters the selection touches whole,
      // also where it ends inside a pair, and the commit that ends it goes in with it as one step
      // that Undo takes back, cut or whole, as in Qt's own box.
      {2, two, 0, 1, Way::ComposedCommit, "x", "x" + kGrin, 1},
      {3, kGrin + "ab", 3, 1, Way::ComposedCommit, "xyz", "xyb", 2},
      {3, "abc", 1, 2, Way::ComposedCommit, "xyz", "axc", 2},
      {4, "a" + two, 1, 5, Way::ComposedCommit, "wxyz", "awxy", 4},
      // A box without a limit takes everything, up to Qt's length of a text in units, at a character.
      {0, two, 2, 2, Way::Commit, kBeam + kBeam, kGrin + kBeam + kBeam + kGrin, 6},
      {0, "ab", 0, 0, Way::Drop, "abab", "ababab", 4},
      {0, two, 0, 4, Way::Paste, kBeam, kBeam, 2},
      {0, "", 0, 0, Way::Commit, kLong + kGrin, kLong, 32766},
      {0, "", 0, 0, Way::Paste, kLong + kGrin, kLong, 32766},
      {0, "", 0, 0, Way::Drop, kLong + kGrin + "b", kLong, 32766},
      {0, "ab", 1, 1, Way::ComposedCommit, kLong.left(32764) + kGrin, "a" + kLong.left(32764) + "b", 32765},
      // What reaches Qt's length of a text goes in to its last unit, a pair ending there too; the
      // character over it is left out.
      {0, "", 0, 0, Way::Commit, kLong + "bc", kLong + "b", 32767},
      {0, "", 0, 0, Way::Paste, kLong.left(32765) + kGrin + "c", kLong.left(32765) + kGrin, 32767},
      {0, "ab", 1, 1, Way::Drop, kLong.left(32763) + kGrin + "c", "a" + kLong.left(32763) + kGrin + "b", 32766},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c));
    putIn(c);
  }
}

// The middle button pastes the desktop's selection, which only some platforms have.
TEST(FullBox, WhatTheMiddleButtonPastesGoesInAtTheCaret) {
  if (!QGuiApplication::clipboard()->supportsSelection()) {
    GTEST_SKIP() << "the " << QGuiApplication::platformName().toStdString()
                 << " platform has no selection for the middle button to paste";
  }
  const QString two = kGrin + kGrin;
  const Case cases[] = {
      {2, two, 0, 0, Way::MiddlePaste, kBeam, two, 0},
      {2, two, 2, 2, Way::MiddlePaste, kBeam, two, 2},
      {3, two, 2, 2, Way::MiddlePaste, kBeam + kBeam, kGrin + kBeam + kGrin, 4},
      {3, "ab", 0, 0, Way::MiddlePaste, "abab", "aab", 1},
      // Right before a lone low surrogate of the box's.
      {3, units({0x3000, 0xDE00, 0x0628}), 1, 1, Way::MiddlePaste, "𠀀", units({0x3000, 0xDE00, 0x0628}), 1},
      {4, units({0x3000, 0xDE00, 0x0628}), 1, 1, Way::MiddlePaste, "𠀀𠀁", units({0x3000, 0xD840, 0xDC00, 0xDE00, 0x0628}), 3},
      {0, kGrin, 0, 0, Way::MiddlePaste, kBeam + kBeam, kBeam + kBeam + kGrin, 4},
      {0, "", 0, 0, Way::MiddlePaste, kLong + kGrin, kLong, 32766},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c));
    putIn(c);
  }
}

// Counts the drops a widget takes.
struct DropsSeen : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Drop) ++count;
    return false;
  }
};

// Text dragged from the box's own selection and dropped in the box again, as Qt's box drags it (a
// copy), goes in where it falls as far as it fits, the box's text staying: the drag's moves over
// the box take the selection away and bring the caret there, as for a drop from elsewhere. Only a
// desktop platform drags (the offscreen one ends a drag at once): view-caret-x11 runs this on X11.
TEST(FullBox, TextDraggedWithinTheBoxGoesInAsFarAsItFits) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    GTEST_SKIP() << "the " << QGuiApplication::platformName().toStdString()
                 << " platform does not drag (view-caret-x11 runs this on X11)";
  }
  struct Dragged {
    int limit;
    QString before;
    int anchor;
    int caret;
    int at;  // where it is dropped
    QString after;
  };
  const Dragged cases[] = {
      {6, "abcd", 1, 3, 4, "abcdbc"},
      {5, "abcd", 1, 3, 4, "abcdb"},
      {5, "abcd", 3, 1, 0, "babcd"},
      {4, "abcd", 1, 3, 4, "abcd"},
      {4, kGrin + "ab", 2, 0, 3, kGrin + "a" + kGrin + "b"},
      {3, kGrin + "ab", 2, 0, 3, kGrin + "ab"},
  };
  // One window for every case, which the window manager leaves where it is put: where Qt thinks
  // it stands is where the drag finds it, and no window of a case before lies under the pointer.
  QWidget window(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  window.setGeometry(100, 100, 320, 40);
  view::LineBox box(&window);
  box.setGeometry(10, 5, 300, 30);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  DropsSeen drops;
  box.installEventFilter(&drops);
  int judged = 0;
  for (const Dragged& c : cases) {
    SCOPED_TRACE("limit " + std::to_string(c.limit) + " [" + shown(c.before) + "] " + std::to_string(c.anchor) + "-" +
                 std::to_string(c.caret) + " dropped at " + std::to_string(c.at));
    // A drag that the desktop does not bring to the box says nothing of it: it is made again.
    bool dropped = false;
    for (int round = 0; round < 5 && !dropped; ++round) {
      box.setMaxChars(c.limit);
      box.showText(c.before);
      box.setSelection(c.anchor, c.caret - c.anchor);
      const std::optional<QPoint> at = pointAt(box, c.at);
      ASSERT_TRUE(at) << "no point of the box puts the caret at " << c.at;
      auto* data = new QMimeData;
      data->setText(box.selectedText());
      auto* drag = new QDrag(&box);
      drag->setMimeData(data);
      // Within the drag's own event loop: the pointer moves to the point, through the one below
      // it (Qt's drag on X11 keeps the last point it was answered for, also into the next drag,
      // and goes on with no move onto it), and lets go.
      QTimer::singleShot(0, &box, [&window, &box, &at] {
        const QPoint inWindow = box.mapTo(&window, *at);
        QTest::mouseMove(window.windowHandle(), inWindow + QPoint(0, 1));
        QTest::mouseMove(window.windowHandle(), inWindow);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, inWindow);
      });
      const int before = drops.count;
      drag->exec(Qt::CopyAction);
      dropped = drops.count > before;
    }
    if (!dropped) {
      // (A desktop too busy for Qt's drag, whose messages to itself time out, says nothing of the
      // box: the case is not judged.)
      std::printf("not judged: five drags never reached the box (limit %d)\n", c.limit);
      continue;
    }
    ++judged;
    EXPECT_TRUE(box.text() == c.after) << "the box gives [" << shown(box.text()) << "], not [" << shown(c.after) << "]";
  }
  // (No drag reaching the box in any case is a fault of the drag's path, not of the machine.)
  EXPECT_GT(judged, 0) << "no drag reached the box";
}

// What the box goes through after the program shows it a text longer than its limit, or lowers
// its limit under its text: Undo and Redo give back the box's own texts whole, the edits after
// them keep to the limit, and a text at Qt's length of a text is cut at a character.
enum class Act {
  Show,       // the program shows `text`
  Answer,     // the program answers the user's next edit, while it is told of, by showing `text`
  Limit,      // the program sets the limit to `at`
  Place,      // the program selects from `at` to `to` (the caret there where they meet)
  Key,        // the key that types `text`
  Backspace,
  Delete,
  Left,       // the left arrow key
  Undo,       // Ctrl+Z
  Redo,       // Ctrl+Y
  UndoEntry,  // the edit menu's Undo
  RedoEntry,  // the edit menu's Redo
  Commit,     // an input method commits `text`, in place of `to` units from `at` past the caret
  Compose,    // an input method composes `text`
  Paste,      // Ctrl+V of `text`
};

struct Move {
  Act act;
  QString text;
  QString after;  // the box's text after the move
  int at = 0;
  int to = 0;
};

struct History {
  const char* name;
  int limit;
  std::vector<Move> moves;
};

void make(view::LineBox& box, const Move& m) {
  switch (m.act) {
    case Act::Show:
      box.showText(m.text);
      break;
    case Act::Answer:
      QObject::connect(&box, &QLineEdit::textEdited, &box, [&box, text = m.text] { box.showText(text); },
                       Qt::SingleShotConnection);
      break;
    case Act::Limit:
      box.setMaxChars(m.at);
      break;
    case Act::Place:
      box.setSelection(m.at, m.to - m.at);
      break;
    case Act::Key: {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, m.text);
      QApplication::sendEvent(&box, &press);
      break;
    }
    case Act::Backspace:
      QTest::keyClick(&box, Qt::Key_Backspace);
      break;
    case Act::Delete:
      QTest::keyClick(&box, Qt::Key_Delete);
      break;
    case Act::Left:
      QTest::keyClick(&box, Qt::Key_Left);
      break;
    case Act::Undo:
      QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
      break;
    case Act::Redo:
      QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
      break;
    case Act::UndoEntry:
      box.undo();
      break;
    case Act::RedoEntry:
      box.redo();
      break;
    case Act::Commit: {
      QInputMethodEvent event;
      event.setCommitString(m.text, m.at, m.to);
      QApplication::sendEvent(&box, &event);
      break;
    }
    case Act::Compose: {
      QInputMethodEvent composing(m.text, {});
      QApplication::sendEvent(&box, &composing);
      break;
    }
    case Act::Paste:
      QGuiApplication::clipboard()->setText(m.text);
      QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
      break;
  }
}

// The moves one by one, all of them also after one left the box other than expected: the box
// must stand whatever its history.
void goThrough(const History& h) {
  view::LineBox box(nullptr);
  box.setMaxChars(h.limit);
  int step = 0;
  for (const Move& m : h.moves) {
    make(box, m);
    ++step;
    EXPECT_TRUE(box.text() == m.after) << "move " << step << " gives [" << shown(box.text()) << "], not ["
                                       << shown(m.after) << "]";
  }
}

TEST(FullBox, UndoAndRedoGiveTheBoxsOwnTextsAndTheLimitHoldsAfterThem) {
  const QString x70(70, QLatin1Char('x'));
  // é, lone high surrogate, b, lone high surrogate, 公, joiner, lone low surrogate
  const QString kPast = units({0xE9, 0xD800, 'b', 0xD800, 0x516C, 0x200D, 0xDE00});
  const History histories[] = {
      {"a deletion from a model text beyond the limit taken back, then input",
       4,
       {{Act::Show, "123456", "123456"},
        {Act::Backspace, {}, "12345"},
        {Act::Undo, {}, "123456"},
        {Act::Commit, x70, "123456"},
        {Act::Key, "y", "123456"},
        {Act::Paste, "ab", "123456"},
        {Act::Place, {}, "123456", 1, 4},
        {Act::Commit, "xyz", "1x56"},
        {Act::Undo, {}, "123456"},
        {Act::Redo, {}, "1x56"},
        {Act::Key, "q", "1x56"}}},
      {"a selection deleted from a model text beyond the limit, taken back and made again",
       3,
       {{Act::Show, "abcdef", "abcdef"},
        {Act::Place, {}, "abcdef", 1, 5},
        {Act::Delete, {}, "af"},
        {Act::Undo, {}, "abcdef"},
        {Act::Redo, {}, "af"},
        {Act::UndoEntry, {}, "abcdef"},
        {Act::RedoEntry, {}, "af"},
        {Act::Key, "b", "abf"},
        {Act::Key, "c", "abf"},
        {Act::Undo, {}, "abcdef"},
        {Act::Commit, "x", "axf"},
        {Act::Undo, {}, "abcdef"},
        {Act::Redo, {}, "axf"}}},
      {"the limit lowered under the box's text",
       5,
       {{Act::Commit, "abcde", "abcde"},
        {Act::Limit, {}, "abcde", 3},
        {Act::Key, "x", "abcde"},
        {Act::Backspace, {}, "abcd"},
        {Act::Commit, "x", "abcd"},
        {Act::Undo, {}, "abcde"},
        {Act::Place, {}, "abcde", 0, 3},
        {Act::Commit, "xyz", "xde"},
        {Act::Undo, {}, "abcde"},
        {Act::Place, {}, "abcde", 0, 4},
        {Act::Paste, "xyz", "xye"},
        {Act::Undo, {}, "abcde"},
        {Act::Limit, {}, "abcde", 6},
        {Act::Place, {}, "abcde", 5, 5},
        {Act::Commit, "fg", "abcdef"}}},
      {"Redo of a one-character selection deleted with the caret at its start, then a key",
       5,
       {{Act::Commit, "abcd", "abcd"},
        {Act::Place, {}, "abcd", 2, 1},
        {Act::Delete, {}, "acd"},
        {Act::Undo, {}, "abcd"},
        {Act::Redo, {}, "acd"},
        {Act::Key, "x", "axcd"},
        {Act::Place, {}, "axcd", 2, 1},
        {Act::Delete, {}, "acd"},
        {Act::UndoEntry, {}, "axcd"},
        {Act::RedoEntry, {}, "acd"},
        {Act::Commit, "yz", "ayzcd"}}},
      {"a composition over a selection, the caret moved, then a commit cut: Undo takes back the commit alone",
       4,
       {{Act::Commit, "abcd", "abcd"},
        {Act::Place, {}, "abcd", 1, 3},
        {Act::Compose, "zh", "ad"},
        {Act::Left, {}, "ad"},
        {Act::Commit, "wxyz", "wxad"},
        {Act::Undo, {}, "ad"},
        {Act::Undo, {}, "abcd"}}},
      {"a composition over a selection, then a commit in place of the unit before it that starts with that unit, "
       "cut: Undo takes back the commit alone, as in Qt's own box, where taking out the unit starts a step",
       4,
       {{Act::Commit, "abcd", "abcd"},
        {Act::Place, {}, "abcd", 1, 3},
        {Act::Compose, "zh", "ad"},
        {Act::Commit, "axyz", "axyd", -1, 1},
        {Act::Undo, {}, "ad"},
        {Act::Undo, {}, "abcd"}}},
      {"Redo leaving the caret past the end, then Redo by its keys and a commit: Undo takes back the commit with "
       "the step before, as in Qt's own box",
       5,
       {{Act::Show, kPast, kPast},
        {Act::Place, {}, kPast, 6, 1},
        {Act::Delete, {}, units({0xE9, 0xDE00})},
        {Act::Delete, {}, "é"},
        {Act::Paste, "a", "éa"},
        {Act::Key, kBeam, "éa" + kBeam},
        {Act::Undo, {}, "éa"},
        {Act::Undo, {}, "é"},
        {Act::UndoEntry, {}, kPast},
        {Act::RedoEntry, {}, "é"},
        {Act::RedoEntry, {}, "éa"},
        {Act::Redo, {}, "éa" + kBeam},
        {Act::Commit, units({0x200F, 0xE9}), "éa" + units({0x200F, 0xE9}) + kBeam, -2},
        {Act::Undo, {}, "éa"}}},
      {"the program answering an edit with a text longer than the limit",
       3,
       {{Act::Answer, "abcdef", ""},
        {Act::Key, "a", "abcdef"},
        {Act::Key, "x", "abcdef"},
        {Act::Commit, "yz", "abcdef"},
        {Act::Backspace, {}, "abcde"},
        {Act::Key, "x", "abcde"}}},
      {"a model text at Qt's length of a text, cut at a character",
       0,
       {{Act::Show, kLong + kGrin, kLong}}},
      {"model texts that reach Qt's length of a text, kept to their last unit, a pair ending there too",
       0,
       {{Act::Show, kLong + "b", kLong + "b"},
        {Act::Show, kLong + "bc", kLong + "b"},
        {Act::Show, kLong.left(32765) + kGrin + "c", kLong.left(32765) + kGrin}}},
  };
  for (const History& h : histories) {
    SCOPED_TRACE(h.name);
    goThrough(h);
  }
}

}  // namespace
}  // namespace lh
