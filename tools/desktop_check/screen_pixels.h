// Positions on the desktop are compared in the X server's pixels. Qt puts a position given in
// its logical pixels on a screen at the screen's corner plus its offset from there times the
// screen's scale, rounded (the first screen stands at the origin); the model's twips are a
// fifteenth of a logical pixel. Shared by the desktop checks.
#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>

#include <cmath>

namespace lh::tools {

// The first screen's scale.
inline double scale() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary != nullptr ? primary->devicePixelRatio() : qApp->devicePixelRatio();
}
inline int device(double logical) { return static_cast<int>(std::lround(logical * scale())); }
inline QPoint device(QPoint logical) { return {device(logical.x()), device(logical.y())}; }

// The screen that holds a logical position, and the one that holds a screen pixel: the first in
// Qt's list (on a desktop of two screens the X server also names one screen over both), else the
// first screen.
inline const QScreen* screenAtLogical(QPointF logical) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (QRectF(screen->geometry()).contains(logical)) return screen;
  }
  return QGuiApplication::primaryScreen();
}
inline const QScreen* screenAtPixel(QPoint pixel) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->geometry();
    const double s = screen->devicePixelRatio();
    if (QRect(g.topLeft(), QSize(static_cast<int>(g.width() * s), static_cast<int>(g.height() * s))).contains(pixel)) {
      return screen;
    }
  }
  return QGuiApplication::primaryScreen();
}

// The screen's pixel nearest to a position in twips.
inline QPoint pixelOfTwips(int left, int top) {
  const QPointF logical(left / 15.0, top / 15.0);
  const QScreen* screen = screenAtLogical(logical);
  if (screen == nullptr) return {device(logical.x()), device(logical.y())};
  const QPointF corner = screen->geometry().topLeft();
  const QPointF pixel = corner + (logical - corner) * screen->devicePixelRatio();
  return {static_cast<int>(std::lround(pixel.x())), static_cast<int>(std::lround(pixel.y()))};
}

}  // namespace lh::tools
