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

// The pictures' font at a pixel size.
QFont pictureFont(double pixels, bool bold = false);

// Draws a text into a rectangle, shrinking the font (down to 8 px) until every line fits the
// width and the lines fit the height.
void fitText(QPainter& p, const QRectF& box, const QString& text, int flags, double pixels, bool bold = false);

// Paints a drawing onto an image of its size.
void paintDrawing(QPainter& p, const Drawing& drawing);

}  // namespace lh::pictures
