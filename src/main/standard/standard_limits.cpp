#include "main/standard/standard_limits.h"

#include <string_view>

#include "common/numbers.h"

namespace lh {
namespace {

constexpr std::string_view kSizeOutOfRangeText = "尺寸超限";
constexpr std::string_view kNoGradeText = "等级有误";
constexpr std::string_view kNoToleranceText = "无此公差";

// Rows whose value is the upper deviation: shafts a to h and holes J to ZC; the others
// (j, k, m to zc, A to H) hold the lower deviation.
bool rowHoldsUpperDeviation(int row) { return row <= 11 || row >= 43; }

// js and JS: half the tolerance either side, taken from the tolerance's own decimal value so
// that 0.8 halves to 0.0004 and not to a binary neighbour.
std::string halfToleranceText(float itMicrometres) {
  const double it = parsePlainDecimal(numberText(itMicrometres)).value_or(0.0);
  return numberText(it / 2000.0);
}

}  // namespace

LimitTexts standardLimits(const LimitTables& tables, std::optional<float> size, int letterIndex, int grade) {
  const int sizeStep = sizeStepOf(size);
  const int row = letterIndex >= 0 ? deviationRow(letterIndex, grade) : 0;

  std::string upper;
  std::string lower;
  auto message = [&](std::string_view text) {
    upper = text;
    lower = text;
  };

  if (sizeStep == kSizeOutOfRange) {
    message(kSizeOutOfRangeText);
  } else if (grade == 0) {
    message(kNoGradeText);
  } else if (row > 0 && sizeStep <= lastStepOfLetter(letterIndex)) {
    const float it = tables.tolerance(grade, sizeStep);
    if (letterIndex == letter::js || letterIndex == letter::JS) {
      if (it == 0) {
        message("0");
      } else {
        const std::string half = halfToleranceText(it);
        upper = "+" + half;
        lower = "-" + half;
      }
    } else {
      const double dev = tables.deviation(row, sizeStep);
      const double upperUm = rowHoldsUpperDeviation(row) ? dev : dev + it;
      const double lowerUm = rowHoldsUpperDeviation(row) ? dev - it : dev;
      upper = formatSignedMm(static_cast<float>(upperUm / 1000.0));
      lower = formatSignedMm(static_cast<float>(lowerUm / 1000.0));
    }
  } else {
    message(kNoToleranceText);
  }

  // Sizes at which these letters have no deviation, and grades 1 to 5 (or none) above 3150 mm,
  // where the tolerance table has none: no answer, whatever was found above.
  const bool tooSmall = ((letterIndex == letter::t || letterIndex == letter::T) && sizeStep <= 6) ||
                        ((letterIndex == letter::v || letterIndex == letter::V) && sizeStep <= 4) ||
                        ((letterIndex == letter::y || letterIndex == letter::Y) && sizeStep <= 5);
  if (tooSmall) message(kNoToleranceText);
  if (sizeStep >= 42 && sizeStep <= LimitTables::kSteps && grade <= 5) message(kNoToleranceText);

  return {upper, lower};
}

}  // namespace lh
