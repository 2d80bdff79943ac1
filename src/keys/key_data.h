// The data of the keys window: the key rows by shaft diameter (flat, guide and taper keys),
// the user-chosen key sizes with their length lists, and the rows of the user-chosen key
// query. Texts are kept exactly as the window shows them.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/table_text.h"

namespace lh::keys {

// The texts of the key tables, in one block, and the entries of their length lists.
extern const char kKeyTexts[];
using KeyText = BlockText<kKeyTexts>;
extern const KeyText kKeyListEntries[];
using KeyList = BlockList<KeyText, kKeyListEntries>;

// The key types by their position in the type list `类型`, as bits of a row's type set.
inline constexpr unsigned kFlat = 1u << 0;       // 0 "普通平键"
inline constexpr unsigned kGuide = 1u << 1;      // 1 "导向平键"
inline constexpr unsigned kTaper = 1u << 2;      // 2 "普通楔键"
inline constexpr unsigned kHookTaper = 1u << 3;  // 3 "钩头楔键"

inline constexpr std::array<std::string_view, 4> kKeyTypes = {"普通平键", "导向平键", "普通楔键", "钩头楔键"};
inline constexpr std::array<std::string_view, 3> kConnections = {"正常连接", "松 连 接", "紧密连接"};

// The key lengths in mm that every length list draws from, ascending; a list shows a length
// right-aligned in three characters ("  6", " 10", "100").
extern const std::array<int, 36> kLengthSeries;
// The guide keys' length pairs "L/L1", L right-aligned in three characters.
extern const std::array<KeyText, 26> kGuideLengthSeries;

// What a key row shows: the texts of b, h, the guide keys' screw-hole dimensions h1, D, d1
// (empty for other keys), the corner radii, and the depths t and t1 that give T = d - t and
// T1 = d + t1; the permissible lengths as the length list shows them.
struct KeyData {
  KeyText b, h, h1, D, d1, rMin, rMax;
  double t = 0;
  double t1 = 0;
  KeyList lengths;
};

// A row of the query by shaft diameter: the key types it serves and its diameter range,
// lo < d <= hi, or lo <= d <= hi where closedLow.
struct DiameterRow {
  unsigned types = 0;
  double lo = 0;
  bool closedLow = false;
  double hi = 0;
  KeyData data;
};

// All 67 rows in the order the query walks them: 26 flat, 14 guide, 27 taper rows.
std::span<const DiameterRow> diameterRows();

// A key size of the user-chosen key list: its entry (" 2×2", "100×50"), its position in the
// list of `Combo2`, b and h in mm, and its permissible lengths.
struct KeySize {
  KeyText entry;
  int position = 0;
  int b = 0;
  int h = 0;
  KeyList lengths;
};

// The 40 key sizes in list order: 26 ordinary keys, then 14 thin keys.
std::span<const KeySize> keySizes();

// The list of `Combo2` in the user-chosen key mode: the heading "普通平键", the ordinary
// sizes, the heading "薄型平键", the thin sizes (42 entries).
inline constexpr std::string_view kOrdinaryHeading = "普通平键";
inline constexpr std::string_view kThinHeading = "薄型平键";
inline constexpr int kKeySizeListCount = 42;

// What a row of the user-chosen key query shows beside b and h.
struct ChosenKeyData {
  KeyText rMin, rMax;
  double t = 0;
  double t1 = 0;
  KeyList lengths;
};

// A row of the user-chosen key query: its size entry, b and h, and its key data.
struct ChosenKeyRow {
  KeyText entry;
  int b = 0;
  int h = 0;
  ChosenKeyData data;
};

// The 40 rows in chain order: 26 ordinary keys, then 14 thin keys.
std::span<const ChosenKeyRow> chosenKeyRows();

}  // namespace lh::keys
