#include "text_fit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <cmath>

#include "qtview/widgets.h"

namespace lh::view {
namespace {

int distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

std::string name(const QWidget* w) {
  const QWidget* named = w;
  while (named != nullptr && named->objectName().isEmpty()) named = named->parentWidget();
  return (named != nullptr ? named->objectName().toStdString() : std::string("?")) + " \"" +
         static_cast<const QLabel*>(w)->text().toStdString() + "\"";
}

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

}  // namespace

std::vector<std::string> clippedTexts(QWidget* window) {
  std::vector<std::string> found;
  const QImage screen = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (ClickLabel* label : window->findChildren<ClickLabel*>()) {
    if (!label->isVisibleTo(window) || label->text().isEmpty() || label->width() <= 0) continue;
    if (overlaid(label, window)) continue;
    // The label painted on its own: the pixels its text inks at least a third.
    const QImage own = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb pen = label->palette().color(QPalette::Active, QPalette::WindowText).rgb();
    const QRgb paper = label->palette().color(QPalette::Active, QPalette::Window).rgb();
    const int contrast = std::max(1, distance(pen, paper));
    const QPoint origin = label->mapTo(window, QPoint(0, 0));
    int ink = 0;
    int hidden = 0;
    QString coveredBy;
    int lastColumnInk = 0;
    for (int y = 0; y < own.height(); ++y) {
      for (int x = 0; x < own.width(); ++x) {
        const QRgb mine = own.pixel(x, y);
        if (distance(mine, pen) * 3 > contrast * 2) continue;
        ++ink;
        if (x == own.width() - 1) ++lastColumnInk;
        // On the screen something else stands there: a control covers that part.
        const QPoint at = origin + QPoint(x, y);
        if (!screen.rect().contains(at) || distance(screen.pixel(at), mine) * 5 <= contrast * 2) continue;
        // Another label's text crossing this one is not a control laid over it.
        const QWidget* over = window->childAt(at);
        if (qobject_cast<const ClickLabel*>(over) != nullptr) continue;
        ++hidden;
        const QWidget* named = over;
        while (named != nullptr && named->objectName().isEmpty()) named = named->parentWidget();
        if (named != nullptr && coveredBy.isEmpty()) coveredBy = named->objectName();
      }
    }
    if (hidden > 0) {
      found.push_back(name(label) + ": " + std::to_string(hidden) + " of " + std::to_string(ink) +
                      " pixels of its text are covered" +
                      (coveredBy.isEmpty() ? std::string() : " by " + coveredBy.toStdString()));
    }
    // A text wider than the label whose pixels reach the label's last column is cut there.
    const QFontMetricsF metrics(label->font());
    if (metrics.horizontalAdvance(label->text()) > label->contentsRect().width() && lastColumnInk > 0) {
      found.push_back(name(label) + ": its text runs into its right edge");
    }
  }
  return found;
}

}  // namespace lh::view
