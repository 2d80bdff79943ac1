#include "qtview/pictures.h"

#include <map>
#include <string>

namespace lh::view {

const QImage& picture(std::string_view name) {
  static std::map<std::string, QImage, std::less<>> cache;
  if (const auto it = cache.find(name); it != cache.end()) return it->second;
  QImage image;
  for (auto sources : {chartPictures(), fitsPictures()}) {
    for (const auto& source : sources) {
      if (source.name != name) continue;
      image = QImage(source.width, source.height, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      source.paint(painter);
    }
  }
  return cache.emplace(std::string(name), std::move(image)).first->second;
}

}  // namespace lh::view
