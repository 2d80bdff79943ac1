// Positions on the desktop are compared in the X server's pixels. Qt puts a position given in
// its logical pixels at that position times the screen's scale, rounded (the screen stands at
// the origin); the model's twips are a fifteenth of a logical pixel. Shared by the desktop
// checks.
#pragma once

#include <QGuiApplication>
#include <QPoint>

#include <cmath>

namespace lh::tools {

inline double scale() { return qApp->devicePixelRatio(); }
inline int device(double logical) { return static_cast<int>(std::lround(logical * scale())); }
inline QPoint device(QPoint logical) { return {device(logical.x()), device(logical.y())}; }
inline QPoint pixelOfTwips(int left, int top) { return {device(left / 15.0), device(top / 15.0)}; }

}  // namespace lh::tools
