#include "qtview/pictures.h"

namespace lh::view {

QImage windowIcon() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

QImage programIcon() {
  QImage image(48, 48, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

QImage handCursor() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace lh::view
