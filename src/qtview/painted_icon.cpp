#include "qtview/painted_icon.h"

#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace lh::view {
namespace {

// The pictures, each painted at its side the first time it is asked for and then shared by
// every copy of the icon. Each is kept as an icon of its own, which makes the disabled and
// selected looks from it as Qt does for any picture.
struct Pictures {
  QList<int> sides;
  std::function<QImage(int)> paint;
  std::map<int, QIcon> painted;

  const QIcon& at(int side) {
    auto it = painted.find(side);
    if (it == painted.end()) it = painted.emplace(side, QIcon(QPixmap::fromImage(paint(side)))).first;
    return it->second;
  }
};

int sideOf(const QSize& size) { return std::min(size.width(), size.height()); }

class PaintedIconEngine : public QIconEngine {
 public:
  explicit PaintedIconEngine(std::shared_ptr<Pictures> pictures) : pictures_(std::move(pictures)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = static_cast<int>(std::lround(sideOf(rect.size()) * ratio));
    if (side > 0) pictures_->at(side).paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  // A picture is painted at the side asked for, in device pixels, rather than scaled from
  // another: the platform asks each of the sides the icon offers, times the screen's ratio.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int side = sideOf(size);
    if (side <= 0) return {};
    return pictures_->at(side).pixmap(QSize(side, side), 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
    return pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::max(0, sideOf(size));
    return QSize(side, side);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const int side : pictures_->sides) sizes << QSize(side, side);
    return sizes;
  }
  QString key() const override { return QStringLiteral("lingheng-painted"); }
  QIconEngine* clone() const override { return new PaintedIconEngine(pictures_); }

 private:
  std::shared_ptr<Pictures> pictures_;
};

}  // namespace

QIcon paintedIcon(QList<int> sides, std::function<QImage(int side)> paint) {
  return QIcon(new PaintedIconEngine(std::make_shared<Pictures>(Pictures{std::move(sides), std::move(paint), {}})));
}

}  // namespace lh::view
