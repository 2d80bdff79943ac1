// The keys window where a scenario cannot reach: the pins window's hand-off into the key mode,
// a main window near the screen's left edge, and sweeps of both queries and the length choice
// over every key type, key size and a grid of diameters.
#include <gtest/gtest.h>

#include <string>

#include "common/numbers.h"
#include "forms/user.h"
#include "keys/centre_hole_lookup.h"
#include "keys/form4.h"
#include "keys/key_data.h"
#include "keys/key_lookup.h"
#include "main/form1.h"
#include "scenario/scenario.h"
#include "shell/openers.h"

namespace {

class KeysWindow : public ::testing::Test {
 protected:
  lh::Program& program() { return session.program(); }
  lh::Form1& main() { return program().get<lh::Form1>(); }
  lh::Form4& keys() { return program().get<lh::Form4>(); }
  void menu(const char* entry) { ASSERT_TRUE(lh::user::menu(*main().control(entry))) << entry; }
  bool pick(lh::Control& combo, std::string_view entry) {
    for (int i = 0; i < combo.listCount(); ++i) {
      if (combo.listEntry(i) == entry) return lh::user::pick(combo, i);
    }
    return false;
  }
  lh::scenario::Session session;
};

// "转到 键类查询" with no keys window: it is created in its start state and shown in its key
// mode with "转到 销类查询"; no other window is hidden.
TEST_F(KeysWindow, PinsHandOffCreatesTheWindow) {
  menu("销公差分支");
  ASSERT_FALSE(program().exists("Form4") && keys().visible());
  menu("关于软件");
  lh::open(program(), lh::Opener::FormX_Command1);
  auto& f = keys();
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.left(), main().left() - 1400);
  EXPECT_EQ(f.top(), main().top());
  EXPECT_EQ(f.Picture1.picture(), "I键");
  EXPECT_EQ(f.Combo2.text(), "b×h");
  EXPECT_TRUE(f.Command1.visible());
  EXPECT_TRUE(f.Command3.visible());
  EXPECT_TRUE(f.Command3.isDefault());
  EXPECT_EQ(f.类型.text(), "普通平键");
  EXPECT_EQ(f.L毂公差.caption(), "(Js9)");
  EXPECT_FALSE(f.Option1.visible());
  EXPECT_FALSE(f.Combo1.visible());
  EXPECT_FALSE(f.LabelD.visible());
  // The hand-off hides nothing: the pins window closes itself afterwards.
  EXPECT_TRUE(program().form("FormX").visible());
  EXPECT_TRUE(program().form("Form9").visible());
}

// "中心孔", then "销公差", then "转到 键类查询": the key mode without "转到 销类查询"; the menu's
// "键公差" shows it again. Inputs and the check box stay.
TEST_F(KeysWindow, PinsHandOffAfterTheCentreHoles) {
  menu("键公差分支");
  lh::user::type(keys().Text1, "25");
  lh::user::click(keys().Label1);
  menu("中心孔");
  menu("销公差分支");
  EXPECT_FALSE(keys().visible());
  lh::open(program(), lh::Opener::FormX_Command1);
  auto& f = keys();
  EXPECT_TRUE(f.visible());
  EXPECT_FALSE(f.Command1.visible());
  EXPECT_TRUE(f.类型.visible());
  EXPECT_TRUE(f.Text1.visible());
  EXPECT_TRUE(f.Jtp.visible());
  EXPECT_FALSE(f.Combo1.visible());
  EXPECT_FALSE(f.毛坯重量.visible());
  EXPECT_EQ(f.Picture1.picture(), "I键");
  EXPECT_EQ(f.Text1.text(), "25");
  EXPECT_EQ(f.Label1.value(), 1);
  EXPECT_TRUE(f.Command2.visible());
  EXPECT_TRUE(f.Command3.visible());
  EXPECT_TRUE(f.Command2.isDefault());
  menu("键公差分支");
  EXPECT_TRUE(f.Command1.visible());
}

// Left may be negative: nothing is clamped to the screen.
TEST_F(KeysWindow, PlacedOffTheScreenBesideAMainWindowAtTheEdge) {
  main().setLeft(600);
  main().setTop(-30);
  menu("键公差分支");
  EXPECT_EQ(keys().left(), -800);
  EXPECT_EQ(keys().top(), -30);
  main().setLeft(100);
  menu("中心孔");
  EXPECT_EQ(keys().left(), -1300);
}

// Every key type over a grid of diameters: the window shows what the lookup gives, the list
// never holds more than 15 entries, and every length chosen afterwards gives a torque text
// that is empty, two blanks, or a cut number that reads back within its band.
TEST_F(KeysWindow, SweepOfTheQueryByDiameterAndTheLengthChoice) {
  menu("键公差分支");
  auto& f = keys();
  int rows = 0;
  for (int type = 0; type < 4; ++type) {
    ASSERT_TRUE(pick(f.类型, lh::keys::kKeyTypes[static_cast<std::size_t>(type)]));
    for (int tenths = 0; tenths <= 5100; tenths += 7) {
      const std::string typed = lh::numberText(tenths / 10.0);
      lh::user::type(f.Text1, typed);
      lh::user::click(f.Command3);
      const auto answer = lh::keys::queryByDiameter(typed, type);
      EXPECT_EQ(f.Label2.caption(), answer.message) << typed;
      if (answer.row == nullptr) {
        EXPECT_EQ(f.规格.listCount(), 0) << typed;
        EXPECT_EQ(f.jb.caption(), "") << typed;
        continue;
      }
      ++rows;
      EXPECT_EQ(f.jb.caption(), answer.row->data.b);
      EXPECT_EQ(f.jt.caption(), answer.jt);
      EXPECT_EQ(f.jt1.caption(), answer.jt1);
      ASSERT_LE(f.规格.listCount(), 15);
      ASSERT_EQ(static_cast<std::size_t>(f.规格.listCount()), answer.row->data.lengths.size());
      for (int i = 0; i < f.规格.listCount(); ++i) {
        lh::user::pick(f.规格, i);
        const std::string& torque = f.Jtp.caption();
        if (type == 1) {
          EXPECT_EQ(torque, "  ");
          continue;
        }
        const double value = lh::leadingNumber(torque).value_or(-1);
        EXPECT_GT(value, 0) << typed << " " << f.规格.text() << " '" << torque << "'";
        EXPECT_EQ(lh::keys::cutTorque(torque), torque);
        EXPECT_LE(torque.size(), 6u);
      }
    }
  }
  EXPECT_GT(rows, 2000);
}

// Every key size over a grid of diameters with the longest listed length: the message is one
// of the window's own, the keyway data stand only without a message, and the torque is a
// non-negative number text or empty.
TEST_F(KeysWindow, SweepOfTheChosenKeyQuery) {
  menu("键公差分支");
  auto& f = keys();
  lh::user::click(f.Label1);
  ASSERT_EQ(f.Combo2.listCount(), lh::keys::kKeySizeListCount);
  for (int entry = 0; entry < f.Combo2.listCount(); ++entry) {
    lh::user::pick(f.Combo2, entry);
    const bool heading = entry == 0 || entry == 27;
    EXPECT_EQ(f.规格.listCount() == 0, heading) << entry;
    if (!heading) {
      lh::user::pick(f.规格, f.规格.listCount() - 1);
    }
    for (int d = -5; d <= 520; d += 3) {
      lh::user::type(f.Text1, std::to_string(d));
      lh::user::key(f, lh::user::Key::Enter);
      const std::string& message = f.Label2.caption();
      if (heading) {
        EXPECT_EQ(message, lh::keys::kNoKeySize);
        continue;
      }
      const bool known = message.empty() || message == lh::keys::kDiameterOutOfRange ||
                         message == lh::keys::kKeyTooWide || message == lh::keys::kKeyTooWideAndHigh;
      EXPECT_TRUE(known) << message;
      EXPECT_EQ(f.jt.caption().empty(), !message.empty()) << f.Combo2.text() << " d " << d;
      const std::string& torque = f.Jtp.caption();
      if (!torque.empty()) {
        EXPECT_GE(lh::leadingNumber(torque).value_or(-1), 0) << torque;
      }
    }
  }
}

// Every size of every centre-hole type writes its row's 13 texts, a cell without a value one
// blank.
TEST_F(KeysWindow, SweepOfTheCentreHoleSizes) {
  menu("中心孔");
  auto& f = keys();
  for (std::size_t option = 1; option <= 6; ++option) {
    lh::user::click(*f.typeButtons[option - 1]);
    for (int i = 0; i < f.Combo1.listCount(); ++i) {
      lh::user::pick(f.Combo1, i);
      const auto* row = lh::keys::findCentreHoleRow(f.Combo1.text(), f.Option2.isOn(), f.Option3.isOn());
      ASSERT_NE(row, nullptr) << f.Combo1.text();
      for (std::size_t c = 0; c < f.centreHoleCells.size(); ++c) {
        const std::string_view stored = row->cells[c];
        EXPECT_EQ(f.centreHoleCells[c]->caption(), stored.empty() ? " " : stored) << f.Combo1.text() << " " << c;
      }
    }
  }
}

}  // namespace
