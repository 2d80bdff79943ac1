// A picture's content as plain data: lines, shapes and texts in logical pixels, and the places
// where the window's controls must stand over it. A window builds its drawings here, without
// Qt; one generic painter draws them, and a headless test checks them against the layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace lh {

struct Point {
  double x = 0;
  double y = 0;
};

// A rectangle in logical pixels.
struct Box {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;

  double right() const { return left + width; }
  double bottom() const { return top + height; }
  bool contains(const Box& inner, double tolerance = 0) const;
  bool intersects(const Box& other) const;
};

inline constexpr Colour kBlack = Colour::fromRgb(0, 0, 0);

struct Stroke {
  Colour colour = kBlack;
  double width = 1;
  bool dashed = false;
  double dash = 4;  // dashed: the length of a dash and of the gap after it, in stroke widths
  double gap = 2;
  bool bevel = false;  // corners cut across rather than pointed: no spikes at sharp angles
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

// The face a picture text is drawn in: the pictures' own, or the face of the window's controls
// (宋体), for a caption that belongs to a control beside it.
enum class TextFace { Picture, Controls };

struct TextStyle {
  double pixels = 12;  // font height in logical pixels
  bool bold = false;
  Colour colour = kBlack;
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Middle;
  TextFace face = TextFace::Picture;
  // From one line's baseline to the next, in logical pixels at the style's size (a text shrunk
  // to fit sets its lines closer alike); 0: the font's own, its ascent and descent.
  double linePitch = 0;
};

// The width of a one-line text in ems of the pictures' font: ideographs, CJK punctuation and
// full-width forms are an em wide, every other character half an em, as in 宋体. For laying out
// cells so that their texts fit.
double textEms(std::string_view text);

// The point of an ellipse (given by its bounding box) at an angle, counter-clockwise from three
// o'clock.
Point pointOnEllipse(const Box& ellipse, double degrees);

// An outline of straight pieces and elliptic arcs, for shapes the simple ones do not make: a
// sector, a segment, a ring. It is made of subpaths, each begun by a move or by an arc; where
// subpaths overlap, an area enclosed an odd number of times is filled (the hole of a ring is not).
class Path {
 public:
  struct Step {
    enum class Kind { Move, Line, Arc, Close } kind = Kind::Move;
    Point to = {};  // moves and lines
    Box ellipse = {};  // arcs: the ellipse, and the arc from its start angle over its span
    double startDegrees = 0;
    double spanDegrees = 0;
  };

  Path& moveTo(Point p);
  Path& lineTo(Point p);
  // A line from the current point to the arc's start, then the arc. Begins a subpath when there
  // is no current point.
  Path& arcTo(Box ellipse, double startDegrees, double spanDegrees);
  // Closes the subpath with a line to its start.
  Path& close();

  const std::vector<Step>& steps() const { return steps_; }
  // The subpaths as polygons, their arcs as pieces of at most `degreesPerPiece`.
  std::vector<std::vector<Point>> polygons(double degreesPerPiece = 5) const;

 private:
  std::vector<Step> steps_;
};

class Drawing {
 public:
  enum class Shape { Line, Rect, Polygon, Polyline, Ellipse, Arc, Path, Text };

  struct Item {
    Shape shape = Shape::Line;
    std::vector<Point> points;  // lines, polygons, polylines
    Box box;                    // rectangles, ellipses, arcs, texts
    Path path;                  // paths
    Stroke stroke;
    std::optional<Colour> fill;  // closed shapes; none: not filled
    bool hatched = false;        // closed shapes: section hatching in the stroke colour
    bool noStroke = false;       // closed shapes: fill only
    bool smooth = false;         // lines, polylines, rectangles: antialiased (slanted lines of a figure)
    double startDegrees = 0;     // arcs, counter-clockwise from three o'clock
    double spanDegrees = 0;
    std::string text;  // texts; lines break at '\n'; shrunk to fit the box, to 10 px at the least
    TextStyle style;
    bool background = false;  // may lie under controls (a frame around everything)

    Box bounds() const;
  };

  // Where a control of the window must stand over the picture, in picture pixels.
  struct Anchor {
    std::string control;
    Box box;
    enum class Kind { Inside, Around, Centred } kind = Kind::Inside;
    double margin = 0;  // Around: how far each edge of the control may stand from the box's;
                        // Centred: how far the label's middle may stand from the cell's, across
    double line = 0;    // Centred: the height of the label's first text line, from its top

    // Whether a control at `at` (picture pixels) stands where the anchor wants it.
    bool holds(const Box& at) const;
  };

  Drawing(int width, int height, Colour paper = kWhite) : width_(width), height_(height), paper_(paper) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Colour paper() const { return paper_; }
  const std::vector<Item>& items() const { return items_; }
  const std::vector<Anchor>& anchors() const { return anchors_; }

  // Builders; each returns the item it added, for further settings.
  Item& line(Point a, Point b, Stroke stroke = {});
  Item& polyline(std::vector<Point> points, Stroke stroke = {});
  Item& polygon(std::vector<Point> points, Stroke stroke = {}, std::optional<Colour> fill = {});
  Item& rect(Box box, Stroke stroke = {}, std::optional<Colour> fill = {});
  Item& fillRect(Box box, Colour fill);
  Item& ellipse(Box box, Stroke stroke = {}, std::optional<Colour> fill = {});
  Item& arc(Box box, double startDegrees, double spanDegrees, Stroke stroke = {});
  Item& path(Path path, Stroke stroke = {}, std::optional<Colour> fill = {});
  Item& text(Box box, std::string_view text, TextStyle style = {});
  // A line from `from` to `to` with a filled arrowhead at `to`.
  void arrow(Point from, Point to, Stroke stroke = {}, double headLength = 6);
  // A dimension between two points: a line with arrowheads at both ends.
  void dimension(Point a, Point b, Stroke stroke = {}, double headLength = 6);

  // The control must lie inside the box (a value label in its cell, a hotspot over its item).
  void anchorInside(std::string_view control, Box box);
  // Each edge of the control must lie within `margin` pixels of the box's edge (an outline
  // drawn around an item).
  void anchorAround(std::string_view control, Box box, double margin);
  // A value label in a table's cell: its first text line (`linePixels` high, from the label's
  // top) lies in the cell, within a pixel of its middle, and the label within `across` pixels
  // of the cell's middle across, as the cell's heading stands over it.
  void anchorCentred(std::string_view control, Box cell, double linePixels, double across = 1);

 private:
  int width_;
  int height_;
  Colour paper_;
  std::vector<Item> items_;
  std::vector<Anchor> anchors_;
};

// The edges of a table's rows around value labels: each row is centred on its label's first
// text line (`line` pixels high from the label's top; `tops` in order), and two rows meet
// halfway between their lines.
std::vector<double> rowsAroundLines(const std::vector<double>& tops, double line);

// The top-left corner of a picture inside its picture box, in the box's child coordinates:
// a framed box draws its picture inside a two-pixel border.
inline constexpr int kPictureFramePixels = 2;
inline int pictureOrigin(const Control& pictureBox) { return pictureBox.border() ? kPictureFramePixels : 0; }

}  // namespace lh
