#include "qtview/widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextBlockFormat>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "forms/drawing.h"
#include "qtview/edit_menu.h"
#include "qtview/pictures.h"

namespace lh::view {

namespace {
bool releasedInside(QWidget* w, QMouseEvent* event) {
  return event->button() == Qt::LeftButton && w->rect().contains(event->position().toPoint());
}
}  // namespace

TextWidths::TextWidths(const QFont& font) : metrics_(font) {
  static std::map<QString, QHash<char32_t, double>> fonts;
  advances_ = &fonts[font.key()];
}

double TextWidths::operator()(QStringView line) const {
  double width = 0;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const bool pair = line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate();
    const char32_t c = pair ? QChar::surrogateToUcs4(line[i], line[i + 1]) : line[i].unicode();
    auto it = advances_->constFind(c);
    if (it == advances_->constEnd()) {
      it = advances_->insert(c, pair ? metrics_.horizontalAdvance(line.mid(i, 2).toString()) : metrics_.horizontalAdvance(line[i]));
    }
    width += *it;
    if (pair) ++i;
  }
  return width;
}

bool isWide(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
         (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

namespace {

// Where 宋体 puts a character's ink in its place, where a face may put it elsewhere: full-width
// punctuation in the left part of the em (the layouts lay a box over the rest of the em after
// "尺寸："), Greek and Cyrillic letters, which are an em wide, in the middle (the layouts lay a
// box over the start of the em before "μm").
enum class Placement { AsDrawn, Left, Middle };

Placement placement(QChar c) {
  const char16_t u = c.unicode();
  switch (u) {
    case 0x3001:  // 、
    case 0x3002:  // 。
    case 0xFF01:  // ！
    case 0xFF0C:  // ，
    case 0xFF0E:  // ．
    case 0xFF1A:  // ：
    case 0xFF1B:  // ；
    case 0xFF1F:  // ？
      return Placement::Left;
    default:
      return (u >= 0x0391 && u <= 0x03C9) || (u >= 0x0401 && u <= 0x0451) ? Placement::Middle : Placement::AsDrawn;
  }
}

// The ink a font draws for a text, relative to the text's baseline origin, in device pixels: its
// first and last inked columns and rows (right < left and bottom < top when nothing is inked).
struct Ink {
  int left = 0;
  int right = -1;
  int top = 0;
  int bottom = -1;
};

Ink inkOf(const QFont& font, const QString& text, qreal ratio = 1, QImage::Format format = QImage::Format_Grayscale8) {
  const int em = std::max(1, QFontInfo(font).pixelSize());
  const int side = static_cast<int>(std::ceil(3 * em * ratio));
  QImage drawn(side, side, format);
  drawn.setDevicePixelRatio(ratio);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(em, 2 * em), text);
  painter.end();
  // In device pixels, from the origin.
  const int origin = static_cast<int>(std::lround(em * ratio));
  const int baseline = static_cast<int>(std::lround(2 * em * ratio));
  Ink ink{side, -side - 1, side, -side - 1};
  const QImage grey = drawn.convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* line = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x) {
      if (line[x] >= 128) continue;
      ink.left = std::min(ink.left, x - origin);
      ink.right = std::max(ink.right, x - origin);
      ink.top = std::min(ink.top, y - baseline);
      ink.bottom = std::max(ink.bottom, y - baseline);
    }
  }
  return ink;
}

// How far right of its place a character is drawn so that its ink stands where 宋体 has it:
// found once for a font and character, from the ink the font draws.
double placementShift(const QFont& font, QChar c, Placement where) {
  static std::map<std::pair<QString, char16_t>, double> shifts;
  const auto key = std::make_pair(font.key(), c.unicode());
  if (const auto it = shifts.find(key); it != shifts.end()) return it->second;
  const int em = std::max(1, QFontInfo(font).pixelSize());
  const double advance = QFontMetricsF(font).horizontalAdvance(c);
  const Ink ink = inkOf(font, QString(c));
  double shift = 0;
  if (ink.right >= ink.left && where == Placement::Left) {
    // Its ink starts within the first sixth of the em.
    shift = std::min(0.0, std::round(em / 6.0) - ink.left);
  } else if (ink.right >= ink.left && where == Placement::Middle && advance > em * 0.9) {
    shift = std::round((advance - (ink.right - ink.left + 1)) / 2) - ink.left;
  }
  return shifts.emplace(key, shift).first->second;
}

bool isLatin(QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; }

// How far below where a font draws them Latin letters and digits stand in 宋体, on the baseline:
// the stand-in face's bitmap strikes set them there, its outlines (bold, large sizes, high-density
// screens) a pixel or so above it. Found once for a font, from the ink of its digits.
double latinDrop(const QFont& font) {
  // A font drawn without antialiasing is drawn from the strikes.
  if (font.styleStrategy() & QFont::NoAntialias) return 0;
  static std::map<QString, double> drops;
  const QString key = font.key();
  if (const auto it = drops.find(key); it != drops.end()) return it->second;
  // Measured in the screen's own pixels: a face may set its letters apart at another ratio.
  const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
  const Ink ink = inkOf(font, QStringLiteral("0158"), ratio);
  // On the baseline, the last inked row is the one just above it.
  const double drop = ink.bottom >= ink.top ? std::max(0, -1 - ink.bottom) / ratio : 0;
  return drops.emplace(key, drop).first->second;
}

// Places one line from its baseline origin, in runs; a character placed as 宋体 places it is a
// run of its own, and where the font sets Latin letters above the baseline, a run of them is
// one of its own too, set down onto it.
void placeLine(std::vector<TextRun>& runs, QPointF origin, const QFont& font, const TextWidths& widthOf,
               const QString& line, int lineNo) {
  const double drop = latinDrop(font);
  const auto latinRun = [drop](QChar c) { return drop > 0 && isLatin(c); };
  qsizetype run = 0;
  for (qsizetype i = 0; i <= line.size(); ++i) {
    const Placement where = i < line.size() ? placement(line[i]) : Placement::AsDrawn;
    const bool sameRun = i < line.size() && where == Placement::AsDrawn && (i == run || latinRun(line[i]) == latinRun(line[run]));
    if (sameRun) continue;
    if (i > run) {
      const QString text = line.mid(run, i - run);
      runs.push_back({text, origin + QPointF(0, latinRun(line[run]) ? drop : 0), lineNo});
      origin.rx() += widthOf(text);
    }
    run = i;
    if (i < line.size() && where != Placement::AsDrawn) {
      const QChar c = line[i];
      runs.push_back({QString(c), origin + QPointF(placementShift(font, c, where), 0), lineNo});
      origin.rx() += widthOf(QStringView(line).mid(i, 1));
      run = i + 1;
    }
  }
}

}  // namespace

// Breaks text into lines between words, before and after each wide (CJK) character, and at line
// breaks; what becomes of the blanks where a line breaks at the width depends on `wrap`.
QStringList breakLines(const QString& text, const std::function<double(const QString&)>& advance, double width,
                       Wrap wrap) {
  const bool caption = wrap == Wrap::Caption;
  QStringList lines;
  QString line;
  double x = 0;
  // A caption's line that a break at the width started: its blanks are skipped.
  bool wrapped = false;
  auto breakLine = [&] {
    lines << line;
    line.clear();
    x = 0;
  };
  // A break at the width. A caption's line ends before the blanks there.
  auto wrapLine = [&] {
    if (caption) {
      while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    }
    breakLine();
    wrapped = caption;
  };
  const double blank = advance(QStringLiteral(" "));
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
      breakLine();
      wrapped = false;
      i += 2;
      continue;
    }
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
      breakLine();
      wrapped = false;
      ++i;
      continue;
    }
    if (c == QLatin1Char(' ')) {
      // A label drops the one blank at which it breaks; a caption skips every blank there.
      if (!wrapped && x + blank > width && x > 0) {
        wrapLine();
      } else if (!wrapped) {
        line += c;
        x += blank;
      }
      ++i;
      continue;
    }
    // A word: one wide character, or a run of narrow characters up to a blank or a wide one.
    qsizetype j = i + 1;
    if (!isWide(c)) {
      while (j < text.size() && text[j] != QLatin1Char(' ') && text[j] != QLatin1Char('\n') &&
             text[j] != QLatin1Char('\r') && !isWide(text[j])) {
        ++j;
      }
    }
    const QString word = text.mid(i, j - i);
    const double w = advance(word);
    if (x + w > width && x > 0) wrapLine();
    line += word;
    x += w;
    wrapped = false;
    i = j;
  }
  // Blanks that a caption's last break skipped make no line of their own.
  if (!wrapped) lines << line;
  return lines;
}

std::vector<TextRun> controlTextRuns(const QRect& box, const QString& text, const QFont& font, Qt::Alignment align,
                                     Wrap wrap) {
  std::vector<TextRun> runs;
  if (text.isEmpty()) return runs;
  const TextWidths widthOf(font);
  // Most captions fit on their one line: no breaking needed then.
  const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
  const QStringList lines =
      wrap == Wrap::None || (oneLine && widthOf(text) <= box.width())
          ? QStringList{text}
          : breakLines(text, [&widthOf](const QString& word) { return widthOf(word); }, box.width(), wrap);
  // Lines one em apart, the baseline 0.86 em below a line's top, as 宋体 sets them.
  const double em = QFontInfo(font).pixelSize();
  double top = box.top() + std::round(em * 0.86);
  if (align & Qt::AlignVCenter) top += std::max(0.0, (box.height() - em * static_cast<double>(lines.size())) / 2);
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    double x = box.left();
    if (align & Qt::AlignHCenter) x += (box.width() - widthOf(line)) / 2;
    if (align & Qt::AlignRight) x += box.width() - widthOf(line);
    placeLine(runs, QPointF(x, top), font, widthOf, line, i);
    top += em;
  }
  return runs;
}

void drawControlText(QPainter& painter, const QRect& box, const QString& text, const QFont& font,
                     Qt::Alignment align, Wrap wrap) {
  const std::vector<TextRun> runs = controlTextRuns(box, text, font, align, wrap);
  if (runs.empty()) return;
  painter.save();
  painter.setFont(font);
  // What does not fit is cut at the box's edges.
  painter.setClipRect(box);
  for (const TextRun& run : runs) painter.drawText(run.origin, run.text);
  painter.restore();
}

void ClickLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  drawControlText(painter, contentsRect(), text(), font(), alignment(), wrap());
}

void FrameBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const double em = QFontInfo(font()).pixelSize();
  const int line = static_cast<int>(std::round(em / 2));
  const QColor dark = palette().color(QPalette::Mid);
  const QColor light = palette().color(QPalette::Light);
  const QRect r = rect().adjusted(0, line, -2, -2);
  painter.setPen(dark);
  painter.drawRect(r);
  painter.setPen(light);
  painter.drawRect(r.translated(1, 1));
  if (caption.isEmpty()) return;
  const QFontMetrics fm(font());
  const int width = std::min(fm.horizontalAdvance(caption) + 2, std::max(0, this->width() - 8));
  const QRect textBox(6, 0, width, static_cast<int>(std::ceil(em * 1.08)));
  painter.fillRect(textBox, palette().color(QPalette::Window));
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  drawControlText(painter, textBox.adjusted(1, 0, 0, 0), caption, font(), Qt::AlignLeft, Wrap::None);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (std::exchange(afterDouble_, false)) return;
  if (releasedInside(this, event)) emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  afterDouble_ = true;
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

qsizetype charCount(QStringView text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++count;
  }
  return count;
}

namespace {

// Whether a text has a surrogate pair across the boundary before `at`.
bool pairAcross(QStringView text, qsizetype at) {
  return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

// Whether an edit that kept the units `own` of the text `was`, in order, and put its text in after
// the first `at` of them, splits a pair of it: keeps one half, or puts its text between the two.
// An input method can put the caret or an end of the selection inside a pair. A unit that is not
// one of the text's counts as a split. Asked only of an edit that does not fit.
bool splitsPair(QStringView was, const std::vector<qsizetype>& own, qsizetype at) {
  std::vector<bool> kept(static_cast<std::size_t>(was.size()), false);
  for (const qsizetype unit : own) {
    if (unit < 0 || unit >= was.size()) return true;
    kept[static_cast<std::size_t>(unit)] = true;
  }
  for (qsizetype i = 1; i < was.size(); ++i) {
    if (pairAcross(was, i) && kept[static_cast<std::size_t>(i - 1)] != kept[static_cast<std::size_t>(i)]) return true;
  }
  if (at <= 0 || at >= static_cast<qsizetype>(own.size())) return false;
  const qsizetype after = own[static_cast<std::size_t>(at)];
  return pairAcross(was, after) && own[static_cast<std::size_t>(at - 1)] == after - 1;
}

// Of a text put in between `head` and `tail`, what is left of the box's text, the first characters
// there is room for beside the box's own: at most `most` characters in all (none: no limit), each
// part counted as it stands (a lone surrogate is a character), and at most `mostUnits` UTF-16 units,
// never half a pair. It never ends in a high surrogate where the tail starts with a low one, which
// the two would make a pair of: the box's own character would be lost.
QString fitting(QStringView head, QStringView in, QStringView tail, qsizetype most, qsizetype mostUnits) {
  qsizetype chars = most > 0 ? std::max<qsizetype>(0, most - charCount(head) - charCount(tail)) : in.size();
  const qsizetype units = std::max<qsizetype>(0, mostUnits - head.size() - tail.size());
  qsizetype taken = 0;
  while (taken < in.size() && chars > 0) {
    const qsizetype next = pairAcross(in, taken + 1) ? taken + 2 : taken + 1;
    if (next > units) break;
    taken = next;
    --chars;
  }
  QString fit = in.left(taken).toString();
  if (!fit.isEmpty() && fit.back().isHighSurrogate() && !tail.isEmpty() && tail.front().isLowSurrogate()) fit.chop(1);
  return fit;
}

// Whether a text is another with one run of units taken out (none too): an edit that put nothing in.
bool onlyTakesOut(QStringView was, QStringView now) {
  if (now.size() > was.size()) return false;
  qsizetype start = 0;
  while (start < now.size() && was[start] == now[start]) ++start;
  return now.sliced(start) == was.right(now.size() - start);
}

}  // namespace

// Keeps a user's edit of a text box to the room its maximum length leaves: of the text the edit
// put in, only as many characters go in as there is room for, and the box's own text stays. Only
// an edit of the user's under way is judged, by the first change of the text Qt makes within it,
// which is refused where it is cut: what fits goes in after it as an edit of its own. Every other
// change (Undo, Redo, the program's text, what a handler does while the edit is told of) is the
// box's own and passes whole: Qt takes back a refused change only where the text before was
// accepted, and never one of Undo, Redo or a text set, so it refuses nothing else.
class CharLimit : public QValidator {
 public:
  explicit CharLimit(LineBox* box) : QValidator(box), box_(box) {}
  State validate(QString& input, int&) const override {
    if (box_->refusing_) return Invalid;
    LineBox::Edit* edit = box_->edit_;
    if (edit == nullptr || std::exchange(edit->judged, true)) return Acceptable;
    if (input == edit->foreseen.text) {
      const LineBox::Judged judged = box_->judge(edit->foreseen);
      if (judged.kind == LineBox::Judged::Whole) return Acceptable;
      edit->limited = true;
      if (judged.kind == LineBox::Judged::Cut) edit->pending = judged.fitted;
      return Invalid;
    }
    // Not an edit that puts text in as foreseen: a deletion, or no change (Enter asks whether the
    // text is acceptable). Every edit that puts text in is foreseen; were Qt to make one otherwise,
    // it is refused where it leaves more than the limit.
    if (box_->maxChars_ <= 0 || charCount(input) <= box_->maxChars_ || onlyTakesOut(edit->foreseen.before, input)) {
      return Acceptable;
    }
    edit->limited = true;
    return Invalid;
  }

 private:
  LineBox* box_;
};

LineBox::LineBox(QWidget* parent) : QLineEdit(parent) {
  QLineEdit::setMaxLength(32767);
  setValidator(new CharLimit(this));
  // A move of the caret, or a change of the text or selection, between the input method's events
  // ends the step a composition started.
  const auto stepEnds = [this] { composedOver_ = false; };
  connect(this, &QLineEdit::cursorPositionChanged, this, stepEnds);
  connect(this, &QLineEdit::selectionChanged, this, stepEnds);
  connect(this, &QLineEdit::textChanged, this, stepEnds);
  // Qt's Redo of a one-unit selection deleted with the caret at its start selects from before the
  // text (from -1), which the next edit would take out from there: it is no selection.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (hasSelectedText() && selectionStart() < 0) deselect();
  });
}

// A text longer than Qt's length of a text is cut at a character.
void LineBox::showText(const QString& text) { setText(fitting({}, text, {}, 0, maxLength())); }

// Qt can leave the caret past the end of the text: a click in text of mixed directions may map
// to a position after the last one, and a click beside a composition that the input method drops
// rather than commits is mapped in the text that still held the composition. Text put in there
// would follow spaces that fill the gap (QString::insert), which a full box takes back only in
// part. So before a key, a commit or a paste the caret, and a selection reaching past the end,
// come back to the end (Undo too leaves the caret there at times). Placed as a selection of
// nothing, the caret does not end the step that Undo takes back, as a move of it would.
void LineBox::caretIntoText() {
  const int end = static_cast<int>(text().size());
  const int caret = cursorPosition();
  if (!hasSelectedText()) {
    if (caret > end) setSelection(end, 0);
    return;
  }
  const int start = selectionStart();
  const int stop = selectionEnd();
  if (stop <= end) return;
  // The caret is one end of the selection, the anchor the other.
  const int anchor = std::min(caret == start ? stop : start, end);
  setSelection(anchor, std::min(caret, end) - anchor);
}

// A selection with an end inside a pair, where an input method put it, takes in the whole pair.
void LineBox::selectWholeChars() {
  if (!hasSelectedText()) return;
  const QString now = text();
  int start = selectionStart();
  int end = selectionEnd();
  const bool caretAtStart = cursorPosition() == start;
  if (pairAcross(now, start)) --start;
  if (pairAcross(now, end)) ++end;
  if (start == selectionStart() && end == selectionEnd()) return;
  if (caretAtStart) {
    setSelection(end, start - end);
  } else {
    setSelection(start, end - start);
  }
}

void LineBox::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly()) {
    event->ignore();
    return;
  }
  const bool joins = std::exchange(composedOver_, false);
  caretIntoText();
  const bool edits = !event->commitString().isEmpty() || event->replacementLength() > 0;
  if (!edits) {
    // A composition starting, changing or ending takes the selection away, as one step with the
    // commit that ends it: the characters the selection touches go whole.
    selectWholeChars();
    const QString was = text();
    QLineEdit::inputMethodEvent(event);
    composedOver_ = !event->preeditString().isEmpty() && (joins || text() != was);
    return;
  }
  // A range to replace that reaches past the end of the text, once the selection is gone, ends
  // there, and text put in past the end goes in at the end: Qt would fill the gap with spaces,
  // which a refused edit leaves behind, and keep a range past the end as a selection, which the
  // input method's next event takes away.
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int rest = static_cast<int>(text().size() - selectedText().size());
  const int from = std::min(event->replacementStart(), rest - start);
  const int length = std::clamp(event->replacementLength(), 0, rest - std::max(0, start + from));
  // The text goes in first, alone, so that what fits of it goes in with no composition under way;
  // then the composition and the caret or selection the input method asks for. Where the limit
  // cut the text, the places the input method named are not those it meant, and the caret stays
  // after what went in.
  QInputMethodEvent edit;
  edit.setCommitString(event->commitString(), from, length);
  const bool whole =
      userEdit(foresee(event->commitString(), from, length), [this, &edit] { QLineEdit::inputMethodEvent(&edit); }, joins);
  QList<QInputMethodEvent::Attribute> attributes = event->attributes();
  if (!whole) {
    attributes.removeIf([](const QInputMethodEvent::Attribute& a) { return a.type == QInputMethodEvent::Selection; });
  }
  if (!event->preeditString().isEmpty() || !attributes.isEmpty()) {
    // A composition starting takes the selection away: one a refused edit left stays text.
    if (!whole) deselect();
    QInputMethodEvent compose(event->preeditString(), attributes);
    QLineEdit::inputMethodEvent(&compose);
  }
  event->setAccepted(edit.isAccepted());
}

// Text dropped where the caret would fall past the end goes in at the end, as Qt's own drop puts
// it in elsewhere: the drag's caret gone, the text inserted as one step.
void LineBox::dropEvent(QDropEvent* event) {
  const QString dropped = event->mimeData()->text();
  const int at = cursorPositionAt(event->position().toPoint());
  if (isReadOnly() || dropped.isNull() || at <= text().size()) {
    // Qt's drop puts the text in at the caret it moves there, without the selection: moved there
    // first, the edit is the one the box foresees. Text dragged from the box itself has moved the
    // caret there already, and taken the selection away, on its way.
    if (!isReadOnly() && !dropped.isNull() && event->source() != this) setCursorPosition(at);
    userEdit(foresee(dropped), [this, event] { QLineEdit::dropEvent(event); });
    return;
  }
  setCursorPosition(static_cast<int>(text().size()));
  QDragLeaveEvent dragEnds;
  QLineEdit::dragLeaveEvent(&dragEnds);
  event->acceptProposedAction();
  userEdit(foresee(dropped), [this, &dropped] { insert(dropped); });
}

// The edit menu, in Chinese; its changes reach the model as typing does (textEdited), and a
// read-only box offers only Copy and Select All. Its Paste keeps to the maximum length.
void LineBox::contextMenuEvent(QContextMenuEvent* event) {
  useQtTranslations();
  QMenu* menu = createStandardContextMenu();
  // Qt's Paste entry, known by its text (before the tab and its shortcut).
  const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
  for (QAction* entry : menu->actions()) {
    if (entry->text().section(QLatin1Char('\t'), 0, 0) != pasteText) continue;
    disconnect(entry, &QAction::triggered, this, nullptr);
    connect(entry, &QAction::triggered, this, [this] { pasteWithinLimit(QClipboard::Clipboard, [this] { paste(); }); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void LineBox::keyPressEvent(QKeyEvent* event) {
  // Undo and Redo give back texts of the box's own: no edit of the user's to judge, and nothing
  // put in where the caret is.
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  caretIntoText();
  if (event->matches(QKeySequence::Paste)) {
    pasteWithinLimit(QClipboard::Clipboard, [this] { paste(); });
    event->accept();
    return;
  }
  userEdit(foresee(event->text()), [this, event] { QLineEdit::keyPressEvent(event); });
}

LineBox::Foreseen LineBox::foresee(const QString& incoming, int from, int length) const {
  Foreseen edit;
  edit.before = text();
  edit.incoming = incoming;
  const QString& was = edit.before;
  const bool replaces = hasSelectedText();
  const qsizetype first = replaces ? selectionStart() : 0;
  const qsizetype last = replaces ? selectionEnd() : 0;
  for (qsizetype i = 0; i < was.size(); ++i) {
    if (i < first || i >= last) edit.own.push_back(i);
  }
  const auto size = static_cast<qsizetype>(edit.own.size());
  const qsizetype at = std::clamp<qsizetype>((replaces ? first : cursorPosition()) + from, 0, size);
  edit.own.erase(edit.own.begin() + at, edit.own.begin() + std::clamp<qsizetype>(at + length, at, size));
  // Qt puts in no more units than its length of a text leaves room for.
  const QString in = incoming.left(std::max<qsizetype>(0, maxLength() - static_cast<qsizetype>(edit.own.size())));
  for (qsizetype i = 0; i < at; ++i) edit.text += was[edit.own[static_cast<std::size_t>(i)]];
  edit.text += in;
  for (auto i = static_cast<std::size_t>(at); i < edit.own.size(); ++i) edit.text += was[edit.own[i]];
  edit.start = at;
  edit.end = at + in.size();
  return edit;
}

// Where all of what comes in fits, Qt's edit as it is, also one that splits a pair of the box's.
// Elsewhere what fits of it, the box's own text around it; nothing where nothing fits, where what
// fits is what it replaced, or where the edit would leave a pair of the box's split.
LineBox::Judged LineBox::judge(const Foreseen& edit) const {
  const QStringView now(edit.text);
  const QStringView came = now.sliced(edit.start, edit.end - edit.start);
  // Nothing comes in (a key that types nothing takes out the selection), or all of it fits.
  if (edit.incoming.isEmpty()) return {};
  if (came.size() == edit.incoming.size() && (maxChars_ <= 0 || charCount(now) <= maxChars_)) return {};
  if (splitsPair(edit.before, edit.own, edit.start)) return {Judged::Refused, {}, {}};
  const QStringView head = now.left(edit.start);
  const QStringView tail = now.sliced(edit.end);
  Judged judged{Judged::Cut, fitting(head, edit.incoming, tail, maxChars_, maxLength()), {}};
  judged.fitted = {head.toString() + judged.fit + tail.toString(), static_cast<int>(head.size() + judged.fit.size())};
  if (judged.fit.isEmpty() || judged.fitted.text == edit.before) judged.kind = Judged::Refused;
  return judged;
}

bool LineBox::userEdit(const Foreseen& foreseen, const std::function<void()>& qtsEdit, bool joins) {
  const int caret = cursorPosition();
  const int anchor = !hasSelectedText() ? caret : caret == selectionStart() ? selectionEnd() : selectionStart();
  Edit edit;
  edit.foreseen = foreseen;
  Edit* const outer = std::exchange(edit_, &edit);
  qtsEdit();
  edit_ = outer;
  if (edit.pending) {
    // An edit that takes out units of the box's starts a step of its own in Qt's box.
    putIn(*edit.pending, joins && edit.foreseen.own.size() == static_cast<std::size_t>(edit.foreseen.before.size()));
  } else if (edit.limited && (cursorPosition() != caret || (hasSelectedText() ? selectionStart() != std::min(anchor, caret) || selectionEnd() != std::max(anchor, caret) : anchor != caret))) {
    // Qt's taking back of a refused edit that replaced units before the caret leaves the caret
    // where they stood: it comes back, with the selection.
    if (anchor == caret) {
      setCursorPosition(caret);
    } else {
      setSelection(anchor, caret - anchor);
    }
  }
  return !edit.limited;
}

// The part of the text that differs from the box's goes in in place of the box's as one edit, the
// caret after what the user put in.
void LineBox::putIn(const Fitted& fitted, bool joins) {
  const QString now = text();
  const QString& to = fitted.text;
  // The refused edit took with it the mark that ends the step before; a move of the caret puts it
  // back, so that Undo takes back this edit alone, unless it goes in with the step before.
  if (!joins && !now.isEmpty()) setCursorPosition(cursorPosition() == 0 ? 1 : 0);
  const qsizetype shorter = std::min(now.size(), to.size());
  qsizetype start = 0;
  while (start < shorter && now[start] == to[start]) ++start;
  qsizetype end = 0;
  while (end < shorter - start && now[now.size() - 1 - end] == to[to.size() - 1 - end]) ++end;
  // Selected without a move of the caret, which would end the step.
  setSelection(static_cast<int>(start), static_cast<int>(now.size() - end - start));
  insert(to.sliced(start, to.size() - end - start));
  setCursorPosition(fitted.caret);
}

// Pastes as much of the clipboard's text as the maximum length leaves room for, as a step of its
// own that Undo takes back alone, as Qt's own box of that maximum length does. `qtsPaste` is Qt's
// own paste of that text: where all of it fits, it pastes, and where none of it does, the limit
// refuses it; where part of it does, a paste refused by the limit leaves just the marks with which
// Qt's paste begins and ends a step of its own, around what fits.
void LineBox::pasteWithinLimit(QClipboard::Mode mode, const std::function<void()>& qtsPaste) {
  if (isReadOnly()) return;
  caretIntoText();
  const QString pasted = QGuiApplication::clipboard()->text(mode);
  const Judged judged = judge(foresee(pasted));
  if (judged.kind != Judged::Cut) {
    userEdit(foresee(pasted), qtsPaste);
    return;
  }
  const auto endStep = [&] {
    refusing_ = true;
    qtsPaste();
    refusing_ = false;
  };
  endStep();
  userEdit(foresee(judged.fit), [this, &judged] { insert(judged.fit); });
  endStep();
}

void MultiBox::contextMenuEvent(QContextMenuEvent* event) {
  useQtTranslations();
  QTextEdit::contextMenuEvent(event);
}

void MultiBox::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly()) {
    event->ignore();
    return;
  }
  QTextEdit::inputMethodEvent(event);
}

void LineBox::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the desktop's selection at the caret, without the text selected here.
  if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    pasteWithinLimit(QClipboard::Selection, [this, event] { QLineEdit::mouseReleaseEvent(event); });
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
  event->accept();
  if (releasedInside(this, event)) emit clicked();
}

MultiBox::MultiBox(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(false); }

void MultiBox::showText(const QString& text) {
  const int em = QFontInfo(font()).pixelSize();
  QTextBlockFormat lines;
  lines.setLineHeight(em, QTextBlockFormat::FixedHeight);
  // The spacing is set before the text goes in, so the text is laid out once, at its spacing;
  // text typed later takes it too.
  const QSignalBlocker quiet(document());
  document()->clear();
  QTextCursor caret(document());
  caret.setBlockFormat(lines);
  caret.insertText(text);
  caret.movePosition(QTextCursor::Start);
  setTextCursor(caret);
  document()->clearUndoRedoStacks();
}

void MultiBox::mouseReleaseEvent(QMouseEvent* event) {
  QTextEdit::mouseReleaseEvent(event);
  event->accept();
  if (event->button() == Qt::LeftButton) emit clicked();
}

Combo::Combo(QWidget* parent) : QComboBox(parent), editor_(new LineBox(this)) {
  // The list keeps the focus and hands its keys, input-method text and focus changes to the edit
  // box; a click in the edit box focuses the list. The list is built when it first drops down,
  // not with the box.
  editor_->setFrame(false);
  editor_->setFocusProxy(this);
  setAttribute(Qt::WA_InputMethodEnabled);
  connect(editor_, &QLineEdit::cursorPositionChanged, this, [this] { updateMicroFocus(); });
  connect(editor_, &QLineEdit::selectionChanged, this, [this] { updateMicroFocus(); });
  // An entry chosen from the list shows in the edit box, also when it was the selected one
  // already; the program's own changes of the selected position leave the text to the view,
  // which writes the model's.
  const auto showEntry = [this](int index) {
    if (index >= 0 && editor_->text() != itemText(index)) editor_->setText(itemText(index));
  };
  connect(this, &QComboBox::currentIndexChanged, editor_, showEntry);
  connect(this, &QComboBox::activated, editor_, showEntry);
  setDuplicatesEnabled(true);
  setMaxVisibleItems(16);
}

QString Combo::editText() const { return editor_->text(); }

void Combo::setLocked(bool locked) {
  locked_ = locked;
  editor_->setReadOnly(locked);
}

void Combo::showPopup() {
  if (locked_) return;
  view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  fitListToEntries();
  QComboBox::showPopup();
  // A list wider than the box may reach past the screen's edge: it moves back onto it.
  if (QWidget* popup = view()->window(); popup != this->window() && screen() != nullptr) {
    const QRect area = screen()->availableGeometry();
    if (popup->geometry().right() > area.right()) popup->move(std::max(area.left(), area.right() - popup->width() + 1), popup->y());
  }
}

// The drop-down list is at least as wide as its longest entry, so that no entry is cut.
void Combo::fitListToEntries() {
  QAbstractItemView* list = view();
  int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
  if (count() > maxVisibleItems()) width += list->verticalScrollBar()->sizeHint().width();
  list->setMinimumWidth(width);
}

// Drawn as an editable list: a sunken text field, whose text the edit box shows, and the button.
void Combo::initStyleOption(QStyleOptionComboBox* option) const {
  QComboBox::initStyleOption(option);
  option->editable = true;
  option->currentText.clear();
  option->currentIcon = QIcon();
}

void Combo::placeEditor() {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  editor_->setGeometry(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this));
}

void Combo::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  placeEditor();
}

void Combo::changeEvent(QEvent* event) {
  QComboBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) placeEditor();
}

bool Combo::event(QEvent* event) {
  // Shortcuts give way to what the edit box does with a key (Ctrl+A, Ctrl+C and the like).
  if (event->type() == QEvent::ShortcutOverride) return editor_->event(event);
  return QComboBox::event(event);
}

void Combo::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Arrow and paging keys would change the selection behind the model's back: only Alt+Down
    // and Alt+Up open the list.
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if ((event->modifiers() & Qt::AltModifier) && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        showPopup();
      }
      event->accept();
      return;
    case Qt::Key_F4:
      if (event->modifiers() == Qt::NoModifier) {
        showPopup();
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  editor_->event(event);
}

void Combo::keyReleaseEvent(QKeyEvent* event) { editor_->event(event); }

void Combo::inputMethodEvent(QInputMethodEvent* event) { editor_->event(event); }

// The input method asks about the edit box's text and caret, the caret's place in the list's
// own coordinates.
QVariant Combo::inputMethodQuery(Qt::InputMethodQuery query) const {
  QVariant answer = editor_->inputMethodQuery(query);
  if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
    answer = answer.toRectF().translated(editor_->pos());
  }
  return answer;
}

// The edit box's menu, as on Qt's own editable lists: the Menu key opens it at the caret, the right
// button anywhere on the list (its text, frame or button) at the pointer.
void Combo::contextMenuEvent(QContextMenuEvent* event) {
  QPoint at = editor_->mapFromGlobal(event->globalPos());
  if (event->reason() == QContextMenuEvent::Keyboard) at = editor_->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QContextMenuEvent forwarded(event->reason(), at, editor_->mapToGlobal(at), event->modifiers());
  QCoreApplication::sendEvent(editor_, &forwarded);
  event->accept();
}

void Combo::focusInEvent(QFocusEvent* event) {
  update();
  editor_->event(event);
}

void Combo::focusOutEvent(QFocusEvent* event) {
  update();
  editor_->event(event);
}

// The button opens the list; a press on the frame around the text does nothing, as in an
// editable list.
void Combo::mousePressEvent(QMouseEvent* event) {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  if (style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, event->position().toPoint(), this) ==
      QStyle::SC_ComboBoxArrow) {
    QComboBox::mousePressEvent(event);
    return;
  }
  QWidget::mousePressEvent(event);
}

void Combo::wheelEvent(QWheelEvent* event) { event->ignore(); }

ChoiceBox::ChoiceBox(QWidget* parent, bool option) : QWidget(parent) {
  if (option) {
    auto* radio = new QRadioButton(this);
    radio->setAutoExclusive(false);
    indicator_ = radio;
  } else {
    indicator_ = new QCheckBox(this);
  }
  indicator_->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(indicator_);
  indicator_->installEventFilter(this);
  label_ = new ClickLabel(this);
  label_->setWordWrap(true);
  label_->setCaptionWrap(true);
  label_->setTextFormat(Qt::PlainText);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The indicator's own toggle is undone: the model decides the value and the view mirrors it.
  connect(indicator_, &QAbstractButton::clicked, this, [this] { emit clicked(); });
  connect(label_, &ClickLabel::clicked, this, [this] { emit clicked(); });
  connect(label_, &ClickLabel::doubleClicked, this, [this] { emit doubleClicked(); });
}

void ChoiceBox::setChecked(int value) {
  const QSignalBlocker block(indicator_);
  if (auto* box = qobject_cast<QCheckBox*>(indicator_)) {
    box->setTristate(value == 2);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  } else {
    indicator_->setChecked(value != 0);
  }
}

// The parts are placed again for a new caption or font, unless a resize, which places them, is
// still to come (a window being built).
void ChoiceBox::setCaption(const QString& text) {
  label_->setText(text);
  if (!testAttribute(Qt::WA_PendingResizeEvent)) placeParts();
}

void ChoiceBox::setCaptionFont(const QFont& font) {
  label_->setFont(font);
  if (!testAttribute(Qt::WA_PendingResizeEvent)) placeParts();
}

void ChoiceBox::resizeEvent(QResizeEvent*) { placeParts(); }

void ChoiceBox::placeParts() {
  const QSize hint = indicator_->sizeHint();
  const int side = hint.width() > 0 ? std::min(hint.width(), 20) : 16;
  indicator_->setGeometry(0, (height() - hint.height()) / 2, side, hint.height());
  const int left = captionLeft(side);
  label_->setGeometry(left, 0, std::max(0, width() - left), height());
}

// The caption starts where the platform's own buttons start theirs, as far from the indicator
// as the style says; nearer, down to a pixel, where the caption would otherwise break into
// other lines or run past the control's right edge.
int ChoiceBox::captionLeft(int side) const {
  QStyleOptionButton option;
  option.initFrom(indicator_);
  option.rect = QRect(0, 0, width(), height());
  const bool radio = qobject_cast<QRadioButton*>(indicator_) != nullptr;
  const int platform = style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                               &option, indicator_).left();
  const int nearest = side + 1;
  const QString text = label_->text();
  if (platform <= nearest || text.isEmpty()) return std::max(platform, nearest);
  const TextWidths widthOf(label_->font());
  // Most captions are one line that fits at the platform's spacing.
  const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
  if (oneLine && widthOf(text) <= width() - platform) return platform;
  const auto advance = [&widthOf](const QString& word) { return widthOf(word); };
  // The caption's lines at a spacing, without the blanks that end them (before a line break of
  // its own, or at its end): those show nothing and move no word.
  const auto linesAt = [&](int left) {
    QStringList lines = breakLines(text, advance, width() - left, Wrap::Caption);
    for (QString& line : lines) {
      while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    }
    return lines;
  };
  const auto fit = [&](const QStringList& lines, int left) {
    return std::all_of(lines.begin(), lines.end(), [&](const QString& line) { return widthOf(line) <= width() - left; });
  };
  const QStringList wanted = linesAt(nearest);
  for (int left = platform; left > nearest; --left) {
    const QStringList lines = linesAt(left);
    if (lines == wanted && fit(lines, left)) return left;
  }
  return nearest;
}

// A double click on the indicator is a double click on the control, not a second toggle.
bool ChoiceBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != indicator_) return false;
  if (event->type() == QEvent::MouseButtonDblClick) {
    afterDouble_ = true;
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) emit doubleClicked();
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && std::exchange(afterDouble_, false)) return true;
  return false;
}

void ChoiceBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ChoiceBox::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (std::exchange(afterDouble_, false)) return;
  if (releasedInside(this, event)) emit clicked();
}

void ChoiceBox::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  afterDouble_ = true;
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

ShapeBox::ShapeBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void ShapeBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPen pen(colour);
  pen.setWidth(lineWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  const int inset = lineWidth / 2;
  painter.drawRect(rect().adjusted(inset, inset, -inset - 1 + (lineWidth % 2 == 0 ? 1 : 0), -inset - 1 + (lineWidth % 2 == 0 ? 1 : 0)));
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage& image = picture(asset, devicePixelRatioF());
  int offset = 0;
  if (frame) {
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    offset = kPictureFramePixels;
  }
  if (!image.isNull()) {
    painter.setClipRect(rect().adjusted(offset, offset, -offset, -offset));
    painter.drawImage(QPoint(offset, offset), image);
  }
}

void PictureView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (releasedInside(this, event)) emit clicked();
}

}  // namespace lh::view
