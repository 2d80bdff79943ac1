// A text box with a maximum length against Qt's own box without one, over seeded random edits:
// keys, pastes, input-method commits (in place of units around the caret, with a composition
// before or after, with the caret or selection the input method asks for), deletions, and carets
// and selections anywhere, inside a pair too. Texts are drawn from characters that go wrong
// together: pairs that share a unit (😀 😁 𐘀), lone surrogates of both halves, marks of direction
// and a joiner.
//
// Each edit goes to the box with the limit, to Qt's own box holding the same text, and to Qt's own
// box holding in place of each unit of the text a private-use character of its own, which shows
// which of the box's units the edit kept and where what came in stands. Where Qt's text has no
// more characters than the limit, the box shows that text, the caret where Qt's is. Elsewhere the
// box keeps every unit of its own that Qt's box kept and takes of what came in the first
// characters there is room for, each part counted as it stands (a lone surrogate is a character),
// never a high surrogate last before a low one of the box's, the caret after them, and Undo gives
// the text before. It takes nothing, and keeps its text and caret, where nothing fits, where what
// fits is what the edit replaced, or where the edit would leave a pair of its own split.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <random>
#include <string>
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

struct Where {
  int anchor;
  int caret;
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

class Edits {
 public:
  Edits(unsigned seed, int limit) : random_(seed), box_(nullptr), plain_(), tagged_() {
    box_.setMaxChars(limit);
    limit_ = limit;
  }

  // One random edit to the three boxes; false, with a message, where the box is not as it should be.
  bool step(std::string& failure) {
    const QString before = box_.text();
    Where at = whereIn(box_);
    plain_.setText(before);
    QString tags;
    for (qsizetype i = 0; i < before.size(); ++i) tags += QChar(static_cast<char16_t>(kFirstTag + i));
    tagged_.setText(tags);
    place(plain_, at);
    place(tagged_, at);

    std::string what;
    bool edits = true;
    const int kind = pick(20);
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
      if (how == 3 && at.anchor != at.caret) {
        // A composition starting takes the selection away, an edit of its own: the caret alone.
        at.anchor = at.caret;
        for (QLineEdit* box : boxes()) place(*box, at);
      }
      // A range to replace within the text once the selection is gone: where it reaches past the
      // end, Qt's own box pads the text with spaces and keeps the range as a selection, and the box
      // puts the text in at the end (the table test has those).
      const int start = std::min(at.anchor, at.caret);
      const int rest = static_cast<int>(before.size()) - std::abs(at.caret - at.anchor);
      const int from = pick(3) == 0 ? std::min(pick(5) - 3, rest - start) : 0;
      const int length = from != 0 || pick(4) == 0 ? std::min(pick(4), rest - std::max(0, start + from)) : 0;
      QList<QInputMethodEvent::Attribute> attributes;
      if (how == 1) {
        const int asked = pick(static_cast<int>(before.size() + text.size()) + 1);
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection, asked, pick(3) - 1);
      }
      const QString composing = how == 2 ? QStringLiteral("中文") : QString();
      what = "commit [" + spelled(text) + "] from " + std::to_string(from) + " length " + std::to_string(length);
      if (how == 1) {
        what += ", caret asked for at " + std::to_string(attributes[0].start) + " length " + std::to_string(attributes[0].length);
      }
      if (how == 2) what += ", a composition under way after";
      if (how == 3) what += ", a composition before";
      for (QLineEdit* box : boxes()) {
        if (how == 3) {
          QInputMethodEvent compose(QStringLiteral("中文"), {});
          QApplication::sendEvent(box, &compose);
        }
        QInputMethodEvent event(composing, attributes);
        event.setCommitString(text, from, length);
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
    if (edits && chars(full) > limit_) {
      // Which of the box's units Qt kept, and where what came in stands.
      const QString shadow = tagged_.text();
      qsizetype start = -1;
      qsizetype end = -1;
      std::vector<int> kept;
      for (qsizetype i = 0; i < shadow.size(); ++i) {
        if (shadow[i].unicode() >= kFirstTag && shadow[i].unicode() < kFirstTag + before.size()) {
          kept.push_back(shadow[i].unicode() - kFirstTag);
        } else {
          if (start < 0) start = i;
          if (end >= 0 && end != i) {
            failure = "what came in is not in one piece in Qt's box: " + what;
            return false;
          }
          end = i + 1;
        }
      }
      if (start < 0) {
        failure = "Qt's box holds more characters than the limit, nothing having come in: " + what;
        return false;
      }
      // A pair of the box's split: one half kept, or both with what came in between them.
      bool splits = false;
      for (qsizetype i = 0; i + 1 < before.size(); ++i) {
        if (!pairAt(before, i)) continue;
        const auto first = std::find(kept.begin(), kept.end(), static_cast<int>(i));
        const auto second = std::find(kept.begin(), kept.end(), static_cast<int>(i + 1));
        if ((first == kept.end()) != (second == kept.end())) splits = true;
        if (first != kept.end() && second != kept.end() && (first - kept.begin() < start) != (second - kept.begin() < start)) {
          splits = true;
        }
      }
      const QString head = full.left(start);
      const QString tail = full.mid(end);
      QString fit = firstChars(full.mid(start, end - start), std::max<qsizetype>(0, limit_ - chars(head) - chars(tail)));
      if (!fit.isEmpty() && fit.back().isHighSurrogate() && !tail.isEmpty() && tail.front().isLowSurrogate()) fit.chop(1);
      if (splits || fit.isEmpty() || head + fit + tail == before) {
        expected = before;
        caret = at.caret;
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
    // An empty box has no caret to move, which ends the step before: Undo may take back with the
    // edit what emptied the box, as in Qt's own box.
    if (cut && !before.isEmpty() && pick(4) == 0) {
      box_.undo();
      if (box_.text() != before) {
        failure = describe() + "; Undo gives [" + spelled(box_.text()) + "], not the text before";
        return false;
      }
    }
    return true;
  }

  int pick(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_)); }

  // The box is emptied now and then, as the program would show an empty text.
  void startAfresh() { box_.showText(QString()); }

 private:
  std::vector<QLineEdit*> boxes() { return {&box_, &plain_, &tagged_}; }

  QString randomText() {
    QString text;
    for (int n = 1 + pick(4); n > 0; --n) text += kPieces[pick(std::size(kPieces))];
    return text;
  }

  std::mt19937 random_;
  view::LineBox box_;
  QLineEdit plain_;
  QLineEdit tagged_;
  int limit_ = 0;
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
