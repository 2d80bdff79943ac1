// The data of the bearings window in its lifting mode: the six lifting lists (eye bolts, eye
// nuts, cast and welded lifting lugs, ordinary and important-use wire ropes), their titles and
// entries, and for each list the table whose rows give the captions of the sixteen value
// labels. Every text is kept exactly as shown, blanks included.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/table_text.h"

namespace lh::lifting {

extern const char kLiftingTexts[];
using LiftingText = BlockText<kLiftingTexts>;

inline constexpr int kValueLabelCount = 16;

// The value labels from left to right, in the order of the drawn table's columns.
inline constexpr std::array<std::string_view, kValueLabelCount> kValueLabels = {
    "Labelcz", "Labelhh", "Labelh",  "Labelh1", "LabelD", "LabelD1", "LabelD2", "Labelll",
    "LabelL",  "LabelL1", "Labelrr", "LabelR1", "LabelR2", "Labelk", "Labelb",  "Labelhf"};

// The headings drawn above the value labels, in the same order.
inline constexpr std::array<std::string_view, kValueLabelCount> kValueHeadings = {
    "极限静载荷(Kg)", "H", "h", "h1", "d", "d1", "d2", "L", "l", "l1", "R", "r1", "r2", "K", "B", "焊缝"};

// One row of a lifting table: the entry text it answers and a caption for every value label
// (in kValueLabels order; the empty text where the row has no value).
struct LiftingRow {
  LiftingText key;
  std::array<LiftingText, kValueLabelCount> captions;
};

// One lifting list with its title, tooltip, entries (in list order) and table (in the order
// its keys are compared).
struct LiftingList {
  LiftingText combo;    // "Combo2" .. "Combo7"
  LiftingText title;    // the list's text while it shows no choice
  LiftingText toolTip;  // empty where the list has none
  std::span<const LiftingText> entries;
  std::span<const LiftingRow> rows;
};

inline constexpr int kLiftingListCount = 6;

// Combo2 (eye bolts), Combo3 (eye nuts), Combo4 (cast lugs), Combo5 (welded lugs),
// Combo6 (ordinary wire ropes), Combo7 (important-use wire ropes), in this order.
std::span<const LiftingList> liftingLists();

}  // namespace lh::lifting
