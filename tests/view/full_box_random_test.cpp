// A text box with a maximum length against Qt's own box without one, over seeded random edits:
// keys, pastes, input-method commits (in place of units around the caret, with a composition
// before, over the selection too, or after, with the caret or selection the input method asks
// for), deletions, Undo and Redo, carets and selections anywhere, inside a pair too, texts the
// program shows longer than the limit, and the limit lowered under the box's text. Texts are drawn
// from characters that go wrong together: pairs that share a unit (😀 😁 𐘀), lone surrogates of
// both halves, marks of direction and a joiner.
//
// Each edit goes to the box with the limit, to Qt's own box holding the same text, and to Qt's own
// box holding in place of each unit of the text a private-use character of its own, which shows
// which of the box's units the edit kept and where what came in stands. Where Qt's text has no
// more characters than the limit, the box shows that text, the caret where Qt's is. Elsewhere the
// box keeps every unit of its own that Qt's box kept and takes of what came in the first
// characters there is room for, each part counted as it stands (a lone surrogate is a character),
// never a high surrogate last before a low one of the box's, the caret after them, and Undo gives
// the text before. It takes nothing, and keeps its text and caret, where nothing fits, where what
// fits is what the edit replaced, or where the edit would leave a pair of its own split. A
// composition over a selection takes the characters the selection touches whole, as Qt's box does
// with the selection widened to them, and the commit that ends it is one step with it.
//
// Undo and Redo give texts the box held since the program last showed it one, whole, and Redo
// gives back, in turn, the texts Undo went through. A fourth box, Qt's own, follows the box's every
// edit while the two agree since the program's text, and Undo and Redo then give what it gives.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "qtview/widgets.h"
#include "spelled.h"

namespace lh {
namespace {

// The characters texts are drawn from.
const QString kPieces[] = {
    QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("公"), QStringLiteral("é"),
    QString(QChar(0x200F)),  // right-to-left mark
    QString(QChar(0x200D)),  // zero-width joiner
    QStringLiteral("😀"), QStringLiteral("😁"), QStringLiteral("𐘀"), QStringLiteral("𠀀"),
    QString(QChar(0xD83D)), QString(QChar(0xDE00)), QString(QChar(0xD800)), QString(QChar(0xDC00)),
};
constexpr char16_t kFirstTag = 0xE000;

qsizetype chars(const QString& text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++count;
  }
  return count;
}

bool pairAt(const QString& text, qsizetype i) {
  return i >= 0 && i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

// The first `count` characters of a text.
QString firstChars(const QString& text, qsizetype count) {
  qsizetype i = 0;
  for (; i < text.size() && count > 0; --count) i += pairAt(text, i) ? 2 : 1;
  return text.left(i);
}

// A text of a private-use character for each unit of a text.
QString tagsFor(const QString& text) {
  QString tags;
  for (qsizetype i = 0; i < text.size(); ++i) tags += QChar(static_cast<char16_t>(kFirstTag + i));
  return tags;
}

struct Where {
  int anchor;
  int caret;
  bool operator==(const Where&) const = default;
};

Where whereIn(const QLineEdit& box) {
  const int caret = box.cursorPosition();
  if (!box.hasSelectedText()) return {caret, caret};
  return {caret == box.selectionStart() ? box.selectionEnd() : box.selectionStart(), caret};
}

void place(QLineEdit& box, Where where) {
  if (where.anchor == where.caret) {
    box.setCursorPosition(where.caret);
  } else {
    box.setSelection(where.anchor, where.caret - where.anchor);
  }
}

// A selection widened to the characters it touches: an end inside a pair takes in the pair.
Where widened(const QString& text, Where where) {
  int start = std::min(where.anchor, where.caret);
  int end = std::max(where.anchor, where.caret);
  if (pairAt(text, start - 1)) --start;
  if (pairAt(text, end - 1)) ++end;
  return where.caret < where.anchor ? Where{end, start} : Where{start, end};
}

class Edits {
 public:
  Edits(unsigned seed, int limit) : random_(seed), box_(nullptr), limit_(limit), baseLimit_(limit) {
    box_.setMaxChars(limit);
  }

  // One random edit to the boxes; false, with a message, where the box is not as it should be.
  bool step(std::string& failure) {
    const QString before = box_.text();
    Where at = whereIn(box_);
    // The fourth box follows while it holds what the box holds.
    if (inSync_ && (twin_.text() != before || whereIn(twin_) != at)) inSync_ = false;
    // Undo can leave the caret past the end of the text, which the box moves back to the end
    // before a key, a commit or a paste (Qt's boxes here cannot be placed there).
    const int size = static_cast<int>(before.size());
    if (at.anchor > size || at.caret > size) {
      at = {std::min(at.anchor, size), std::min(at.caret, size)};
      inSync_ = false;
    }
    retag(before, at);

    // Just after the program's text, mostly what keeps Qt's box in step: deletions, Undo and Redo.
    int kind = pick(26);
    if (burst_ > 0) {
      --burst_;
      const int calm = pick(13);
      kind = calm < 5 ? calm : calm < 9 ? 18 : 20;
    }
    if (kind >= 20 && kind < 24) return undoAndRedo(failure);
    if (kind == 24) {
      // The program shows a text longer than the limit.
      QString text;
      for (qsizetype n = limit_ + 1 + pick(4); n > 0; --n) text += kPieces[pick(std::size(kPieces))];
      show(text);
      burst_ = 6 + pick(10);
      return true;
    }
    if (kind == 25) {
      // The program lowers the limit, under the box's text where it holds a character.
      limit_ = 1 + pick(static_cast<std::size_t>(std::max<qsizetype>(1, std::min<qsizetype>(limit_, chars(before)))));
      box_.setMaxChars(limit_);
      return true;
    }

    std::string what;
    bool edits = true;
    // A text Undo may give back that the box held only within the edit: a commit that takes out
    // the selection and then a range takes them out as two steps, as in Qt's own box.
    QString within;
    // The text and caret the edit starts from, after a composition that took the selection away,
    // and whether that composition took text.
    QString start = before;
    Where from = at;
    bool composedOver = false;
    int length = 0;  // units a commit replaces past its place
    if (kind < 5) {
      // A caret or selection anywhere, inside a pair too, as the program or an input method puts it.
      const int n = static_cast<int>(before.size());
      const Where to{pick(n + 1), pick(n + 1)};
      if (pick(2) == 0) {
        what = "place " + std::to_string(to.anchor) + "-" + std::to_string(to.caret);
        for (QLineEdit* box : boxes()) place(*box, to);
      } else {
        what = "input method places " + std::to_string(to.anchor) + "-" + std::to_string(to.caret);
        for (QLineEdit* box : boxes()) {
          QInputMethodEvent event(QString(), {QInputMethodEvent::Attribute(QInputMethodEvent::Selection, to.anchor, to.caret - to.anchor)});
          QApplication::sendEvent(box, &event);
        }
      }
      edits = false;
    } else if (kind < 8) {
      const QString key = kPieces[pick(std::size(kPieces))];
      what = "key [" + spelled(key) + "]";
      for (QLineEdit* box : boxes()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(box, &press);
      }
    } else if (kind < 11) {
      const QString text = randomText();
      what = "Ctrl+V [" + spelled(text) + "]";
      QGuiApplication::clipboard()->setText(text);
      for (QLineEdit* box : boxes()) QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (kind < 18) {
      const QString text = randomText();
      const int how = pick(4);
      if (how == 3) {
        // A composition starts, over the selection where there is one: Qt's boxes take the
        // selection widened to whole characters away, and the box does so of itself.
        what = "a composition";
        if (at.anchor != at.caret) {
          const Where whole = widened(before, at);
          what += " over " + std::to_string(at.anchor) + "-" + std::to_string(at.caret);
          for (QLineEdit* box : boxes()) {
            if (box != &box_) place(*box, whole);
          }
        }
        for (QLineEdit* box : boxes()) {
          QInputMethodEvent compose(QStringLiteral("中文"), {});
          QApplication::sendEvent(box, &compose);
        }
        if (box_.text() != plain_.text() || whereIn(box_) != whereIn(plain_)) {
          failure = "limit " + std::to_string(limit_) + ", box [" + spelled(before) + "] " + std::to_string(at.anchor) +
                    "-" + std::to_string(at.caret) + ", " + what + ": Qt's own box gives [" + spelled(plain_.text()) +
                    "] caret " + std::to_string(plain_.cursorPosition()) + ", the box gives [" +
                    spelled(box_.text()) + "] caret " + std::to_string(box_.cursorPosition());
          return false;
        }
        what += ", then ";
        start = box_.text();
        from = whereIn(box_);
        composedOver = start != before;
        held_.push_back(start);
        retag(start, from);
      }
      // A range to replace within the text once the selection is gone: where it reaches past the
      // end, Qt's own box pads the text with spaces and keeps the range as a selection, and the box
      // puts the text in at the end (the table test has those).
      const int first = std::min(from.anchor, from.caret);
      const int rest = static_cast<int>(start.size()) - std::abs(from.caret - from.anchor);
      const int replaceFrom = pick(3) == 0 ? std::min(pick(5) - 3, rest - first) : 0;
      length = replaceFrom != 0 || pick(4) == 0 ? std::min(pick(4), rest - std::max(0, first + replaceFrom)) : 0;
      if (from.anchor != from.caret && length > 0) within = start.left(first) + start.mid(first + std::abs(from.caret - from.anchor));
      QList<QInputMethodEvent::Attribute> attributes;
      if (how == 1) {
        const int asked = pick(static_cast<int>(start.size() + text.size()) + 1);
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection, asked, pick(3) - 1);
      }
      const QString composing = how == 2 ? QStringLiteral("中文") : QString();
      what += "commit [" + spelled(text) + "] from " + std::to_string(replaceFrom) + " length " + std::to_string(length);
      if (how == 1) {
        what += ", caret asked for at " + std::to_string(attributes[0].start) + " length " + std::to_string(attributes[0].length);
      }
      if (how == 2) what += ", a composition under way after";
      for (QLineEdit* box : boxes()) {
        QInputMethodEvent event(composing, attributes);
        event.setCommitString(text, replaceFrom, length);
        QApplication::sendEvent(box, &event);
        if (how == 2) {
          // The composition ends with nothing committed.
          QInputMethodEvent end;
          QApplication::sendEvent(box, &end);
        }
      }
    } else {
      const bool back = pick(2) == 0;
      what = back ? "Backspace" : "Delete";
      for (QLineEdit* box : boxes()) QTest::keyClick(box, back ? Qt::Key_Backspace : Qt::Key_Delete);
    }

    const QString full = plain_.text();
    QString expected = full;
    int caret = plain_.cursorPosition();
    bool cut = false;
    // Which of the box's units Qt kept, and where what came in stands: nothing where the edit
    // only took out (a deletion from a text longer than the limit stands as in Qt's box).
    const QString shadow = tagged_.text();
    const bool cameIn = std::any_of(shadow.begin(), shadow.end(), [&](QChar c) {
      return c.unicode() < kFirstTag || c.unicode() >= kFirstTag + start.size();
    });
    if (edits && cameIn && chars(full) > limit_) {
      qsizetype inStart = -1;
      qsizetype inEnd = -1;
      std::vector<int> kept;
      for (qsizetype i = 0; i < shadow.size(); ++i) {
        if (shadow[i].unicode() >= kFirstTag && shadow[i].unicode() < kFirstTag + start.size()) {
          kept.push_back(shadow[i].unicode() - kFirstTag);
        } else {
          if (inStart < 0) inStart = i;
          if (inEnd >= 0 && inEnd != i) {
            failure = "what came in is not in one piece in Qt's box: " + what;
            return false;
          }
          inEnd = i + 1;
        }
      }
      // A pair of the box's split: one half kept, or both with what came in between them.
      bool splits = false;
      for (qsizetype i = 0; i + 1 < start.size(); ++i) {
        if (!pairAt(start, i)) continue;
        const auto firstHalf = std::find(kept.begin(), kept.end(), static_cast<int>(i));
        const auto secondHalf = std::find(kept.begin(), kept.end(), static_cast<int>(i + 1));
        if ((firstHalf == kept.end()) != (secondHalf == kept.end())) splits = true;
        if (firstHalf != kept.end() && secondHalf != kept.end() &&
            (firstHalf - kept.begin() < inStart) != (secondHalf - kept.begin() < inStart)) {
          splits = true;
        }
      }
      const QString head = full.left(inStart);
      const QString tail = full.mid(inEnd);
      QString fit = firstChars(full.mid(inStart, inEnd - inStart), std::max<qsizetype>(0, limit_ - chars(head) - chars(tail)));
      if (!fit.isEmpty() && fit.back().isHighSurrogate() && !tail.isEmpty() && tail.front().isLowSurrogate()) fit.chop(1);
      if (splits || fit.isEmpty() || head + fit + tail == start) {
        expected = start;
        caret = from.caret;
      } else {
        expected = head + fit + tail;
        caret = static_cast<int>(head.size() + fit.size());
        cut = true;
      }
    }
    const auto describe = [&] {
      return "limit " + std::to_string(limit_) + ", box [" + spelled(before) + "] " + std::to_string(at.anchor) + "-" +
             std::to_string(at.caret) + ", " + what + ": Qt's own box gives [" + spelled(full) + "] caret " +
             std::to_string(plain_.cursorPosition()) + "; expected [" + spelled(expected) + "] caret " +
             std::to_string(caret) + ", the box gives [" + spelled(box_.text()) + "] caret " +
             std::to_string(box_.cursorPosition());
    };
    if (box_.text() != expected || (edits && box_.cursorPosition() != caret)) {
      failure = describe();
      return false;
    }
    if (edits && expected != full) inSync_ = false;
    held_.push_back(box_.text());
    if (!within.isNull() && box_.text() == full) held_.push_back(within);
    // Undo takes back a cut edit alone, or with the composition that took the selection away
    // before it where it replaces no range of its own, which starts a step in Qt's own box. An
    // empty box has no caret to move, which ends the step before: Undo may take back with the
    // edit what emptied the box, as in Qt's own box.
    const bool withComposition = composedOver && length == 0;
    if (cut && (withComposition || !start.isEmpty()) && pick(4) == 0) {
      box_.undo();
      inSync_ = false;
      if (box_.text() != (withComposition ? before : start)) {
        failure = describe() + "; Undo gives [" + spelled(box_.text()) + "], not the text before";
        return false;
      }
    }
    return true;
  }

  int pick(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_)); }

  // The program shows a text: the box's history starts again, at the limit it started with.
  void show(const QString& text) {
    box_.showText(text);
    twin_.setText(text);
    inSync_ = true;
    held_ = {box_.text()};
  }
  void startAfresh() {
    limit_ = baseLimit_;
    box_.setMaxChars(limit_);
    burst_ = 0;
    show(QString());
  }

 private:
  std::vector<QLineEdit*> boxes() {
    std::vector<QLineEdit*> all{&box_, &plain_, &tagged_};
    if (inSync_) all.push_back(&twin_);
    return all;
  }

  // Qt's own boxes start an edit from a text and caret: one holding the text, one its units' tags.
  void retag(const QString& text, Where where) {
    plain_.setText(text);
    tagged_.setText(tagsFor(text));
    place(plain_, where);
    place(tagged_, where);
  }

  QString randomText() {
    QString text;
    for (int n = 1 + pick(4); n > 0; --n) text += kPieces[pick(std::size(kPieces))];
    return text;
  }

  // Undo a few times, by its key or the edit menu's entry, and Redo some of them: each gives a text
  // the box held, Redo those Undo went through, and both what Qt's box gives while it follows.
  bool undoAndRedo(std::string& failure) {
    const auto check = [&](const std::string& what, const QString* expected) {
      const QString now = box_.text();
      std::string wrong;
      if (std::find(held_.begin(), held_.end(), now) == held_.end()) wrong = "a text the box never held";
      if (expected != nullptr && now != *expected) wrong = "not [" + spelled(*expected) + "]";
      if (inSync_ && (now != twin_.text() || whereIn(box_) != whereIn(twin_))) {
        wrong = "where Qt's own box gives [" + spelled(twin_.text()) + "] caret " + std::to_string(twin_.cursorPosition());
      }
      if (wrong.empty()) return true;
      failure = "limit " + std::to_string(limit_) + ", " + what + " gives [" + spelled(now) + "] caret " +
                std::to_string(box_.cursorPosition()) + ", " + wrong;
      return false;
    };
    const auto press = [&](QKeySequence::StandardKey key, void (QLineEdit::*entry)()) {
      const bool byKey = pick(2) == 0;
      const QKeyCombination combination = QKeySequence::keyBindings(key).value(0)[0];
      for (QLineEdit* box : boxes()) {
        if (box != &box_ && box != &twin_) continue;
        if (byKey) {
          QTest::keyClick(box, combination.key(), combination.keyboardModifiers());
        } else {
          (box->*entry)();
        }
        // Qt's Redo of a one-unit selection deleted with the caret at its start selects from
        // before the text, which the box takes for no selection.
        if (box->hasSelectedText() && box->selectionStart() < 0) box->deselect();
      }
    };
    std::vector<QString> went{box_.text()};
    std::string what;
    for (int n = 1 + pick(4); n > 0 && box_.isUndoAvailable(); --n) {
      what += what.empty() ? "Undo" : ", Undo";
      press(QKeySequence::Undo, &QLineEdit::undo);
      went.push_back(box_.text());
      if (!check(what, nullptr)) return false;
    }
    for (int n = pick(went.size()); n > 0 && box_.isRedoAvailable(); --n) {
      what += what.empty() ? "Redo" : ", Redo";
      press(QKeySequence::Redo, &QLineEdit::redo);
      went.pop_back();
      if (!check(what, &went.back())) return false;
    }
    return true;
  }

  std::mt19937 random_;
  view::LineBox box_;
  QLineEdit plain_;
  QLineEdit tagged_;
  QLineEdit twin_;
  bool inSync_ = true;
  std::vector<QString> held_{QString()};
  int limit_;
  int baseLimit_;
  int burst_ = 0;
};

TEST(FullBoxRandom, KeepsItsTextAndTakesWhatFitsAsQtsOwnBoxWould) {
  constexpr int kSteps = 5000;
  for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
    Edits run(seed, 2 + static_cast<int>(seed % 4));
    for (int step = 0; step < kSteps; ++step) {
      if (step % 40 == 0) run.startAfresh();
      std::string failure;
      if (!run.step(failure)) {
        FAIL() << "seed " << seed << ", step " << step << ": " << failure;
      }
    }
  }
}

}  // namespace
}  // namespace lh
