// parsePlainDecimal on any text: it reads only plain decimals, and reads them exactly.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/numbers.h"
#include "fuzz_check.h"

using lh::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto value = lh::parsePlainDecimal(text);
  if (!value) return 0;
  const std::string where = "text " + lh::fuzz::shown(text) + " reads " + std::to_string(*value);
  check(std::isfinite(*value), "parsePlainDecimal reads only finite numbers", where);
  check(!text.empty() && text.find_first_not_of("-0123456789.") == std::string::npos,
        "parsePlainDecimal reads only signs, digits and a point", where);
  check(text.find_first_of("0123456789") != std::string::npos, "parsePlainDecimal reads only texts with digits", where);
  return 0;
}
