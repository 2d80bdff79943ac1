#include "thread_catalogue/trapezoidal_lookup.h"

#include <cmath>

#include "common/lookup.h"
#include "common/numbers.h"
#include "common/text.h"

namespace lh::thread_catalogue {
namespace {

bool inRange(double above, double upTo, int diameter) { return diameter > above && diameter <= upTo; }

}  // namespace

const SizeRow* findSizeRow(std::string_view key) {
  auto keyOf = [](const SizeRow& row) { return row.key; };
  if (const auto* row = lookupByDisplayKey(kTrapezoidalRows, key, keyOf)) return row;
  return lookupByDisplayKey(kButtressRows, key, keyOf);
}

std::string sizeText(const SizeRow& row) {
  return joinLines({"外螺纹大径:", row.externalMajor, "", "外螺纹小径:", row.externalMinor, "", "内螺纹大径:",
                    row.internalMajor, "", "内螺纹小径:", row.internalMinor});
}

std::optional<int> gradeNumber(std::string_view text) {
  static constexpr std::string_view kByGrade[3][4] = {
      {"7A", "7H", "7e", "7c"}, {"8A", "8H", "8e", "8c"}, {"9A", "9H", "9e", "9c"}};
  for (int g = 0; g < 3; ++g) {
    for (auto t : kByGrade[g]) {
      if (t == text) return 7 + g;
    }
  }
  return std::nullopt;
}

std::optional<GradeList> gradeList(int family, bool internal) {
  if (family == kTrapezoidal) {
    if (internal) return GradeList{kTrapezoidalInternalGrades, 0};
    return GradeList{kTrapezoidalExternalGrades, 3};
  }
  if (family == kButtress) {
    if (internal) return GradeList{kButtressInternalGrades, 0};
    return GradeList{kButtressExternalGrades, 0};
  }
  return std::nullopt;
}

std::optional<Deviations> internalDeviations(int family, int diameter, double pitch, std::string_view grade) {
  if (family != kTrapezoidal && family != kButtress) return std::nullopt;
  const auto& grades = family == kTrapezoidal ? kTrapezoidalInternalGrades : kButtressInternalGrades;
  int column = -1;
  for (int i = 0; i < 3; ++i) {
    if (grades[static_cast<std::size_t>(i)] == grade) column = i;
  }
  if (column < 0) return std::nullopt;
  const InternalToleranceRow* found = nullptr;
  for (const auto& row : kInternalToleranceRows) {
    if (row.pitch == pitch && inRange(row.above, row.upTo, diameter) && (family == kTrapezoidal || row.buttress)) {
      found = &row;
      break;
    }
  }
  if (found == nullptr) return std::nullopt;
  const std::string_view td2 = found->grades[static_cast<std::size_t>(column)];
  if (family == kTrapezoidal) return Deviations{std::string(td2), "0"};
  const PitchText* lower = nullptr;
  for (const auto& entry : kButtressLowerDeviations) {
    if (entry.pitch == pitch) {
      lower = &entry;
      break;
    }
  }
  if (lower == nullptr) return std::nullopt;
  const double sum = leadingNumber(lower->text).value_or(0.0) + leadingNumber(td2).value_or(0.0);
  return Deviations{numberText(sum), std::string(lower->text)};
}

std::optional<std::string_view> externalUpper(int family, int gradePosition, double pitch) {
  if (family != kTrapezoidal && family != kButtress) return std::nullopt;
  for (const auto& row : kEsRows) {
    if (row.pitch == pitch) return family == kTrapezoidal && gradePosition >= 3 ? row.e : row.c;
  }
  return std::nullopt;
}

std::optional<double> externalTolerance(int diameter, double pitch, int grade) {
  if (grade < 7 || grade > 9) return std::nullopt;
  for (const auto& row : kTd2Rows) {
    if (row.pitch == pitch && inRange(row.above, row.upTo, diameter)) {
      return row.grades[static_cast<std::size_t>(grade - 7)];
    }
  }
  return std::nullopt;
}

std::string externalLower(std::string_view upperText, double tolerance) {
  return numberText(leadingNumber(upperText).value_or(0.0) - tolerance);
}

std::string threeDecimalText(std::string_view text) {
  const auto value = leadingNumber(text);
  if (!value || *value == 0.0 || std::fabs(*value) >= 3.0) return std::string(text);
  // Whole thousandths of the magnitude: every deviation the window computes is one, and
  // counting them first keeps a value just below a band bound out of the wrong band.
  const long thousandths = std::lround(std::fabs(*value) * 1000.0);
  std::string out = *value > 0 ? "+" : "-";
  out += static_cast<char>('0' + thousandths / 1000);
  out += '.';
  const long rest = thousandths % 1000;
  out += static_cast<char>('0' + rest / 100);
  out += static_cast<char>('0' + rest / 10 % 10);
  out += static_cast<char>('0' + rest % 10);
  return out;
}

}  // namespace lh::thread_catalogue
