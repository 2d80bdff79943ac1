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

// The program's icon, a caliper on a rounded tile inside a transparent margin, painted at a
// side in pixels onto `p` (an image, or a scalable drawing of that size). Each side is drawn for
// its pixels: below 48 drawings made for 16, 24 and 32 pixels; from 48 one drawing with outlines,
// the beam's scale and the vernier; every edge on a whole pixel.
void paintProgramIcon(QPainter& p, int side);
QImage programIconAt(int side);
// The sides the desktop gets the icon at: the window manager from each window, the icon theme
// from the package.
inline constexpr int kProgramIconSides[] = {16, 24, 32, 48, 64, 128, 256};

// The 32 x 32 hand cursor (icons.cpp).
QImage handCursor();

// The picture of that name at the given device pixel ratio, painted once and kept; a null
// image for an unknown name. Its device-independent size is the registered size.
const QImage& picture(std::string_view name, qreal devicePixelRatio = 1.0);

}  // namespace lh::view
