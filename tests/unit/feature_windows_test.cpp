// Opening, placing, hiding and closing the secondary windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/manual_scheduler.h"
#include "forms/user.h"
#include "shell/feature_windows.h"
#include "main/form1.h"
#include "charts/form6.h"
#include "about/form9.h"
#include "scenario/scenario.h"
#include "windows.h"

namespace lh {
namespace {

// Records the order in which windows are created and hidden.
struct Recorder : Observer {
  std::vector<std::string> created;
  std::vector<std::string> hidden;
  void formCreated(Form& f) override { created.push_back(f.name()); }
  void formVisibility(Form& f) override {
    if (!f.visible()) hidden.push_back(f.name());
  }
};

class FeatureWindows : public ::testing::Test {
 protected:
  scenario::Session session;
  Program& program = session.program();
  Form1& main = program.get<Form1>();

  void menu(Control& entry) { ASSERT_TRUE(user::menu(entry)); }
};

// Each opener, at the first use, creates its target and then every other feature window in
// the order in which it hides them; a second use from another window hides in the same order.
TEST_F(FeatureWindows, EachOpenerHidesTheOthersInItsOwnOrder) {
  struct Case {
    Control Form1::*entry;
    const char* target;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {&Form1::螺纹要素, "Form2", {"Form3", "Form5", "Form4", "Form6", "Form7", "Form8", "FormX"}},
      {&Form1::材料密度, "Form2", {"Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "FormX"}},
      {&Form1::欧美螺纹, "Form5", {"Form2", "Form3", "Form4", "Form6", "Form7", "Form8", "FormX"}},
      {&Form1::螺钉沉孔, "Form5", {"Form2", "Form3", "Form4", "Form6", "Form7", "Form8", "FormX"}},
      {&Form1::键公差分支, "Form4", {"Form2", "Form3", "Form5", "Form6", "Form7", "Form8", "FormX"}},
      {&Form1::中心孔, "Form4", {"Form2", "Form3", "Form5", "Form6", "Form7", "Form8", "FormX"}},
      {&Form1::销公差分支, "FormX", {"Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8"}},
      {&Form1::轴承公差, "Form7", {"Form2", "Form3", "Form4", "Form5", "Form6", "Form8", "FormX"}},
      {&Form1::吊装要素, "Form7", {"Form6", "Form5", "Form4", "Form3", "Form2", "Form8", "FormX"}},
      {&Form1::锥角参数, "Form8", {"Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "FormX"}},
      {&Form1::计量单位, "Form6", {"Form2", "Form3", "Form4", "Form5", "Form7", "Form8", "FormX"}},
  };
  for (const auto& c : cases) {
    scenario::Session fresh;
    Recorder recorder;
    fresh.program().addObserver(&recorder);
    auto& m = fresh.program().get<Form1>();
    ASSERT_TRUE(user::menu(m.*c.entry)) << c.target;
    std::vector<std::string> expectedCreated = {c.target};
    expectedCreated.insert(expectedCreated.end(), c.order.begin(), c.order.end());
    EXPECT_EQ(recorder.created, expectedCreated) << (m.*c.entry).caption();
    ASSERT_TRUE(fresh.program().find(c.target)->visible());

    // Show every window, then open again: the hiding follows the same order.
    for (const auto& name : c.order) fresh.program().form(name).show();
    recorder.hidden.clear();
    ASSERT_TRUE(user::menu(m.*c.entry));
    EXPECT_EQ(recorder.hidden, c.order) << (m.*c.entry).caption();
    for (const auto& name : c.order) EXPECT_FALSE(fresh.program().find(name)->visible()) << name;
    EXPECT_TRUE(fresh.program().find(c.target)->visible());
    EXPECT_FALSE(fresh.program().exists("Form9"));
    fresh.program().removeObserver(&recorder);
  }
}

// Every opener shows the target its row names, never hides that target, and leaves at most
// one feature window shown.
TEST_F(FeatureWindows, EveryOpenerShowsItsTarget) {
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    const auto opener = static_cast<Opener>(i);
    const OpenerRow& row = openerRow(opener);
    for (WindowId hidden : row.hidden()) EXPECT_NE(hidden, row.target) << i;
    scenario::Session fresh;
    open(fresh.program(), opener);
    const Form* target = findWindow(fresh.program(), row.target);
    ASSERT_NE(target, nullptr) << i;
    EXPECT_TRUE(target->visible()) << i;
    int shownFeatureWindows = 0;
    for (const Form* f : fresh.program().windows()) {
      if (f->visible() && f->name() != "Form1" && f->name() != "Form9") ++shownFeatureWindows;
    }
    EXPECT_LE(shownFeatureWindows, 1) << i;
  }
}

// The window the program starts with is its main window, beside which the view shows every other
// window; asking for it creates nothing.
TEST_F(FeatureWindows, TheWindowTheProgramStartsWithIsItsMainWindow) {
  EXPECT_EQ(program.findMainWindow(), &main);
  ManualScheduler scheduler;
  Program fresh(scheduler);
  registerWindows(fresh);
  EXPECT_EQ(fresh.findMainWindow(), nullptr);
  EXPECT_TRUE(fresh.windows().empty());
  const Form& started = startMainWindow(fresh, kHeadlessScreenWidth, kHeadlessScreenHeight);
  EXPECT_EQ(fresh.findMainWindow(), &started);
}

// Placement follows the main window wherever it stands, without clamping, in single precision.
TEST_F(FeatureWindows, PlacementFollowsTheMainWindow) {
  struct Case {
    int mainLeft, mainTop;
    int besideLeft, besideTop;
    int aboutLeft, aboutTop;
  };
  const Case cases[] = {
      {6030, 3645, 4630, 3645, 7530, 5645},
      {1000, 300, -400, 300, 2500, 2300},  // near the left edge: partly off the screen
      {0, 0, -1400, 0, 1500, 2000},
      {-3000, -200, -4400, -200, -1500, 1800},
      // Single precision: 16777217 is not a float, its neighbour 16777216 is used.
      {16777217, 16777217, 16775816, 16777216, 16778716, 16779216},
  };
  for (const auto& c : cases) {
    main.setLeft(c.mainLeft);
    main.setTop(c.mainTop);
    menu(main.计量单位);
    const Form& charts = *program.find("Form6");
    EXPECT_EQ(charts.left(), c.besideLeft) << c.mainLeft;
    EXPECT_EQ(charts.top(), c.besideTop) << c.mainTop;
    menu(main.关于软件);
    const Form& about = *program.find("Form9");
    EXPECT_EQ(about.left(), c.aboutLeft) << c.mainLeft;
    EXPECT_EQ(about.top(), c.aboutTop) << c.mainTop;
  }
  // The fits window's placement, for its opener.
  main.setLeft(5000);
  main.setTop(1000);
  Form& fits = window(program, WindowId::Form3);
  placeBesideMain(fits, Placement::FitsChart);
  EXPECT_EQ(fits.left(), 3000);
  EXPECT_EQ(fits.top(), 1000);
}

// A window or main window moved by the user is re-aligned at the next opening; the shown
// chart stays.
TEST_F(FeatureWindows, ReopeningRealignsAndKeepsTheChart) {
  menu(main.计量单位);
  auto& charts = program.get<Form6>();
  ASSERT_TRUE(user::click(charts.Command8));
  charts.movedByUser(100, 100);
  main.movedByUser(9000, 4000);
  menu(main.锥角参数);
  EXPECT_FALSE(charts.visible());
  menu(main.计量单位);
  EXPECT_EQ(&charts, program.find("Form6"));
  EXPECT_EQ(charts.left(), 7600);
  EXPECT_EQ(charts.top(), 4000);
  EXPECT_TRUE(charts.visible());
  EXPECT_EQ(charts.Picture1.picture(), "Image8");
  EXPECT_EQ(charts.Picture1.pictureAsset(), charts::kGreekChart);
}

TEST_F(FeatureWindows, CopyPictureShowsTheStoreAndKeepsIt) {
  menu(main.计量单位);
  auto& charts = program.get<Form6>();
  EXPECT_EQ(charts.Picture1.picture(), charts::kInitialLengthChart);
  EXPECT_EQ(charts.Picture1.pictureAsset(), charts::kInitialLengthChart);
  const struct {
    Control Form6::*button;
    Control Form6::*store;
    std::string_view chart;
  } rows[] = {
      {&Form6::Command1, &Form6::Image1, charts::kLengthChart},
      {&Form6::Command2, &Form6::Image2, charts::kAreaChart},
      {&Form6::Command3, &Form6::Image3, charts::kVolumeChart},
      {&Form6::Command4, &Form6::Image4, charts::kMassChart},
      {&Form6::Command5, &Form6::Image5, charts::kMechanicsChart},
      {&Form6::Command6, &Form6::Image6, charts::kHeatChart},
      {&Form6::Command7, &Form6::Image7, charts::kPrefixChart},
      {&Form6::Command8, &Form6::Image8, charts::kGreekChart},
      {&Form6::Command9, &Form6::Image11, charts::kPolygonAreaChart},
      {&Form6::Command10, &Form6::Image12, charts::kCircleAreaChart},
      {&Form6::Command11, &Form6::Image13, charts::kCurveAreaChart},
      {&Form6::Command12, &Form6::Image21, charts::kPrismVolumeChart},
      {&Form6::Command13, &Form6::Image22, charts::kCylinderVolumeChart},
      {&Form6::Command14, &Form6::Image23, charts::kCurvedVolumeChart},
  };
  for (const auto& r : rows) {
    Control& store = charts.*r.store;
    // A store is never seen: hidden, or outside the client area.
    EXPECT_FALSE(user::reachable(store)) << store.name();
    EXPECT_FALSE(store.visible() && store.left() < charts.clientWidth() && store.top() < charts.clientHeight());
    EXPECT_EQ(store.width(), charts.Picture1.width());
    EXPECT_EQ(store.height(), charts.Picture1.height());
    ASSERT_TRUE(user::click(charts.*r.button));
    EXPECT_EQ(charts.Picture1.picture(), store.name());
    EXPECT_EQ(charts.Picture1.pictureAsset(), r.chart);
    EXPECT_EQ(store.picture(), r.chart);
  }
  // The picture box is disabled: a click cannot reach it, yet it shows its picture.
  EXPECT_FALSE(user::reachable(charts.Picture1));
  EXPECT_FALSE(charts.Picture1.pictureAsset().empty());
}

TEST_F(FeatureWindows, AboutWindowClosesOnBackgroundAndTitleLabelsOnly) {
  const struct {
    const char* what;
    bool reaches;  // whether the user can do it at all
    bool closes;
    bool (*act)(Form9&);
  } cases[] = {
      {"background", true, true, [](Form9& f) { return user::clickBackground(f); }},
      {"Label1", true, true, [](Form9& f) { return user::click(f.Label1); }},
      {"Label2", true, true, [](Form9& f) { return user::click(f.Label2); }},
      {"Label3", true, true, [](Form9& f) { return user::click(f.Label3); }},
      {"Label4", true, true, [](Form9& f) { return user::click(f.Label4); }},
      {"Esc", true, true, [](Form9& f) { return user::key(f, user::Key::Escape); }},
      {"close box", true, true, [](Form9& f) { return user::close(f); }},
      {"Enter: no default button", false, false, [](Form9& f) { return user::key(f, user::Key::Enter); }},
      {"return button by mouse: outside", false, false, [](Form9& f) { return user::click(f.Command1); }},
      {"icon", true, false, [](Form9& f) { return user::click(f.Image1); }},
      {"toggle", true, false, [](Form9& f) { return user::click(f.Command2); }},
  };
  for (const auto& c : cases) {
    menu(main.关于软件);
    auto& about = program.get<Form9>();
    EXPECT_EQ(c.act(about), c.reaches) << c.what;
    EXPECT_EQ(program.exists("Form9"), !c.closes) << c.what;
  }
  // The feature list and the support text take clicks without closing the window.
  menu(main.期待关注);
  auto& about = program.get<Form9>();
  ASSERT_TRUE(user::click(about.Text1));
  ASSERT_TRUE(user::click(about.Command2));
  ASSERT_TRUE(user::click(about.Label5));
  EXPECT_TRUE(program.exists("Form9"));
}

TEST_F(FeatureWindows, AboutWindowLayoutAndTexts) {
  menu(main.关于软件);
  auto& about = program.get<Form9>();
  EXPECT_FALSE(about.style().minimizeButton);
  EXPECT_FALSE(about.style().taskbarEntry);
  EXPECT_EQ(about.icon(), "program");
  EXPECT_EQ(about.clientWidth(), 4035);
  EXPECT_EQ(about.clientHeight(), 2535);
  EXPECT_EQ(about.cancelButton(), &about.Command1);
  EXPECT_EQ(about.defaultButton(), nullptr);

  const std::string title = aboutTitleText();
  EXPECT_EQ(about.Label1.caption(), title);
  EXPECT_EQ(title.find("《翎衡宝录》厚载工程卷" + std::string(52, ' ') + "本软件分9类近20个  分项，收录资料2.4万字  "
                       "希望对您有所裨益。"),
            0u);
  EXPECT_EQ(title.size(), std::string("《翎衡宝录》厚载工程卷本软件分9类近20个分项，收录资料2.4万字希望对您有所裨益。").size() + 56);

  // The feature list: 39 lines, the empty ones where the list has its gaps.
  const std::string& list = about.Label5.text();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const auto end = list.find("\r\n", start);
    lines.push_back(list.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 39u);
  for (int empty : {4, 8, 16, 18, 22, 24, 26, 28, 30, 32, 34, 36, 38}) EXPECT_EQ(lines[empty - 1], "") << empty;
  EXPECT_EQ(lines[0], "01、标准公差查询");
  EXPECT_EQ(lines[9].substr(0, 3), "  a");
  EXPECT_EQ(lines[14].back(), ' ');
  EXPECT_EQ(lines[38], "14、计量单位换算公式及常见几何形状的面积、体积计算公式。");
  EXPECT_EQ(list.find('\n'), list.find('\r') + 1);

  // The support text: plain, short, CR LF between its lines.
  const std::string& support = supportText();
  EXPECT_FALSE(support.empty());
  EXPECT_LT(support.size(), 400u);
  EXPECT_EQ(support.find('\n'), support.find('\r') + 1);
}

TEST_F(FeatureWindows, ClosingDiscardsStateAndTheNextReferenceRecreates) {
  menu(main.关于软件);
  ASSERT_TRUE(user::click(program.get<Form9>().Command2));
  menu(main.计量单位);
  ASSERT_TRUE(user::click(program.get<Form6>().Command11));
  ASSERT_TRUE(user::key(*program.find("Form6"), user::Key::Escape));
  EXPECT_EQ(program.find("Form6"), nullptr);
  // The about window stays as it was.
  EXPECT_EQ(program.get<Form9>().Command2.caption(), "关于软件");
  menu(main.螺纹要素);
  const auto& charts = static_cast<const Form6&>(*program.find("Form6"));
  EXPECT_FALSE(charts.visible());
  EXPECT_EQ(charts.Picture1.picture(), charts::kInitialLengthChart);
}

}  // namespace
}  // namespace lh
