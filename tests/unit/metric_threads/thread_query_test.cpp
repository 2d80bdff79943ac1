// The metric thread query's computations: size and pitch recognition, dimensions, torque,
// deviations and proof loads.
#include <gtest/gtest.h>


#include "metric_threads/thread_query.h"

namespace lh::metric_threads {
namespace {

// "0", "----", or a sign, "0." and three digits: the forms a deviation box may show.
inline bool isDeviationText(const std::string& t) {
  if (t == "0" || t == "----") return true;
  return t.size() == 6 && (t[0] == '+' || t[0] == '-') && t[1] == '0' && t[2] == '.' &&
         t.find_first_not_of("0123456789", 3) == std::string::npos;
}

TEST(MetricThreadSize, RecognisesTheListEntryAndItsThreeTypedForms) {
  const struct {
    const char* text;
    int position;
  } cases[] = {
      {" M20", 21}, {"20", 21},    {"M20", 21},     {"m20", 21},    {"(M22)", 22},   {"22", 22},
      {"M22", 22},  {" M2", 0},    {"2.2", 1},      {"M2.5", 2},    {"600", 129},    {"m600", 129},
      {" 20", -1},  {"20.0", -1},  {"(M20)", -1},   {" M22", -1},   {"M20×1.5", -1}, {"M20 ", -1},
      {"M 20", -1}, {"", -1},      {"螺纹", -1},    {"２０", -1},   {"M21", -1},     {"mm20", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(findMetricSize(c.text), c.position) << '"' << c.text << '"';
}

TEST(MetricThreadSize, ReadsATypedPitchAsASingleOrAsZero) {
  const struct {
    const char* text;
    float pitch;
  } cases[] = {
      {"1.5粗牙", 1.5f}, {"螺距", 0.0f},        {"", 0.0f},     {"    ", 0.0f}, {".75", 0.75f},
      {"0.750", 0.75f},  {"abc", 0.0f},         {"-", 0.0f},    {"-1", -1.0f},  {"1E309", 0.0f},
      {"1E39", 0.0f},    {"&HFFFFFFFFF", 0.0f}, {"２", 0.0f},  {"&H10", 16.0f}, {"1 . 2 5", 1.25f},
  };
  for (const auto& c : cases) EXPECT_EQ(readPitch(c.text), c.pitch) << '"' << c.text << '"';
}

TEST(MetricThreadSize, FindsPitchRowsByValueAndByExactText) {
  EXPECT_EQ(pitchRow(0.4f), 1);
  EXPECT_EQ(pitchRow(0.75f), 6);
  EXPECT_EQ(pitchRow(6.0f), 20);
  EXPECT_EQ(pitchRow(0.0f), 0);
  EXPECT_EQ(pitchRow(0.3f), 0);
  EXPECT_EQ(pitchRowOfText("1.25"), 9);
  EXPECT_EQ(pitchRowOfText("0.750"), 0);
  EXPECT_EQ(pitchRowOfText("1.5粗牙"), 0);
  EXPECT_EQ(pitchRowOfText("0"), 0);
}

TEST(MetricThreadDimensions, PitchMinorDiameterAndTapDrill) {
  const struct {
    float d, p;
    const char* pitchDiameter;
    const char* minorDiameter;
    const char* tapDrill;
  } cases[] = {
      {2, 0.4f, "1.74", "1.567", "1"},        // trailing zero dropped; 1.6 cut to 1
      {2.2f, 0.45f, "1.908", "1.713", "1"},   // 1.75: cut, never rounded
      {3, 0.5f, "2.675", "2.459", "2.5"},     // fraction exactly .5
      {6, 1, "5.35", "4.917", "5"},
      {8, 1.25f, "7.188", "6.647", "6"},      // 6.75 cut to 6
      {10, 1.5f, "9.026", "8.376", "8.5"},
      {12, 1.75f, "10.863", "10.106", "10"},  // 10.25 cut to 10
      {20, 2.5f, "18.376", "17.294", "17.5"},
      {30, 3.5f, "27.727", "26.211", "26.5"},
      {64, 6, "60.103", "57.505", "58"},
      {125, 6, "121.103", "118.505", "119"},
      {600, 6, "596.103", "593.505", "594"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pitchDiameterText(c.d, c.p), c.pitchDiameter) << c.d << " x " << c.p;
    EXPECT_EQ(minorDiameterText(c.d, c.p), c.minorDiameter) << c.d << " x " << c.p;
    EXPECT_EQ(tapDrillText(c.d, c.p), c.tapDrill) << c.d << " x " << c.p;
  }
}

TEST(MetricThreadDimensions, EveryDiameterTextFitsTheSevenCharacterBox) {
  for (const auto& size : kMetricSizes) {
    EXPECT_LE(minorDiameterText(size.diameter, size.firstPitch).size(), 7u) << size.key;
    EXPECT_LE(pitchDiameterText(size.diameter, size.firstPitch).size(), 7u) << size.key;
  }
}

TEST(MetricThreadTorque, CutsByMagnitudeAndKeepsWholeNewtonMetresFromOneMillionOn) {
  const struct {
    const char* minor;
    float d;
    const char* torque;
  } cases[] = {
      {"1.567", 2, "0.37"},          // below 10: four characters
      {"2.459", 3, "1.36"},
      {"4.917", 6, "10.93"},         // below 100: five
      {"10.106", 12, "92.40"},       // cut, the zero kept
      {"17.294", 20, "451.00"},      // below 1000: six
      {"26.211", 30, "1553.99"},     // below 100000: seven, never rounded
      {"57.505", 64, "15957.0"},
      {"118.505", 125, "132356"},    // below 1000000: the whole newton-metres
      {"233.505", 240, "986653"},
      {"238.505", 245, "1050805"},   // from 1000000 on every digit stays
      {"593.505", 600, "15935335"},
      {"", 900, "0"},                // no size: an empty minor diameter reads as 0
  };
  for (const auto& c : cases) EXPECT_EQ(torqueText(c.minor, c.d), c.torque) << c.minor << " " << c.d;
}

TEST(MetricThreadTolerance, FindsClassesExactlyAndFallsBackBySide) {
  ASSERT_NE(findToleranceClass(" 6g"), nullptr);
  EXPECT_EQ(findToleranceClass(" 6g")->position, Position::g);
  EXPECT_EQ(findToleranceClass("8g")->column, externalColumn(8));
  EXPECT_EQ(findToleranceClass("4H5H")->column, internalColumn(4));
  EXPECT_EQ(findToleranceClass(" 6H")->position, Position::H);
  for (const char* text : {"6g", "6H", "等级", "", " 6G ", "6 g", " 6E", "7g"}) {
    EXPECT_EQ(findToleranceClass(text), nullptr) << '"' << text << '"';
  }
  // Every entry of both class lists is a class.
  for (auto text : kExternalClasses) EXPECT_NE(findToleranceClass(text), nullptr) << text;
  for (auto text : kInternalClasses) EXPECT_NE(findToleranceClass(text), nullptr) << text;
  EXPECT_EQ(fallbackClass(false).text, "6g");
  EXPECT_EQ(fallbackClass(true).text, "6H");
}

TEST(MetricThreadTolerance, DeviationsOfTheClasses) {
  const struct {
    float d, p;
    const char* cls;
    const char* upper;
    const char* lower;
  } cases[] = {
      {20, 2.5f, " 6g", "-0.042", "-0.212"}, {20, 2.5f, " 6h", "0", "-0.170"},
      {20, 2.5f, " 6e", "-0.080", "-0.250"}, {20, 2.5f, " 6f", "-0.058", "-0.228"},
      {20, 2.5f, " 6H", "+0.224", "0"},      {20, 2.5f, " 6G", "+0.266", "+0.042"},
      {20, 2.5f, "3h4h", "0", "-0.085"},     {20, 2.5f, "4H5H", "+0.140", "0"},
      {20, 2.5f, "7g6g", "-0.042", "-0.254"}, {20, 2.5f, " 8g", "-0.042", "-0.307"},
      {10, 1.5f, " 6g", "-0.032", "-0.164"}, {20, 1.5f, " 6g", "-0.032", "-0.172"},
      {600, 6, " 6g", "-0.080", "-0.395"},   {600, 6, " 7H", "+0.530", "0"},
      {4, 0.5f, " 5G", "+0.100", "+0.020"},  // 80 + 20 micrometres: never "+0.099."
      {2, 0.4f, " 6e", "----", "----"},      {2, 0.4f, " 7H", "----", "----"},
      {3, 0.5f, " 8g", "----", "----"},      {900, 2.5f, " 6g", "----", "----"},
      {20, 0.75f, " 6g", "----", "----"},    // no row for this pitch in this range
  };
  for (const auto& c : cases) {
    const ToleranceClass* cls = findToleranceClass(c.cls);
    ASSERT_NE(cls, nullptr) << c.cls;
    EXPECT_EQ(pitchDiameterDeviations(c.d, c.p, pitchRow(c.p), *cls), (Deviations{c.upper, c.lower}))
        << c.d << " x " << c.p << " " << c.cls;
  }
}

TEST(MetricThreadTolerance, RangesIncludeTheirUpperBoundOnly) {
  // 45 lies in 22.4..45, 90 in 45..90; 2.8 would lie in 1.4..2.8.
  EXPECT_EQ(pitchDiameterTolerance(45, 4.5f, externalColumn(6)), 236);
  EXPECT_EQ(pitchDiameterTolerance(90, 6, externalColumn(6)), 280);
  EXPECT_EQ(pitchDiameterTolerance(2.8f, 0.4f, externalColumn(6)), 67);
  EXPECT_EQ(pitchDiameterTolerance(1.4f, 0.4f, externalColumn(6)), kNoValue);
  EXPECT_EQ(pitchDiameterTolerance(600.5f, 6, externalColumn(6)), kNoValue);
}

TEST(MetricThreadTolerance, SignedMillimetresKeepThreeDecimals) {
  const struct {
    int um;
    const char* text;
  } cases[] = {{0, "0"},         {5, "+0.005"},   {-5, "-0.005"}, {42, "+0.042"},   {-42, "-0.042"},
               {100, "+0.100"},  {-170, "-0.170"}, {610, "+0.610"}, {-618, "-0.618"}, {1250, "+1.250"}};
  for (const auto& c : cases) EXPECT_EQ(signedMillimetres(c.um), c.text) << c.um;
}

// Every size with every pitch it lists and every class: a deviation is "0", "----" or a sign,
// "0." and three digits, and "----" comes in pairs.
TEST(MetricThreadTolerance, SweepOfAllSizesPitchesAndClassesGivesWellFormedTexts) {
  int checked = 0;
  for (int i = 0; i < kSizeCount; ++i) {
    const auto& size = kMetricSizes[static_cast<std::size_t>(i)];
    for (auto pitchText : kThreadSizes[static_cast<std::size_t>(i)].pitchList()) {
      const float p = readPitch(pitchText);
      const int row = pitchRow(p);
      ASSERT_NE(row, 0) << size.key << " " << pitchText;
      for (const auto& cls : kClassTable) {
        const auto dev = pitchDiameterDeviations(size.diameter, p, row, cls);
        EXPECT_TRUE(isDeviationText(dev.upper)) << size.key << " " << pitchText << " " << cls.text << " " << dev.upper;
        EXPECT_TRUE(isDeviationText(dev.lower)) << size.key << " " << pitchText << " " << cls.text << " " << dev.lower;
        EXPECT_EQ(dev.upper == "----", dev.lower == "----");
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 8000);
}

TEST(MetricThreadProofLoads, FourLinesOrFourDashes) {
  EXPECT_EQ(proofLoadText(3, 0.5f), "1560\r\n2920\r\n4170\r\n4880");
  EXPECT_EQ(proofLoadText(8, 1.25f), "11300\r\n21200\r\n30400\r\n35500");
  EXPECT_EQ(proofLoadText(8, 1), "12200\r\n22700\r\n32500\r\n38000");
  EXPECT_EQ(proofLoadText(33, 2), "236000\r\n457000\r\n632000\r\n738000");
  EXPECT_EQ(proofLoadText(39, 3).size(), 30u);
  const std::string none = "----\r\n----\r\n----\r\n----";
  EXPECT_EQ(none.size(), 22u);
  for (auto [d, p] : {std::pair{2.5f, 0.45f}, {42.0f, 4.5f}, {10.0f, 0.75f}, {900.0f, 0.0f}, {900.0f, 1.5f}}) {
    EXPECT_EQ(proofLoadText(d, p), none) << d << " x " << p;
  }
}

}  // namespace
}  // namespace lh::metric_threads
