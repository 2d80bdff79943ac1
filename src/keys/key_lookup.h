// The lookups of the keys window: the key row for a shaft diameter, the length list of a
// chosen key size, the user-chosen key query and the transmissible torque. Texts in, texts
// out; the handlers of Form4 read the controls, call these and write what they return.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "keys/key_data.h"

namespace lh::keys {

// The messages of the key queries.
inline constexpr std::string_view kNoDiameter = "未填轴径尺寸!";
inline constexpr std::string_view kDiameterOutOfRange = "轴径尺寸超限!(6～500mm)";
inline constexpr std::string_view kKeyTooWideAndHigh = "键宽、键厚均超限!";
inline constexpr std::string_view kKeyTooWide = "键宽度超限!";
inline constexpr std::string_view kNoKeySize = "未选键尺寸!";

// The placeholder text of the key-size box.
inline constexpr std::string_view kSizePlaceholder = "b×h";

// Capacity of the length list in every refill.
inline constexpr int kLengthListCapacity = 15;

// The first row, in walking order, that serves the type position (0..3; -1 when no entry is
// selected) and whose range holds d. An unreadable diameter (nullopt) lies in no range.
const DiameterRow* findDiameterRow(int typePosition, std::optional<double> d);

// What the query by shaft diameter shows. With a row: its texts, T = d - t and T1 = d + t1,
// and its lengths for the list; without one the value labels keep their texts and the list
// is emptied. The message is "", the unfilled message or the range message.
struct DiameterAnswer {
  const DiameterRow* row = nullptr;
  std::string jt, jt1;
  std::string_view message;
};
DiameterAnswer queryByDiameter(std::string_view diameterText, int typePosition);

// The 42 entries of the key-size list: headings and sizes in list position order.
std::array<std::string_view, kKeySizeListCount> keySizeList();

// The key size whose entry equals the text exactly, or nullptr (headings, typed texts).
const KeySize* findKeySize(std::string_view entry);

// The row of the user-chosen key query for a b and h, in chain order, or nullptr.
const ChosenKeyRow* findChosenKeyRow(int b, int h);

// The inputs of the torque: the captions of jb, jh and jt, and the texts of the shaft
// diameter, the length and the key type.
struct TorqueInputs {
  std::string_view b, h, t;
  std::string_view diameter, length, type;
};

// The caption the torque label takes: the flat-key or taper-key torque in N·m, cut by its
// magnitude; two blanks for any other key type. Empty where no sound value exists: no key
// recognised (b reads 0), T missing for the flat key, a key wider than the shaft for the flat
// key, a negative torque, an unreadable input, or a torque of 1e15 N·m or more.
std::string torqueCaption(const TorqueInputs& in);

// The cut of a torque text by its magnitude: 3 characters below 10, 4 below 100, 5 below
// 1000, 4 below 10000, 5 below 100000, 6 below 1000000, and above that every digit before
// the point. Leaves "", "  " and texts it produced unchanged.
std::string cutTorque(std::string_view text);

// What the user-chosen key query shows.
struct ChosenAnswer {
  std::string jb, jh;                         // b and h, or "0" and "0"
  std::string jr1, jr2, jt, jt1;              // the row's texts, or empty
  const ChosenKeyRow* row = nullptr;          // with a row the length list is refilled
  std::optional<std::string> torque;          // written when the torque step runs
  std::string_view message;
};
struct ChosenInputs {
  std::string_view size;      // text of the key-size box
  std::string_view diameter;  // text of the shaft-diameter box
  std::string_view length;    // text of the length box
  std::string_view type;      // text of the key-type box
};
ChosenAnswer queryChosenKey(const ChosenInputs& in);

}  // namespace lh::keys
