#include "common/numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace lh {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "&H" / "&O" integers: up to 0xFFFF a signed 16-bit number, up to 0xFFFFFFFF a signed
// 32-bit number, anything larger is out of range.
std::optional<double> readPrefixedInteger(std::string_view digits, int base) {
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = base == 16 ? hexDigit(c) : (c >= '0' && c <= '7' ? c - '0' : -1);
    if (d < 0) break;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (value <= 0xFFFFull) {
    return static_cast<double>(value > 0x7FFFull ? static_cast<std::int64_t>(value) - 0x10000 : static_cast<std::int64_t>(value));
  }
  return static_cast<double>(value > 0x7FFFFFFFull ? static_cast<std::int64_t>(value) - 0x100000000LL
                                                   : static_cast<std::int64_t>(value));
}

}  // namespace

std::optional<double> leadingNumber(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  }
  if (s.size() >= 2 && s[0] == '&') {
    const char p = s[1];
    if (p == 'H' || p == 'h') return readPrefixedInteger(std::string_view(s).substr(2), 16);
    if (p == 'O' || p == 'o') return readPrefixedInteger(std::string_view(s).substr(2), 8);
  }

  // Collect sign, mantissa and exponent into a normalised text for from_chars.
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string mantissa;
  bool point = false;
  bool anyDigit = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (isDigit(c)) {
      anyDigit = true;
      mantissa += c;
    } else if (c == '.' && !point) {
      point = true;
      mantissa += '.';
    } else {
      break;
    }
  }
  if (!anyDigit) return 0.0;

  long long exponent = 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
    if (j < s.size() && isDigit(s[j])) {
      for (; j < s.size() && isDigit(s[j]); ++j) {
        if (exponent < 1000000000LL) exponent = exponent * 10 + (s[j] - '0');
      }
      if (expNegative) exponent = -exponent;
    }
  }
  const auto firstNonZero = mantissa.find_first_of("123456789");
  if (firstNonZero == std::string::npos) return negative ? -0.0 : 0.0;
  // Decimal order of the first significant digit, to tell overflow from underflow below.
  const auto pointPos = std::min(mantissa.find('.'), mantissa.size());
  const long long order = firstNonZero < pointPos ? static_cast<long long>(pointPos - firstNonZero) - 1
                                                  : -static_cast<long long>(firstNonZero - pointPos);

  std::string normal = mantissa;
  if (normal.back() == '.') normal.pop_back();
  normal += 'e';
  normal += std::to_string(exponent);
  double value = 0;
  const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Tell overflow from underflow by the decimal magnitude: 10^(firstSignificant + exponent).
    if (order + exponent > 0) return std::nullopt;
    return negative ? -0.0 : 0.0;
  }
  if (res.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::optional<float> toSingle(std::optional<double> value) {
  if (!value || !std::isfinite(*value) || std::fabs(*value) > static_cast<double>(FLT_MAX)) return std::nullopt;
  return static_cast<float>(*value);
}

namespace {

// Writes `digits` significant digits of the value's scientific form as plain decimal text.
template <class T>
std::string plainText(T value, int digits) {
  if (!std::isfinite(value)) return {};
  if (value == 0) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const auto ePos = sci.find('e');
  std::string mant;
  for (char c : sci.substr(0, ePos)) {
    if (c != '.') mant += c;
  }
  int exp10 = 0;
  const auto expText = sci.substr(ePos + 1);
  std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0), expText.data() + expText.size(), exp10);
  // The largest doubles round up beyond the double range at 15 digits; their text keeps the
  // largest 15 digits within it, so that it reads back as a number.
  if (sizeof(T) == sizeof(double) && exp10 == 308 && mant > "179769313486231") mant = "179769313486231";
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();

  std::string out;
  if (exp10 >= 0) {
    const auto intDigits = static_cast<std::size_t>(exp10) + 1;
    if (mant.size() <= intDigits) {
      out = mant + std::string(intDigits - mant.size(), '0');
    } else {
      out = mant.substr(0, intDigits) + "." + mant.substr(intDigits);
    }
  } else {
    out = "0." + std::string(static_cast<std::size_t>(-exp10 - 1), '0') + mant;
  }
  return negative ? "-" + out : out;
}

}  // namespace

std::string numberText(float value) { return plainText(value, 7); }
std::string numberText(double value) { return plainText(value, 15); }

std::optional<double> parsePlainDecimal(std::string_view text) {
  // Only a sign, digits and one point: from_chars alone also takes "inf", "nan", "infinity".
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  bool digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      digit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double v = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string formatSignedMm(float value) {
  // No deviation at all rather than a wrong "0".
  if (!std::isfinite(value)) return {};
  const std::string single = numberText(value);
  const double v = parsePlainDecimal(single).value_or(0.0);
  if (v == 0) return "0";
  if (v >= 1) return "+" + single;
  if (v <= -1) return single;

  std::string micrometres = numberText(std::fabs(v) * 1000.0);
  std::erase(micrometres, '.');
  const char* prefix = nullptr;
  if (v <= -0.1) {
    prefix = "-0.";
  } else if (v <= -0.01) {
    prefix = "-0.0";
  } else if (v < 0) {
    prefix = "-0.00";
  } else if (v < 0.01) {
    prefix = "+0.00";
  } else if (v < 0.1) {
    prefix = "+0.0";
  } else {
    prefix = "+0.";
  }
  return prefix + micrometres;
}

}  // namespace lh
