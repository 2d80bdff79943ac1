// The pitch box's refill: placeholder between writes and removals, position 0 kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/list_refill.h"

namespace lh {
namespace {

struct LoggedList {
  std::vector<std::string> entries;
  std::string text;
  std::vector<std::string> log;
  int listCount() const { return static_cast<int>(entries.size()); }
  const std::string& listEntry(int i) const { return entries[static_cast<std::size_t>(i)]; }
  void setListEntry(int i, std::string_view e) {
    if (i == listCount()) {
      entries.emplace_back(e);
      log.push_back("append " + std::to_string(i));
    } else {
      entries[static_cast<std::size_t>(i)] = std::string(e);
      log.push_back("write " + std::to_string(i));
    }
  }
  void removeListEntry(int i) {
    entries.erase(entries.begin() + i);
    log.push_back("remove " + std::to_string(i));
  }
  void setText(std::string_view t) {
    // The change handler sees the list as the writes left it, before the removals.
    log.push_back("text " + std::to_string(listCount()));
    text = std::string(t);
  }
};

TEST(ReplaceListKeepingFirst, WritesSetsThePlaceholderThenRemovesEmptyPositions) {
  const std::string_view six[] = {"2.5粗牙", "2", "1.5", "1", "0.75", "0.5"};
  const std::string_view one[] = {"0.4粗牙"};
  const struct {
    std::vector<std::string> before;
    std::span<const std::string_view> entries;
    std::vector<std::string> after;
    std::vector<std::string> log;
  } cases[] = {
      // The design list "螺距" grows by appends to six, then shrinks to the one pitch.
      {{"螺距"}, one, {"0.4粗牙"},
       {"write 0", "append 1", "append 2", "append 3", "append 4", "append 5", "text 6", "remove 5", "remove 4",
        "remove 3", "remove 2", "remove 1"}},
      // Six entries fill every position: nothing is removed.
      {{"0.4粗牙"}, six, {"2.5粗牙", "2", "1.5", "1", "0.75", "0.5"},
       {"write 0", "append 1", "append 2", "append 3", "append 4", "append 5", "text 6"}},
      // No entries: one empty entry stays at position 0.
      {{"6", "4"}, {}, {""},
       {"write 0", "write 1", "append 2", "append 3", "append 4", "append 5", "text 6", "remove 5", "remove 4",
        "remove 3", "remove 2", "remove 1"}},
  };
  for (const auto& c : cases) {
    LoggedList list{c.before, "x", {}};
    replaceListKeepingFirst(list, c.entries, 6, "螺距");
    EXPECT_EQ(list.entries, c.after);
    EXPECT_EQ(list.text, "螺距");
    EXPECT_EQ(list.log, c.log);
  }
}

}  // namespace
}  // namespace lh
