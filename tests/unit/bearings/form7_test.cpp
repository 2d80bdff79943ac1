// The bearings window driven through its controls where a scenario cannot reach or would need
// hundreds of lines: every type after every other, every lifting entry, a sweep of sizes through
// the panel, typed bad input, the description refresh on its own and a moved main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bearings/bearing_query.h"
#include "bearings/form7.h"
#include "bearings/lifting_choice.h"
#include "bearings/lifting_data.h"
#include "common/numbers.h"
#include "forms/user.h"
#include "scenario/scenario.h"
#include "shell/openers.h"
#include "shell/window_id.h"

namespace {

class BearingsWindow : public ::testing::Test {
 protected:
  lh::Form7& bearingMode() {
    lh::user::menu(lh::controlOf(lh::mainWindow(session.program()), "轴承公差"));
    return session.program().get<lh::Form7>();
  }
  lh::Form7& liftingMode() {
    lh::user::menu(lh::controlOf(lh::mainWindow(session.program()), "吊装要素"));
    return session.program().get<lh::Form7>();
  }
  lh::scenario::Session session;
};

// Chooses the entry with this text from a combo box's drop-down.
void pickText(lh::Control& combo, std::string_view text) {
  for (int i = 0; i < combo.listCount(); ++i) {
    if (combo.listEntry(i) == text) {
      lh::user::pick(combo, i);
      return;
    }
  }
  FAIL() << "no entry " << text;
}

std::vector<std::string> strings(std::span<const lh::bearings::BearingText> texts) { return {texts.begin(), texts.end()}; }

// Whatever the list held before, a type's click leaves exactly its entries, its legend and its
// first entry as the text.
TEST_F(BearingsWindow, EveryTypeAfterEveryOther) {
  auto& f = bearingMode();
  const auto types = lh::bearings::bearingTypes();
  for (std::size_t before = 0; before < types.size(); ++before) {
    for (std::size_t after = 0; after < types.size(); ++after) {
      lh::user::click(*f.typeButtons[before]);
      lh::user::click(*f.typeButtons[after]);
      SCOPED_TRACE(std::string(types[before].button) + " then " + std::string(types[after].button));
      EXPECT_EQ(f.Combo16.list(), strings(types[after].sizes));
      EXPECT_EQ(f.Combo16.text(), std::string(types[after].sizes.front()));
      EXPECT_EQ(f.Combo16.toolTip(), std::string(types[after].legend));
      EXPECT_EQ(f.Text5.text(), lh::bearings::typeDescription(types[after], false));
      for (std::size_t i = 0; i < types.size(); ++i) EXPECT_EQ(f.typeButtons[i]->isOn(), i == after);
    }
  }
}

// The description refresh by itself writes only the description box.
TEST_F(BearingsWindow, DescriptionRefreshLeavesTheList) {
  auto& f = bearingMode();
  lh::user::click(f.Option9);
  lh::user::type(f.Combo16, "my note");
  lh::user::click(f.Command1);
  f.Option9.raiseDblClick();
  EXPECT_EQ(f.Combo16.text(), "my note");
  EXPECT_EQ(f.Combo16.listCount(), 46);
  EXPECT_EQ(f.Combo16.toolTip(), "d(内径)*D(外径)*H(高度) 单向编号");
  EXPECT_TRUE(f.Text5.text().starts_with("推力球轴承/\r\n"));
  EXPECT_EQ(f.Command1.caption(), "查看轴承公差说明");
}

// Every entry of every lifting list, chosen from its drop-down, shows its row and resets the
// other lists to their titles.
TEST_F(BearingsWindow, EveryLiftingEntry) {
  auto& f = liftingMode();
  const auto lists = lh::lifting::liftingLists();
  int chosen = 0;
  for (std::size_t l = 0; l < lists.size(); ++l) {
    for (int k = 0; k < f.liftingCombos[l]->listCount(); ++k) {
      ASSERT_TRUE(lh::user::pick(*f.liftingCombos[l], k));
      const std::string entry = f.liftingCombos[l]->text();
      SCOPED_TRACE(std::string(lists[l].combo) + " '" + entry + "'");
      const auto* row = lh::lifting::findLiftingRow(lists[l], entry);
      ASSERT_NE(row, nullptr);
      for (std::size_t i = 0; i < f.valueLabels.size(); ++i) {
        EXPECT_EQ(f.valueLabels[i]->caption(), std::string(row->captions[i])) << f.valueLabels[i]->name();
      }
      for (std::size_t other = 0; other < lists.size(); ++other) {
        if (other != l) {
          EXPECT_EQ(f.liftingCombos[other]->text(), std::string(lists[other].title));
        }
      }
      ++chosen;
    }
  }
  EXPECT_EQ(chosen, 15 + 26 + 20 + 14 + 24 + 46);
}

// Sizes from 0 to 510 mm in steps of 0.25 through the panel, for every class and surface: the
// boxes and message are the query's, and every size that lies in the range finds a value or
// "----" (never a message).
TEST_F(BearingsWindow, SizeSweepThroughThePanel) {
  auto& f = bearingMode();
  for (const char* cls : {"C级", "D级", "E级", "G级"}) {
    pickText(f.Combo1, cls);
    for (lh::Control* surface : {&f.Option1, &f.Option2}) {
      lh::user::click(*surface);
      for (int quarter = 0; quarter <= 510 * 4; ++quarter) {
        std::string size = lh::numberText(quarter / 4.0);
        if (size.size() > 4) continue;  // the box takes four characters
        lh::user::type(f.Text2, size);
        lh::user::key(f, lh::user::Key::Enter);
        const auto expected = lh::bearings::queryTolerance(
            size, surface == &f.Option1 ? lh::bearings::Surface::Bore : lh::bearings::Surface::Outside, cls);
        ASSERT_EQ(f.Text3.text(), expected.upper) << cls << " " << size;
        ASSERT_EQ(f.Text4.text(), expected.lower) << cls << " " << size;
        ASSERT_EQ(f.Label7.caption(), expected.message) << cls << " " << size;
        const double x = quarter / 4.0;
        if (x >= 3 && x <= 500) {
          EXPECT_TRUE(expected.message.empty()) << cls << " " << size;
        } else {
          EXPECT_EQ(expected.message, "尺寸超出范围!") << cls << " " << size;
        }
      }
    }
  }
}

// Typed bad input: the box keeps four characters, the query answers with one of its messages
// or a value, and nothing fails.
TEST_F(BearingsWindow, TypedBadInput) {
  auto& f = bearingMode();
  struct Case {
    const char* typed;
    const char* kept;
    const char* message;
    const char* lower;
  };
  static const std::string kLong(10000, '9');
  const Case cases[] = {
      {"", "", "未填轴承尺寸!", ""},
      {"    ", "    ", "未填轴承尺寸!", ""},
      {"     ", "    ", "未填轴承尺寸!", ""},
      {"abc", "abc", "尺寸超出范围!", ""},
      {"-", "-", "尺寸超出范围!", ""},
      {"-50", "-50", "尺寸超出范围!", ""},
      {"1E309", "1E30", "尺寸超出范围!", ""},
      {"1D99", "1D99", "尺寸超出范围!", ""},
      {"&HFFFFFFFFF", "&HFF", "", "-35"},
      {"&O77", "&O77", "", "-13"},
      {"５０", "５０", "尺寸超出范围!", ""},
      {"3", "3", "", "-8"},
      {kLong.c_str(), "9999", "尺寸超出范围!", ""},
      {"12345678901234567890", "1234", "尺寸超出范围!", ""},
      {".5e3", ".5e3", "", "-45"},
  };
  for (const auto& c : cases) {
    lh::user::type(f.Text2, c.typed);
    EXPECT_EQ(f.Text2.text(), c.kept);
    lh::user::click(f.Command2);
    EXPECT_EQ(f.Label7.caption(), c.message) << "'" << c.kept << "'";
    EXPECT_EQ(f.Text4.text(), c.lower) << "'" << c.kept << "'";
  }
}

// The position comes from the main window's current place, unclamped.
TEST_F(BearingsWindow, PlacedFromTheMainWindowsCurrentPosition) {
  auto& main = lh::mainWindow(session.program());
  main.setLeft(1000);
  main.setTop(200);
  auto& f = liftingMode();
  EXPECT_EQ(f.left(), -400);
  EXPECT_EQ(f.top(), 200);
  main.setLeft(8000);
  bearingMode();
  EXPECT_EQ(f.left(), 6600);
}

}  // namespace
