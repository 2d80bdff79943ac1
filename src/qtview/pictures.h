// Pictures drawn by the program itself: charts, drawings, icons and the hotspot cursor.
// The model names a picture; the view asks here for the image of that name.
#pragma once

#include <QImage>
#include <QPainter>
#include <span>
#include <string_view>

namespace lh::view {

// One picture: its name as the model uses it, its size in pixels and the code that paints it
// onto a white image of that size.
struct PictureSource {
  std::string_view name;
  int width;
  int height;
  void (*paint)(QPainter& painter);
};

// The charts of the units window (charts_pictures.cpp).
std::span<const PictureSource> chartPictures();
// The fit charts of the preferred-fits window (fits_pictures.cpp).
std::span<const PictureSource> fitsPictures();

// The shared 32 x 32 window icon, the 48 x 48 program icon and the 32 x 32 hand cursor
// (icons.cpp).
QImage windowIcon();
QImage programIcon();
QImage handCursor();

// The picture of that name, painted once and kept; a null image for an unknown name.
const QImage& picture(std::string_view name);

}  // namespace lh::view
