#include "qtview/painted_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <memory>
#include <utility>

namespace lh::view {
namespace {

// The pictures, once painted, are shared by every copy of the icon.
struct Pictures {
  QList<int> sides;
  std::function<QImage(int)> paint;
  QIcon painted;

  const QIcon& icon() {
    if (painted.isNull()) {
      for (const int side : sides) painted.addPixmap(QPixmap::fromImage(paint(side)));
    }
    return painted;
  }
};

class PaintedIconEngine : public QIconEngine {
 public:
  explicit PaintedIconEngine(std::shared_ptr<Pictures> pictures) : pictures_(std::move(pictures)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    pictures_->icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pictures_->icon().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return pictures_->icon().pixmap(size / scale, scale, mode, state);
  }
  // The size a picture would have, known without painting it: the smallest side that covers
  // the size asked for (else the largest), made no larger than that size.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int wanted = std::min(size.width(), size.height());
    int side = 0;
    for (const int s : pictures_->sides) {
      if (side == 0 || (s >= wanted && (side < wanted || s < side)) || (side < wanted && s > side)) side = s;
    }
    return QSize(side, side).boundedTo(size);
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
