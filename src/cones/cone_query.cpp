#include "cones/cone_query.h"

#include <optional>
#include <span>

#include "common/lookup.h"
#include "common/numbers.h"
#include "cones/cone_data.h"

namespace lh::cones {
namespace {

template <class Rows>
std::string_view answer(std::string_view sizeText, std::string_view gradeText, std::span<const double> bounds,
                        const Rows& rows) {
  const std::optional<double> length = leadingNumber(sizeText);
  std::string_view result = kBadGradeText;
  const auto* row = lookupByDisplayKey(rows, gradeText, [](const auto& r) { return r.grade; });
  const int step = findStep(bounds, length);
  if (row != nullptr && step > 0) result = row->cells[static_cast<std::size_t>(step - 1)];
  // A length too large to read at all counts as out of range.
  if (!length || *length <= bounds.front() || *length > bounds.back()) result = kOutOfRangeText;
  if (isBlankInput(sizeText, kBlankUpToFour)) result = kNotFilledText;
  return result;
}

}  // namespace

std::string_view fittedConeAnswer(std::string_view sizeText, std::string_view gradeText) {
  return answer(sizeText, gradeText, kFittedConeBounds, kFittedConeTable);
}

std::string_view freeConeAnswer(std::string_view sizeText, std::string_view gradeText) {
  return answer(sizeText, gradeText, kFreeConeBounds, kFreeConeTable);
}

}  // namespace lh::cones
