// The metric thread window's tables: the 130 thread sizes with their wrench clearances and
// pitch lists, what the query knows of each size, the pitches it knows, the fundamental
// deviations and pitch-diameter tolerances of the tolerance classes, and the proof loads.
// The long tables are generated (tools/gen_metric_thread_data.py); the short ones stand here.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/table_text.h"

namespace lh::metric_threads {

// The texts of the size tables and of the proof loads, each table's in one block.
extern const char kThreadSizeTexts[];
using SizeText = BlockText<kThreadSizeTexts>;
extern const char kProofLoadTexts[];
using ProofLoadText = BlockText<kProofLoadTexts>;

inline constexpr int kSizeCount = 130;
inline constexpr int kClearanceCount = 12;
inline constexpr int kPitchListCapacity = 6;

// One entry of the size box and what choosing it shows: the captions of the twelve wrench
// clearance labels in the order bsA, bsA1, bsA2, bsB, bsC, bsD, bsE, bsE1, bsM, bsL, bsL1, bsR
// (" 8" for a one-digit value, "---" for no value, empty for nothing shown) and the entries of
// the pitch box (the coarse pitch first with "粗牙", the fine pitches descending).
struct ThreadSizeRow {
  SizeText key;  // the list entry: " M20" for a first choice, "(M22)" for a second
  std::array<SizeText, kClearanceCount> clearances;
  std::array<SizeText, kPitchListCapacity> pitches;  // positions from pitchCount on are empty
  int pitchCount;

  std::span<const SizeText> pitchList() const {
    return std::span<const SizeText>(pitches.data(), static_cast<std::size_t>(pitchCount));
  }
};

// The size box's entries in list order (position 0 " M2" .. position 129 " M600").
extern const std::array<ThreadSizeRow, kSizeCount> kThreadSizes;

// What the query knows of a size: its diameter, the first pitch it falls back to (its text as
// the pitch box shows it) and the other pitches a user may keep, and the effective length.
struct MetricSize {
  SizeText key;       // the list entry, same order as kThreadSizes
  SizeText number;    // the diameter as typed: "20", "2.2"
  float diameter;     // mm
  SizeText firstPitchText;  // "1.5粗牙", "6"
  float firstPitch;
  std::array<float, 4> otherPitches;  // descending; positions from otherCount on are unused
  int otherCount;
  SizeText effectiveLength;  // empty where the size has none

  std::span<const float> others() const {
    return std::span<const float>(otherPitches.data(), static_cast<std::size_t>(otherCount));
  }
};

extern const std::array<MetricSize, kSizeCount> kMetricSizes;

// The 20 pitches the query knows, by row (row r is index r - 1), and their texts.
inline constexpr int kPitchCount = 20;
inline constexpr std::array<float, kPitchCount> kPitches = {0.4f, 0.45f, 0.5f, 0.6f, 0.7f, 0.75f, 0.8f,
                                                            1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f,
                                                            3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f};
inline constexpr std::array<std::string_view, kPitchCount> kPitchTexts = {
    "0.4", "0.45", "0.5", "0.6", "0.7", "0.75", "0.8", "1", "1.25", "1.5",
    "1.75", "2",   "2.5", "3",   "3.5", "4",    "4.5", "5", "5.5",  "6"};

// A cell of the tolerance tables that holds no value (0.999 mm in the deviation table, 999 µm
// in the tolerance table).
inline constexpr int kNoValue = 999;

// The fundamental-deviation positions of the classes: G and H give the lower deviation of an
// internal thread, e, f, g and h the upper deviation of an external one.
enum class Position { G, H, e, f, g, h };

inline constexpr bool isInternal(Position p) { return p == Position::G || p == Position::H; }

// Fundamental deviations in whole micrometres by pitch row, columns G, H, e, f, g, h.
struct FundamentalDeviationRow {
  float pitch;
  std::array<int, 6> deviations;
};
extern const std::array<FundamentalDeviationRow, kPitchCount> kFundamentalDeviations;

// Pitch-diameter tolerances in micrometres for a diameter range (over `over`, up to and
// including `upTo`) and one pitch. Columns: internal grades 4, 5, 6, 7, external grades 3 to 8.
inline constexpr int kToleranceColumnCount = 10;
inline constexpr int kToleranceRowCount = 38;
struct PitchDiameterToleranceRow {
  double over;
  double upTo;
  float pitch;
  std::array<int, kToleranceColumnCount> tolerances;
};
extern const std::array<PitchDiameterToleranceRow, kToleranceRowCount> kPitchDiameterTolerances;

// The column of a grade in a tolerance row.
inline constexpr int internalColumn(int grade) { return grade - 4; }  // grades 4..7
inline constexpr int externalColumn(int grade) { return grade + 1; }  // grades 3..8

// The class lists of the class box, external and internal threads.
inline constexpr std::array<std::string_view, 13> kExternalClasses = {
    "3h4h", " 4h", "5g6g", "5h4h", "5h6h", " 6e", " 6f", " 6g", " 6h", "7g6g", "7h6h", " 8g", " 8h"};
inline constexpr std::array<std::string_view, 9> kInternalClasses = {" 4H",  "4H5H", " 5G", " 5H", "5H6H",
                                                                     " 6G",  " 6H",  " 7G", " 7H"};

// What a class text selects: a deviation position and a tolerance column. Compared in this
// order, exactly; the first equal text wins.
struct ToleranceClass {
  std::string_view text;
  Position position;
  int column;
};
inline constexpr std::array<ToleranceClass, 24> kClassTable = {{
    {"3h4h", Position::h, externalColumn(3)},
    {" 4h", Position::h, externalColumn(4)},
    {"4H5H", Position::H, internalColumn(4)},
    {" 4H", Position::H, internalColumn(4)},
    {"5g6g", Position::g, externalColumn(5)},
    {" 5G", Position::G, internalColumn(5)},
    {"5H6H", Position::H, internalColumn(5)},
    {" 5H", Position::H, internalColumn(5)},
    {"5h4h", Position::h, externalColumn(5)},
    {"5h6h", Position::h, externalColumn(5)},
    {" 6e", Position::e, externalColumn(6)},
    {" 6f", Position::f, externalColumn(6)},
    {" 6g", Position::g, externalColumn(6)},
    {" 6h", Position::h, externalColumn(6)},
    {" 6G", Position::G, internalColumn(6)},
    {" 6H", Position::H, internalColumn(6)},
    {"7g6g", Position::g, externalColumn(7)},
    {"7h6h", Position::h, externalColumn(7)},
    {" 7G", Position::G, internalColumn(7)},
    {" 7H", Position::H, internalColumn(7)},
    {" 8g", Position::g, externalColumn(8)},
    {"8g", Position::g, externalColumn(8)},
    {" 8h", Position::h, externalColumn(8)},
    {"8h", Position::h, externalColumn(8)},
}};

// The loads in newtons of the property classes 4.8, 8.8, 10.9 and 12.9 for one thread.
inline constexpr int kProofLoadRowCount = 36;
struct ProofLoadRow {
  ProofLoadText thread;  // "M8", "M8×1"
  float diameter;
  float pitch;
  std::array<ProofLoadText, 4> loads;
};
extern const std::array<ProofLoadRow, kProofLoadRowCount> kProofLoads;

}  // namespace lh::metric_threads
