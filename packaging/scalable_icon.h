// The program's icon as a scalable drawing (SVG), made by the same code that paints its pictures.
#pragma once

#include <QByteArray>

namespace lh::packaging {

// The side, in the drawing's units, that the scalable icon is drawn at: the largest picture's.
inline constexpr int kScalableIconSide = 256;

// The SVG document of the icon.
QByteArray scalableProgramIcon();

}  // namespace lh::packaging
