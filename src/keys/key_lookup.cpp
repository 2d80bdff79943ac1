#include "keys/key_lookup.h"

#include <cmath>

#include "common/lookup.h"
#include "common/numbers.h"

namespace lh::keys {
namespace {

// Where d reads as a number, the text of d - t (or d + t1); else empty.
std::string offsetText(std::optional<double> d, double offset) {
  return d ? numberText(*d + offset) : std::string();
}

}  // namespace

std::array<std::string_view, kKeySizeListCount> keySizeList() {
  std::array<std::string_view, kKeySizeListCount> list{};
  list[0] = kOrdinaryHeading;
  list[27] = kThinHeading;
  for (const auto& size : keySizes()) list[static_cast<std::size_t>(size.position)] = size.entry;
  return list;
}

const DiameterRow* findDiameterRow(int typePosition, std::optional<double> d) {
  if (!d || typePosition < 0 || typePosition >= static_cast<int>(kKeyTypes.size())) return nullptr;
  const unsigned type = 1u << typePosition;
  for (const auto& row : diameterRows()) {
    if ((row.types & type) == 0) continue;
    const bool aboveLow = row.closedLow ? *d >= row.lo : *d > row.lo;
    if (aboveLow && *d <= row.hi) return &row;
  }
  return nullptr;
}

DiameterAnswer queryByDiameter(std::string_view diameterText, int typePosition) {
  DiameterAnswer answer;
  const auto d = leadingNumber(diameterText);
  answer.row = findDiameterRow(typePosition, d);
  if (answer.row) {
    answer.jt = offsetText(d, -answer.row->data.t);
    answer.jt1 = offsetText(d, answer.row->data.t1);
  }
  if (isBlankInput(diameterText, kBlankUpToFour)) {
    answer.message = kNoDiameter;
  } else if (!d || *d < 6 || *d > 500) {
    answer.message = kDiameterOutOfRange;
  }
  return answer;
}

const KeySize* findKeySize(std::string_view entry) {
  return lookupByDisplayKey(keySizes(), entry, [](const KeySize& s) { return s.entry; });
}

const ChosenKeyRow* findChosenKeyRow(int b, int h) {
  for (const auto& row : chosenKeyRows()) {
    if (row.b == b && row.h == h) return &row;
  }
  return nullptr;
}

std::string cutTorque(std::string_view text) {
  static constexpr MagnitudeBand kBands[] = {{10, 3}, {100, 4}, {1000, 5}, {10000, 4}, {100000, 5}, {1000000, 6}};
  const auto value = leadingNumber(text);
  // From a million N·m up the whole N·m are kept, however many digits they take.
  if (value && *value >= 1000000) return std::string(text.substr(0, text.find('.')));
  return cutByMagnitude(text, kBands);
}

std::string torqueCaption(const TorqueInputs& in) {
  const bool flat = in.type == kKeyTypes[0];
  const bool taper = in.type == kKeyTypes[3] || in.type == kKeyTypes[2];
  if (!flat && !taper) return "  ";

  const auto b = leadingNumber(in.b);
  const auto length = leadingNumber(in.length);
  const auto d = leadingNumber(in.diameter);
  if (!b || !length || !d || *b == 0) return {};

  double torque = 0;
  if (flat) {
    // Mt = (h - sqrt(d² - b²) / 2 + T - d / 2) × 0.06 × L × d, the operations in this order.
    const auto h = leadingNumber(in.h);
    const auto t = leadingNumber(in.t);
    if (in.t.empty() || !h || !t) return {};
    const double dd = *d * *d;
    const double bb = *b * *b;
    const double difference = dd - bb;
    if (difference < 0) return {};  // a key wider than the shaft has no real torque
    torque = (*h - std::sqrt(difference) * 0.5 + *t - *d * 0.5) * 0.06 * *length * *d;
  } else {
    // Mt = (b × L) × (0.84 d + b) / 100.
    torque = (*b * *length) * (*d * 0.84 + *b) / 100;
  }
  if (!std::isfinite(torque) || torque < 0 || torque >= 1e15) return {};
  return cutTorque(numberText(torque));
}

ChosenAnswer queryChosenKey(const ChosenInputs& in) {
  ChosenAnswer answer;
  int b = 0;
  int h = 0;
  if (const auto* named = lookupByDisplayKey(chosenKeyRows(), in.size, [](const ChosenKeyRow& r) { return r.entry; })) {
    b = named->b;
    h = named->h;
  }
  answer.jb = std::to_string(b);
  answer.jh = std::to_string(h);

  const auto d = leadingNumber(in.diameter);
  answer.row = findChosenKeyRow(b, h);
  if (answer.row) {
    answer.jr1 = answer.row->data.rMin;
    answer.jr2 = answer.row->data.rMax;
    answer.jt = offsetText(d, -answer.row->data.t);
    answer.jt1 = offsetText(d, answer.row->data.t1);
  }

  if (in.size != kSizePlaceholder && !in.length.empty() && d && *d > 0 && *d < 500) {
    answer.torque = torqueCaption({answer.jb, answer.jh, answer.jt, in.diameter, in.length, in.type});
  }

  const auto clearRowTexts = [&answer] {
    answer.jr1.clear();
    answer.jr2.clear();
    answer.jt.clear();
    answer.jt1.clear();
  };
  const bool inRange = d && *d >= 6 && *d <= 500;
  if (!inRange) {
    answer.message = kDiameterOutOfRange;
    clearRowTexts();
  }
  if (inRange && h > *d) {
    answer.message = kKeyTooWideAndHigh;
    clearRowTexts();
  } else if (inRange && b > *d) {
    answer.message = kKeyTooWide;
    clearRowTexts();
  } else if (b == 0 && h == 0) {
    answer.message = kNoKeySize;
  }
  return answer;
}

}  // namespace lh::keys
