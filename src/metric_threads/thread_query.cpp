#include "metric_threads/thread_query.h"

#include <cmath>
#include <cstdint>

#include "common/numbers.h"
#include "common/text.h"

namespace lh::metric_threads {
namespace {

bool isPrefixedNumber(std::string_view text, char prefix, std::string_view number) {
  return text.size() == number.size() + 1 && text.front() == prefix && text.substr(1) == number;
}

// x rounded to three decimals the way the window shows a diameter: the whole part, and the
// thousandths of the fraction rounded half to even.
double roundedToThousandths(double x) {
  const double whole = std::trunc(x);
  const double thousandths = (x - whole) * 1000.0;
  double f = std::floor(thousandths);
  const double rest = thousandths - f;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
  return whole + f / 1000.0;
}

constexpr int positionColumn(Position p) { return static_cast<int>(p); }

}  // namespace

int findMetricSize(std::string_view text) {
  for (int i = 0; i < kSizeCount; ++i) {
    const MetricSize& size = kMetricSizes[static_cast<std::size_t>(i)];
    if (text == size.key || text == size.number || isPrefixedNumber(text, 'M', size.number) ||
        isPrefixedNumber(text, 'm', size.number)) {
      return i;
    }
  }
  return -1;
}

float readPitch(std::string_view text) { return toSingle(leadingNumber(text)).value_or(0.0f); }

int pitchRow(float p) {
  for (int r = 0; r < kPitchCount; ++r) {
    if (kPitches[static_cast<std::size_t>(r)] == p) return r + 1;
  }
  return 0;
}

int pitchRowOfText(std::string_view text) {
  for (int r = 0; r < kPitchCount; ++r) {
    if (kPitchTexts[static_cast<std::size_t>(r)] == text) return r + 1;
  }
  return 0;
}

bool isOtherPitch(const MetricSize& size, float p) {
  for (float other : size.others()) {
    if (other == p) return true;
  }
  return false;
}

std::string pitchDiameterText(float d, float p) {
  return numberText(roundedToThousandths(static_cast<double>(d) - 0.6495190528 * static_cast<double>(p)));
}

std::string minorDiameterText(float d, float p) {
  return numberText(roundedToThousandths(static_cast<double>(d) - 1.0825317547 * static_cast<double>(p)));
}

std::string tapDrillText(float d, float p) {
  const float t = d - p;
  const float g = t - std::trunc(t);
  if (g == 0.5f) return numberText(t);
  return numberText(std::trunc(t));
}

std::string torqueText(std::string_view minorDiameterShown, float d) {
  const double m = leadingNumber(minorDiameterShown).value_or(0.0);
  const double torque = m * m * static_cast<double>(d) * 0.0942478 * 0.8;
  const std::string full = numberText(torque);
  if (torque >= 1000000.0) {
    // Every digit before the point: the whole newton-metres, never rounded.
    return full.substr(0, full.find('.'));
  }
  return cutByMagnitude(leftChars(full, kResultBoxLength), kTorqueBands);
}

const ToleranceClass* findToleranceClass(std::string_view text) {
  return lookupByDisplayKey(kClassTable, text, [](const ToleranceClass& c) { return c.text; });
}

ToleranceClass fallbackClass(bool internal) {
  return internal ? ToleranceClass{"6H", Position::H, internalColumn(6)}
                  : ToleranceClass{"6g", Position::g, externalColumn(6)};
}

int pitchDiameterTolerance(float d, float p, int column) {
  for (const auto& row : kPitchDiameterTolerances) {
    if (d > static_cast<float>(row.over) && d <= static_cast<float>(row.upTo) && row.pitch == p) {
      return row.tolerances[static_cast<std::size_t>(column)];
    }
  }
  return kNoValue;
}

std::string signedMillimetres(int micrometres) {
  if (micrometres == 0) return "0";
  const std::int64_t magnitude = micrometres < 0 ? -static_cast<std::int64_t>(micrometres) : micrometres;
  std::string thousandths = std::to_string(magnitude % 1000);
  thousandths.insert(0, 3 - thousandths.size(), '0');
  std::string text = micrometres < 0 ? "-" : "+";
  text += std::to_string(magnitude / 1000);
  text += '.';
  text += thousandths;
  return text;
}

Deviations pitchDiameterDeviations(float d, float p, int pitchIndex, const ToleranceClass& cls) {
  const Deviations none{"----", "----"};
  if (pitchIndex < 1 || pitchIndex > kPitchCount) return none;
  const int fundamental =
      kFundamentalDeviations[static_cast<std::size_t>(pitchIndex - 1)].deviations[static_cast<std::size_t>(
          positionColumn(cls.position))];
  const int tolerance = pitchDiameterTolerance(d, p, cls.column);
  if (fundamental == kNoValue || tolerance == kNoValue) return none;
  if (isInternal(cls.position)) return {signedMillimetres(fundamental + tolerance), signedMillimetres(fundamental)};
  return {signedMillimetres(fundamental), signedMillimetres(fundamental - tolerance)};
}

std::string proofLoadText(float d, float p) {
  for (const auto& row : kProofLoads) {
    if (row.diameter == d && row.pitch == p) {
      return joinLines({row.loads[0], row.loads[1], row.loads[2], row.loads[3]});
    }
  }
  return joinLines({"----", "----", "----", "----"});
}

}  // namespace lh::metric_threads
