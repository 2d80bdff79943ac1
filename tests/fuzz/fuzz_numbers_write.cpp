// Writing numbers: numberText in single and double precision, parsePlainDecimal on what it
// writes, and formatSignedMm, for every bit pattern.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/numbers.h"
#include "fuzz_check.h"

using lh::fuzz::check;

namespace {

// -?(0|[1-9][0-9]*)(.[0-9]*[1-9])? and not "-0": plain, no superfluous zero, no exponent.
bool wellFormed(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  const std::size_t intStart = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  const std::size_t intDigits = i - intStart;
  if (intDigits == 0 || (intDigits > 1 && s[intStart] == '0')) return false;
  if (i < s.size()) {
    if (s[i] != '.') return false;
    ++i;
    const std::size_t frac = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i != s.size() || i == frac || s.back() == '0') return false;
  }
  return s != "-0";
}

// A decimal's canonical text: no '+', no trailing zeros after the point, no bare point.
std::string canonical(std::string s) {
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

template <class T>
void checkNumberText(T value, const char* precision) {
  const std::string text = lh::numberText(value);
  const std::string where = std::string(precision) + " " + std::to_string(value) + " written " + lh::fuzz::shown(text);
  if (!std::isfinite(value)) {
    check(text.empty(), "a non-finite value is written as the empty text", where);
    return;
  }
  check(wellFormed(text), "numberText writes a plain decimal", where);
  const auto back = lh::parsePlainDecimal(text);
  check(back.has_value(), "parsePlainDecimal reads what numberText writes", where);
  // Read back and written again, the number gives the same text: the text is that number.
  const std::string again = lh::numberText(static_cast<T>(*back));
  check(again == text, "a number read back from its text is written the same", where + " then " + lh::fuzz::shown(again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= sizeof(double)) {
    double d = 0;
    std::memcpy(&d, data, sizeof d);
    checkNumberText(d, "double");
  }
  if (size >= sizeof(float)) {
    float f = 0;
    std::memcpy(&f, data, sizeof f);
    checkNumberText(f, "single");

    const std::string mm = lh::formatSignedMm(f);
    const std::string where = "single " + std::to_string(f) + " written " + lh::fuzz::shown(mm);
    if (!std::isfinite(f)) {
      check(mm.empty(), "formatSignedMm writes nothing for a non-finite value", where);
    } else {
      const std::string plain = lh::numberText(f);
      // The sign is always written, the zero before the point too; the value is the single's.
      const bool zero = plain == "0";
      check(zero ? mm == "0" : (mm.size() >= 2 && (mm[0] == '+' || mm[0] == '-') && mm[1] >= '0' && mm[1] <= '9'),
            "formatSignedMm writes a sign and a digit first", where);
      check(mm.find_first_not_of("+-0123456789.") == std::string::npos, "formatSignedMm writes a plain decimal",
            where);
      check(canonical(mm) == canonical(plain), "formatSignedMm writes the single's value",
            where + " for " + lh::fuzz::shown(plain));
    }
  }
  return 0;
}
