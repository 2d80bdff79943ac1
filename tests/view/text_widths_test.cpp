// Caption widths are the sums of their characters' advances: the layout faces set no kerning or
// ligatures, so the sum is the width a line is drawn at. Checked against the shaped width of
// every line and word of every caption of every window.
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>

#include "qtview/view.h"
#include "qtview/widgets.h"
#include "every_window.h"

namespace lh {
namespace {

TEST(TextWidths, EqualTheShapedWidthOfEveryCaption) {
  std::set<std::string> seen;
  int measured = 0;
  tests::forEachShownControl([&](view::View& view, Form& form, Control& c) {
    if (c.caption().empty() || !seen.insert(form.name() + "." + c.name() + c.caption()).second) return;
    QWidget* widget = view.widget(c);
    if (widget == nullptr) return;
    auto* choice = qobject_cast<view::ChoiceBox*>(widget);
    const QFont font = choice != nullptr ? choice->label()->font() : widget->font();
    const QFontMetricsF shaped(font);
    const view::TextWidths widthOf(font);
    const QString caption = QString::fromStdString(c.caption());
    QStringList pieces = caption.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : QStringList(pieces)) pieces += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
      SCOPED_TRACE(form.name() + "." + c.name() + " \"" + piece.toStdString() + "\"");
      EXPECT_NEAR(widthOf(piece), shaped.horizontalAdvance(piece), 1e-6);
      ++measured;
    }
  });
  EXPECT_GE(measured, 500);
}

}  // namespace
}  // namespace lh
