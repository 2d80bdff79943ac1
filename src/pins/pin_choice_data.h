// The pins window's own tables: the pin types with what choosing each sets up, the shear loads
// of spring pins, the length rows of split pins and of plain, internal-thread and threaded
// cylindrical pins, and the lengths deducted from threaded-end taper pins.
#pragma once

#include <span>
#include <string_view>

#include "pins/pin_rows.h"

namespace lh::pins {

// Type texts, right-aligned to twelve display columns by leading blanks.
inline constexpr std::string_view kCylindricalPin = "      圆柱销";
inline constexpr std::string_view kInternalThreadCylindricalPin = "内螺纹圆柱销";
inline constexpr std::string_view kThreadedCylindricalPin = "  螺纹圆柱销";
inline constexpr std::string_view kSpringPin = "  弹性圆柱销";
inline constexpr std::string_view kTaperPin = "      圆锥销";
inline constexpr std::string_view kInternalThreadTaperPin = "内螺纹圆锥销";
inline constexpr std::string_view kThreadedEndTaperPin = "    螺尾锥销";
inline constexpr std::string_view kSplitTaperPin = "    开尾锥销";
inline constexpr std::string_view kParallelGroovedPin = "(平行槽)槽销";
inline constexpr std::string_view kTaperGroovedPin = "(锥  槽)槽销";
inline constexpr std::string_view kClevisPin = "        销轴";
inline constexpr std::string_view kSplitPin = "      开口销";

// What choosing a pin type sets up.
struct PinTypeSetup {
  PinText type;     // the type text
  PinText caption;  // caption of the label of the second result box
  bool text2Enabled;  // the second result box
  bool text1Enabled;  // the shear-load box
  PinList diameters;  // the diameter list, in order
  PinText description;  // title lines, an empty line and a paragraph, joined by CR LF
};

// The introduction shown when the window is created.
extern const std::string_view kIntroduction;

// The ten entries of the type list, in list order.
std::span<const PinText> pinTypeList();
// The twelve known types in the order they are compared: the ten of the list and the two
// grooved pins, which only a typed text reaches.
std::span<const PinTypeSetup> pinTypeSetups();

// Shear loads of spring pins, shown as they stand instead of computed.
struct SpringPinLoad {
  PinText diameter;
  PinText load;  // "6320 N"
};
std::span<const SpringPinLoad> springPinShearLoads();

// The 46 length rows that the diameter choice itself tests, in order: split pins, cylindrical
// pins, internal-thread cylindrical pins (with their thread), threaded cylindrical pins (with
// their thread).
std::span<const PinLengthRow> diameterChoiceRows();

// Length x in mm deducted from L before the taper of a threaded-end taper pin is applied.
struct TaperDeduction {
  PinText diameter;
  double x;
};
std::span<const TaperDeduction> threadedTaperDeductions();

}  // namespace lh::pins
