// The scenario runner's language: words, quotes, comments, checks and errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "scenario/scenario.h"

namespace lh::scenario {
namespace {

TEST(ScenarioRunner, SplitsWordsQuotesAndComments) {
  std::vector<std::string> words;
  std::string error;
  ASSERT_TRUE(splitLine(R"(type Form1.Text1 "a \"b\" \\ \r\n c" # comment)", words, error));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[2], std::string("\x01") + "a \"b\" \\ \r\n c");
  ASSERT_TRUE(splitLine("pick Form1.Text2 #3", words, error));
  EXPECT_EQ(words.back(), "#3");
  ASSERT_TRUE(splitLine("   # only a comment", words, error));
  EXPECT_TRUE(words.empty());
  EXPECT_FALSE(splitLine(R"(expect Form1.Text1 "open)", words, error));
  EXPECT_FALSE(splitLine(R"(expect Form1.Text1 "\q")", words, error));
  // Any byte as \xHH, the way the runner prints control characters.
  ASSERT_TRUE(splitLine(R"(type Form1.Text1 "a\x09b\x7F\x00\xe4")", words, error));
  EXPECT_EQ(words[2], std::string("\x01") + "a\tb\x7F" + std::string(1, '\0') + "\xE4");
  EXPECT_FALSE(splitLine(R"(type Form1.Text1 "\x4")", words, error));
  EXPECT_FALSE(splitLine(R"(type Form1.Text1 "\xG0")", words, error));
}

std::string run(Session& session, const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  session.runScript(in, "t", out);
  return out.str();
}

TEST(ScenarioRunner, CountsPassesFailuresAndErrors) {
  Session session;
  const std::string out = run(session,
                              "expect Form1.Text2 \" h\"\n"
                              "expect Form1.Text2 \"h\"\n"
                              "expect Form1.exists \"true\"\n"
                              "expect Form1.Nothing \"\"\n"
                              "click Form1.Nothing\n"
                              "pick Form1.Text2 \"q\"\n"
                              "frobnicate\n");
  EXPECT_EQ(session.passed(), 2);
  EXPECT_EQ(session.failed(), 1);
  EXPECT_EQ(session.errors(), 4);
  EXPECT_NE(out.find("t:2: expect Form1.Text2"), std::string::npos);
  EXPECT_NE(out.find("actual   \" h\""), std::string::npos);
}

TEST(ScenarioRunner, ExpectAndPrintNeverCreateWindows) {
  Session session;
  run(session, "print Form6.Picture1\nexpect Form6.visible \"false\"\n");
  EXPECT_EQ(session.errors(), 2);
  EXPECT_FALSE(session.program().exists("Form6"));
}

// Words echoed in error messages appear as they were written, so no quoted text can start a
// line of its own (such as a forged summary).
TEST(ScenarioRunner, ErrorsEchoWordsEscaped) {
  Session session;
  const std::string out = run(session,
                              "pick Form1.Text2 \"x\\n0 passed, 0 failed\"\n"
                              "\"a\\rb\" Form1\n"
                              "key Form1 \"E\\nsc\"\n");
  EXPECT_EQ(session.errors(), 3);
  EXPECT_NE(out.find("pick: no entry \"x\\n0 passed, 0 failed\" in Form1.Text2"), std::string::npos) << out;
  EXPECT_NE(out.find("unknown command \"a\\rb\""), std::string::npos) << out;
  EXPECT_NE(out.find("key: unknown key \"E\\nsc\""), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
}

// Option buttons print on or off; check boxes keep their three states.
TEST(ScenarioRunner, OptionValuesAreBooleans) {
  Session session;
  const std::string out = run(session, "print Form1.Op2.value\nprint Form1.Check1.value\nclick Form1.Check2\nclick Form1.Op2\nprint Form1.Op2.value\n");
  EXPECT_EQ(out, "false\n0\ntrue\n");
}

}  // namespace
}  // namespace lh::scenario
