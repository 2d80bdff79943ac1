// Reading typed numbers: leadingNumber and toSingle on any text.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/numbers.h"
#include "fuzz_check.h"

using lh::fuzz::check;
using lh::fuzz::shown;

namespace {

bool same(std::optional<double> a, std::optional<double> b) { return a.has_value() == b.has_value() && (!a || *a == *b); }

std::string show(std::optional<double> v) { return v ? std::to_string(*v) : std::string("out of range"); }

// The plain decimal the reader must agree with: optional sign, digits, one point.
bool plainDecimal(const std::string& s) {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  bool digit = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digit = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit && s.size() <= 60;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto value = lh::leadingNumber(text);
  const std::string where = "text " + shown(text) + " reads " + show(value);

  // Never infinity or not-a-number: what no double holds is out of range.
  check(!value || std::isfinite(*value), "leadingNumber gives a finite number or out of range", where);

  // Blanks anywhere are ignored.
  if (size > 0) {
    std::string blanked = text;
    blanked.insert(data[0] % (size + 1), data[0] % 2 == 0 ? " " : "\t");
    check(same(lh::leadingNumber(blanked), value), "blanks are ignored", where + "; with a blank " + shown(blanked));
  }

  // What follows the number does not change it.
  check(same(lh::leadingNumber(text + "xyz"), value), "the text after the number is ignored", where);

  // A leading minus sign negates a number that starts with a digit.
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    const auto negated = lh::leadingNumber("-" + text);
    check(same(negated, value ? std::optional<double>(-*value) : std::nullopt), "a minus sign negates",
          where + "; negated " + show(negated));
  }

  // A plain decimal reads as the C library reads it.
  if (plainDecimal(text)) {
    double expected = 0;
    const std::string unsigned_ = text[0] == '+' || text[0] == '-' ? text.substr(1) : text;
    std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), expected);
    if (text[0] == '-') expected = -expected;
    check(value && *value == expected, "a plain decimal reads exactly", where + "; expected " + std::to_string(expected));
  }

  // Single precision: out of range beyond the single range, else the rounded value.
  const auto single = lh::toSingle(value);
  if (value && std::fabs(*value) <= static_cast<double>(FLT_MAX)) {
    check(single && *single == static_cast<float>(*value), "toSingle rounds a value in the single range", where);
  } else {
    check(!single.has_value(), "toSingle is out of range beyond the single range", where);
  }
  return 0;
}
