// The monkey's own parts: the text rules it checks, the checker on planted faults, replays,
// the minimiser, the scenario files it writes, and that a seed names one episode.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "forms/user.h"
#include "monkey/isolate.h"
#include "monkey/monkey.h"
#include "shell/window_id.h"

namespace lh::monkey {
namespace {

TEST(MonkeyTextRules, FlagWhatNoShownTextMayHold) {
  struct Case {
    const char* text;
    bool fault;
  };
  const Case cases[] = {
      {"0.025", false},     {"+0.100", false},   {"螺纹 M10×1", false}, {"a\r\nb", false}, {"info", false},
      {"6e", false},        {"H7/g6", false},    {"1E+20", true},       {"1.5e-05", true}, {"2.E5", true},
      {"inf", true},        {"-inf", true},      {"NaN", true},         {"Infinity", true}, {"x nan y", true},
      {"a\nb", true},       {"a\rb", true},      {"a\tb", true},        {"\x7F", true},
  };
  for (const auto& c : cases) EXPECT_EQ(!numberFormFault(c.text, {}).empty(), c.fault) << c.text;
  // What the user typed may come back as it was, in any case; nothing else.
  EXPECT_TRUE(numberFormFault("1E309", {"1E309"}).empty());
  EXPECT_TRUE(numberFormFault("尺寸 1e309 mm", {"1E309"}).empty());
  EXPECT_TRUE(numberFormFault("a\tb", {"\t"}).empty());
  EXPECT_FALSE(numberFormFault("1E+309", {"1E309"}).empty());

  const Case utf8[] = {
      {"中文", false},       {"", false},           {"\xE4\xB8", true},    {"\xC0\xAF", true},
      {"\xED\xA0\x80", true}, {"\xF4\x90\x80\x80", true}, {"\xEF\xBF\xBD", true}, {"a\x80", true},
  };
  for (const auto& c : utf8) EXPECT_EQ(!utf8Fault(c.text).empty(), c.fault) << c.text;
}

class MonkeyChecker : public ::testing::Test {
 protected:
  scenario::Session session;
  Program& program = session.program();
  Checker checker{program};

  std::set<std::string> keys() {
    std::vector<Finding> found;
    checker.check({}, found);
    std::set<std::string> out;
    for (const auto& f : found) out.insert(f.key);
    return out;
  }
};

TEST_F(MonkeyChecker, FindsPlantedFaults) {
  EXPECT_TRUE(keys().empty());
  Form& main = mainWindow(program);

  controlOf(main, "Text4").setText("1.5e-05");
  EXPECT_EQ(keys(), std::set<std::string>{"ill-formed text Form1.Text4"});
  controlOf(main, "Text4").setText("0.000015");
  EXPECT_TRUE(keys().empty());

  controlOf(main, "Label1").setCaption("\xE4\xB8");
  EXPECT_EQ(keys(), std::set<std::string>{"broken text Form1.Label1"});

  controlOf(main, "Text1").setText("1234567");  // a box the user types into, limit 6
  EXPECT_EQ(keys(), std::set<std::string>{"over max length Form1.Text1"});

  ASSERT_TRUE(user::menu(controlOf(main, "计量单位")));
  EXPECT_TRUE(keys().empty());
  Form& charts = *findWindow(program, WindowId::Form6);
  charts.setLeft(charts.left() + 15);
  EXPECT_EQ(keys(), std::set<std::string>{"placement Form6"});
  charts.setLeft(charts.left() - 15);

  window(program, WindowId::Form3).show();
  EXPECT_TRUE(keys().contains("several feature windows shown"));
}

TEST(MonkeyPlacement, AsksTheRealRule) {
  EXPECT_EQ(placedAt(6030, 3645, Placement::Beside), std::make_pair(4630, 3645));
  EXPECT_EQ(placedAt(6030, 3645, Placement::About), std::make_pair(7530, 5645));
}

TEST(MonkeyReplay, TheSameCommandsGiveTheSameStates) {
  const std::vector<std::string> lines = {"type Form1.Text1 \"25\"", "pick Form1.Text2 #8", "menu 计量单位",
                                          "click Form6.Command3", "click Form1.Command1"};
  for (Variant v : kVariants) EXPECT_FALSE(compareVariant(lines, v).has_value()) << variantName(v);
  // The variant with ticks delivers them after every command, and at the end.
  EXPECT_EQ(variantCommands({"menu 计量单位", "tick", "click Form6.Command3"}, Variant::WithTicks),
            (std::vector<std::string>{"menu 计量单位", "tick", "click Form6.Command3", "tick"}));
}

TEST(MonkeyReplay, TellsWhichPropertyDiffers) {
  // A finding of a step is reported as such, with the step's index.
  const auto f = checkLines({"menu 计量单位", "click Form9.Nothing"});
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->key.rfind("runner error", 0), 0u) << f->key;
  EXPECT_EQ(f->step, 1u);
  monkey::Run fresh;
  const auto lines = stateLines(fresh.program());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Form1.exists=true"), lines.end());
}

TEST(MonkeyMinimise, KeepsOnlyWhatTheFaultNeeds) {
  const std::vector<std::string> lines = {"a", "b", "c", "d", "e", "f", "g"};
  auto needsBandF = [](const std::vector<std::string>& l) {
    return std::find(l.begin(), l.end(), "b") != l.end() && std::find(l.begin(), l.end(), "f") != l.end();
  };
  EXPECT_EQ(minimise(lines, needsBandF), (std::vector<std::string>{"b", "f"}));

  // Typed texts shrink to what still shows the fault.
  auto needsQ = [](const std::vector<std::string>& l) {
    return std::any_of(l.begin(), l.end(), [](const std::string& s) { return s.find('Q') != std::string::npos; });
  };
  EXPECT_EQ(minimise({"tick", "type Form1.Text1 \"xx中Qyy\\r\\n\"", "tick"}, needsQ),
            (std::vector<std::string>{"type Form1.Text1 \"Q\""}));
}

TEST(MonkeyScenario, QuotedTextsReadBackAsTyped) {
  const std::string texts[] = {"", "a b", "\"\\", "\r\n", std::string("\x01\x1F\x7F\t", 4), "中文１２", "#1"};
  for (const std::string& text : texts) {
    std::vector<std::string> words;
    std::string error;
    ASSERT_TRUE(scenario::splitLine("type Form1.Text1 " + quoted(text), words, error)) << error;
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[2], "\x01" + text);
  }
}

TEST(MonkeyScenario, AFindingsFileRunsInTheRunner) {
  Finding f = makeFinding("placement Form6", "Form6 stands at 1,2", "expect Form6.left \"4630\"");
  f.step = 1;
  const std::string file = scenarioFile(42, {"type Form1.Text1 \"1\"", "menu 计量单位", "tick"}, f);
  EXPECT_NE(file.find("lingheng-monkey --episode 42"), std::string::npos);
  EXPECT_EQ(file.find("tick"), std::string::npos);  // the commands after the finding are left out
  scenario::Session session;
  std::istringstream in(file);
  std::ostringstream out;
  session.runScript(in, "finding", out);
  EXPECT_EQ(session.errors(), 0) << out.str();
  EXPECT_EQ(session.passed(), 1) << out.str();
}

TEST(MonkeyEpisodes, ASeedNamesOneEpisode) {
  Coverage coverage;
  EpisodeOptions options;
  options.length = 80;
  const auto a = runEpisode(12345, options, coverage);
  const auto b = runEpisode(12345, options, coverage);
  const auto c = runEpisode(12346, options, coverage);
  EXPECT_FALSE(a.finding.has_value()) << a.finding->message;
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_NE(a.lines, c.lines);
  EXPECT_GT(coverage.events, 0u);
  EXPECT_TRUE(coverage.windowsReached.contains("Form1"));
}

TEST(MonkeyOpeners, NamesTheControlsThatRunThem) {
  scenario::Session session;
  std::set<std::string> names;
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    const std::string name(openerName(static_cast<Opener>(i)));
    EXPECT_TRUE(names.insert(name).second) << name;
    const auto underscore = name.find('_');
    if (underscore == std::string::npos) {
      EXPECT_NE(mainWindow(session.program()).control(name), nullptr) << name;
    } else {
      EXPECT_TRUE(session.program().isRegistered(name.substr(0, underscore))) << name;
    }
  }
}

TEST(MonkeyIsolation, TellsHeldFailedDiedAndHung) {
  EXPECT_EQ(isolated([] { return true; }, 10), Outcome::Held);
  EXPECT_EQ(isolated([] { return false; }, 10), Outcome::NotHeld);
  EXPECT_EQ(isolated([]() -> bool { std::abort(); }, 10), Outcome::Died);
  EXPECT_EQ(isolated(
                []() -> bool {
                  for (;;) ::pause();
                },
                1),
            Outcome::Hung);
}

}  // namespace
}  // namespace lh::monkey
