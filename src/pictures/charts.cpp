// The charts of the units window, painted from the chart data: unit tables, the SI prefixes,
// the Greek alphabet and the formula sheets with a small figure for each shape. Every chart
// keeps the strip below kChartFreeHeight empty: the window's lower button row covers it.
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "charts/unit_chart_layouts.h"
#include "charts/unit_charts_data.h"
#include "pictures/paint.h"

namespace lh::pictures {
namespace {

using namespace lh::charts;
using view::PictureSource;
using std::numbers::pi;

const QColor kInk(25, 25, 25);
const QColor kTitleInk(0, 0, 150);
const QColor kHeadingFill(210, 224, 246);
const QColor kStripe(243, 247, 253);
const QColor kRule(150, 165, 195);
const QColor kFigureLine(0, 40, 140);
const QColor kFigureFill(190, 215, 250);
const QColor kFigureFill2(255, 225, 170);
const QColor kNoteInk(90, 40, 0);

constexpr double kMargin = 6;
constexpr double kTitleHeight = 30;

// The chart's title across the top and a line under it; returns the first free y.
double drawTitle(QPainter& p, std::string_view title, std::string_view subtitle) {
  p.setPen(kTitleInk);
  fitText(p, QRectF(0, 2, kChartWidth, kTitleHeight - 6), qs(title), Qt::AlignCenter, 18, true);
  if (!subtitle.empty()) {
    p.setPen(kNoteInk);
    fitText(p, QRectF(kChartWidth - 250, 4, 244, kTitleHeight - 8), qs(subtitle), Qt::AlignRight | Qt::AlignVCenter,
            11);
  }
  p.setPen(QPen(kTitleInk, 1.5));
  p.drawLine(QPointF(kMargin, kTitleHeight - 2), QPointF(kChartWidth - kMargin, kTitleHeight - 2));
  return kTitleHeight + 2;
}

// A band across a column, with its heading.
void drawHeading(QPainter& p, const QRectF& r, const QString& text) {
  p.fillRect(r, kHeadingFill);
  p.setPen(kTitleInk);
  fitText(p, r.adjusted(6, 0, -4, 0), text, Qt::AlignLeft | Qt::AlignVCenter, 13, true);
}

QString valueText(double value, std::string_view reference) {
  QString text = factorIsExact(value) ? QStringLiteral("= ") : QStringLiteral("≈ ");
  text += qs(factorText(value));
  if (!reference.empty()) text += QStringLiteral(" ") + qs(reference);
  return text;
}

// One unit row: name, symbol and its value in the reference unit.
void drawUnitRow(QPainter& p, const QRectF& r, const Unit& unit, std::string_view reference, bool stripe) {
  if (stripe) p.fillRect(r, kStripe);
  const double w = r.width();
  const double nameW = w * 0.31;
  const double symbolW = w * 0.21;
  p.setPen(kInk);
  fitText(p, QRectF(r.left() + 6, r.top(), nameW - 6, r.height()), qs(unit.name), Qt::AlignLeft | Qt::AlignVCenter,
          13);
  p.setPen(QColor(60, 60, 60));
  fitText(p, QRectF(r.left() + nameW, r.top(), symbolW - 2, r.height()), qs(unit.symbol),
          Qt::AlignLeft | Qt::AlignVCenter, 12);
  p.setPen(kInk);
  const std::string_view ref = unit.reference.empty() ? reference : unit.reference;
  fitText(p, QRectF(r.left() + nameW + symbolW, r.top(), w - nameW - symbolW - 2, r.height()),
          valueText(unit.value, ref), Qt::AlignLeft | Qt::AlignVCenter, 12);
}

// What a column of a unit chart holds, from the top down.
struct Item {
  enum Type { Heading, Row, Note, Gap } type;
  QString text;
  const Unit* unit = nullptr;
  std::string_view reference;

  static Item heading(QString t) { return {Heading, std::move(t), nullptr, {}}; }
  static Item note(QString t) { return {Note, std::move(t), nullptr, {}}; }
  static Item gap() { return {Gap, {}, nullptr, {}}; }
  static Item row(const Unit& u, std::string_view ref) { return {Row, {}, &u, ref}; }
};

void addGroup(std::vector<Item>& items, const UnitTable& table, const UnitGroup& group, std::string_view heading = {}) {
  const std::string_view title = !heading.empty() ? heading : (!group.heading.empty() ? group.heading : table.title);
  items.push_back(Item::heading(qs(title)));
  for (const auto& unit : group.units) items.push_back(Item::row(unit, table.reference));
}

void addNotes(std::vector<Item>& items, const UnitTable& table) {
  if (table.notes.empty()) return;
  items.push_back(Item::gap());
  items.push_back(Item::heading(QStringLiteral("换算关系")));
  for (auto note : table.notes) items.push_back(Item::note(qs(note)));
}

// Lays out columns of items with one row height for the whole chart.
void drawColumns(QPainter& p, double top, const std::vector<std::vector<Item>>& columns) {
  std::size_t most = 0;
  for (const auto& c : columns) most = std::max(most, c.size());
  const double rowH = std::min(22.0, (kChartFreeHeight - 4 - top) / static_cast<double>(most));
  const double gap = 8;
  const double colW = (kChartWidth - 2 * kMargin - gap * static_cast<double>(columns.size() - 1)) /
                      static_cast<double>(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const double x = kMargin + static_cast<double>(c) * (colW + gap);
    double y = top;
    bool stripe = false;
    for (const auto& item : columns[c]) {
      const QRectF r(x, y, colW, rowH);
      switch (item.type) {
        case Item::Heading:
          drawHeading(p, r, item.text);
          stripe = false;
          break;
        case Item::Row:
          drawUnitRow(p, r, *item.unit, item.reference, stripe);
          stripe = !stripe;
          break;
        case Item::Note:
          p.setPen(kNoteInk);
          fitText(p, r.adjusted(10, 0, -4, 0), item.text, Qt::AlignLeft | Qt::AlignVCenter, 13);
          break;
        case Item::Gap:
          break;
      }
      y += rowH;
    }
    p.setPen(QPen(kRule, 1));
    p.drawLine(QPointF(x, top), QPointF(x, y));
    p.drawLine(QPointF(x + colW, top), QPointF(x + colW, y));
    p.drawLine(QPointF(x, y), QPointF(x + colW, y));
  }
}

// A plain unit chart from its layout: each column's groups and notes from the top down.
void paintUnitChart(QPainter& p, const UnitChartLayout& layout) {
  const double top = drawTitle(p, layout.title, layout.subtitle);
  std::vector<std::vector<Item>> columns;
  for (const auto& blocks : layout.columns) {
    auto& items = columns.emplace_back();
    for (const ChartBlock& block : blocks) {
      const UnitTable& table = block.table();
      if (block.group == kNotes) {
        addNotes(items, table);
      } else {
        addGroup(items, table, table.groups[static_cast<std::size_t>(block.group)]);
      }
    }
  }
  drawColumns(p, top, columns);
}

void paintHeat(QPainter& p) {
  const double top = drawTitle(p, "温度、热能单位换算", "能量折合J");
  const double gap = 8;
  const double colW = (kChartWidth - 2 * kMargin - gap) / 2;
  const double rowH = 21;

  // Left: the temperature scales.
  double x = kMargin;
  double y = top;
  drawHeading(p, QRectF(x, y, colW, rowH), QStringLiteral("温度换算"));
  y += rowH + 2;
  p.setPen(kInk);
  for (auto line : temperatureFormulae()) {
    fitText(p, QRectF(x + 8, y, colW - 12, rowH), qs(line), Qt::AlignLeft | Qt::AlignVCenter, 13);
    y += rowH;
  }
  y += 8;
  drawHeading(p, QRectF(x, y, colW, rowH), QStringLiteral("温度对照"));
  y += rowH;
  const QString heads[] = {QStringLiteral("摄氏 ℃"), QStringLiteral("开尔文 K"), QStringLiteral("华氏 ℉"),
                           QStringLiteral("兰氏 °R")};
  const double cellW = colW / 4;
  p.setPen(kTitleInk);
  for (int i = 0; i < 4; ++i) {
    fitText(p, QRectF(x + i * cellW, y, cellW, rowH), heads[i], Qt::AlignCenter, 12, true);
  }
  y += rowH;
  bool stripe = false;
  for (double c : temperatureRows()) {
    if (stripe) p.fillRect(QRectF(x, y, colW, rowH), kStripe);
    stripe = !stripe;
    const double values[] = {c, kelvinFromCelsius(c), fahrenheitFromCelsius(c), rankineFromCelsius(c)};
    p.setPen(kInk);
    for (int i = 0; i < 4; ++i) {
      fitText(p, QRectF(x + i * cellW, y, cellW, rowH), qs(temperatureText(values[i])), Qt::AlignCenter, 13);
    }
    y += rowH;
  }
  p.setPen(QPen(kRule, 1));
  p.drawRect(QRectF(x, top, colW, y - top));
  p.setPen(kNoteInk);
  fitText(p, QRectF(x + 4, y + 6, colW - 8, rowH), QStringLiteral("-273.15 ℃ 为绝对零度"),
          Qt::AlignLeft | Qt::AlignVCenter, 12);

  // Right: energy and the heat-transfer units.
  std::vector<Item> right;
  addGroup(right, energyUnits(), energyUnits().groups[0]);
  right.push_back(Item::gap());
  right.push_back(Item::heading(QStringLiteral("热工单位")));
  for (const auto& unit : heatTransferUnits().groups[0].units) right.push_back(Item::row(unit, {}));
  x = kMargin + colW + gap;
  y = top;
  stripe = false;
  const double rightRowH = std::min(22.0, (kChartFreeHeight - 4 - top) / static_cast<double>(right.size()));
  for (const auto& item : right) {
    const QRectF r(x, y, colW, rightRowH);
    if (item.type == Item::Heading) {
      drawHeading(p, r, item.text);
      stripe = false;
    } else if (item.type == Item::Row) {
      if (item.unit->reference.empty()) {
        drawUnitRow(p, r, *item.unit, item.reference, stripe);
      } else {
        // Derived heat units: name, then "1 unit = value unit" across the row.
        if (stripe) p.fillRect(r, kStripe);
        p.setPen(kInk);
        fitText(p, QRectF(x + 6, y, colW * 0.22, rightRowH), qs(item.unit->name), Qt::AlignLeft | Qt::AlignVCenter,
                13);
        fitText(p, QRectF(x + colW * 0.24, y, colW * 0.76 - 2, rightRowH),
                QStringLiteral("1 ") + qs(item.unit->symbol) + QStringLiteral(" ") +
                    valueText(item.unit->value, item.unit->reference),
                Qt::AlignLeft | Qt::AlignVCenter, 12);
      }
      stripe = !stripe;
    }
    y += rightRowH;
  }
  p.setPen(QPen(kRule, 1));
  p.drawRect(QRectF(x, top, colW, y - top));
}

QString powerOfTen(int exponent) {
  static const char* const sup[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  QString text = QStringLiteral("10");
  if (exponent < 0) text += QStringLiteral("⁻");
  const int e = std::abs(exponent);
  if (e >= 10) text += QString::fromUtf8(sup[e / 10]);
  text += QString::fromUtf8(sup[e % 10]);
  return text;
}

void paintPrefixes(QPainter& p) {
  const double top = drawTitle(p, "国际单位制词头", "");
  const auto prefixes = siPrefixes();
  const std::size_t half = prefixes.size() / 2;
  const double gap = 10;
  const double colW = (kChartWidth - 2 * kMargin - gap) / 2;
  const double rowH = 30;
  const double widths[] = {0.24, 0.28, 0.30, 0.18};
  const QString heads[] = {QStringLiteral("因数"), QStringLiteral("英文名称"), QStringLiteral("中文名称"),
                           QStringLiteral("符号")};
  for (int c = 0; c < 2; ++c) {
    const double x0 = kMargin + c * (colW + gap);
    double y = top;
    p.fillRect(QRectF(x0, y, colW, rowH - 6), kHeadingFill);
    double x = x0;
    p.setPen(kTitleInk);
    for (int i = 0; i < 4; ++i) {
      fitText(p, QRectF(x, y, colW * widths[i], rowH - 6), heads[i], Qt::AlignCenter, 13, true);
      x += colW * widths[i];
    }
    y += rowH - 6;
    for (std::size_t r = 0; r < half; ++r) {
      const Prefix& prefix = prefixes[c * half + r];
      if (r % 2 == 1) p.fillRect(QRectF(x0, y, colW, rowH), kStripe);
      const QString cells[] = {powerOfTen(prefix.exponent), qs(prefix.name), qs(prefix.chineseName), qs(prefix.symbol)};
      x = x0;
      for (int i = 0; i < 4; ++i) {
        p.setPen(i == 3 ? kTitleInk : kInk);
        fitText(p, QRectF(x, y, colW * widths[i], rowH), cells[i], Qt::AlignCenter, i == 3 ? 17 : 15, i == 3);
        x += colW * widths[i];
      }
      y += rowH;
    }
    p.setPen(QPen(kRule, 1));
    p.drawRect(QRectF(x0, top, colW, y - top));
  }
  p.setPen(kNoteInk);
  fitText(p, QRectF(kMargin, top + (rowH - 6) + 10 * rowH + 6, kChartWidth - 2 * kMargin, 20),
          QStringLiteral("注：[ ]内的字，在不致混淆的情况下可以省略。"), Qt::AlignLeft | Qt::AlignVCenter, 13);
}

void paintGreek(QPainter& p) {
  const double top = drawTitle(p, "希腊字母表", "");
  const auto letters = greekAlphabet();
  const std::size_t half = letters.size() / 2;
  const double gap = 10;
  const double colW = (kChartWidth - 2 * kMargin - gap) / 2;
  const double headH = 22;
  const double rowH = (kChartFreeHeight - 6 - top - headH) / static_cast<double>(half);
  const double widths[] = {0.17, 0.17, 0.33, 0.33};
  const QString heads[] = {QStringLiteral("大写"), QStringLiteral("小写"), QStringLiteral("名称"),
                           QStringLiteral("中文读音")};
  for (int c = 0; c < 2; ++c) {
    const double x0 = kMargin + c * (colW + gap);
    double y = top;
    p.fillRect(QRectF(x0, y, colW, headH), kHeadingFill);
    double x = x0;
    p.setPen(kTitleInk);
    for (int i = 0; i < 4; ++i) {
      fitText(p, QRectF(x, y, colW * widths[i], headH), heads[i], Qt::AlignCenter, 13, true);
      x += colW * widths[i];
    }
    y += headH;
    for (std::size_t r = 0; r < half; ++r) {
      const GreekLetter& letter = letters[c * half + r];
      if (r % 2 == 1) p.fillRect(QRectF(x0, y, colW, rowH), kStripe);
      const QString cells[] = {qs(letter.upper), qs(letter.lower), qs(letter.name), qs(letter.chineseName)};
      x = x0;
      for (int i = 0; i < 4; ++i) {
        p.setPen(i < 2 ? kTitleInk : kInk);
        fitText(p, QRectF(x, y, colW * widths[i], rowH), cells[i], Qt::AlignCenter, i < 2 ? 20 : 14);
        x += colW * widths[i];
      }
      y += rowH;
    }
    p.setPen(QPen(kRule, 1));
    p.drawRect(QRectF(x0, top, colW, y - top));
  }
}

// ---- Figures of the formula sheets, drawn in a 120 x 80 box. ----

void figureLabel(QPainter& p, QPointF at, const QString& text, int px = 11) {
  p.save();
  p.setPen(QColor(160, 0, 0));
  p.setFont(pictureFont(px));
  const QRectF r(at.x() - 20, at.y() - 8, 40, 16);
  p.drawText(r, Qt::AlignCenter, text);
  p.restore();
}

void outline(QPainter& p) {
  p.setPen(QPen(kFigureLine, 1.3));
  p.setBrush(Qt::NoBrush);
}

void dashed(QPainter& p) {
  QPen pen(kFigureLine, 0.9);
  pen.setDashPattern({4, 3});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

void filled(QPainter& p, const QColor& fill = kFigureFill) {
  p.setPen(QPen(kFigureLine, 1.3));
  p.setBrush(fill);
}

QPointF polar(QPointF c, double r, double degrees) {
  const double a = degrees * pi / 180;
  return {c.x() + r * std::cos(a), c.y() - r * std::sin(a)};
}

void polygon(QPainter& p, std::initializer_list<QPointF> points) {
  QPolygonF poly;
  for (const auto& pt : points) poly << pt;
  p.drawPolygon(poly);
}

void ellipse(QPainter& p, QPointF c, double rx, double ry) { p.drawEllipse(c, rx, ry); }

// Half of an ellipse: the front (lower) half when `front`, else the back half.
void halfEllipse(QPainter& p, QPointF c, double rx, double ry, bool front) {
  const QRectF r(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
  p.drawArc(r, front ? 180 * 16 : 0, 180 * 16);
}

void drawFigure(QPainter& p, Figure figure) {
  switch (figure) {
    case Figure::Triangle: {
      filled(p);
      polygon(p, {{12, 68}, {100, 68}, {72, 10}});
      dashed(p);
      p.drawLine(QPointF(72, 10), QPointF(72, 68));
      figureLabel(p, {56, 76}, "a");
      figureLabel(p, {94, 36}, "b");
      figureLabel(p, {36, 36}, "c");
      figureLabel(p, {77, 50}, "h");
      figureLabel(p, {92, 62}, "C", 10);
      break;
    }
    case Figure::Square: {
      filled(p);
      p.drawRect(QRectF(30, 6, 62, 62));
      dashed(p);
      p.drawLine(QPointF(30, 68), QPointF(92, 6));
      figureLabel(p, {61, 76}, "a");
      figureLabel(p, {55, 32}, "d");
      break;
    }
    case Figure::Rectangle: {
      filled(p);
      p.drawRect(QRectF(10, 14, 100, 54));
      dashed(p);
      p.drawLine(QPointF(10, 68), QPointF(110, 14));
      figureLabel(p, {60, 76}, "a");
      figureLabel(p, {116, 41}, "b");
      figureLabel(p, {54, 34}, "d");
      break;
    }
    case Figure::Parallelogram: {
      filled(p);
      polygon(p, {{8, 68}, {86, 68}, {112, 14}, {34, 14}});
      dashed(p);
      p.drawLine(QPointF(34, 14), QPointF(34, 68));
      figureLabel(p, {47, 76}, "a");
      figureLabel(p, {14, 38}, "b");
      figureLabel(p, {39, 44}, "h");
      figureLabel(p, {22, 62}, "α", 10);
      break;
    }
    case Figure::Trapezoid: {
      filled(p);
      polygon(p, {{6, 68}, {114, 68}, {86, 16}, {32, 16}});
      dashed(p);
      p.drawLine(QPointF(50, 16), QPointF(50, 68));
      figureLabel(p, {59, 8}, "a");
      figureLabel(p, {60, 76}, "b");
      figureLabel(p, {55, 44}, "h");
      break;
    }
    case Figure::Quadrilateral: {
      filled(p);
      polygon(p, {{8, 48}, {48, 8}, {112, 32}, {70, 74}});
      dashed(p);
      p.drawLine(QPointF(8, 48), QPointF(112, 32));
      p.drawLine(QPointF(48, 8), QPointF(70, 74));
      figureLabel(p, {92, 42}, "d₁");
      figureLabel(p, {52, 60}, "d₂");
      figureLabel(p, {64, 34}, "φ", 10);
      break;
    }
    case Figure::Hexagon: {
      const QPointF c(56, 38);
      const double a = 32;
      filled(p);
      QPolygonF hex;
      for (int i = 0; i < 6; ++i) hex << polar(c, a, 60.0 * i);
      p.drawPolygon(hex);
      dashed(p);
      p.drawLine(QPointF(c.x() - a, 76), QPointF(c.x() + a, 76));
      p.drawLine(QPointF(106, c.y() - a * std::sqrt(3.0) / 2), QPointF(106, c.y() + a * std::sqrt(3.0) / 2));
      figureLabel(p, {56, 70}, "D");
      figureLabel(p, {114, 38}, "s");
      figureLabel(p, {c.x() + 27, c.y() - 25}, "a");
      break;
    }
    case Figure::RegularPolygon: {
      const QPointF c(60, 42);
      const double r = 36;
      filled(p);
      QPolygonF pent;
      for (int i = 0; i < 5; ++i) pent << polar(c, r, 90 + 72.0 * i);
      p.drawPolygon(pent);
      dashed(p);
      p.drawEllipse(c, r, r);
      const QPointF v1 = polar(c, r, 90 - 72);
      const QPointF v2 = polar(c, r, 90);
      const QPointF mid = (v1 + v2) / 2;
      p.drawLine(c, v1);
      p.drawLine(c, v2);
      p.drawLine(c, mid);
      figureLabel(p, {c.x() - 6, c.y() - 18}, "R");
      figureLabel(p, {c.x() + 16, c.y() - 6}, "r");
      figureLabel(p, {c.x() + 6, c.y() - 6}, "α", 9);
      figureLabel(p, {mid.x() + 9, mid.y() - 8}, "a");
      break;
    }
    case Figure::Circle: {
      filled(p);
      p.drawEllipse(QPointF(60, 40), 34, 34);
      dashed(p);
      p.drawLine(QPointF(26, 40), QPointF(94, 40));
      outline(p);
      p.drawLine(QPointF(60, 40), polar({60, 40}, 34, 60));
      figureLabel(p, {44, 48}, "d");
      figureLabel(p, {62, 24}, "r");
      break;
    }
    case Figure::Annulus: {
      QPainterPath ring;
      ring.addEllipse(QPointF(60, 40), 36, 36);
      ring.addEllipse(QPointF(60, 40), 17, 17);
      filled(p);
      p.drawPath(ring);
      outline(p);
      p.drawLine(QPointF(60, 40), polar({60, 40}, 36, 30));
      p.drawLine(QPointF(60, 40), polar({60, 40}, 17, 200));
      figureLabel(p, {86, 24}, "R");
      figureLabel(p, {50, 40}, "r");
      break;
    }
    case Figure::Sector: {
      const QPointF c(28, 72);
      QPainterPath s;
      s.moveTo(c);
      s.arcTo(QRectF(c.x() - 70, c.y() - 70, 140, 140), 10, 70);
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      figureLabel(p, {84, 40}, "l");
      figureLabel(p, {60, 74}, "r");
      figureLabel(p, {42, 62}, "α", 10);
      break;
    }
    case Figure::AnnularSector: {
      const QPointF c(28, 72);
      QPainterPath s;
      s.arcMoveTo(QRectF(c.x() - 30, c.y() - 30, 60, 60), 10);
      s.arcTo(QRectF(c.x() - 74, c.y() - 74, 148, 148), 10, 70);
      s.arcTo(QRectF(c.x() - 30, c.y() - 30, 60, 60), 80, -70);
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      dashed(p);
      p.drawLine(c, polar(c, 30, 10));
      p.drawLine(c, polar(c, 30, 80));
      figureLabel(p, {80, 76}, "R");
      figureLabel(p, {44, 76}, "r");
      figureLabel(p, {38, 62}, "α", 10);
      break;
    }
    case Figure::Ellipse: {
      filled(p);
      p.drawEllipse(QPointF(60, 40), 52, 30);
      outline(p);
      p.drawLine(QPointF(60, 40), QPointF(112, 40));
      p.drawLine(QPointF(60, 40), QPointF(60, 10));
      figureLabel(p, {86, 47}, "a");
      figureLabel(p, {66, 25}, "b");
      break;
    }
    case Figure::Semicircle: {
      const QPointF c(60, 70);
      QPainterPath s;
      s.moveTo(c.x() - 52, c.y());
      s.arcTo(QRectF(c.x() - 52, c.y() - 52, 104, 104), 180, -180);
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      const double y0 = 52 * 4 / (3 * pi);
      dashed(p);
      p.drawLine(QPointF(c.x(), c.y()), QPointF(c.x(), c.y() - y0));
      p.drawLine(c, polar(c, 52, 35));
      outline(p);
      p.drawLine(QPointF(c.x() - 4, c.y() - y0), QPointF(c.x() + 4, c.y() - y0));
      figureLabel(p, {c.x() - 8, c.y() - 10}, "y₀", 10);
      figureLabel(p, {c.x() + 26, c.y() - 8}, "r");
      break;
    }
    case Figure::CircularSegment: {
      const QPointF c(60, 86);
      const double r = 62;
      QPainterPath s;
      s.moveTo(polar(c, r, 30));
      s.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 30, 120);
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      dashed(p);
      p.drawLine(c, polar(c, r, 30));
      p.drawLine(c, polar(c, r, 150));
      p.drawLine(QPointF(60, c.y() - r), QPointF(60, c.y() - r * std::cos(pi / 3)));
      figureLabel(p, {60, 62}, "c");
      figureLabel(p, {66, 38}, "h");
      figureLabel(p, {92, 64}, "r");
      figureLabel(p, {60, 74}, "α", 10);
      figureLabel(p, {96, 24}, "l");
      break;
    }
    case Figure::HyperbolicArea: {
      const QPointF o(10, 70);
      const double a = 30, b = 16, x1 = 100;
      auto at = [&](double x) { return QPointF(o.x() + x, o.y() - b * std::sqrt(x * x / (a * a) - 1)); };
      QPainterPath s;
      s.moveTo(o.x() + a, o.y());
      for (int i = 1; i <= 40; ++i) s.lineTo(at(a + (x1 - a) * i / 40.0));
      s.lineTo(o.x() + x1, o.y());
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      outline(p);
      p.drawLine(QPointF(o.x() - 4, o.y()), QPointF(116, o.y()));
      p.drawLine(QPointF(o.x(), o.y() + 4), QPointF(o.x(), 6));
      figureLabel(p, {o.x() - 6, o.y() + 6}, "O", 10);
      figureLabel(p, {o.x() + a / 2, o.y() + 7}, "a");
      figureLabel(p, {o.x() + x1 - 6, o.y() + 7}, "x");
      figureLabel(p, {o.x() + x1 + 7, o.y() - 26}, "y");
      break;
    }
    case Figure::ParabolicArea: {
      const double x0 = 12, y0 = 72, bw = 94, h = 62;
      QPainterPath below, above;
      below.moveTo(x0, y0);
      above.moveTo(x0, y0);
      for (int i = 1; i <= 40; ++i) {
        const double t = i / 40.0;
        below.lineTo(x0 + bw * t, y0 - h * t * t);
        above.lineTo(x0 + bw * t, y0 - h * t * t);
      }
      below.lineTo(x0 + bw, y0);
      below.closeSubpath();
      above.lineTo(x0, y0 - h);
      above.closeSubpath();
      filled(p);
      p.drawPath(below);
      filled(p, kFigureFill2);
      p.drawPath(above);
      figureLabel(p, {x0 + bw * 0.72, y0 - 14}, "A₁");
      figureLabel(p, {x0 + bw * 0.3, y0 - h * 0.6}, "A₂");
      figureLabel(p, {x0 + bw / 2, y0 + 6}, "b");
      figureLabel(p, {x0 + bw + 8, y0 - h / 2}, "h");
      break;
    }
    case Figure::ParabolicSegment: {
      const double x0 = 10, y0 = 66, cw = 100, h = 52;
      QPainterPath s;
      s.moveTo(x0, y0);
      for (int i = 1; i <= 40; ++i) {
        const double t = i / 40.0;
        const double u = 2 * t - 1;
        s.lineTo(x0 + cw * t, y0 - h * (1 - u * u));
      }
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      dashed(p);
      p.drawLine(QPointF(x0 + cw / 2, y0), QPointF(x0 + cw / 2, y0 - h));
      figureLabel(p, {x0 + cw / 2, y0 + 8}, "c");
      figureLabel(p, {x0 + cw / 2 + 6, y0 - h / 2}, "h");
      break;
    }
    case Figure::Cycloid: {
      const double x0 = 6, y0 = 68;
      const double r = 108 / (2 * pi);
      QPainterPath s;
      s.moveTo(x0, y0);
      for (int i = 1; i <= 60; ++i) {
        const double t = 2 * pi * i / 60.0;
        s.lineTo(x0 + r * (t - std::sin(t)), y0 - r * (1 - std::cos(t)));
      }
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      dashed(p);
      p.drawEllipse(QPointF(x0 + pi * r, y0 - r), r, r);
      figureLabel(p, {x0 + 54, y0 + 7}, "2πr");
      figureLabel(p, {x0 + pi * r + 8, y0 - r - 6}, "r");
      break;
    }
    case Figure::Fillet: {
      const QPointF corner(24, 70);
      const double r = 52;
      QPainterPath s;
      s.moveTo(corner);
      s.lineTo(corner.x(), corner.y() - r);
      s.arcTo(QRectF(corner.x(), corner.y() - 2 * r, 2 * r, 2 * r), 180, 90);
      s.closeSubpath();
      outline(p);
      p.drawLine(QPointF(corner.x(), 8), corner);
      p.drawLine(corner, QPointF(114, corner.y()));
      filled(p);
      p.drawPath(s);
      dashed(p);
      const QPointF centre(corner.x() + r, corner.y() - r);
      p.drawLine(centre, polar(centre, r, 225));
      figureLabel(p, {centre.x() - 10, centre.y() + 4}, "r");
      figureLabel(p, {corner.x() + 10, corner.y() - 10}, "A", 10);
      break;
    }
    case Figure::Cube:
    case Figure::Cuboid: {
      const bool cube = figure == Figure::Cube;
      const double w = cube ? 50 : 72, h = cube ? 50 : 44, dx = 26, dy = -18;
      const double x0 = 12, y0 = 74;
      filled(p, kFigureFill);
      polygon(p, {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 - h}, {x0, y0 - h}});
      filled(p, kFigureFill.darker(108));
      polygon(p, {{x0 + w, y0}, {x0 + w + dx, y0 + dy}, {x0 + w + dx, y0 - h + dy}, {x0 + w, y0 - h}});
      filled(p, kFigureFill.lighter(106));
      polygon(p, {{x0, y0 - h}, {x0 + w, y0 - h}, {x0 + w + dx, y0 - h + dy}, {x0 + dx, y0 - h + dy}});
      dashed(p);
      p.drawLine(QPointF(x0 + dx, y0 + dy), QPointF(x0, y0));
      p.drawLine(QPointF(x0 + dx, y0 + dy), QPointF(x0 + w + dx, y0 + dy));
      p.drawLine(QPointF(x0 + dx, y0 + dy), QPointF(x0 + dx, y0 - h + dy));
      p.drawLine(QPointF(x0, y0), QPointF(x0 + w + dx, y0 - h + dy));
      figureLabel(p, {x0 + w / 2, y0 + 6}, "a");
      if (cube) {
        figureLabel(p, {x0 + w / 2 + 10, y0 - h / 2 + 2}, "d");
      } else {
        figureLabel(p, {x0 + w + dx / 2 + 6, y0 + dy / 2 + 4}, "b");
        figureLabel(p, {x0 - 6, y0 - h / 2}, "h");
        figureLabel(p, {x0 + w / 2 + 10, y0 - h / 2 + 2}, "d");
      }
      break;
    }
    case Figure::Prism: {
      auto hex = [](QPointF c) {
        QPolygonF poly;
        for (int i = 0; i < 6; ++i) {
          const QPointF v = polar({0, 0}, 36, 60.0 * i);
          poly << QPointF(c.x() + v.x(), c.y() + v.y() * 0.35);
        }
        return poly;
      };
      const QPolygonF top = hex({58, 18});
      const QPolygonF bottom = hex({58, 68});
      filled(p);
      QPainterPath side;
      side.moveTo(top[0]);
      side.lineTo(bottom[0]);
      side.lineTo(bottom[5]);
      side.lineTo(bottom[4]);
      side.lineTo(bottom[3]);
      side.lineTo(top[3]);
      side.closeSubpath();
      p.drawPath(side);
      p.drawLine(top[5], bottom[5]);
      p.drawLine(top[4], bottom[4]);
      filled(p, kFigureFill2);
      p.drawPolygon(top);
      dashed(p);
      p.drawLine(bottom[0], bottom[1]);
      p.drawLine(bottom[1], bottom[2]);
      p.drawLine(bottom[2], bottom[3]);
      figureLabel(p, {58, 18}, "A");
      figureLabel(p, {104, 44}, "h");
      break;
    }
    case Figure::Pyramid:
    case Figure::PyramidFrustum: {
      const bool frustum = figure == Figure::PyramidFrustum;
      const QPointF b[] = {{10, 72}, {82, 72}, {108, 56}, {36, 56}};
      const QPointF apex(59, 8);
      const double k = frustum ? 0.45 : 0.0;  // top face as a fraction of the base
      auto up = [&](QPointF q) { return apex + (q - apex) * k; };
      const QPointF t[] = {up(b[0]), up(b[1]), up(b[2]), up(b[3])};
      filled(p);
      if (frustum) {
        const double lift = 0.45;  // move the small face down to the frustum's height
        QPointF tt[4];
        for (int i = 0; i < 4; ++i) tt[i] = QPointF(t[i].x(), t[i].y() + (b[i].y() - t[i].y()) * lift * 0.3);
        polygon(p, {b[0], b[1], tt[1], tt[0]});
        polygon(p, {b[1], b[2], tt[2], tt[1]});
        filled(p, kFigureFill2);
        polygon(p, {tt[0], tt[1], tt[2], tt[3]});
        dashed(p);
        p.drawLine(b[0], b[3]);
        p.drawLine(b[3], b[2]);
        p.drawLine(b[3], tt[3]);
        const QPointF topMid = (tt[0] + tt[2]) / 2;
        const QPointF baseMid = (b[0] + b[2]) / 2;
        p.drawLine(topMid, baseMid);
        figureLabel(p, topMid + QPointF(0, -1), "A₁", 10);
        figureLabel(p, {30, 64}, "A₂", 10);
        figureLabel(p, {(topMid.x() + baseMid.x()) / 2 + 6, (topMid.y() + baseMid.y()) / 2}, "h");
      } else {
        polygon(p, {b[0], b[1], apex});
        polygon(p, {b[1], b[2], apex});
        dashed(p);
        p.drawLine(b[0], b[3]);
        p.drawLine(b[3], b[2]);
        p.drawLine(b[3], apex);
        const QPointF baseMid = (b[0] + b[2]) / 2;
        p.drawLine(apex, baseMid);
        figureLabel(p, {baseMid.x() + 6, 38}, "h");
        figureLabel(p, {30, 64}, "A", 10);
      }
      break;
    }
    case Figure::Wedge: {
      const QPointF fl(8, 72), fr(82, 72), br(108, 52), bl(34, 52);
      const QPointF rl(40, 14), rr(80, 14);  // the ridge, above the middle of the base
      filled(p);
      polygon(p, {fl, fr, rr, rl});
      filled(p, kFigureFill.darker(108));
      polygon(p, {fr, br, rr});
      dashed(p);
      p.drawLine(fl, bl);
      p.drawLine(bl, br);
      p.drawLine(bl, rl);
      const QPointF mid = (fl + br) / 2;
      p.drawLine(QPointF(mid.x(), 14), mid);
      figureLabel(p, {45, 79}, "a");
      figureLabel(p, {102, 66}, "b");
      figureLabel(p, {60, 8}, "a₁");
      figureLabel(p, {mid.x() + 6, 40}, "h");
      break;
    }
    case Figure::Cylinder:
    case Figure::HollowCylinder: {
      const QPointF top(58, 16), bottom(58, 66);
      const double rx = 36, ry = 9;
      filled(p);
      QPainterPath body;
      body.moveTo(top.x() - rx, top.y());
      body.lineTo(bottom.x() - rx, bottom.y());
      body.arcTo(QRectF(bottom.x() - rx, bottom.y() - ry, 2 * rx, 2 * ry), 180, 180);
      body.lineTo(top.x() + rx, top.y());
      body.closeSubpath();
      p.drawPath(body);
      filled(p, kFigureFill2);
      ellipse(p, top, rx, ry);
      dashed(p);
      halfEllipse(p, bottom, rx, ry, false);
      if (figure == Figure::HollowCylinder) {
        p.setBrush(Qt::white);
        outline(p);
        p.setBrush(Qt::white);
        ellipse(p, top, 17, 4.5);
        dashed(p);
        halfEllipse(p, bottom, 17, 4.5, true);
        p.drawLine(QPointF(top.x() - 17, top.y()), QPointF(bottom.x() - 17, bottom.y()));
        p.drawLine(QPointF(top.x() + 17, top.y()), QPointF(bottom.x() + 17, bottom.y()));
        outline(p);
        p.drawLine(top, QPointF(top.x() + rx, top.y()));
        figureLabel(p, {top.x() + 26, top.y() - 14}, "R");
        figureLabel(p, {top.x() + 6, top.y() - 10}, "r");
      } else {
        outline(p);
        p.drawLine(top, QPointF(top.x() + rx, top.y()));
        figureLabel(p, {top.x() + 18, top.y() - 14}, "r");
      }
      figureLabel(p, {top.x() + rx + 8, 42}, "h");
      break;
    }
    case Figure::TruncatedCylinder: {
      const QPointF bottom(58, 66);
      const double rx = 34, ry = 9;
      const QPointF tl(bottom.x() - rx, 34), tr(bottom.x() + rx, 12);
      filled(p);
      QPainterPath body;
      body.moveTo(tl);
      body.lineTo(bottom.x() - rx, bottom.y());
      body.arcTo(QRectF(bottom.x() - rx, bottom.y() - ry, 2 * rx, 2 * ry), 180, 180);
      body.lineTo(tr);
      body.closeSubpath();
      p.drawPath(body);
      // The oblique cut: an ellipse through both top edges.
      p.save();
      const QPointF mid = (tl + tr) / 2;
      const double len = std::hypot(tr.x() - tl.x(), tr.y() - tl.y()) / 2;
      p.translate(mid);
      p.rotate(std::atan2(tr.y() - tl.y(), tr.x() - tl.x()) * 180 / pi);
      filled(p, kFigureFill2);
      p.drawEllipse(QPointF(0, 0), len, ry);
      p.restore();
      dashed(p);
      halfEllipse(p, bottom, rx, ry, false);
      figureLabel(p, {tl.x() - 8, 52}, "h₁");
      figureLabel(p, {tr.x() + 9, 40}, "h₂");
      outline(p);
      p.drawLine(bottom, QPointF(bottom.x() + rx, bottom.y()));
      figureLabel(p, {bottom.x() + 16, bottom.y() + 4}, "r");
      break;
    }
    case Figure::Cone:
    case Figure::ConeFrustum: {
      const bool frustum = figure == Figure::ConeFrustum;
      const QPointF base(58, 66);
      const double rx = 38, ry = 9;
      const double topY = frustum ? 20 : 8;
      const double trx = frustum ? 18 : 0;
      filled(p);
      QPainterPath body;
      body.moveTo(base.x() - trx, topY);
      body.lineTo(base.x() - rx, base.y());
      body.arcTo(QRectF(base.x() - rx, base.y() - ry, 2 * rx, 2 * ry), 180, 180);
      body.lineTo(base.x() + trx, topY);
      body.closeSubpath();
      p.drawPath(body);
      if (frustum) {
        filled(p, kFigureFill2);
        ellipse(p, {base.x(), topY}, trx, ry * trx / rx);
      }
      dashed(p);
      halfEllipse(p, base, rx, ry, false);
      p.drawLine(QPointF(base.x(), topY), base);
      outline(p);
      p.drawLine(base, QPointF(base.x() + rx, base.y()));
      if (frustum) {
        p.drawLine(QPointF(base.x(), topY), QPointF(base.x() + trx, topY));
        figureLabel(p, {base.x() + 9, topY - 10}, "r");
        figureLabel(p, {base.x() + 20, base.y() + 6}, "R");
      } else {
        figureLabel(p, {base.x() + 20, base.y() + 6}, "r");
      }
      figureLabel(p, {base.x() - 6, 44}, "h");
      break;
    }
    case Figure::CylindricalWedge: {
      // Half a cylinder cut by a plane through the base diameter, rising to h at the front.
      const QPointF c(60, 60);
      const double rx = 46, ry = 12, h = 50;
      QPainterPath body;
      body.moveTo(c.x() - rx, c.y());
      for (int i = 1; i <= 40; ++i) {
        const double t = pi + pi * i / 40.0;
        body.lineTo(c.x() + rx * std::cos(t), c.y() - ry * std::sin(t));
      }
      for (int i = 39; i >= 1; --i) {
        const double t = pi + pi * i / 40.0;
        body.lineTo(c.x() + rx * std::cos(t), c.y() + (h - ry) * std::sin(t));
      }
      body.closeSubpath();
      filled(p);
      p.drawPath(body);
      dashed(p);
      p.drawLine(QPointF(c.x() - rx, c.y()), QPointF(c.x() + rx, c.y()));
      p.drawLine(QPointF(c.x(), c.y() + ry), QPointF(c.x(), c.y() + ry - h));
      p.drawLine(c, QPointF(c.x(), c.y() + ry));
      figureLabel(p, {c.x() + 7, c.y() - 14}, "h");
      figureLabel(p, {c.x() + rx / 2, c.y() - 6}, "r");
      break;
    }
    case Figure::Sphere: {
      const QPointF c(60, 40);
      filled(p);
      p.drawEllipse(c, 36, 36);
      dashed(p);
      halfEllipse(p, c, 36, 9, false);
      outline(p);
      halfEllipse(p, c, 36, 9, true);
      p.drawLine(c, QPointF(c.x() + 36, c.y()));
      figureLabel(p, {c.x() + 18, c.y() - 7}, "r");
      break;
    }
    case Figure::SphericalCap: {
      const QPointF c(60, 70);
      const double r = 56, h = 30;
      const double baseY = c.y() - r + h;
      const double a = std::sqrt(r * r - (r - h) * (r - h));
      const double start = std::asin((r - h) / r) * 180 / pi;
      QPainterPath cap;
      cap.moveTo(c.x() + a, baseY);
      cap.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start, 180 - 2 * start);
      cap.closeSubpath();
      filled(p);
      p.drawPath(cap);
      filled(p, kFigureFill2);
      ellipse(p, {c.x(), baseY}, a, 6);
      dashed(p);
      p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180 * 16 + 0, 0);
      p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), baseY));
      p.drawLine(QPointF(c.x(), baseY), QPointF(c.x(), c.y()));
      p.drawLine(c, QPointF(c.x() + a, baseY));
      outline(p);
      p.drawLine(QPointF(c.x(), baseY), QPointF(c.x() - a, baseY));
      figureLabel(p, {c.x() + 6, c.y() - r + h / 2}, "h");
      figureLabel(p, {c.x() - a / 2, baseY - 7}, "a");
      figureLabel(p, {c.x() + a / 2 + 8, c.y() - 12}, "r");
      break;
    }
    case Figure::SphericalZone: {
      const QPointF c(60, 44);
      const double r = 40;
      const double yTop = c.y() - 22, yBottom = c.y() + 28;
      const double b = std::sqrt(r * r - 22.0 * 22.0), a = std::sqrt(r * r - 28.0 * 28.0);
      QPainterPath zone;
      const double aTop = std::asin(22.0 / r) * 180 / pi, aBottom = std::asin(28.0 / r) * 180 / pi;
      zone.moveTo(c.x() + b, yTop);
      zone.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), aTop, -(aTop + aBottom));
      zone.lineTo(c.x() - a, yBottom);
      zone.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180 + aBottom, -(aTop + aBottom));
      zone.closeSubpath();
      filled(p);
      p.drawPath(zone);
      filled(p, kFigureFill2);
      ellipse(p, {c.x(), yTop}, b, 5);
      dashed(p);
      halfEllipse(p, {c.x(), yBottom}, a, 4, false);
      p.drawLine(QPointF(c.x(), yTop), QPointF(c.x(), yBottom));
      outline(p);
      halfEllipse(p, {c.x(), yBottom}, a, 4, true);
      p.drawLine(QPointF(c.x(), yTop), QPointF(c.x() + b, yTop));
      p.drawLine(QPointF(c.x(), yBottom), QPointF(c.x() + a, yBottom));
      figureLabel(p, {c.x() + b / 2, yTop - 9}, "b");
      figureLabel(p, {c.x() + a / 2, yBottom + 9}, "a");
      figureLabel(p, {c.x() - 6, c.y() + 3}, "h");
      break;
    }
    case Figure::SphericalSector: {
      const QPointF c(60, 72);
      const double r = 62, h = 24;
      const double baseY = c.y() - r + h;
      const double a = std::sqrt(r * r - (r - h) * (r - h));
      const double start = std::asin((r - h) / r) * 180 / pi;
      QPainterPath s;
      s.moveTo(c);
      s.lineTo(c.x() + a, baseY);
      s.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start, 180 - 2 * start);
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      dashed(p);
      halfEllipse(p, {c.x(), baseY}, a, 5, false);
      p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), baseY));
      outline(p);
      halfEllipse(p, {c.x(), baseY}, a, 5, true);
      figureLabel(p, {c.x() + 7, c.y() - r + h / 2}, "h");
      figureLabel(p, {c.x() + a / 2 + 4, c.y() - 16}, "r");
      break;
    }
    case Figure::Torus: {
      const QPointF c(60, 42);
      QPainterPath ring;
      ring.addEllipse(c, 54, 26);
      ring.addEllipse(c, 24, 8);
      filled(p);
      p.drawPath(ring);
      dashed(p);
      p.drawEllipse(c, 39, 17);
      p.drawLine(QPointF(c.x() - 39, c.y()), QPointF(c.x() + 39, c.y()));
      outline(p);
      p.drawLine(QPointF(c.x(), c.y() + 8), QPointF(c.x(), c.y() + 26));
      figureLabel(p, {c.x() - 22, c.y() - 6}, "D");
      figureLabel(p, {c.x() + 7, c.y() + 17}, "d");
      break;
    }
    case Figure::Ellipsoid: {
      const QPointF c(60, 40);
      filled(p);
      p.drawEllipse(c, 52, 30);
      dashed(p);
      halfEllipse(p, c, 52, 11, false);
      outline(p);
      halfEllipse(p, c, 52, 11, true);
      p.drawLine(c, QPointF(c.x() + 52, c.y()));
      p.drawLine(c, QPointF(c.x(), c.y() - 30));
      p.drawLine(c, QPointF(c.x() - 20, c.y() + 10));
      figureLabel(p, {c.x() + 32, c.y() - 7}, "a");
      figureLabel(p, {c.x() + 6, c.y() - 20}, "b");
      figureLabel(p, {c.x() - 16, c.y() + 14}, "c");
      break;
    }
    case Figure::Paraboloid: {
      const double apexY = 74, rimY = 14, r = 42;
      const double cx = 60;
      QPainterPath s;
      s.moveTo(cx - r, rimY);
      for (int i = 1; i <= 40; ++i) {
        const double u = -1 + 2.0 * i / 40;
        s.lineTo(cx + r * u, apexY - (apexY - rimY) * u * u);
      }
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      filled(p, kFigureFill2);
      ellipse(p, {cx, rimY}, r, 8);
      dashed(p);
      p.drawLine(QPointF(cx, rimY), QPointF(cx, apexY));
      outline(p);
      p.drawLine(QPointF(cx, rimY), QPointF(cx + r, rimY));
      figureLabel(p, {cx + 20, rimY - 13}, "r");
      figureLabel(p, {cx + 6, 48}, "h");
      break;
    }
    case Figure::Barrel: {
      const double cx = 60, topY = 12, bottomY = 70, rEnd = 28, rMid = 40, ry = 7;
      QPainterPath s;
      s.moveTo(cx - rEnd, topY);
      s.quadTo(cx - rMid - (rMid - rEnd), (topY + bottomY) / 2, cx - rEnd, bottomY);
      s.arcTo(QRectF(cx - rEnd, bottomY - ry, 2 * rEnd, 2 * ry), 180, 180);
      s.quadTo(cx + rMid + (rMid - rEnd), (topY + bottomY) / 2, cx + rEnd, topY);
      s.closeSubpath();
      filled(p);
      p.drawPath(s);
      filled(p, kFigureFill2);
      ellipse(p, {cx, topY}, rEnd, ry);
      dashed(p);
      halfEllipse(p, {cx, bottomY}, rEnd, ry, false);
      p.drawLine(QPointF(cx - rMid, (topY + bottomY) / 2), QPointF(cx + rMid, (topY + bottomY) / 2));
      outline(p);
      p.drawLine(QPointF(cx - rEnd, topY), QPointF(cx + rEnd, topY));
      figureLabel(p, {cx + 10, topY - 5}, "d", 10);
      figureLabel(p, {cx - 12, (topY + bottomY) / 2 - 7}, "D");
      figureLabel(p, {cx + rMid + 10, (topY + bottomY) / 2 + 10}, "h");
      break;
    }
  }
}

// A formula sheet: a grid of cells, each with the shape's name, its figure and formulae.
void paintFormulaChart(QPainter& p, const FormulaChart& chart) {
  const double top = drawTitle(p, chart.title, chart.note);
  const int count = static_cast<int>(chart.shapes.size());
  const int columns = count > 6 ? 4 : 3;
  const int rows = (count + columns - 1) / columns;
  const double cellW = (kChartWidth - 2 * kMargin) / columns;
  const double cellH = (kChartFreeHeight - 4 - top) / rows;
  for (int i = 0; i < count; ++i) {
    const Shape& shape = chart.shapes[static_cast<std::size_t>(i)];
    const double x = kMargin + (i % columns) * cellW;
    const double y = top + (i / columns) * cellH;
    const QRectF cell(x, y, cellW, cellH);
    p.setPen(QPen(kRule, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell);
    p.fillRect(QRectF(x + 1, y + 1, cellW - 1, 19), kHeadingFill);
    p.setPen(kTitleInk);
    fitText(p, QRectF(x + 4, y + 1, cellW - 8, 19), qs(shape.name), Qt::AlignCenter, 14, true);

    // The figure, its 120 x 80 drawing scaled to fit the free space above the formulae.
    const double lineH = 16;
    const double textH = lineH * static_cast<double>(shape.lines.size()) + 4;
    const double figTop = y + 22;
    const double figH = std::min(88.0, cellH - 22 - textH - 2);
    const double scale = std::min((cellW - 16) / 124.0, figH / 84.0);
    p.save();
    p.translate(x + (cellW - 120 * scale) / 2, figTop + (figH - 80 * scale) / 2);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    drawFigure(p, shape.figure);
    p.restore();

    double ty = y + cellH - textH;
    p.setPen(kInk);
    for (auto line : shape.lines) {
      fitText(p, QRectF(x + 4, ty, cellW - 8, lineH), qs(line), Qt::AlignCenter, 13);
      ty += lineH;
    }
  }
}



std::vector<PictureSource> sources() {
  std::vector<PictureSource> out;
  const auto layouts = unitChartLayouts();
  // The window starts with the length chart under a name of its own.
  out.push_back({kInitialLengthChart, kChartWidth, kChartHeight, [&l = layouts[0]](QPainter& p) { paintUnitChart(p, l); }});
  for (const auto& layout : layouts) {
    out.push_back({layout.picture, kChartWidth, kChartHeight, [&layout](QPainter& p) { paintUnitChart(p, layout); }});
  }
  const std::pair<std::string_view, void (*)(QPainter&)> painted[] = {
      {kHeatChart, paintHeat}, {kPrefixChart, paintPrefixes}, {kGreekChart, paintGreek}};
  for (const auto& [name, paint] : painted) out.push_back({name, kChartWidth, kChartHeight, paint});
  const std::pair<std::string_view, const FormulaChart& (*)()> formulae[] = {
      {kPolygonAreaChart, polygonAreas},   {kCircleAreaChart, circleAreas},         {kCurveAreaChart, curveAreas},
      {kPrismVolumeChart, prismVolumes},   {kCylinderVolumeChart, cylinderVolumes}, {kCurvedVolumeChart, curvedVolumes}};
  for (const auto& [name, chart] : formulae) {
    out.push_back({name, kChartWidth, kChartHeight, [chart](QPainter& p) { paintFormulaChart(p, chart()); }});
  }
  // The about window's icon picture: the program icon on its own tile.
  out.push_back({"program", 48, 48, [](QPainter& p) { p.drawImage(0, 0, view::programIcon()); }});
  return out;
}

}  // namespace

std::span<const PictureSource> chartPictures() {
  static const std::vector<PictureSource> kSources = sources();
  return kSources;
}

}  // namespace lh::pictures
