// Icons painted by code when they are first shown. A window's icon is asked for only by a
// platform that shows it, and the menu bar's overflow button only when entries do not fit, so
// an icon that is never shown costs nothing.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <functional>

namespace lh::view {

// An icon with one picture for each side in `sides` (square, in pixels), each painted by
// `paint` the first time the icon is drawn or a picture of it is asked for.
QIcon paintedIcon(QList<int> sides, std::function<QImage(int side)> paint);

}  // namespace lh::view
