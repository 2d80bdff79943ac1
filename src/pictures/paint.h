// What every painter shares: fonts, fitting a text into its box, colours, and the one painter
// of the windows' drawings, which are plain data (forms/drawing.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <span>
#include <string_view>
#include <vector>

#include "forms/drawing.h"

namespace lh::pictures {

QString qs(std::string_view text);
QColor toQColor(Colour colour);

// The smallest size a text is shrunk to so that it fits its box. A text that does not fit even
// then is drawn at this size past its box's edges, into room its drawing leaves free.
inline constexpr int kSmallestTextPixels = 10;

// How a text is drawn into its box at a pixel ratio: the pixel size, the style's shrunk (not below
// kSmallestTextPixels, nor the style's own if that is smaller) until every line fits the box's
// width and the lines its height; and the rectangle the lines take at that size, from the first
// line's top to the last one's bottom at the style's line pitch, placed in the box by the style's
// alignment.
struct TextFit {
  int pixels = 0;
  QRectF extent;
};
TextFit fitText(const QRectF& box, const QString& text, const TextStyle& style, double pixelRatio = 1);

// Where a run of a picture text stands: on its line, or lowered or raised off it (sub- and
// superscripts, drawn as the Latin face's ordinary figures at a smaller size).
enum class TextPlace { Line, Subscript, Superscript };

// A run of a text's glyphs in one font, as the painter draws it at a pixel ratio: the glyphs at
// their places in the picture's logical pixels, and the baseline of their line before any
// lowering or raising.
struct DrawnGlyphs {
  QGlyphRun run;
  TextPlace place = TextPlace::Line;
  double baseline = 0;
};
// The glyphs of a drawing's text item, fitted into its box, as paintDrawing draws them.
std::vector<DrawnGlyphs> drawnText(const Drawing::Item& text, double pixelRatio);

// A size and weight the drawings' texts are drawn at.
struct TextSize {
  int pixels = 0;
  bool bold = false;
};
// Every size and weight a drawing's text is drawn at, the commonest first.
std::span<const TextSize> drawnTextSizes();

// Makes the font of one size, the fonts a text of that size draws its Latin and Greek letters and
// its sub- and superscripts in at a pixel ratio, and their font engines, as a drawing would on its
// first text of that size: the program does it for every drawn size while it waits for the user,
// so that the windows' first openings do not.
void prepareTextSize(TextSize size, double pixelRatio);

// Paints a drawing onto an image of its size.
void paintDrawing(QPainter& p, const Drawing& drawing);

}  // namespace lh::pictures
