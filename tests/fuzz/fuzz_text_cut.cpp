// Cutting texts: leftChars and cutByMagnitude keep a prefix no longer than their limit in
// characters, and never cut a character in two.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/lookup.h"
#include "common/numbers.h"
#include "common/text.h"
#include "fuzz_check.h"

using lh::fuzz::check;
using lh::fuzz::shown;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t count = data[0] % 40;
  // Up to three bands of a magnitude cut, their bounds from a list that holds the edges.
  static constexpr std::array<double, 12> kBounds = {
      0, 0.001, 1, 10, 100, 1000, 1e6, 1e300, -1, -100, std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::max()};
  std::vector<lh::MagnitudeBand> bands;
  for (std::size_t k = 0; k < (data[1] & 3u); ++k) {
    bands.push_back({kBounds[(data[1] >> (2 + 2 * k)) % kBounds.size()], static_cast<std::size_t>((data[2] + 7 * k) % 20)});
  }
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::size_t chars = lh::codePointCount(text);

  const std::string left = lh::leftChars(text, count);
  const std::string where = "text " + shown(text) + ", " + std::to_string(count) + " characters: " + shown(left);
  check(text.compare(0, left.size(), left) == 0, "leftChars keeps a prefix", where);
  check(lh::codePointCount(left) == std::min(count, chars), "leftChars keeps that many characters", where);
  if (lh::fuzz::validUtf8(text)) check(lh::fuzz::validUtf8(left), "leftChars never cuts a character", where);

  const std::string cut = lh::cutByMagnitude(text, bands);
  const std::string at = "text " + shown(text) + " cut to " + shown(cut);
  check(text.compare(0, cut.size(), cut) == 0, "cutByMagnitude keeps a prefix", at);
  if (lh::fuzz::validUtf8(text)) check(lh::fuzz::validUtf8(cut), "cutByMagnitude never cuts a character", at);
  const auto value = lh::leadingNumber(text);
  const lh::MagnitudeBand* band = nullptr;
  for (const auto& b : bands) {
    if (value && *value < b.below) {
      band = &b;
      break;
    }
  }
  if (band == nullptr) {
    check(cut == text, "cutByMagnitude keeps a text in no band", at);
  } else {
    check(lh::codePointCount(cut) == std::min(band->chars, chars), "cutByMagnitude keeps its band's characters",
          at + ", band of " + std::to_string(band->chars));
  }
  return 0;
}
