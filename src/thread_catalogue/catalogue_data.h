// The size data of the thread catalogue's pipe, taper pipe and unified threads, the size lists
// and descriptions of its eight family hotspots, and the general note on metric threads. Every
// value is kept as the very text the window shows; rows are keyed by their list entry.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace lh::thread_catalogue {

// 55° cylindrical pipe thread G.
struct GRow {
  std::string_view key;
  std::string_view major;               // "9.728mm"
  std::string_view pitchWithTolerance;  // "9.147±0.107"
  std::string_view minor;
  std::string_view threadsPerInch;  // "28牙/英寸"
};

// 55° sealing taper pipe thread R. Two sizes have no gauge distance and one no thread length:
// such an item is left out of the size's text with its label.
struct RRow {
  std::string_view key;
  std::string_view major;  // in the gauge plane
  std::optional<std::string_view> gaugeDistance;
  std::string_view pitch;
  std::string_view minor;
  std::optional<std::string_view> threadLength;
  std::string_view threadsPerInch;
};

// 55° sealing taper pipe thread PT; the pre-drill diameter stops at 3 1/2 in.
struct PtRow {
  std::string_view key;
  std::string_view major;
  std::string_view minor;
  std::optional<std::string_view> preDrill;
  std::string_view threadsPerInch;
};

// 60° taper pipe thread NPT, diameters in the gauge plane.
struct NptRow {
  std::string_view key;
  std::string_view major;
  std::string_view gaugeLength;
  std::string_view pitch;
  std::string_view minor;
  std::string_view threadLength;
};

// Unified inch threads UNC and UNF.
struct UnifiedRow {
  std::string_view key;
  std::string_view nominal;
  std::string_view tapDrill;
};

extern const std::array<GRow, 23> kGRows;
extern const std::array<RRow, 17> kRRows;
extern const std::array<PtRow, 20> kPtRows;
extern const std::array<NptRow, 19> kNptRows;
extern const std::array<UnifiedRow, 36> kUnifiedRows;  // the 23 UNC rows, then the 13 UNF rows

// A family hotspot of the chart that lists its sizes in Combo1: its name, the heading it puts
// into Combo1's text, the list entries in their order and the description for Text1.
struct Family {
  std::string_view hotspot;
  std::string_view heading;
  std::span<const std::string_view> entries;
  std::string_view description;
};

// G, R, PT, NPT, UNC, UNF, the square thread, the metric taper thread.
extern const std::array<Family, 8> kFamilies;

// The capacity over which a family refills Combo1: the length of the longest family list.
inline constexpr int kFamilyListCapacity = 23;

// The general note on metric threads that the catalogue set-up writes into Text1.
extern const std::string_view kGeneralNote;

}  // namespace lh::thread_catalogue
