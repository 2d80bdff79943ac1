// The shared reading, writing and lookup rules.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "common/lookup.h"
#include "common/numbers.h"
#include "common/text.h"

namespace lh {
namespace {

TEST(LeadingNumber, ReadsTypedTexts) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},        {"abc", 0},       {" 1 2 ", 12},     {"2 5", 25},     {"1 0.5", 10.5},  {"3.", 3},
      {"-", 0},       {"+", 0},         {".", 0},          {"1e3", 1000},   {"1E3", 1000},    {"1D3", 1000},
      {"1d-2", 0.01}, {"2E", 2},        {"2E+", 2},        {"&h10", 16},    {"&HFFFF", -1},   {"&H8000", -32768},
      {"&H1F", 31},   {"&O17", 15},     {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&H7FFFFFFF", 2147483647},
      {"&H80000000", -2147483648.0},    {"&H", 0},         {"&Hz", 0},      {"12,5", 12},     {"0x10", 0},
      {"1.2.3", 1.2}, {"12.5mm", 12.5}, {"M20", 0},        {".5", 0.5},     {"-.5", -0.5},    {"+3", 3},
      {"--3", 0},     {"1e-400", 0},    {"\t7\n", 7},      {"0.000", 0},    {"1,5", 1},       {"-5", -5},
  };
  for (const auto& c : cases) {
    const auto v = leadingNumber(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(*v, c.value) << c.text;
  }
}

TEST(LeadingNumber, ReportsWhatNoNumberCanHold) {
  for (const char* text : {"1E309", "-1E309", "1D400", "&H100000000", "&HFFFFFFFFFFFFFFFFFFFF", "&O77777777777",
                           "99999999999999999999999999999999999999999e300"}) {
    EXPECT_FALSE(leadingNumber(text).has_value()) << text;
  }
  EXPECT_FALSE(toSingle(leadingNumber("1E39")).has_value());
  EXPECT_FALSE(toSingle(std::nullopt).has_value());
  EXPECT_EQ(toSingle(leadingNumber("25")), 25.0f);
  EXPECT_EQ(*toSingle(leadingNumber("1E38")), 1e38f);
}

TEST(NumberText, WritesPlainDecimals) {
  EXPECT_EQ(numberText(0.025), "0.025");
  EXPECT_EQ(numberText(-0.27), "-0.27");
  EXPECT_EQ(numberText(10.5), "10.5");
  EXPECT_EQ(numberText(270.0), "270");
  EXPECT_EQ(numberText(-5.65), "-5.65");
  EXPECT_EQ(numberText(-0.0), "0");
  EXPECT_EQ(numberText(0.5), "0.5");
  EXPECT_EQ(numberText(100.0), "100");
  EXPECT_EQ(numberText(1.10), "1.1");
  EXPECT_EQ(numberText(0.295f), "0.295");  // the single nearest 0.295 lies just below it
  EXPECT_EQ(numberText(0.8f), "0.8");
  EXPECT_EQ(numberText(1.0f / 3.0f), "0.3333333");
  EXPECT_EQ(numberText(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(numberText(0.1 + 0.2), "0.3");
  // Magnitudes that would need an exponent are written out in full.
  EXPECT_EQ(numberText(1e20), "100000000000000000000");
  EXPECT_EQ(numberText(1.5e-5), "0.000015");
  EXPECT_EQ(numberText(12345678.0f), "12345680");
  EXPECT_EQ(numberText(std::nan("")), "");
  // The largest doubles are written with digits that still read back as a number.
  const std::string largest = "179769313486231" + std::string(294, '0');
  EXPECT_EQ(numberText(DBL_MAX), largest);
  EXPECT_EQ(numberText(-DBL_MAX), "-" + largest);
  EXPECT_TRUE(parsePlainDecimal(numberText(DBL_MAX)).has_value());
  EXPECT_EQ(numberText(1.7976931348623e308), "179769313486230" + std::string(294, '0'));
}

TEST(FormatSignedMm, SignsAndZeroLedDecimals) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0"},          {-0.0f, "0"},         {-0.1f, "-0.100"},    {-0.099f, "-0.099"}, {0.009f, "+0.009"},
      {0.01f, "+0.010"},    {0.0008f, "+0.0008"}, {-0.0008f, "-0.0008"}, {0.999f, "+0.999"},  {1.0f, "+1"},
      {-1.0f, "-1"},        {-17.75f, "-17.75"},  {-0.27f, "-0.270"},   {-0.2708f, "-0.2708"}, {-0.025f, "-0.025"},
      {-0.005f, "-0.005"},  {0.002f, "+0.002"},   {0.025f, "+0.025"},   {0.0105f, "+0.0105"}, {0.1f, "+0.100"},
      {-0.01f, "-0.010"},   {1.25f, "+1.25"},     {19.0f, "+19"},       {-5.65f, "-5.65"},   {0.0004f, "+0.0004"},
      {-0.295f, "-0.295"},  {-0.0105f, "-0.0105"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatSignedMm(c.value), c.text) << c.value;
  // A value computed in single precision carries binary noise that must not show.
  EXPECT_EQ(formatSignedMm((-270.0f - 0.8f) / 1000.0f), "-0.2708");
  EXPECT_EQ(formatSignedMm(0.0012f / 2.0f), "+0.0006");
  // No deviation can be shown for what is not a number: no text, never a wrong "0".
  EXPECT_EQ(formatSignedMm(std::nanf("")), "");
  EXPECT_EQ(formatSignedMm(INFINITY), "");
  EXPECT_EQ(formatSignedMm(-INFINITY), "");
}

// Reads back only what numberText writes: a minus sign, digits and one point.
TEST(ParsePlainDecimal, ReadsOnlyPlainDecimals) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"0", 0.0},         {"-0.27", -0.27},     {"270", 270.0},      {"0.000015", 0.000015},
      {"100000000000000000000", 1e20},          {"5.", 5.0},         {".5", 0.5},
      {"", std::nullopt}, {"-", std::nullopt},  {".", std::nullopt}, {"inf", std::nullopt},
      {"-inf", std::nullopt}, {"nan", std::nullopt}, {"infinity", std::nullopt}, {"1e5", std::nullopt},
      {"+1", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1.2.3", std::nullopt},
      {"0x10", std::nullopt}, {"--1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parsePlainDecimal(c.text), c.value) << c.text;
}

TEST(FindStep, HalfOpenRanges) {
  const double bounds[] = {0, 3, 6};
  EXPECT_EQ(findStep(bounds, 0.0), 0);
  EXPECT_EQ(findStep(bounds, 3.0), 1);
  EXPECT_EQ(findStep(bounds, 3.0001), 2);
  EXPECT_EQ(findStep(bounds, 6.0), 2);
  EXPECT_EQ(findStep(bounds, 6.5), 0);
  EXPECT_EQ(findStep(bounds, -1.0), 0);
  EXPECT_EQ(findStep(bounds, 3.0001f), 2);
  EXPECT_EQ(findStep(bounds, std::nan("")), 0);
  EXPECT_EQ(findStep(bounds, 0.0, {.closedFirst = true}), 1);
  EXPECT_EQ(findStep(bounds, 1e300, {.openLast = true}), 2);
  EXPECT_EQ(findStep(bounds, std::optional<double>{}, {.openLast = true}), 0);
  EXPECT_EQ(findStep(bounds, std::optional<float>{4.0f}), 2);
  EXPECT_EQ(findStep(bounds, toSingle(leadingNumber("1E309")), {.openLast = true}), 0);
}

TEST(Lookup, DisplayKeysAreExact) {
  struct Row {
    std::string_view key;
    int value;
  };
  const std::vector<Row> rows = {{" a", 1}, {"cd", 2}, {" a", 3}, {" A", 4}};
  auto key = [](const Row& r) { return r.key; };
  ASSERT_NE(lookupByDisplayKey(rows, " a", key), nullptr);
  EXPECT_EQ(lookupByDisplayKey(rows, " a", key)->value, 1);  // the first equal key wins
  EXPECT_EQ(lookupByDisplayKey(rows, "a", key), nullptr);
  EXPECT_EQ(lookupByDisplayKey(rows, " a ", key), nullptr);
  EXPECT_EQ(lookupByDisplayKey(rows, " A", key)->value, 4);
  const std::string_view keys[] = {" 7级", "10级"};
  EXPECT_EQ(indexByDisplayKey(keys, "10级"), 1);
  EXPECT_EQ(indexByDisplayKey(keys, "7级"), -1);
}

TEST(Lookup, BlankInputs) {
  for (const char* blank : {"", " ", "  ", "   ", "    "}) EXPECT_TRUE(isBlankInput(blank, kBlankUpToFour)) << '"' << blank << '"';
  for (const char* filled : {"     ", "\t", " 1", "0"}) EXPECT_FALSE(isBlankInput(filled, kBlankUpToFour)) << filled;
  EXPECT_FALSE(isBlankInput(" ", {"", "  ", "   ", "    ", "----"}));
  EXPECT_TRUE(isBlankInput("----", {"", "  ", "   ", "    ", "----"}));
}

// A list that records what the refill did to it.
struct RecordingList {
  std::vector<std::string> entries;
  std::vector<std::string> log;
  int listCount() const { return static_cast<int>(entries.size()); }
  void setListEntry(int i, std::string_view text) {
    if (i == listCount()) {
      entries.emplace_back(text);
      log.push_back("append " + std::to_string(i));
    } else {
      entries[static_cast<std::size_t>(i)] = std::string(text);
    }
  }
  void removeListEntry(int i) {
    entries.erase(entries.begin() + i);
    log.push_back("remove " + std::to_string(i));
  }
};

TEST(ReplaceList, WritesByPositionThenRemovesFromTheTop) {
  RecordingList list;
  for (int i = 0; i < 16; ++i) list.entries.push_back("g" + std::to_string(i));
  const std::string_view classes[] = {"精密", "中等", "粗糙", "----", "焊接", "锻压", "铸钢", "铸铁"};
  replaceList(list, classes, 16);
  EXPECT_EQ(list.entries, (std::vector<std::string>{"精密", "中等", "粗糙", "----", "焊接", "锻压", "铸钢", "铸铁"}));
  EXPECT_EQ(list.log.front(), "remove 15");
  EXPECT_EQ(list.log.back(), "remove 8");

  // A shorter list grows back by appends before the surplus goes.
  RecordingList small;
  small.entries = {"a", "b", "c"};
  const std::string_view four[] = {"1", "2", "3", "4"};
  replaceList(small, four, 6);
  EXPECT_EQ(small.entries, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(small.log, (std::vector<std::string>{"append 3", "append 4", "append 5", "remove 5", "remove 4"}));
}

TEST(CutByMagnitude, KeepsCharactersByBand) {
  const MagnitudeBand bands[] = {{10, 4}, {100, 5}, {1000, 6}, {100000, 7}, {1000000, 6}};
  EXPECT_EQ(cutByMagnitude("3.14159", bands), "3.14");
  EXPECT_EQ(cutByMagnitude("99.999", bands), "99.99");  // truncated, never rounded
  EXPECT_EQ(cutByMagnitude("1234.567", bands), "1234.56");
  EXPECT_EQ(cutByMagnitude("123456.7", bands), "123456");
  EXPECT_EQ(cutByMagnitude("0", bands), "0");
  EXPECT_EQ(cutByMagnitude("", bands), "");
  EXPECT_EQ(cutByMagnitude("5000000", bands), "5000000");  // beyond every band: unchanged
  EXPECT_EQ(cutByMagnitude("1E999", bands), "1E999");
}

TEST(Text, CountsCharactersNotBytes) {
  EXPECT_EQ(codePointCount("填锻件截面尺寸"), 7u);
  EXPECT_EQ(leftChars("填锻件截面尺寸", 3), "填锻件");
  EXPECT_EQ(leftChars("ab", 5), "ab");
  // A stray or cut lead byte is one character; the bytes after it are not swallowed.
  EXPECT_EQ(leftChars("\xE5\xA1", 1), "\xE5");
  EXPECT_EQ(leftChars("\xE5" "ab", 1), "\xE5");
  EXPECT_EQ(leftChars("\xE5" "ab", 2), "\xE5" "a");
  EXPECT_EQ(codePointCount("\xE5" "ab"), 3u);
  EXPECT_EQ(codePointCount("\xA1\xA1"), 2u);
  EXPECT_EQ(leftChars("\xF0\x9F\x98\x80x", 1), "\xF0\x9F\x98\x80");
  EXPECT_EQ(joinLines({"a", "", "b"}), "a\r\n\r\nb");
  EXPECT_EQ(codePoints("a千\xF0\x9F\x98\x80²"), U"a千\U0001F600²");
  EXPECT_EQ(codePoints("\xE5" "ab"), U"\uFFFDab");
  EXPECT_EQ(codePoints(""), U"");
}

}  // namespace
}  // namespace lh
