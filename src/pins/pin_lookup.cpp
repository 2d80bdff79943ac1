#include "pins/pin_lookup.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "common/lookup.h"
#include "common/numbers.h"

namespace lh::pins {
namespace {

constexpr double kShearFactor = 246.46799256632;

// How many leading characters of the load's number text stay, by the value it shows: from 1
// upwards the integer digits, the point and two decimals.
constexpr MagnitudeBand kShearLoadCut[] = {
    {1, 3},        {10, 4},        {100, 5},        {1000, 6},
    {10000, 7},    {100000, 8},    {1000000, 9},    {10000000, 10},
    {std::numeric_limits<double>::infinity(), 11},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const PinTypeSetup* findPinType(std::string_view typeText) {
  return lookupByDisplayKey(pinTypeSetups(), typeText, [](const PinTypeSetup& s) { return s.type; });
}

std::string computedShearLoad(double d) {
  const double load = d * d * kShearFactor / 4;
  if (!std::isfinite(load)) return {};
  return cutByMagnitude(numberText(load), kShearLoadCut) + " N";
}

std::optional<std::string> shearLoadText(std::string_view typeText, std::string_view diameterText) {
  if (typeText == kSpringPin) {
    const auto* row = lookupByDisplayKey(springPinShearLoads(), diameterText,
                                         [](const SpringPinLoad& r) { return r.diameter; });
    if (row == nullptr) return std::nullopt;
    return std::string(row->load);
  }
  const auto d = wholeNumber(diameterText);
  std::string text = d ? computedShearLoad(*d) : std::string();
  if (typeText == kSplitPin) text.clear();
  return text;
}

const PinLengthRow* findLengthRow(std::span<const PinLengthRow> rows, std::string_view typeText,
                                  std::string_view diameterText) {
  for (const auto& row : rows) {
    if (row.diameter == diameterText && row.type == typeText) return &row;
  }
  return nullptr;
}

std::optional<std::string> largeEndDiameter(std::string_view typeText, std::string_view diameterText,
                                            std::string_view lengthText) {
  const bool threadedEnd = typeText == kThreadedEndTaperPin;
  if (!threadedEnd && typeText != kTaperPin && typeText != kInternalThreadTaperPin && typeText != kSplitTaperPin &&
      typeText != kTaperGroovedPin) {
    return std::nullopt;
  }
  double x = 0;
  if (threadedEnd) {
    const auto* row = lookupByDisplayKey(threadedTaperDeductions(), diameterText,
                                         [](const TaperDeduction& r) { return r.diameter; });
    if (row != nullptr) x = row->x;
  }
  const auto d = startingNumber(diameterText);
  const auto length = startingNumber(lengthText);
  if (!d || !length) return std::string();
  const double result = threadedEnd ? *d + (*length - x) / 50 : *d + *length / 50;
  return numberText(result);
}

std::optional<double> wholeNumber(std::string_view text) {
  // Only the plain decimal form: from_chars alone would also take "inf", "nan" and hexadecimal.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const std::size_t mantissa = i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j == text.size() || !isDigit(text[j])) return std::nullopt;
    while (j < text.size() && isDigit(text[j])) ++j;
    i = j;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  const auto* first = text.data() + mantissa;
  const auto res = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return mantissa > 0 && text[0] == '-' ? -value : value;
}

std::optional<double> startingNumber(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  }
  std::size_t i = 0;
  if (s.size() >= 2 && s[0] == '&') {
    const char p = s[1];
    const char c = s.size() > 2 ? s[2] : '\0';
    const bool hex = (p == 'H' || p == 'h') && (isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'));
    const bool oct = (p == 'O' || p == 'o') && c >= '0' && c <= '7';
    if (!hex && !oct) return std::nullopt;
    return leadingNumber(text);
  }
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i < s.size() && s[i] == '.') ++i;
  if (i >= s.size() || !isDigit(s[i])) return std::nullopt;
  return leadingNumber(text);
}

}  // namespace lh::pins
