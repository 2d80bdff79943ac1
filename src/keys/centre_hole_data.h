// The data of the keys window's centre-hole mode: the six centre-hole types with their type
// buttons, drawings and size lists, and the 68 dimension rows. Texts are kept exactly as the
// value cells show them.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/table_text.h"

namespace lh::keys {

// The texts of the centre-hole tables, in one block, and the entries of their size lists.
extern const char kCentreHoleTexts[];
using CentreHoleText = BlockText<kCentreHoleTexts>;
extern const CentreHoleText kCentreHoleListEntries[];
using CentreHoleList = BlockList<CentreHoleText, kCentreHoleListEntries>;

inline constexpr int kCentreHoleCellCount = 13;

// The value cells in the order a row writes them: D, D0, D1, D2, L, L0, L1, Rmax, Rmin, a, b,
// t, and the blank weight.
inline constexpr std::array<std::string_view, kCentreHoleCellCount> kCentreHoleCells = {
    "LabelD", "LabelD0", "LabelD1", "LabelD2", "LabelL", "LabelL0", "LabelL1",
    "LabelR1", "LabelR2", "Labela", "Labelb", "Labelt", "毛坯重量"};

// The drawings of the mode, by their picture stores.
inline constexpr std::string_view kDrawing60 = "I顶尖";
inline constexpr std::string_view kDrawing7590 = "顶尖7590";

// A type button: its name, caption, place inside the picture box (twips), the drawing it
// shows and its size list.
struct CentreHoleType {
  CentreHoleText button;
  CentreHoleText caption;
  int left = 0;
  int top = 0;
  CentreHoleText drawing;
  CentreHoleList sizes;
};

// The six types in screen order: 60° A, B, C, R, then 75° and 90° (forms A, B and D).
std::span<const CentreHoleType> centreHoleTypes();

enum class CentreHoleGroup { A60, B60, C60, R60, Deg75, Deg90 };

// A dimension row: its group, its key (a size list entry), the type button that must be on
// for it to match (2 or 3 for the keys that the 75° and 90° lists share, else 0), and the 13
// texts in the order of kCentreHoleCells ("" where the size has no value).
struct CentreHoleRow {
  CentreHoleGroup group = CentreHoleGroup::A60;
  CentreHoleText key;
  int needsOption = 0;
  std::array<CentreHoleText, kCentreHoleCellCount> cells;
};

// The 68 rows in lookup order: 60° A (15), B (15), C (10), R (11), 75° (10), 90° (7).
std::span<const CentreHoleRow> centreHoleRows();

}  // namespace lh::keys
