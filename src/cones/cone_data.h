// The data of the cone window: the limit deviations of cone angles and angles by grade and
// length for fitted and for free cones, the two grade lists, the grade notes, the Morse tapers
// and the rows of the taper application chart. Every text is kept exactly as the window shows
// it; the two deviation tables mark minutes differently ("'" for fitted cones, "’" for free ones).
#pragma once

#include <array>
#include <string_view>

#include "common/table_text.h"

namespace lh::cones {

// The texts of the cone tables, in one block.
extern const char kConeTexts[];
using ConeText = BlockText<kConeTexts>;

inline constexpr int kFittedGrades = 10;
inline constexpr int kFittedRanges = 12;
inline constexpr int kFreeGrades = 4;
inline constexpr int kFreeRanges = 13;
inline constexpr int kMorseTaperCount = 7;
inline constexpr int kTaperChartRows = 21;

// Length ranges in mm: range k holds bound(k-1) < L <= bound(k), the first one open at 1 too.
extern const std::array<double, kFittedRanges + 1> kFittedConeBounds;  // 1, 3, ... 500
extern const std::array<double, kFreeRanges + 1> kFreeConeBounds;      // 1, 3, ... 500, 1000

// The grade box's list entries, which are also the table rows' keys: " 1级" .. " 9级", "10级".
extern const std::array<ConeText, kFittedGrades> kFittedGradeList;
extern const std::array<ConeText, kFreeGrades> kFreeGradeList;  // " 1级" .. " 4级"

struct FittedConeRow {
  ConeText grade;
  std::array<ConeText, kFittedRanges> cells;  // "±50”", "±1'15”", "±2'" ...
};

struct FreeConeRow {
  ConeText grade;
  std::array<ConeText, kFreeRanges> cells;  // "±1°30’", "±50’", "±6°" ...
};

extern const std::array<FittedConeRow, kFittedGrades> kFittedConeTable;
extern const std::array<FreeConeRow, kFreeGrades> kFreeConeTable;

// The notes box's texts, lines joined by CR LF.
extern const std::string_view kFittedConeNotes;
extern const std::string_view kFreeConeNotes;

struct MorseTaper {
  ConeText number;  // "莫氏0号"
  ConeText taper;   // "锥度1:19.212"
  ConeText angle;   // "锥角2°58'54" (seconds without a mark)
};

extern const std::array<MorseTaper, kMorseTaperCount> kMorseTapers;

// The chart's rows: a taper or angle and where it is commonly used.
struct TaperApplication {
  ConeText taper;  // "1:3", "7:24", "30°"
  ConeText use;
};

extern const std::string_view kTaperChartStandard;  // the line naming the standards, top right
extern const std::array<ConeText, 2> kTaperChartHeader;
extern const std::array<TaperApplication, kTaperChartRows> kTaperApplications;

}  // namespace lh::cones
