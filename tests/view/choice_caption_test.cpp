// The caption of a check box or option button stands as far from its indicator as on the
// platform's own buttons, unless it would then break into other lines or run past the control.
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <set>

#include "forms/user.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "every_window.h"

namespace lh {
namespace {

// The first column right of `from` with a dark pixel in it, or -1.
int firstInkColumn(const QImage& image, int from) {
  for (int x = from; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 128) return x;
    }
  }
  return -1;
}

// The same caption on the platform's own button of the same size, font and colours.
QImage platformButton(const view::ChoiceBox& choice) {
  std::unique_ptr<QAbstractButton> button;
  if (qobject_cast<QRadioButton*>(choice.indicator()) != nullptr) {
    button = std::make_unique<QRadioButton>();
  } else {
    button = std::make_unique<QCheckBox>();
  }
  button->setText(choice.label()->text());
  button->setFont(choice.label()->font());
  button->setPalette(choice.palette());
  button->setAutoFillBackground(true);
  button->resize(choice.size());
  return button->grab().toImage();
}

TEST(ChoiceCaption, StandsAsFarFromItsIndicatorAsOnThePlatformsButtons) {
  std::set<std::string> seen;
  int platformSpaced = 0;
  tests::forEachShownControl([&](view::View& view, Form& form, Control& c) {
    if (c.kind() != Kind::CheckBox && c.kind() != Kind::OptionButton) return;
    if (!user::reachable(c) || !seen.insert(form.name() + "." + c.name()).second) return;
    SCOPED_TRACE(form.name() + "." + c.name() + " \"" + c.caption() + "\"");
    auto* choice = qobject_cast<view::ChoiceBox*>(view.widget(c));
    ASSERT_NE(choice, nullptr);
    const QLabel* label = choice->label();
    const int side = choice->indicator()->width();
    EXPECT_GE(label->x() - side, 1);
    // Every caption of the program keeps its words on their lines at the platform's spacing:
    // the first ink of a caption on one line stands where the platform's own button puts it.
    if (c.caption().empty() || QFontMetricsF(label->font()).horizontalAdvance(label->text()) > label->width()) {
      return;
    }
    const int theirInk = firstInkColumn(platformButton(*choice), side + 1);
    ASSERT_GT(theirInk, side);
    EXPECT_EQ(firstInkColumn(choice->grab().toImage(), side + 1), theirInk);
    ++platformSpaced;
  });
  EXPECT_GE(platformSpaced, 20);
}

// A caption that fills its control only with the least spacing keeps it, rather than wrap or be
// cut; one that would wrap anyway keeps its words on their lines at the platform's spacing.
TEST(ChoiceCaption, MovesNearerOnlyWhereTheCaptionWouldOtherwiseWrap) {
  QWidget window;
  view::ChoiceBox choice(&window, true);
  window.show();
  choice.setCaptionFont(QApplication::font());
  const QFontMetricsF metrics(QApplication::font());
  const QString caption = QStringLiteral("60° A 型");
  choice.setCaption(caption);
  const int side = choice.indicator()->sizeHint().width();
  const int tight = side + 1 + static_cast<int>(std::ceil(metrics.horizontalAdvance(caption)));
  choice.resize(tight, 20);
  EXPECT_EQ(choice.label()->x(), side + 1);
  choice.resize(tight + 10, 20);
  EXPECT_GT(choice.label()->x(), side + 1);
  // Two words on two lines either way: the platform's spacing.
  choice.setCaption(QStringLiteral("深沟球轴承 GB/T276"));
  choice.resize(side + 1 + static_cast<int>(metrics.horizontalAdvance(QStringLiteral("深沟球轴承"))) + 6, 40);
  EXPECT_GT(choice.label()->x(), side + 1);
}

}  // namespace
}  // namespace lh
