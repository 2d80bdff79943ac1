#include "qtview/pictures.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace lh::view {
namespace {

std::vector<PictureSource>& registry() {
  static std::vector<PictureSource> sources;
  return sources;
}

std::map<std::pair<std::string, int>, QImage, std::less<>>& cache() {
  static std::map<std::pair<std::string, int>, QImage, std::less<>> images;
  return images;
}

}  // namespace

void registerPicture(PictureSource source) {
  auto& sources = registry();
  for (auto& existing : sources) {
    if (existing.name == source.name) {
      existing = std::move(source);
      cache().clear();
      return;
    }
  }
  sources.push_back(std::move(source));
}

const std::vector<PictureSource>& registeredPictures() { return registry(); }

const QImage& picture(std::string_view name, qreal devicePixelRatio) {
  // Ratios are kept in hundredths, so a screen's ratio always finds the same image.
  const int ratioKey = std::max(100, static_cast<int>(std::lround(devicePixelRatio * 100)));
  const auto key = std::make_pair(std::string(name), ratioKey);
  auto& images = cache();
  if (const auto it = images.find(key); it != images.end()) return it->second;
  QImage image;
  for (const auto& source : registry()) {
    if (source.name != name) continue;
    const qreal ratio = ratioKey / 100.0;
    image = QImage(static_cast<int>(std::ceil(source.width * ratio)), static_cast<int>(std::ceil(source.height * ratio)),
                   QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    source.paint(painter);
    break;
  }
  return images.emplace(key, std::move(image)).first->second;
}

}  // namespace lh::view
