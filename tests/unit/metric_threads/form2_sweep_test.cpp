// Every size with every pitch of its list and every class of both sides, chosen as a user
// would and queried through the window: each deviation is "0", "----" or a sign, "0." and
// three digits, "----" in both boxes or in neither, and the pitch box shows the pitch used.
#include <gtest/gtest.h>

#include <string>

#include "forms/user.h"
#include "metric_threads/form2.h"
#include "metric_threads/thread_data.h"
#include "scenario/scenario.h"
#include "shell/openers.h"

namespace lh {
namespace {

// "0", "----", or a sign, "0." and three digits: the forms a deviation box may show.
inline bool isDeviationText(const std::string& t) {
  if (t == "0" || t == "----") return true;
  return t.size() == 6 && (t[0] == '+' || t[0] == '-') && t[1] == '0' && t[2] == '.' &&
         t.find_first_not_of("0123456789", 3) == std::string::npos;
}

TEST(MetricThreadWindow, SweepOfSizesPitchesAndClasses) {
  scenario::Session session;
  open(session.program(), Opener::螺纹要素);
  Form2& f = session.program().get<Form2>();
  int queries = 0;
  int expected = 0;
  for (int size = 0; size < metric_threads::kSizeCount; ++size) {
    const auto& row = metric_threads::kThreadSizes[static_cast<std::size_t>(size)];
    expected += row.pitchCount * static_cast<int>(metric_threads::kExternalClasses.size() +
                                                  metric_threads::kInternalClasses.size());
    ASSERT_TRUE(user::pick(f.C1, size));
    for (int pitch = 0; pitch < row.pitchCount; ++pitch) {
      const std::string pitchText(row.pitches[static_cast<std::size_t>(pitch)]);
      // The extra pitches of (M18) and M42 are answered with the size's first pitch.
      const bool extra = (row.key == "(M18)" && pitch >= 4) || (row.key == " M42" && pitch == 5);
      const std::string shown = extra ? std::string(row.pitches[0]) : pitchText;
      for (Control* side : {&f.Option1, &f.Option2}) {
        ASSERT_TRUE(user::click(*side));
        for (int cls = 0; cls < f.C3.listCount(); ++cls) {
          ASSERT_TRUE(user::pick(f.C2, pitch));
          ASSERT_TRUE(user::pick(f.C3, cls));
          ASSERT_TRUE(user::click(f.Command3));
          ++queries;
          const std::string where = std::string(row.key) + " " + pitchText + " " + f.C3.text();
          EXPECT_EQ(f.C1.text(), row.key) << where;
          EXPECT_EQ(f.C2.text(), shown) << where;
          EXPECT_TRUE(isDeviationText(f.T2.text())) << where << ": " << f.T2.text();
          EXPECT_TRUE(isDeviationText(f.T3.text())) << where << ": " << f.T3.text();
          EXPECT_EQ(f.T2.text() == "----", f.T3.text() == "----") << where;
          EXPECT_FALSE(f.T1.text().empty()) << where;
          EXPECT_LE(f.Text1.text().size(), 7u) << where;
          EXPECT_FALSE(f.yujin.text().empty()) << where;
        }
      }
    }
  }
  EXPECT_EQ(queries, expected);
}

}  // namespace
}  // namespace lh
