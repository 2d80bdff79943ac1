// The unit tables as drawings: the five plain unit charts from their layouts, the temperature and
// heat chart, the SI prefixes and the Greek alphabet.
#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charts/chart_pictures.h"
#include "charts/chart_sheet.h"
#include "charts/unit_chart_layouts.h"
#include "charts/unit_charts_data.h"

namespace lh::charts {
namespace {

constexpr double kNamePixels = 13;
constexpr double kSymbolPixels = 12;
constexpr double kCellPad = 6;

// What a column of a unit chart holds, from the top down.
struct Entry {
  enum Type { Heading, Row, Note, Gap } type;
  std::string_view text;
  const Unit* unit = nullptr;
  std::string_view reference;  // rows: the table's reference unit

  static Entry heading(std::string_view text) { return {Heading, text, nullptr, {}}; }
  static Entry note(std::string_view text) { return {Note, text, nullptr, {}}; }
  static Entry gap() { return {Gap, {}, nullptr, {}}; }
  static Entry row(const Unit& unit, std::string_view reference) { return {Row, {}, &unit, reference}; }
};

// The widths of the name and symbol cells of a column's unit rows: at least a fifth of the row
// for the name and a seventh for the symbol, more where the longest name or symbol needs it at
// its full size (symbols with room for Latin letters wider than half an em, and a gap before
// the value); the value takes the rest of the row. Rows that read as a whole relation have
// cells of their own.
struct RowCells {
  double name = 0;
  double symbol = 0;
};

RowCells rowCells(const std::vector<Entry>& entries, double width) {
  RowCells cells{width * 0.2, width * 0.14};
  for (const Entry& e : entries) {
    if (e.type != Entry::Row || !e.unit->reference.empty()) continue;
    cells.name = std::max(cells.name, textEms(e.unit->name) * kNamePixels + kCellPad + 8);
    cells.symbol = std::max(cells.symbol, textEms(e.unit->symbol) * kSymbolPixels + 18);
  }
  return cells;
}

// One unit row: name, symbol and its value in the reference unit.
void unitRow(Drawing& d, const Box& r, const Entry& e, bool stripe, const RowCells& cells) {
  if (stripe) d.fillRect(r, kStripe);
  d.text({r.left + kCellPad, r.top, cells.name - kCellPad, r.height}, e.unit->name, textStyle(kNamePixels));
  d.text({r.left + cells.name, r.top, cells.symbol - 2, r.height}, e.unit->symbol, textStyle(kSymbolPixels, kSymbolInk));
  const double value = cells.name + cells.symbol;
  d.text({r.left + value, r.top, r.width - value - 2, r.height}, valueText(*e.unit, e.reference),
         textStyle(kSymbolPixels));
}

// A derived heat unit: its name, then the whole relation across the row.
void relationRow(Drawing& d, const Box& r, const Unit& unit, bool stripe) {
  if (stripe) d.fillRect(r, kStripe);
  d.text({r.left + 6, r.top, r.width * 0.22, r.height}, unit.name, textStyle(13));
  d.text({r.left + r.width * 0.24, r.top, r.width * 0.76 - 2, r.height}, valueText(unit, {}), textStyle(12));
}

void addGroup(std::vector<Entry>& entries, const UnitTable& table, const UnitGroup& group) {
  entries.push_back(Entry::heading(!group.heading.empty() ? group.heading : table.title));
  for (const auto& unit : group.units) entries.push_back(Entry::row(unit, table.reference));
}

void addNotes(std::vector<Entry>& entries, const UnitTable& table) {
  if (table.notes.empty()) return;
  entries.push_back(Entry::gap());
  entries.push_back(Entry::heading("换算关系"));
  for (auto note : table.notes) entries.push_back(Entry::note(note));
}

// A column of entries at x from `top`, each `rowHeight` high, framed by rules.
void column(Drawing& d, double x, double top, double width, double rowHeight, const std::vector<Entry>& entries) {
  const RowCells cells = rowCells(entries, width);
  double y = top;
  bool stripe = false;
  for (const Entry& e : entries) {
    const Box r{x, y, width, rowHeight};
    switch (e.type) {
      case Entry::Heading:
        headingBand(d, r, e.text);
        stripe = false;
        break;
      case Entry::Row:
        if (e.unit->reference.empty()) {
          unitRow(d, r, e, stripe, cells);
        } else {
          relationRow(d, r, *e.unit, stripe);
        }
        stripe = !stripe;
        break;
      case Entry::Note:
        d.text({x + 10, y, width - 14, rowHeight}, e.text, textStyle(13, kNoteInk));
        break;
      case Entry::Gap:
        break;
    }
    y += rowHeight;
  }
  // The bottom rule a pixel under the last row, clear of the tails of its texts.
  const double bottom = y + 1;
  d.line({x, top}, {x, bottom}, kRule);
  d.line({x + width, top}, {x + width, bottom}, kRule);
  d.line({x, bottom}, {x + width, bottom}, kRule);
}

// The row height that lets `rows` rows fit between `top` and the free strip, at most 22.
double rowHeightFor(double top, std::size_t rows) {
  return std::min(22.0, (kChartFreeHeight - 4 - top) / static_cast<double>(rows));
}

// A plain unit chart from its layout: each column's groups and notes from the top down, all
// columns with one row height.
Drawing unitChart(std::string_view picture) {
  Drawing d(kChartWidth, kChartHeight);
  const auto layouts = unitChartLayouts();
  const auto layout = std::find_if(layouts.begin(), layouts.end(), [&](const auto& l) { return l.picture == picture; });
  if (layout == layouts.end()) return d;
  const double top = chartTitle(d, layout->title, layout->subtitle);
  std::vector<std::vector<Entry>> columns;
  for (const auto& blocks : layout->columns) {
    auto& entries = columns.emplace_back();
    for (const ChartBlock& block : blocks) {
      const UnitTable& table = block.table();
      if (block.group == kNotes) {
        addNotes(entries, table);
      } else {
        addGroup(entries, table, table.groups[static_cast<std::size_t>(block.group)]);
      }
    }
  }
  std::size_t most = 0;
  for (const auto& c : columns) most = std::max(most, c.size());
  const double rowHeight = rowHeightFor(top, most);
  const double gap = 8;
  const auto count = static_cast<double>(columns.size());
  const double width = (kChartWidth - 2 * kMargin - gap * (count - 1)) / count;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    column(d, kMargin + static_cast<double>(c) * (width + gap), top, width, rowHeight, columns[c]);
  }
  return d;
}

}  // namespace

Drawing lengthChart() { return unitChart(kLengthChart); }
Drawing areaChart() { return unitChart(kAreaChart); }
Drawing volumeChart() { return unitChart(kVolumeChart); }
Drawing massChart() { return unitChart(kMassChart); }
Drawing mechanicsChart() { return unitChart(kMechanicsChart); }

Drawing heatChart() {
  Drawing d(kChartWidth, kChartHeight);
  const double top = chartTitle(d, "温度、热能单位换算", "能量折合J");
  const double gap = 8;
  const double width = (kChartWidth - 2 * kMargin - gap) / 2;
  const double rowHeight = 21;

  // Left: the temperature scales, their formulae and a table of temperatures on all four.
  double x = kMargin;
  double y = top;
  headingBand(d, {x, y, width, rowHeight}, "温度换算");
  y += rowHeight + 2;
  for (auto line : temperatureFormulae()) {
    d.text({x + 8, y, width - 12, rowHeight}, line, textStyle(13));
    y += rowHeight;
  }
  y += 8;
  headingBand(d, {x, y, width, rowHeight}, "温度对照");
  y += rowHeight;
  const std::string_view scales[] = {"摄氏 ℃", "开尔文 K", "华氏 ℉", "兰氏 °R"};
  const double cell = width / 4;
  for (int i = 0; i < 4; ++i) {
    d.text({x + i * cell, y, cell, rowHeight}, scales[i], textStyle(12, kTitleInk, HAlign::Centre, true));
  }
  y += rowHeight;
  bool stripe = false;
  for (double c : temperatureRows()) {
    if (stripe) d.fillRect({x, y, width, rowHeight}, kStripe);
    stripe = !stripe;
    const double values[] = {c, kelvinFromCelsius(c), fahrenheitFromCelsius(c), rankineFromCelsius(c)};
    for (int i = 0; i < 4; ++i) {
      d.text({x + i * cell, y, cell, rowHeight}, temperatureText(values[i]), textStyle(13, kInk, HAlign::Centre));
    }
    y += rowHeight;
  }
  d.rect({x, top, width, y - top}, kRule);
  d.text({x + 4, y + 6, width - 8, rowHeight}, "-273.15 ℃ 为绝对零度", textStyle(12, kNoteInk));

  // Right: energy, then the heat-transfer units, each a whole relation.
  std::vector<Entry> right;
  addGroup(right, energyUnits(), energyUnits().groups[0]);
  right.push_back(Entry::gap());
  right.push_back(Entry::heading("热工单位"));
  for (const auto& unit : heatTransferUnits().groups[0].units) right.push_back(Entry::row(unit, {}));
  x = kMargin + width + gap;
  const double rightRowHeight = rowHeightFor(top, right.size());
  column(d, x, top, width, rightRowHeight, right);
  d.line({x, top}, {x + width, top}, kRule);
  return d;
}

// A table in two halves side by side, each with a heading row, half of the rows (striped) and a
// rule around it; returns the bottom of the halves.
struct TableColumn {
  std::string_view heading;
  double share;  // of the half's width
  TextStyle style;
};

double twoHalves(Drawing& d, double top, double headHeight, double rowHeight, std::span<const TableColumn> columns,
                 std::size_t rows, const std::function<std::vector<std::string>(std::size_t)>& cellsOfRow) {
  const double gap = 10;
  const double width = (kChartWidth - 2 * kMargin - gap) / 2;
  const std::size_t half = rows / 2;
  double y = top;
  for (std::size_t c = 0; c < 2; ++c) {
    const double left = kMargin + static_cast<double>(c) * (width + gap);
    d.fillRect({left, top, width, headHeight}, kHeadingFill);
    double x = left;
    for (const TableColumn& column : columns) {
      d.text({x, top, width * column.share, headHeight}, column.heading, textStyle(13, kTitleInk, HAlign::Centre, true));
      x += width * column.share;
    }
    y = top + headHeight;
    for (std::size_t r = 0; r < half; ++r) {
      // The last row a pixel deeper than its text's box: the tails of its letters keep clear of
      // the rule under it.
      const double depth = rowHeight + (r + 1 == half ? 1 : 0);
      if (r % 2 == 1) d.fillRect({left, y, width, depth}, kStripe);
      const std::vector<std::string> cells = cellsOfRow(c * half + r);
      x = left;
      for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
        d.text({x, y, width * columns[i].share, rowHeight}, cells[i], columns[i].style);
        x += width * columns[i].share;
      }
      y += depth;
    }
    d.rect({left, top, width, y - top}, kRule);
  }
  return y;
}

Drawing prefixChart() {
  Drawing d(kChartWidth, kChartHeight);
  const double top = chartTitle(d, "国际单位制词头", "");
  const auto prefixes = siPrefixes();
  // The symbol stands out: bold and in the title's ink.
  const TableColumn columns[] = {{"因数", 0.24, textStyle(15, kInk, HAlign::Centre)},
                                 {"英文名称", 0.28, textStyle(15, kInk, HAlign::Centre)},
                                 {"中文名称", 0.30, textStyle(15, kInk, HAlign::Centre)},
                                 {"符号", 0.18, textStyle(17, kTitleInk, HAlign::Centre, true)}};
  const double bottom = twoHalves(d, top, 24, 30, columns, prefixes.size(), [&](std::size_t i) {
    const Prefix& p = prefixes[i];
    return std::vector<std::string>{powerOfTenText(p.exponent), std::string(p.name), std::string(p.chineseName),
                                    std::string(p.symbol)};
  });
  d.text({kMargin, bottom + 6, kChartWidth - 2 * kMargin, 20}, "注：[ ]内的字，在不致混淆的情况下可以省略。",
         textStyle(13, kNoteInk));
  return d;
}

Drawing greekChart() {
  Drawing d(kChartWidth, kChartHeight);
  const double top = chartTitle(d, "希腊字母表", "");
  const auto letters = greekAlphabet();
  const double headHeight = 22;
  const double rowHeight = (kChartFreeHeight - 6 - top - headHeight) / static_cast<double>(letters.size() / 2);
  // The letters large and in the title's ink.
  const TableColumn columns[] = {{"大写", 0.17, textStyle(20, kTitleInk, HAlign::Centre)},
                                 {"小写", 0.17, textStyle(20, kTitleInk, HAlign::Centre)},
                                 {"名称", 0.33, textStyle(14, kInk, HAlign::Centre)},
                                 {"中文读音", 0.33, textStyle(14, kInk, HAlign::Centre)}};
  twoHalves(d, top, headHeight, rowHeight, columns, letters.size(), [&](std::size_t i) {
    const GreekLetter& g = letters[i];
    return std::vector<std::string>{std::string(g.upper), std::string(g.lower), std::string(g.name),
                                    std::string(g.chineseName)};
  });
  return d;
}

}  // namespace lh::charts
