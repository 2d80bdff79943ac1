#include "thread_catalogue/counterbore_lookup.h"

#include "common/lookup.h"

namespace lh::thread_catalogue {
namespace {

// The digits of an entry: " M10" and "(M14)" give "10" and "14".
std::string_view sizeNumber(std::string_view entry) {
  const auto first = entry.find_first_of("0123456789");
  if (first == std::string_view::npos) return {};
  const auto last = entry.find_first_not_of("0123456789", first);
  return entry.substr(first, last == std::string_view::npos ? std::string_view::npos : last - first);
}

bool accepts(const CounterboreRow& row, std::string_view text) {
  if (text == row.entry) return true;
  const std::string_view n = sizeNumber(row.entry);
  if (text == n) return true;
  if (text.size() == n.size() + 1 && text.substr(1) == n) return text[0] == ' ' || text[0] == 'M';
  return false;
}

}  // namespace

const CounterboreRow* counterboreByEntry(std::string_view text) {
  return lookupByDisplayKey(kCounterboreRows, text, [](const CounterboreRow& row) { return row.entry; });
}

const CounterboreRow* counterboreByTyped(std::string_view text) {
  for (const auto& row : kCounterboreRows) {
    if (accepts(row, text)) return &row;
  }
  return nullptr;
}

std::array<std::string_view, kCounterboreValues> counterboreCaptions(const CounterboreRow* row) {
  std::array<std::string_view, kCounterboreValues> captions;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    captions[i] = row != nullptr && row->values[i] ? *row->values[i] : std::string_view(" ");
  }
  return captions;
}

}  // namespace lh::thread_catalogue
