// The two queries of the cone window: the limit deviation of a cone angle or angle for the
// size box's text (a length in mm) and the grade box's text, from the fitted-cone table (lengths
// over 1 up to 500 mm) or the free-cone table (over 1 up to 1000 mm).
#pragma once

#include <string_view>

namespace lh::cones {

inline constexpr std::string_view kNotFilledText = "未填尺寸";
inline constexpr std::string_view kOutOfRangeText = "尺寸超限";
inline constexpr std::string_view kBadGradeText = "输入有误";

// What the result box shows. Three checks, the last that applies wins: the table cell of the
// grade (compared exactly with the list entries, never completed) and the length's range, else
// "输入有误"; "尺寸超限" for a length of 1 mm or less, above the last bound, or too large to read;
// "未填尺寸" for an empty size text or one to four blanks.
std::string_view fittedConeAnswer(std::string_view sizeText, std::string_view gradeText);
std::string_view freeConeAnswer(std::string_view sizeText, std::string_view gradeText);

}  // namespace lh::cones
