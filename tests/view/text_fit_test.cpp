// Every text of every window is whole and in its place, as each opener shows it; and the check
// that says so sees each kind of fault in a small window made to have it.
#include <QComboBox>
#include <QFontDatabase>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "typeface/fonts.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "scenario/scenario.h"
#include "shell/openers.h"
#include "text_fit.h"

namespace lh {
namespace {

// Each opener gets a fresh session and view, so no window from an earlier opener is checked again;
// the scheduler is run idle before and after the opener so its windows are shown and laid out when
// checked.
TEST(TextFit, EveryWindowAfterEveryOpener) {
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    scenario::Session session;
    view::View view(session.program());
    Program& program = session.program();
    session.scheduler().tickUntilIdle();
    program.runHandler([&] { open(program, static_cast<Opener>(i)); });
    session.scheduler().tickUntilIdle();
    for (Form* form : program.windows()) {
      if (!form->visible()) continue;
      for (const std::string& finding : view::textFaults(view.window(*form))) {
        ADD_FAILURE() << "opener #" << i << ", " << form->name() << ": " << finding;
      }
    }
  }
}

// The label is named "caption" so findings read "caption …"; with wrap false the text runs past
// the right edge instead of breaking, as the "cut at the label's own edge" case needs.
view::ClickLabel* caption(QWidget* window, const QRect& at, const char* text, bool wrap = true) {
  auto* label = new view::ClickLabel(window);
  label->setObjectName(QStringLiteral("caption"));
  label->setFont(typeface::layoutFont("宋体", 10.5));
  label->setWordWrap(wrap);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setText(QString::fromUtf8(text));
  label->setGeometry(at);
  return label;
}

// An editable drop-down list as Qt has it, its list only as wide as the box.
QComboBox* list(QWidget* window, const QRect& at, const QFont& font, std::initializer_list<const char*> entries) {
  // Named "list" so findings name it; its drop-down list takes Qt's default width, that of the
  // box.
  auto* combo = new QComboBox(window);
  combo->setObjectName(QStringLiteral("list"));
  combo->setEditable(true);
  combo->setFont(font);
  for (const char* entry : entries) combo->addItem(QString::fromUtf8(entry));
  combo->setGeometry(at);
  return combo;
}

// A window of 宋体 10.5 pt texts (14 pixels an em) with one fault each, and what the check says.
TEST(TextFit, SeesEachKindOfFault) {
  const QFont song = typeface::layoutFont("宋体", 10.5);
  struct Case {
    const char* fault;
    std::function<void(QWidget*)> build;
    const char* finding;  // "" for a window without a fault
  };
  // At 14 pixels an em, "孔公差：" is four full-em characters, 56 pixels: it fits a 60-pixel label,
  // breaks in two at 50, and at 14 or 22 pixels high its second line is lost or cut.
  const Case cases[] = {
      {"a caption that fits", [](QWidget* w) { caption(w, {10, 10, 60, 14}, "孔公差："); }, ""},
      {"a caption broken into more lines than its label shows",
       [](QWidget* w) { caption(w, {10, 10, 50, 14}, "孔公差："); }, "broken into 2 lines, its label shows 1"},
      {"a caption broken where the layouts' font does not break it",
       [](QWidget* w) {
         // In the layout's font the five characters of "MM MM" are each half a 14-pixel em, 35
         // pixels, which fits the 40-pixel label on one line; the proportional face breaks it in
         // two.
         QFont proportional(QStringLiteral("Noto Sans CJK SC"));
         proportional.setPixelSize(14);
         caption(w, {10, 10, 40, 30}, "MM MM")->setFont(proportional);
       },
       "broken into 2 lines \"MM\" / \"MM\", the layout's font gives 1"},
      {"a line cut by the label's bottom edge", [](QWidget* w) { caption(w, {10, 10, 50, 22}, "孔公差："); },
       "line 2 is cut by its bottom edge"},
      {"a character cut at a control's edge",
       [](QWidget* w) {
         // The five characters span x 10 to 80, so a box starting at 69 covers the right part of
         // the last one, "：".
         caption(w, {10, 10, 70, 14}, "中径尺寸：");
         auto* box = new view::LineBox(w);
         box->setObjectName(QStringLiteral("box"));
         box->setGeometry(69, 8, 50, 21);
       },
       "\"：\" is cut at the edge of box"},
      {"a character cut at the label's own edge", [](QWidget* w) { caption(w, {10, 10, 33, 14}, "mmmmm", false); },
       "\"m\" is cut at the label's edge"},
      {"a drop-down list only as wide as its box",
       [&song](QWidget* w) { list(w, {10, 10, 60, 22}, song, {" M20", "(M105)", "M100X6 long entry"}); },
       "the drop-down entry \"M100X6 long entry\" needs"},
      {"padded entries in a face with half-em characters", [&song](QWidget* w) { list(w, {10, 10, 180, 22}, song, {"3*  8* 3   619/3", "17* 30* 7   6903"}); },
       ""},
      {"padded entries in a proportional face",
       [](QWidget* w) {
         QFont proportional(QStringLiteral("Noto Sans CJK SC"));
         proportional.setPixelSize(14);
         list(w, {10, 10, 300, 22}, proportional, {"3*  8* 3   619/3", "17* 30* 7   6903"});
       },
       "the padded entries do not line up"},
  };
  // Each case gets its own window, shown so the drop-down check's popup can open: a list that is
  // not visible is skipped.
  for (const Case& c : cases) {
    auto window = std::make_unique<QWidget>();
    window->resize(200, 60);
    c.build(window.get());
    window->show();
    const std::vector<std::string> found = view::textFaults(window.get());
    std::string all;
    for (const std::string& f : found) all += "\n  " + f;
    // An empty finding expects no fault at all; otherwise the expected text need only appear
    // within one of the joined findings, so the drop-down case can leave out its pixel counts.
    if (*c.finding == '\0') {
      EXPECT_TRUE(found.empty()) << c.fault << ":" << all;
    } else {
      EXPECT_NE(all.find(c.finding), std::string::npos) << c.fault << ": expected \"" << c.finding << "\", found:" << all;
    }
  }
}

}  // namespace
}  // namespace lh
