// What every painter shares: fonts, fitting a text into its box, colours, and the one painter
// of the windows' drawings, which are plain data (forms/drawing.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <span>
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

// A size and weight the drawings' texts are drawn at.
struct TextSize {
  int pixels = 0;
  bool bold = false;
};
// Every size and weight a drawing's text is drawn at, the commonest first.
std::span<const TextSize> drawnTextSizes();

// Makes the font of one size and its font engines for Latin and Greek text, as a drawing would
// on its first text of that size: the program does it for every drawn size while it waits for
// the user, so that the windows' first openings do not.
void prepareTextSize(TextSize size);

// Paints a drawing onto an image of its size.
void paintDrawing(QPainter& p, const Drawing& drawing);

}  // namespace lh::pictures
