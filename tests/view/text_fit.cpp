#include "text_fit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <cmath>
#include <map>

#include "qtview/widgets.h"

namespace lh::view {
namespace {

int distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

std::string utf8(const QString& s) { return s.toStdString(); }

// A control by the name the view gave it (or its nearest named parent's).
std::string controlName(const QWidget* w) {
  while (w != nullptr && w->objectName().isEmpty()) w = w->parentWidget();
  return w != nullptr ? utf8(w->objectName()) : std::string("?");
}

std::string name(const QLabel* label) { return controlName(label) + " \"" + utf8(label->text()) + "\""; }

// Whether a control stacked above the label covers all of it (a box shown over the labels on
// purpose): then the label is hidden, not cut.
bool overlaid(const QWidget* label, const QWidget* window) {
  const QWidget* node = label;
  while (node != window && node->parentWidget() != nullptr) {
    const QWidget* parent = node->parentWidget();
    const QRect area(label->mapTo(parent, QPoint(0, 0)), label->size());
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(node)) + 1; i < siblings.size(); ++i) {
      const auto* s = qobject_cast<const QWidget*>(siblings[i]);
      if (s != nullptr && !s->isWindow() && s->isVisibleTo(parent) && s->geometry().contains(area)) return true;
    }
    node = parent;
  }
  return false;
}

// The pixels a character inks, from its pen position (the origin of its baseline), drawn alone
// in the font.
const std::vector<QPoint>& glyphInk(const QFont& font, const QString& character) {
  static std::map<std::pair<QString, QString>, std::vector<QPoint>> cache;
  const auto key = std::make_pair(font.key(), character);
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  const int em = std::max(8, QFontInfo(font).pixelSize());
  const QPoint pen(2 * em, 3 * em);
  QImage image(5 * em, 5 * em, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(pen, character);
  painter.end();
  std::vector<QPoint> ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) ink.push_back(QPoint(x, y) - pen);
    }
  }
  return cache.emplace(key, std::move(ink)).first->second;
}

// What became of one character's ink on the screen.
struct CharacterInk {
  QString text;
  int line = 0;
  int visible = 0;
  int covered = 0;     // under another control
  int beyondSide = 0;  // past the label's left or right edge (or above it)
  int below = 0;       // below the label's bottom edge
  int missing = 0;     // not drawn by the label where its line puts it
  std::string coveredBy;
};

// How a label's text wraps: our labels know; another wraps as a label's text if it wraps at all.
Wrap wrapOf(const QLabel* label) {
  if (const auto* own = qobject_cast<const ClickLabel*>(label)) return own->wrap();
  return label->wordWrap() ? Wrap::Label : Wrap::None;
}

// The lines of a caption break where they break in the font the layouts were drawn for: every
// printable ASCII character half an em wide, every other character an em.
void checkBreaks(const QLabel* label, const std::vector<TextRun>& runs, std::vector<std::string>& found) {
  QStringList drawn;
  for (const TextRun& run : runs) {
    while (drawn.size() <= run.line) drawn << QString();
    drawn[run.line] += run.text;
  }
  const double em = QFontInfo(label->font()).pixelSize();
  const auto songAdvance = [em](const QString& word) {
    double width = 0;
    for (const QChar c : word) {
      if (c.isLowSurrogate()) continue;
      width += c.unicode() >= 0x20 && c.unicode() < 0x7F ? em / 2 : em;
    }
    return width;
  };
  const QString text = label->text();
  const Wrap wrap = wrapOf(label);
  QStringList layout =
      wrap != Wrap::None ? breakLines(text, songAdvance, label->contentsRect().width(), wrap) : QStringList{text};
  // Blanks at the end of a line show nothing, nor does a line that a blank alone broke off.
  for (QStringList* lines : {&drawn, &layout}) {
    for (QString& line : *lines) {
      while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    }
    while (!lines->isEmpty() && lines->back().isEmpty()) lines->removeLast();
  }
  if (drawn == layout) return;
  auto joined = [](const QStringList& lines) { return "\"" + utf8(lines.join(QStringLiteral("\" / \""))) + "\""; };
  found.push_back(name(label) + ": broken into " + std::to_string(drawn.size()) + " lines " + joined(drawn) +
                  ", the layout's font gives " + std::to_string(layout.size()) + " " + joined(layout));
}

// The faults of one caption: the ink its text would have, laid out as the view lays it out,
// against what the label and the window show.
void checkCaption(QWidget* window, const QImage& screen, QLabel* label, std::vector<std::string>& found) {
  const QRect box = label->contentsRect();
  const std::vector<TextRun> runs =
      controlTextRuns(box, label->text(), label->font(), label->alignment(), wrapOf(label));
  if (runs.empty()) return;
  checkBreaks(label, runs, found);
  const QImage own = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb pen =
      label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText).rgb();
  const QRgb paper = label->palette().color(QPalette::Active, QPalette::Window).rgb();
  const int contrast = std::max(1, distance(pen, paper));
  const QPoint origin = label->mapTo(window, QPoint(0, 0));
  const QFontMetricsF metrics(label->font());

  std::vector<CharacterInk> characters;
  for (const TextRun& run : runs) {
    double x = run.origin.x();
    for (qsizetype i = 0; i < run.text.size(); ++i) {
      const qsizetype length = run.text[i].isHighSurrogate() && i + 1 < run.text.size() ? 2 : 1;
      CharacterInk c;
      c.text = run.text.mid(i, length);
      c.line = run.line;
      const QPoint at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(run.origin.y())));
      x += metrics.horizontalAdvance(c.text);
      i += length - 1;
      for (const QPoint& dot : glyphInk(label->font(), c.text)) {
        const QPoint p = at + dot;
        if (p.y() >= box.bottom() + 1) {
          ++c.below;
        } else if (!box.contains(p)) {
          ++c.beyondSide;
        } else if (distance(own.pixel(p), pen) * 3 > contrast * 2) {
          ++c.missing;
        } else {
          // Inked in the label's own painting: is it so on the screen?
          const QPoint s = origin + p;
          const QWidget* over = window->childAt(s);
          // Another label's text crossing this one is not a control laid over it.
          if (screen.rect().contains(s) && distance(screen.pixel(s), own.pixel(p)) * 5 > contrast * 2 &&
              qobject_cast<const ClickLabel*>(over) == nullptr) {
            ++c.covered;
            if (c.coveredBy.empty()) c.coveredBy = controlName(over);
          } else {
            ++c.visible;
          }
        }
      }
      if (c.visible + c.covered + c.beyondSide + c.below + c.missing > 0) characters.push_back(std::move(c));
    }
  }
  if (characters.empty()) return;

  // Lines: shown, cut by the bottom edge, or below it altogether.
  std::map<int, std::pair<int, int>> lines;  // line: ink shown (or covered), ink below the edge
  for (const CharacterInk& c : characters) {
    lines[c.line].first += c.visible + c.covered;
    lines[c.line].second += c.below;
  }
  int lost = 0;
  for (const auto& [line, ink] : lines) {
    if (ink.first == 0 && ink.second > 0) {
      ++lost;
    } else if (ink.second > 0) {
      found.push_back(name(label) + ": line " + std::to_string(line + 1) + " is cut by its bottom edge");
    }
  }
  if (lost > 0) {
    found.push_back(name(label) + ": broken into " + std::to_string(lines.size()) + " lines, its label shows " +
                    std::to_string(lines.size() - static_cast<std::size_t>(lost)));
  }

  // Characters cut at an edge of the label or of a control over it, or hidden under a control;
  // a character that the label draws elsewhere than its layout puts it (a pixel or two of an
  // outline's edge may fall either way).
  for (const CharacterInk& c : characters) {
    if (c.missing * 2 > c.visible + c.covered + c.missing) {
      found.push_back(name(label) + ": \"" + utf8(c.text) + "\" is not drawn where its line puts it");
    }
    if (c.beyondSide > 0 && c.visible > 0) {
      found.push_back(name(label) + ": \"" + utf8(c.text) + "\" is cut at the label's edge");
    } else if (c.beyondSide > 0 && c.visible + c.covered + c.below == 0) {
      found.push_back(name(label) + ": \"" + utf8(c.text) + "\" lies past the label's edge");
    }
    if (c.covered > 0) {
      found.push_back(name(label) + ": \"" + utf8(c.text) + "\" is " + (c.visible > 0 ? "cut at the edge of " : "hidden under ") +
                      c.coveredBy);
    }
  }
}

// Every entry of a drop-down list fits the list's width when it drops down.
void checkDropDown(QComboBox* combo, std::vector<std::string>& found) {
  if (combo->count() == 0) return;
  combo->showPopup();
  QAbstractItemView* list = combo->view();
  if (list->isVisible()) {
    const int room = list->viewport()->width();
    for (int row = 0; row < combo->count(); ++row) {
      const int need = list->sizeHintForIndex(list->model()->index(row, combo->modelColumn())).width();
      if (need > room) {
        found.push_back(controlName(combo) + ": the drop-down entry \"" + utf8(combo->itemText(row)) + "\" needs " +
                        std::to_string(need) + " pixels, its list is " + std::to_string(room) + " wide");
        break;
      }
    }
  }
  combo->hidePopup();
}

// Entries padded with blanks into columns line up: every field after a blank starts where its
// column puts it, a column being half an em and a wide character two columns.
void checkColumns(const QComboBox* combo, std::vector<std::string>& found) {
  const QFont font = combo->view()->font();
  const QFontMetricsF metrics(font);
  const double column = QFontInfo(font).pixelSize() / 2.0;
  for (int row = 0; row < combo->count(); ++row) {
    const QString entry = combo->itemText(row);
    if (!entry.contains(QStringLiteral("  "))) continue;  // not padded
    int columns = 0;
    for (qsizetype i = 0; i < entry.size(); ++i) {
      if (i > 0 && entry[i] != QLatin1Char(' ') && entry[i - 1] == QLatin1Char(' ')) {
        const double at = metrics.horizontalAdvance(entry.left(i));
        if (std::abs(at - columns * column) > 0.5) {
          found.push_back(controlName(combo) + ": the padded entries do not line up: in \"" + utf8(entry) + "\" \"" +
                          utf8(entry.mid(i).section(QLatin1Char(' '), 0, 0)) + "\" starts at " +
                          std::to_string(static_cast<int>(std::lround(at))) + " pixels, its column at " +
                          std::to_string(static_cast<int>(std::lround(columns * column))));
          return;
        }
      }
      if (!entry[i].isLowSurrogate()) columns += isWide(entry[i]) ? 2 : 1;
    }
  }
}

}  // namespace

std::vector<std::string> textFaults(QWidget* window) {
  std::vector<std::string> found;
  const QImage screen = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (ClickLabel* label : window->findChildren<ClickLabel*>()) {
    if (!label->isVisibleTo(window) || label->text().isEmpty() || label->width() <= 0) continue;
    if (overlaid(label, window)) continue;
    checkCaption(window, screen, label, found);
  }
  for (QComboBox* combo : window->findChildren<QComboBox*>()) {
    if (!combo->isVisibleTo(window)) continue;
    checkDropDown(combo, found);
    checkColumns(combo, found);
  }
  return found;
}

}  // namespace lh::view
