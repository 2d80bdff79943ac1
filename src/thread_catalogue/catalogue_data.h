// The size data of the thread catalogue's pipe, taper pipe and unified threads, the size lists
// and descriptions of its eight family hotspots, and the general note on metric threads. Every
// value is kept as the very text the window shows; rows are keyed by their list entry.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "common/table_text.h"

namespace lh::thread_catalogue {

// The texts of the catalogue's tables, in one block.
extern const char kCatalogueTexts[];
using CatalogueText = BlockText<kCatalogueTexts>;

// 55° cylindrical pipe thread G.
struct GRow {
  CatalogueText key;
  CatalogueText major;               // "9.728mm"
  CatalogueText pitchWithTolerance;  // "9.147±0.107"
  CatalogueText minor;
  CatalogueText threadsPerInch;  // "28牙/英寸"
};

// 55° sealing taper pipe thread R. Two sizes have no gauge distance and one no thread length:
// such an item is left out of the size's text with its label.
struct RRow {
  CatalogueText key;
  CatalogueText major;  // in the gauge plane
  std::optional<CatalogueText> gaugeDistance;
  CatalogueText pitch;
  CatalogueText minor;
  std::optional<CatalogueText> threadLength;
  CatalogueText threadsPerInch;
};

// 55° sealing taper pipe thread PT; the pre-drill diameter stops at 3 1/2 in.
struct PtRow {
  CatalogueText key;
  CatalogueText major;
  CatalogueText minor;
  std::optional<CatalogueText> preDrill;
  CatalogueText threadsPerInch;
};

// 60° taper pipe thread NPT, diameters in the gauge plane.
struct NptRow {
  CatalogueText key;
  CatalogueText major;
  CatalogueText gaugeLength;
  CatalogueText pitch;
  CatalogueText minor;
  CatalogueText threadLength;
};

// Unified inch threads UNC and UNF.
struct UnifiedRow {
  CatalogueText key;
  CatalogueText nominal;
  CatalogueText tapDrill;
};

extern const std::array<GRow, 23> kGRows;
extern const std::array<RRow, 17> kRRows;
extern const std::array<PtRow, 20> kPtRows;
extern const std::array<NptRow, 19> kNptRows;
extern const std::array<UnifiedRow, 36> kUnifiedRows;  // the 23 UNC rows, then the 13 UNF rows

// A family hotspot of the chart that lists its sizes in Combo1: its name, the heading it puts
// into Combo1's text, the list entries in their order and the description for Text1.
struct Family {
  CatalogueText hotspot;
  CatalogueText heading;
  std::span<const CatalogueText> entries;
  CatalogueText description;
};

// G, R, PT, NPT, UNC, UNF, the square thread, the metric taper thread.
extern const std::array<Family, 8> kFamilies;

// The capacity over which a family refills Combo1: the length of the longest family list.
inline constexpr int kFamilyListCapacity = 23;

// The general note on metric threads that the catalogue set-up writes into Text1.
extern const std::string_view kGeneralNote;

}  // namespace lh::thread_catalogue
