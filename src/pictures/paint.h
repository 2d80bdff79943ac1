// What every painter shares: fonts, fitting a text into its box, colours, and the one painter
// of the windows' drawings, which are plain data (forms/drawing.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <string_view>

#include "forms/drawing.h"

namespace lh::pictures {

QString qs(std::string_view text);
QColor toQColor(Colour colour);

// The smallest size a text is shrunk to so that it fits its box. A text that does not fit even
// then is drawn at this size past its box's edges, into room its drawing leaves free.
inline constexpr int kSmallestTextPixels = 10;

// How a text is drawn into its box: the pixel size, the style's shrunk (not below
// kSmallestTextPixels, nor the style's own if that is smaller) until every line fits the box's
// width and the lines its height; and the rectangle the lines take at that size, placed in the
// box by the style's alignment.
struct TextFit {
  int pixels = 0;
  QRectF extent;
};
TextFit fitText(const QRectF& box, const QString& text, const TextStyle& style);

// Paints a drawing onto an image of its size.
void paintDrawing(QPainter& p, const Drawing& drawing);

}  // namespace lh::pictures
