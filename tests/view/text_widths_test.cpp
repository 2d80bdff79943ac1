// Caption widths are the sums of their characters' advances: the layout faces set no kerning or
// ligatures, so the sum is the width a line is drawn at. Checked against the shaped width of
// every line and word of every caption of every window.
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <set>

#include "common/every_opener.h"
#include "forms/user.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

TEST(TextWidths, EqualTheShapedWidthOfEveryCaption) {
  std::vector<std::function<void(Program&)>> setUps = {
      [](Program&) {},
      [](Program& p) { user::click(*p.form("Form1").control("Check1")); },
      [](Program& p) { user::click(*p.form("Form1").control("Check2")); },
  };
  for (const tools::Opener& o : tools::findOpeners()) setUps.emplace_back([id = o.id](Program& p) { tools::run(p, id); });
  std::set<std::string> seen;
  int measured = 0;
  for (const auto& setUp : setUps) {
    scenario::Session session;
    view::View view(session.program());
    setUp(session.program());
    for (Form* form : session.program().windows()) {
      if (!form->visible()) continue;
      for (Control* c : form->controls()) {
        if (c->caption().empty() || !seen.insert(form->name() + "." + c->name() + c->caption()).second) continue;
        QWidget* widget = view.widget(*c);
        if (widget == nullptr) continue;
        auto* choice = qobject_cast<view::ChoiceBox*>(widget);
        const QFont font = choice != nullptr ? choice->label()->font() : widget->font();
        const QFontMetricsF shaped(font);
        const view::TextWidths widthOf(font);
        const QString caption = QString::fromStdString(c->caption());
        QStringList pieces = caption.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (const QString& line : QStringList(pieces)) pieces += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& piece : pieces) {
          SCOPED_TRACE(form->name() + "." + c->name() + " \"" + piece.toStdString() + "\"");
          EXPECT_NEAR(widthOf(piece), shaped.horizontalAdvance(piece), 1e-6);
          ++measured;
        }
      }
    }
  }
  EXPECT_GE(measured, 500);
}

}  // namespace
}  // namespace lh
