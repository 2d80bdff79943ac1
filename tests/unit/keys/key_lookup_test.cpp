// The key lookups: the query by shaft diameter for all four key types, the user-chosen key
// query with its range and fit messages, and the torque with its cut by magnitude.
#include <gtest/gtest.h>

#include <string>

#include "common/numbers.h"
#include "keys/key_lookup.h"

namespace {

using lh::keys::kDiameterOutOfRange;
using lh::keys::kKeyTooWide;
using lh::keys::kKeyTooWideAndHigh;
using lh::keys::kNoDiameter;
using lh::keys::kNoKeySize;

// Digits before the point, and whether a point follows.
std::size_t wholeDigits(const std::string& text) { return text.substr(0, text.find('.')).size(); }

TEST(KeyQueryByDiameter, RowsTextsAndMessages) {
  struct Case {
    const char* typed;
    int type;
    const char* b;  // "" for no row
    const char* jt;
    const char* jt1;
    std::size_t count;
    const char* first;
    const char* last;
    std::string_view message;
  };
  const Case cases[] = {
      // flat keys
      {"6", 0, "2", "4.8", "7", 8, "  6", " 20", ""},
      {"8", 0, "2", "6.8", "9", 8, "  6", " 20", ""},
      {"8.5", 0, "3", "6.7", "9.9", 13, "  6", " 36", ""},
      {"6.1", 0, "2", "4.9", "7.1", 8, "  6", " 20", ""},
      {"10.2", 0, "4", "7.7", "12", 14, "  8", " 45", ""},
      {"500", 0, "100", "469", "519.5", 7, "250", "500", ""},
      {"2 5", 0, "8", "21", "28.3", 15, " 18", " 90", ""},
      {"25mm", 0, "8", "21", "28.3", 15, " 18", " 90", ""},
      {" 25 ", 0, "8", "21", "28.3", 15, " 18", " 90", ""},
      {"1e2", 0, "28", "90", "106.4", 13, " 80", "320", ""},
      {"500.5", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"5.99", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"0", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"-7", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"abc", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"-", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"1E309", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"&HFFFFFFFFF", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"&H19", 0, "8", "21", "28.3", 15, " 18", " 90", ""},
      {"２５", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"", 0, "", "", "", 0, "", "", kNoDiameter},
      {"   ", 0, "", "", "", 0, "", "", kNoDiameter},
      {"    ", 0, "", "", "", 0, "", "", kNoDiameter},
      {"     ", 0, "", "", "", 0, "", "", kDiameterOutOfRange},
      {"25", -1, "", "", "", 0, "", "", ""},
      // guide keys
      {"22", 1, "", "", "", 0, "", "", ""},
      {"22.01", 1, "8", "18.01", "25.31", 12, " 25/13", " 90/54", ""},
      {"22.5", 1, "8", "18.5", "25.8", 12, " 25/13", " 90/54", ""},
      {"30", 1, "8", "26", "33.3", 12, " 25/13", " 90/54", ""},
      {"30.5", 1, "10", "25.5", "33.8", 14, " 25/13", "110/66", ""},
      {"44", 1, "12", "39", "47.3", 15, " 28/14", "140/80", ""},
      {"50", 1, "14", "44.5", "53.8", 14, " 36/18", "160/90", ""},
      {"150", 1, "36", "138", "158.4", 13, "100/60", "400/220", ""},
      {"150.5", 1, "40", "137.5", "159.9", 13, "100/60", "400/220", ""},
      {"200", 1, "45", "185", "210.4", 13, "110/66", "450/250", ""},
      {"200.1", 1, "", "", "", 0, "", "", ""},
      {"250", 1, "", "", "", 0, "", "", ""},
      {"7", 1, "", "", "", 0, "", "", ""},
      {"600", 1, "", "", "", 0, "", "", kDiameterOutOfRange},
      // taper keys
      {"8", 2, "", "", "", 0, "", "", ""},
      {"8.5", 2, "3", "6.7", "9.4", 13, "  6", " 36", ""},
      {"10", 2, "3", "8.2", "10.9", 13, "  6", " 36", ""},
      {"12", 2, "4", "9.5", "13.2", 14, "  8", " 45", ""},
      {"10", 3, "", "", "", 0, "", "", ""},
      {"10.5", 3, "4", "8", "11.7", 11, " 14", " 45", ""},
      {"17", 2, "5", "14", "18.7", 15, " 10", " 56", ""},
      {"17", 3, "5", "14", "18.7", 13, " 14", " 56", ""},
      {"17.5", 2, "6", "14", "19.7", 15, " 14", " 70", ""},
      {"17.5", 3, "6", "14", "19.7", 15, " 14", " 70", ""},
      {"25", 2, "8", "21", "27.4", 15, " 18", " 90", ""},
      {"100", 2, "28", "90", "105.4", 13, " 80", "320", ""},
      {"500", 3, "100", "469", "518.1", 7, "250", "500", ""},
      {"500.5", 3, "", "", "", 0, "", "", kDiameterOutOfRange},
  };
  for (const auto& c : cases) {
    const auto answer = lh::keys::queryByDiameter(c.typed, c.type);
    const std::string where = std::string("'") + c.typed + "' type " + std::to_string(c.type);
    EXPECT_EQ(answer.message, c.message) << where;
    if (*c.b == '\0') {
      EXPECT_EQ(answer.row, nullptr) << where;
      continue;
    }
    ASSERT_NE(answer.row, nullptr) << where;
    EXPECT_EQ(answer.row->data.b, c.b) << where;
    EXPECT_EQ(answer.jt, c.jt) << where;
    EXPECT_EQ(answer.jt1, c.jt1) << where;
    ASSERT_EQ(answer.row->data.lengths.size(), c.count) << where;
    EXPECT_EQ(answer.row->data.lengths.front(), c.first) << where;
    EXPECT_EQ(answer.row->data.lengths.back(), c.last) << where;
  }
}

TEST(KeyQueryByDiameter, TaperTypesAgreeAbove17) {
  for (double d = 17.25; d <= 500; d += 0.5) {
    const auto* taper = lh::keys::findDiameterRow(2, d);
    ASSERT_NE(taper, nullptr) << d;
    EXPECT_EQ(taper, lh::keys::findDiameterRow(3, d)) << d;
  }
}

TEST(KeyTorque, FormulasAndCut) {
  struct Case {
    const char* b;
    const char* h;
    const char* t;
    const char* d;
    const char* length;
    const char* type;
    const char* expected;
  };
  const Case cases[] = {
      {"8", "7", "21", "25", " 40", "普通平键", "219.4"},
      {"8", "7", "21", "25", " 18", "普通平键", "98.7"},
      {"8", "7", "21", "25", " 90", "普通平键", "493.7"},
      {"8", "7", "21", "25", " 20", "普通平键", "109.7"},
      {"2", "2", "4.8", "6", "  6", "普通平键", "2.0"},  // just below 2.1: truncated
      {"2", "2", "6.8", "8", " 20", "普通平键", "8.8"},  // just below 8.9: truncated, not rounded
      {"2", "2", "5.8", "7", " 20", "普通平键", "7.9"},
      {"6", "6", "2.5", "6", " 20", "普通平键", "39.6"},
      {"5", "3", "198.2", "200", " 20", "普通平键", "295.5"},
      {"8", "7", "21", "25", " 40", "普通楔键", "92.8"},
      {"8", "7", "21", "25", " 40", "钩头楔键", "92.8"},
      {"8", "7", "21", "25", " 18", "钩头楔键", "41.7"},
      {"100", "50", "469", "500", "500", "普通楔键", "260000"},
      {"20", "12", "", "15", " 56", "普通楔键", "365.1"},  // taper keys need no T
      {"8", "7", "21", "25", " 40", "导向平键", "  "},
      {"8", "7", "21", "25", " 40", "平键", "  "},
      {"8", "7", "21", "25", " ", "普通平键", "0"},  // a zero length shows 0
      {"8", "7", "21", "25", "", "普通楔键", "0"},
      // No sound value: the label is emptied.
      {"0", "0", "", "30", " 20", "普通平键", ""},     // no key recognised
      {"0", "0", "", "30", " 20", "普通楔键", ""},
      {"8", "7", "", "25", " 40", "普通平键", ""},    // T missing
      {"20", "12", "", "15", " 56", "普通平键", ""},  // key wider than the shaft
      {"8", "7", "21", "25", "-40", "普通平键", ""},  // negative torque
      {"8", "7", "21", "25", "-40", "普通楔键", ""},
      {"8", "7", "21", "25", "1E309", "普通平键", ""},  // unreadable length
      {"8", "7", "21", "1E309", " 40", "普通楔键", ""},
      {"8", "7", "21", "25", "1E300", "普通楔键", ""},  // far beyond 10^15 N·m
      {"100", "50", "469", "500", "2000000000000", "普通楔键", ""},  // just beyond 10^15 N·m
      {"8", "7", "21", "25", "&HFFFFFFFFF", "普通平键", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lh::keys::torqueCaption({c.b, c.h, c.t, c.d, c.length, c.type}), c.expected)
        << c.type << " b " << c.b << " d " << c.d << " L '" << c.length << "'";
  }
}

TEST(KeyTorque, LargeTorquesKeepTheirWholeNewtonMetres) {
  struct Case {
    const char* b;
    const char* h;
    const char* t;
    const char* d;
    const char* length;
    const char* type;
    double low, high;
    std::size_t digits;
  };
  const Case cases[] = {
      {"22", "14", "76", "85", " 63", "普通平键", 2000, 3000, 4},
      {"45", "25", "185", "200", "450", "普通平键", 10000, 100000, 5},
      {"100", "50", "469", "500", "500", "普通平键", 100000, 1000000, 6},
      {"100", "50", "469", "500", "250", "普通平键", 100000, 1000000, 6},
      {"100", "50", "468", "499", "500", "普通平键", 100000, 1000000, 6},
      {"50", "28", "183", "200", "250", "普通平键", 10000, 100000, 5},
      {"100", "50", "469", "500", "100000", "普通楔键", 1e6, 1e9, 8},
      {"100", "50", "469", "500", "1900000000000", "普通楔键", 1e14, 1e15, 15},
  };
  for (const auto& c : cases) {
    const auto text = lh::keys::torqueCaption({c.b, c.h, c.t, c.d, c.length, c.type});
    const double value = lh::leadingNumber(text).value_or(-1);
    EXPECT_GE(value, c.low) << text;
    EXPECT_LT(value, c.high) << text;
    EXPECT_EQ(text.find('.'), std::string::npos) << text;
    EXPECT_EQ(wholeDigits(text), c.digits) << text;
  }
}

TEST(KeyTorque, CutByMagnitude) {
  struct Case {
    const char* text;
    const char* cut;
  };
  const Case cases[] = {
      {"", ""},           {"  ", "  "},           {"0", "0"},          {"9.87", "9.8"},
      {"10", "10"},       {"41.76", "41.7"},      {"219.437", "219.4"}, {"999.99", "999.9"},
      {"1000.5", "1000"}, {"2574.9", "2574"},     {"12345.6", "12345"}, {"123456.78", "123456"},
      {"1234567.8", "1234567"}, {"52000000", "52000000"}, {"219.4", "219.4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lh::keys::cutTorque(c.text), c.cut) << "'" << c.text << "'";
    EXPECT_EQ(lh::keys::cutTorque(lh::keys::cutTorque(c.text)), c.cut) << "cut twice '" << c.text << "'";
  }
}

TEST(ChosenKeyQuery, RowsMessagesAndTorque) {
  struct Case {
    const char* size;
    const char* d;
    const char* length;
    const char* type;
    const char* jb;
    const char* jh;
    const char* jr1;
    const char* jt;
    const char* jt1;
    bool row;  // the length list is refilled
    const char* torque;  // nullptr: the torque label is not written; "*": written, checked below
    std::string_view message;
  };
  const Case cases[] = {
      {" 2×2", "7", " 20", "普通平键", "2", "2", "0.08", "5.8", "8", true, "7.9", ""},
      {" 8×7", "25", "", "普通平键", "8", "7", "0.16", "21", "28.3", true, nullptr, ""},
      {" 8×7", "25", " 40", "普通平键", "8", "7", "0.16", "21", "28.3", true, "219.4", ""},
      {" 8×7", "25", " 20", "普通平键", "8", "7", "0.16", "21", "28.3", true, "109.7", ""},
      {" 8×7", "25", " 40", "普通楔键", "8", "7", "0.16", "21", "28.3", true, "92.8", ""},
      {" 8×7", "25", " 40", "导向平键", "8", "7", "0.16", "21", "28.3", true, "  ", ""},
      {" 2×2", "6", "  6", "普通平键", "2", "2", "0.08", "4.8", "7", true, "2.0", ""},
      {" 2×2", "6.1", " 20", "普通平键", "2", "2", "0.08", "4.9", "7.1", true, "7.0", ""},
      {"100×50", "499", "500", "普通平键", "100", "50", "2", "468", "518.5", true, "*", ""},
      {" 2×2", "500", " 20", "普通平键", "2", "2", "0.08", "498.8", "501", true, nullptr, ""},
      {" 2×2", "5.9", " 20", "普通平键", "2", "2", "", "", "", true, "6.9", kDiameterOutOfRange},
      {" 2×2", "600", " 20", "普通平键", "2", "2", "", "", "", true, nullptr, kDiameterOutOfRange},
      {" 2×2", "abc", " 20", "普通平键", "2", "2", "", "", "", true, nullptr, kDiameterOutOfRange},
      {" 2×2", "1E309", " 20", "普通平键", "2", "2", "", "", "", true, nullptr, kDiameterOutOfRange},
      {" 2×2", "", " 20", "普通平键", "2", "2", "", "", "", true, nullptr, kDiameterOutOfRange},
      {" 6×6", "6", " 20", "普通平键", "6", "6", "0.16", "2.5", "8.8", true, "39.6", ""},
      {" 8×7", "7", "", "普通平键", "8", "7", "", "", "", true, nullptr, kKeyTooWide},
      {" 20×12", "15", "", "普通平键", "20", "12", "", "", "", true, nullptr, kKeyTooWide},
      {" 20×12", "10", "", "普通平键", "20", "12", "", "", "", true, nullptr, kKeyTooWideAndHigh},
      {" 20×12", "15", " 56", "普通楔键", "20", "12", "", "", "", true, "365.1", kKeyTooWide},
      {" 20×12", "15", " 56", "普通平键", "20", "12", "", "", "", true, "", kKeyTooWide},  // no real torque
      {"b×h", "30", " 20", "普通平键", "0", "0", "", "", "", false, nullptr, kNoKeySize},
      {"b×h", "3", "", "普通平键", "0", "0", "", "", "", false, nullptr, kNoKeySize},
      {"", "30", " 20", "普通平键", "0", "0", "", "", "", false, "", kNoKeySize},
      {"普通平键", "30", " 20", "普通楔键", "0", "0", "", "", "", false, "", kNoKeySize},
      {" 8x7", "30", "", "普通平键", "0", "0", "", "", "", false, nullptr, kNoKeySize},
      {"8×7", "30", "", "普通平键", "0", "0", "", "", "", false, nullptr, kNoKeySize},
      {" 8×7 ", "30", "", "普通平键", "0", "0", "", "", "", false, nullptr, kNoKeySize},
      {" 8×7", "25", " ", "普通平键", "8", "7", "0.16", "21", "28.3", true, "0", ""},
      // thin keys
      {" 5×3", "50", "", "普通平键", "5", "3", "0.16", "48.2", "51.4", true, nullptr, ""},
      {" 5×3", "200", " 20", "普通平键", "5", "3", "0.16", "198.2", "201.4", true, "295.5", ""},
      {" 36×12", "36", "", "普通平键", "36", "12", "0.7", "28.5", "40.9", true, nullptr, ""},
      {" 36×12", "12", "", "普通平键", "36", "12", "", "", "", true, nullptr, kKeyTooWide},
      {" 36×12", "11", "", "普通平键", "36", "12", "", "", "", true, nullptr, kKeyTooWideAndHigh},
      {" 20×8", "6.1", "", "普通平键", "20", "8", "", "", "", true, nullptr, kKeyTooWideAndHigh},
      {" 14×6", "6.1", "", "普通平键", "14", "6", "", "", "", true, nullptr, kKeyTooWide},
      {" 12×6", "6", "", "普通平键", "12", "6", "", "", "", true, nullptr, kKeyTooWide},
      {" 10×6", "", "", "普通平键", "10", "6", "", "", "", true, nullptr, kDiameterOutOfRange},
      {"薄型平键", "50", "", "普通平键", "0", "0", "", "", "", false, nullptr, kNoKeySize},
  };
  for (const auto& c : cases) {
    const auto a = lh::keys::queryChosenKey({c.size, c.d, c.length, c.type});
    const std::string where = std::string("'") + c.size + "' d '" + c.d + "' L '" + c.length + "' " + c.type;
    EXPECT_EQ(a.jb, c.jb) << where;
    EXPECT_EQ(a.jh, c.jh) << where;
    EXPECT_EQ(a.jr1, c.jr1) << where;
    EXPECT_EQ(a.jt, c.jt) << where;
    EXPECT_EQ(a.jt1, c.jt1) << where;
    EXPECT_EQ(a.row != nullptr, c.row) << where;
    if (c.torque == nullptr) {
      EXPECT_FALSE(a.torque.has_value()) << where;
    } else {
      ASSERT_TRUE(a.torque.has_value()) << where;
      if (std::string_view(c.torque) != "*") {
        EXPECT_EQ(*a.torque, c.torque) << where;
      }
    }
    EXPECT_EQ(a.message, c.message) << where;
  }

  // "100×50" at d = 499 with the length 500: six whole digits between 10^5 and 10^6 N·m.
  const auto big = lh::keys::queryChosenKey({"100×50", "499", "500", "普通平键"});
  ASSERT_TRUE(big.torque.has_value());
  EXPECT_EQ(big.torque->size(), 6u);
  EXPECT_GE(lh::leadingNumber(*big.torque).value_or(0), 100000);
  const auto mid = lh::keys::queryChosenKey({"100×50", "200", "250", "普通平键"});
  ASSERT_TRUE(mid.torque.has_value());
  EXPECT_EQ(mid.torque->size(), 5u);
}

TEST(ChosenKeyQuery, RowListsTheSizesLengths) {
  for (const auto& row : lh::keys::chosenKeyRows()) {
    const auto a = lh::keys::queryChosenKey({row.entry, "250", "", "普通平键"});
    ASSERT_EQ(a.row, &row) << row.entry;
    EXPECT_EQ(a.jr2, row.data.rMax) << row.entry;
  }
}

}  // namespace
