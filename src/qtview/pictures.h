// The view's pictures: every picture the model can name is registered here with its size and
// the code that paints it, and is painted once per device pixel ratio and kept. Icons and the
// hotspot cursor are the program's own.
#pragma once

#include <QImage>
#include <QPainter>
#include <functional>
#include <string_view>
#include <vector>

namespace lh::view {

// One picture: its name as the model uses it, its size in logical pixels and the code that
// paints it onto a white image of that size.
struct PictureSource {
  std::string_view name;
  int width;
  int height;
  std::function<void(QPainter&)> paint;
};

// Registers a picture under its name; a second registration of a name replaces the first.
void registerPicture(PictureSource source);
const std::vector<PictureSource>& registeredPictures();

// The shared 32 x 32 window icon, the 48 x 48 program icon and the 32 x 32 hand cursor
// (icons.cpp).
QImage windowIcon();
QImage programIcon();
QImage handCursor();
// The program's icon at any side, as the desktop's icon theme wants it: the window icon's
// drawing up to 32 pixels, the program icon's (with the beam's scale and the vernier) from 48.
QImage programIconAt(int side);

// The picture of that name at the given device pixel ratio, painted once and kept; a null
// image for an unknown name. Its device-independent size is the registered size.
const QImage& picture(std::string_view name, qreal devicePixelRatio = 1.0);

}  // namespace lh::view
