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
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <optional>
#include <string>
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

std::string describe(const Case& c) {
  static const char* const ways[] = {"keys", "Ctrl+V", "menu paste", "middle paste", "commit",
                                     "replacing commit", "commit to the start", "composed commit", "drop"};
  std::string out = "limit " + std::to_string(c.limit) + " [" + spelled(c.before) + "] ";
  out += c.anchor == c.caret ? "caret " + std::to_string(c.caret)
                             : "selected " + std::to_string(c.anchor) + "-" + std::to_string(c.caret);
  out += std::string(", ") + ways[static_cast<int>(c.way)] + " [" + spelled(c.what) + "]";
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
  EXPECT_EQ(spelled(box->text()), spelled(c.after));
  EXPECT_EQ(box->cursorPosition(), c.caretAfter);
  EXPECT_EQ(control.text(), box->text().toStdString());

  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  if (c.after == c.before) {
    EXPECT_EQ(box->text().toStdString(), "") << "Undo no longer takes back the box's own text";
    EXPECT_EQ(control.text(), "");
  } else {
    EXPECT_EQ(spelled(box->text()), spelled(c.before)) << "Undo does not give the text before";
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
      // A box without a limit takes everything.
      {0, two, 2, 2, Way::Commit, kBeam + kBeam, kGrin + kBeam + kBeam + kGrin, 6},
      {0, "ab", 0, 0, Way::Drop, "abab", "ababab", 4},
      {0, two, 0, 4, Way::Paste, kBeam, kBeam, 2},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c));
    putIn(c);
  }
}

}  // namespace
}  // namespace lh
