// Icons painted by code when they are first shown. A window's icon is asked for only by a
// platform that shows it, and the menu bar's overflow button only when entries do not fit, so
// an icon that is never shown costs nothing.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <functional>

namespace lh::view {

// An icon offering a picture for each side in `sides` (square, in pixels). `paint` draws the
// picture for any side; each side is painted once, the first time it is drawn or asked for,
// at that side, and shared by every copy of the icon.
QIcon paintedIcon(QList<int> sides, std::function<QImage(int side)> paint);

}  // namespace lh::view
