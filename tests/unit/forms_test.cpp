// The control model's event rules, the window registry and the timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/manual_scheduler.h"
#include "forms/program.h"
#include "forms/user.h"

namespace lh {
namespace {

// A small window with one control of each kind that has events, recording what runs.
class Probe : public Form {
 public:
  static constexpr const char* kName = "Probe";
  explicit Probe(Program& p) : Form(p, kName) {
    setWindow("probe", 4000, 3000, "window");
    for (auto e : {"a", "b", "c"}) Combo.addListEntry(e);
    Combo.onClick = [this] { log.push_back("Combo_Click " + Combo.text()); };
    Combo.onChange = [this] { log.push_back("Combo_Change " + Combo.text()); };
    Text.onChange = [this] {
      log.push_back("Text_Change " + Text.text());
      if (Text.text() == "nest") Combo.setListIndex(2);
      log.push_back("Text_Change end");
    };
    Check.onClick = [this] { log.push_back("Check_Click " + std::to_string(Check.value())); };
    OpA.onClick = [this] { log.push_back("OpA_Click"); };
    OpB.onClick = [this] { log.push_back("OpB_Click"); };
    OpC.onClick = [this] { log.push_back("OpC_Click"); };
    Ok.onClick = [this] { log.push_back("Ok_Click"); };
    Cancel.onClick = [this] {
      log.push_back("Cancel_Click");
      unload();
    };
    Tick.onTimer = [this] {
      log.push_back("Tick_Timer");
      Tick.setEnabled(false);
    };
  }
  void Form_Load() override { log.push_back("Form_Load"); }
  void Form_Click() override { log.push_back("Form_Click"); }

  std::vector<std::string> log;
  Control Frame{*this, "Frame", Kind::Frame, nullptr, {.left = 0, .top = 0, .width = 2000, .height = 2000}};
  Control Text{*this, "Text", Kind::TextBox, nullptr, {.left = 100, .top = 100, .width = 900, .height = 300, .maxLength = 3}};
  Control Combo{*this, "Combo", Kind::ComboBox, nullptr, {.left = 100, .top = 500, .width = 900, .height = 300, .text = "a"}};
  Control Check{*this, "Check", Kind::CheckBox, nullptr, {.left = 100, .top = 900, .width = 900, .height = 300}};
  Control OpA{*this, "OpA", Kind::OptionButton, &Frame, {.left = 10, .top = 10, .width = 500, .height = 200}};
  Control OpB{*this, "OpB", Kind::OptionButton, &Frame, {.left = 10, .top = 300, .width = 500, .height = 200}};
  Control OpC{*this, "OpC", Kind::OptionButton, nullptr, {.left = 2100, .top = 10, .width = 500, .height = 200}};
  Control Ok{*this, "Ok", Kind::Button, nullptr, {.left = 2100, .top = 900, .width = 900, .height = 300, .isDefault = true}};
  Control Cancel{*this, "Cancel", Kind::Button, nullptr, {.left = 4100, .top = 900, .width = 900, .height = 300, .isCancel = true}};
  Control Tick{*this, "Tick", Kind::Timer, nullptr, {.enabled = false, .interval = 50}};
};

struct FormsFixture : ::testing::Test {
  ManualScheduler scheduler;
  Program program{scheduler};
  FormsFixture() {
    scheduler.attach(program);
    program.registerWindow<Probe>();
  }
  Probe& probe() { return program.get<Probe>(); }
  Probe& shown() {
    Probe& p = probe();
    p.show();
    p.log.clear();
    return p;
  }
};

TEST_F(FormsFixture, ComboSelectionRaisesClickEvenWhenUnchanged) {
  Probe& p = shown();
  p.Combo.setListIndex(1);
  p.Combo.setListIndex(1);
  EXPECT_EQ(p.log, (std::vector<std::string>{"Combo_Click b", "Combo_Click b"}));
  p.log.clear();
  p.Combo.setListEntry(0, "z");  // writing entries raises nothing
  p.Combo.addListEntry("d");
  EXPECT_TRUE(p.log.empty());
}

TEST_F(FormsFixture, ChangeOnlyWhenTheTextDiffers) {
  Probe& p = shown();
  p.Text.setText("1");
  p.Text.setText("1");
  p.Combo.setText("a");  // already "a"
  p.Combo.setText("c");
  EXPECT_EQ(p.log, (std::vector<std::string>{"Text_Change 1", "Text_Change end", "Combo_Change c"}));
  EXPECT_EQ(p.Combo.listIndex(), 2);  // a code write takes the position of the equal entry
  p.Combo.setText("x");
  EXPECT_EQ(p.Combo.listIndex(), -1);
}

TEST_F(FormsFixture, CheckBoxAndOptionRules) {
  Probe& p = shown();
  p.Check.setValue(0);  // same value: nothing
  p.Check.setValue(1);
  p.Check.setValue(2);
  p.OpA.setValue(1);
  p.OpB.setValue(1);  // switches OpA off without an event
  p.OpB.setValue(1);  // already on: nothing
  p.OpB.setValue(0);  // off: nothing, and none is on now
  p.OpC.setValue(1);  // another container: OpA and OpB are not touched
  EXPECT_EQ(p.log, (std::vector<std::string>{"Check_Click 1", "Check_Click 2", "OpA_Click", "OpB_Click", "OpC_Click"}));
  EXPECT_EQ(p.OpA.value() + p.OpB.value(), 0);
  p.OpA.setValue(1);
  EXPECT_EQ(p.OpC.value(), 1);
}

TEST_F(FormsFixture, NestedHandlersFinishBeforeTheSetterReturns) {
  Probe& p = shown();
  user::type(p.Text, "nest");  // the maximum length keeps "nes"
  EXPECT_EQ(p.Text.text(), "nes");
  p.log.clear();
  p.Text.setText("nest");
  EXPECT_EQ(p.log, (std::vector<std::string>{"Text_Change nest", "Combo_Click c", "Text_Change end"}));
}

TEST_F(FormsFixture, UserActions) {
  Probe& p = shown();
  user::type(p.Combo, "b");  // the user's own text keeps no selection, even when it equals an entry
  EXPECT_EQ(p.Combo.listIndex(), -1);
  EXPECT_EQ(p.log, (std::vector<std::string>{"Combo_Change b"}));
  p.log.clear();
  user::pick(p.Combo, 0);
  EXPECT_EQ(p.Combo.listIndex(), 0);
  EXPECT_EQ(p.log, (std::vector<std::string>{"Combo_Click a"}));
  p.log.clear();
  user::click(p.Check);
  user::click(p.Check);
  user::click(p.OpA);
  user::click(p.OpA);  // clicking the chosen option raises its click again
  EXPECT_EQ(p.log, (std::vector<std::string>{"Check_Click 1", "Check_Click 0", "OpA_Click", "OpA_Click"}));
  p.log.clear();

  // Hidden, disabled and locked controls are out of the user's reach.
  p.Combo.setLocked(true);
  EXPECT_FALSE(user::type(p.Combo, "zz"));
  EXPECT_FALSE(user::pick(p.Combo, 1));
  p.Ok.setEnabled(false);
  EXPECT_FALSE(user::click(p.Ok));
  EXPECT_FALSE(user::key(p, user::Key::Enter));
  p.Frame.setVisible(false);
  EXPECT_FALSE(user::click(p.OpB));
  EXPECT_TRUE(p.log.empty());
}

TEST_F(FormsFixture, EnterAndEscape) {
  Probe& p = shown();
  EXPECT_TRUE(user::key(p, user::Key::Enter));
  EXPECT_EQ(p.log, (std::vector<std::string>{"Ok_Click"}));
  p.Ok.setVisible(false);
  EXPECT_FALSE(user::key(p, user::Key::Enter));
  // The cancel button lies right of the client area: no click reaches it, Esc does, and it
  // closes the window from inside its own handler.
  EXPECT_FALSE(user::click(p.Cancel));
  EXPECT_TRUE(user::key(p, user::Key::Escape));
  EXPECT_FALSE(program.exists("Probe"));
}

TEST_F(FormsFixture, DefaultRoleMovesBetweenButtons) {
  Probe& p = shown();
  p.Cancel.setDefault(true);
  EXPECT_FALSE(p.Ok.isDefault());
  EXPECT_EQ(p.defaultButton(), &p.Cancel);
}

TEST_F(FormsFixture, WindowsComeOnFirstReferenceAndBackFresh) {
  EXPECT_FALSE(program.exists("Probe"));
  Probe& p = probe();  // creation runs the load handler
  EXPECT_EQ(p.log, (std::vector<std::string>{"Form_Load"}));
  p.Text.setText("12");
  p.hide();
  EXPECT_EQ(program.get<Probe>().Text.text(), "12");  // hiding keeps the state
  user::close(program.get<Probe>());
  EXPECT_FALSE(program.exists("Probe"));
  EXPECT_EQ(program.get<Probe>().Text.text(), "");  // a closed window comes back fresh
  EXPECT_EQ(program.get<Probe>().log, (std::vector<std::string>{"Form_Load"}));
}

// The view hears every show, also of a shown window (it brings it to the front), and a hide
// only of a shown window.
TEST_F(FormsFixture, EveryShowIsHeardAndOnlyRealHides) {
  struct Heard : Observer {
    std::vector<std::string> events;
    void formVisibility(Form& f) override { events.push_back(f.visible() ? "shown" : "hidden"); }
  } heard;
  program.addObserver(&heard);
  Probe& p = probe();
  p.show();
  p.show();
  p.hide();
  p.hide();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"shown", "shown", "hidden"}));
  program.removeObserver(&heard);
}

TEST_F(FormsFixture, TicksComeOnlyBetweenHandlers) {
  Probe& p = shown();
  p.Ok.onClick = [&] {
    p.Tick.setEnabled(true);
    EXPECT_FALSE(program.deliverTick(p.Tick));  // a handler is running
    p.log.push_back("Ok end");
  };
  user::click(p.Ok);
  EXPECT_TRUE(scheduler.isArmed(p.Tick));
  EXPECT_TRUE(scheduler.tickUntilIdle());
  EXPECT_EQ(p.log, (std::vector<std::string>{"Ok end", "Tick_Timer"}));
  EXPECT_FALSE(scheduler.anyArmed());
  // Closing a window disarms its timers.
  p.Tick.setEnabled(true);
  p.unload();
  EXPECT_FALSE(scheduler.anyArmed());
}

TEST_F(FormsFixture, BackgroundClickAndEnd) {
  Probe& p = shown();
  user::clickBackground(p);
  EXPECT_EQ(p.log, (std::vector<std::string>{"Form_Click"}));
  program.end();
  EXPECT_FALSE(program.exists("Probe"));
  EXPECT_TRUE(program.ended());
}

}  // namespace
}  // namespace lh
