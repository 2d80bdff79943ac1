// The arithmetic of the standard tolerance query: the upper and lower limit deviations, as the
// result boxes show them, of a size step, a deviation letter and a grade, from the tables.
#pragma once

#include <optional>
#include <string>

#include "main/standard/limit_tables.h"

namespace lh {

struct LimitTexts {
  std::string upper;
  std::string lower;
  bool operator==(const LimitTexts&) const = default;
};

// `size` read in single precision (nullopt: unreadable); `letterIndex` the position in the
// letter list (-1: not an entry); `grade` 1..16 (0: none chosen). Every text is a signed
// millimetre value, "0", or one of the messages "尺寸超限", "等级有误" and "无此公差".
LimitTexts standardLimits(const LimitTables& tables, std::optional<float> size, int letterIndex, int grade);

}  // namespace lh
