#include "qtview/widgets.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QFontMetricsF>
#include <cmath>
#include <utility>

#include "forms/drawing.h"
#include "qtview/pictures.h"

namespace lh::view {

namespace {
bool releasedInside(QWidget* w, QMouseEvent* event) {
  return event->button() == Qt::LeftButton && w->rect().contains(event->position().toPoint());
}
}  // namespace

namespace {

bool isWide(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
         (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

// Breaks text into lines as our word-wrapped labels do: between words,
// before and after each wide (CJK) character, and at line breaks. Blanks take room like any
// character; the one blank at which a line breaks is dropped, the rest start the next line.
QStringList wrapLines(const QString& text, const QFontMetricsF& fm, double width) {
  QStringList lines;
  QString line;
  double x = 0;
  auto breakLine = [&] {
    lines << line;
    line.clear();
    x = 0;
  };
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
      breakLine();
      i += 2;
      continue;
    }
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
      breakLine();
      ++i;
      continue;
    }
    if (c == QLatin1Char(' ')) {
      const double w = fm.horizontalAdvance(c);
      if (x + w > width && x > 0) {
        breakLine();  // the blank at the break is dropped
      } else {
        line += c;
        x += w;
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
    const double w = fm.horizontalAdvance(word);
    if (x + w > width && x > 0) breakLine();
    line += word;
    x += w;
    i = j;
  }
  lines << line;
  return lines;
}

}  // namespace

void drawControlText(QPainter& painter, const QRect& box, const QString& text, const QFont& font,
                     Qt::Alignment align, bool wrap) {
  if (text.isEmpty()) return;
  const QFontMetricsF fm(font);
  const double em = QFontInfo(font).pixelSize();
  const double lineHeight = std::ceil(em * 1.08);
  const QStringList lines = wrap ? wrapLines(text, fm, box.width()) : QStringList{text};
  // Baseline at 0.86 em below the line's top, as the layouts' CJK font places it.
  double top = box.top() + std::round(em * 0.86);
  if (align & Qt::AlignVCenter) top += std::max(0.0, (box.height() - lineHeight * static_cast<double>(lines.size())) / 2);
  painter.save();
  painter.setFont(font);
  painter.setClipRect(box);
  for (const QString& line : lines) {
    const double w = fm.horizontalAdvance(line);
    if (w > box.width() && box.width() > 0) {
      // A line that cannot be broken is narrowed to fit rather than cut off.
      painter.save();
      painter.translate(box.left(), top);
      painter.scale(box.width() / w, 1.0);
      painter.drawText(QPointF(0, 0), line);
      painter.restore();
    } else {
      double x = box.left();
      if (align & Qt::AlignHCenter) x += (box.width() - w) / 2;
      if (align & Qt::AlignRight) x += box.width() - w;
      painter.drawText(QPointF(x, top), line);
    }
    top += lineHeight;
  }
  painter.restore();
}

void ClickLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  drawControlText(painter, contentsRect(), text(), font(), alignment(), wordWrap());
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
  drawControlText(painter, textBox.adjusted(1, 0, 0, 0), caption, font(), Qt::AlignLeft, false);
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

void LineBox::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  event->accept();
  if (releasedInside(this, event)) emit clicked();
}

void MultiBox::mouseReleaseEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseReleaseEvent(event);
  event->accept();
  if (event->button() == Qt::LeftButton) emit clicked();
}

Combo::Combo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  setDuplicatesEnabled(true);
  setMaxVisibleItems(16);
}

void Combo::setLocked(bool locked) {
  locked_ = locked;
  if (lineEdit() != nullptr) lineEdit()->setReadOnly(locked);
}

void Combo::showPopup() {
  if (!locked_) QComboBox::showPopup();
}

void Combo::keyPressEvent(QKeyEvent* event) {
  // Arrow and paging keys would change the selection behind the model's back: only Alt+Down
  // and Alt+Up open the list.
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if ((event->modifiers() & Qt::AltModifier) && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        showPopup();
      }
      event->accept();
      return;
    default:
      break;
  }
  QComboBox::keyPressEvent(event);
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

void ChoiceBox::resizeEvent(QResizeEvent*) {
  const QSize hint = indicator_->sizeHint();
  const int side = hint.width() > 0 ? std::min(hint.width(), 20) : 16;
  indicator_->setGeometry(0, (height() - hint.height()) / 2, side, hint.height());
  label_->setGeometry(side + 1, 0, std::max(0, width() - side - 1), height());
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
