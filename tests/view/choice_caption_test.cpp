// The caption of a check box or option button stands as far from its indicator as on the
// platform's own buttons, unless it would then break into other lines or run past the control;
// a caption that wraps breaks as the platform wraps one.
#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QRegularExpression>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "forms/user.h"
#include "qtview/view.h"
#include "qtview/widgets.h"
#include "every_window.h"

namespace lh {
namespace {

// The first column right of `from` with a dark pixel in it (in rows top to bottom, if given), or -1.
int firstInkColumn(const QImage& image, int from, int top = 0, int bottom = -1) {
  if (bottom < 0) bottom = image.height() - 1;
  for (int x = from; x < image.width(); ++x) {
    for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y) {
      if (qGray(image.pixel(x, y)) < 128) return x;
    }
  }
  return -1;
}

// A widget as painted at a device pixel ratio.
QImage rendered(QWidget& widget, qreal ratio) {
  QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  widget.render(&image);
  return image;
}

// A caption (by default the control's own) on the platform's own button of the same size, font
// and colours, as painted at a device pixel ratio.
QImage platformButton(const view::ChoiceBox& choice, const QString& caption = {}, qreal ratio = 1) {
  std::unique_ptr<QAbstractButton> button;
  if (qobject_cast<QRadioButton*>(choice.indicator()) != nullptr) {
    button = std::make_unique<QRadioButton>();
  } else {
    button = std::make_unique<QCheckBox>();
  }
  button->setText(caption.isNull() ? choice.label()->text() : caption);
  button->setFont(choice.label()->font());
  button->setPalette(choice.palette());
  button->setAutoFillBackground(true);
  button->resize(choice.size());
  return ratio == 1 ? button->grab().toImage() : rendered(*button, ratio);
}

// Calls `visit` once for each check box and option button that a user can reach, in every window
// and mode.
void forEachChoice(const std::function<void(Control&, view::ChoiceBox*)>& visit) {
  std::set<std::string> seen;
  tests::forEachShownControl([&](view::View& view, Form& form, Control& c) {
    if (c.kind() != Kind::CheckBox && c.kind() != Kind::OptionButton) return;
    if (!user::reachable(c) || !seen.insert(form.name() + "." + c.name()).second) return;
    SCOPED_TRACE(form.name() + "." + c.name() + " \"" + c.caption() + "\"");
    auto* choice = qobject_cast<view::ChoiceBox*>(view.widget(c));
    ASSERT_NE(choice, nullptr);
    visit(c, choice);
  });
}

TEST(ChoiceCaption, StandsAsFarFromItsIndicatorAsOnThePlatformsButtons) {
  int platformSpaced = 0;
  forEachChoice([&](Control& c, view::ChoiceBox* choice) {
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

// Every caption that wraps, at scale 1 and 2: its first line keeps the caption's own leading
// blanks, a line broken at blanks starts with its first other character, and each line's ink
// starts where the platform's own button, beside the same indicator, starts that line as its
// caption. So the caption stands at the platform's spacing like every other.
TEST(ChoiceCaption, WrapsAsThePlatformWrapsACaption) {
  int wrapped = 0;
  forEachChoice([&](Control&, view::ChoiceBox* choice) {
    const auto* label = choice->label();
    const std::vector<view::TextRun> runs =
        view::controlTextRuns(label->contentsRect(), label->text(), label->font(), label->alignment(), label->wrap());
    // Each line's text and baseline.
    std::map<int, std::pair<QString, double>> lines;
    for (const view::TextRun& run : runs) {
      lines[run.line].first += run.text;
      lines[run.line].second = run.origin.y();
    }
    if (lines.size() < 2) return;
    ++wrapped;
    const QString caption = label->text();
    const qsizetype ownBlanks = caption.size() - QString(caption).remove(QRegularExpression(QStringLiteral("^ +"))).size();
    EXPECT_TRUE(lines[0].first.startsWith(caption.left(ownBlanks + 1))) << lines[0].first.toStdString();
    QString words;
    for (const auto& [number, line] : lines) {
      if (number > 0) {
        EXPECT_FALSE(line.first.startsWith(QLatin1Char(' '))) << number << ": \"" << line.first.toStdString() << "\"";
      }
      words += line.first;
    }
    // Only blanks fell away at the breaks.
    EXPECT_EQ(words.remove(QLatin1Char(' ')), QString(caption).remove(QLatin1Char(' ')));

    const double em = QFontInfo(label->font()).pixelSize();
    const int side = choice->indicator()->width();
    for (const qreal ratio : {1.0, 2.0}) {
      SCOPED_TRACE(ratio);
      const QImage ours = rendered(*choice, ratio);
      for (const auto& [number, line] : lines) {
        // The line's rows: an em from its top, its baseline 0.86 em below that.
        const double top = label->y() + line.second - std::round(em * 0.86);
        const int theirs =
            firstInkColumn(platformButton(*choice, line.first, ratio), static_cast<int>((side + 1) * ratio));
        ASSERT_GT(theirs, 0) << number;
        EXPECT_EQ(firstInkColumn(ours, static_cast<int>((side + 1) * ratio), static_cast<int>(top * ratio),
                                 static_cast<int>((top + em) * ratio) - 1),
                  theirs)
            << "line " << number << " \"" << line.first.toStdString() << "\"";
      }
    }
  });
  // The nine bearing types and the main window's 自由公差 铸锻焊件 at least.
  EXPECT_GE(wrapped, 10);
}

// Where lines break and what becomes of the blanks there, a narrow character one unit wide and a
// wide one two.
TEST(ChoiceCaption, BlanksWhereALineBreaks) {
  struct Case {
    const char* text;
    double width;
    view::Wrap wrap;
    std::vector<const char*> lines;
  };
  using enum view::Wrap;
  const Case cases[] = {
      // A caption's line broken at blanks ends before them; the next starts after them.
      {" 深沟    GB", 7, Caption, {" 深沟", "GB"}},
      {" 深沟  GB", 5, Caption, {" 深沟", "GB"}},
      {"ab  cdef", 5, Caption, {"ab", "cdef"}},
      // Its own blanks stay: at its start and after a line break of its own.
      {"  ab\r\n  cd", 10, Caption, {"  ab", "  cd"}},
      // Blanks past the last break make no line.
      {"ab   ", 3, Caption, {"ab"}},
      // Wide characters break without blanks.
      {"深沟球", 4, Caption, {"深沟", "球"}},
      // A label drops the one blank at which it breaks and starts the next line with the rest.
      {" 深沟    GB", 7, Label, {" 深沟  ", " GB"}},
      {"ab  cdef", 5, Label, {"ab  ", "cdef"}},
  };
  const auto advance = [](const QString& word) {
    double width = 0;
    for (const QChar ch : word) width += view::isWide(ch) ? 2 : 1;
    return width;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.wrap == Caption ? " (caption)" : " (label)"));
    QStringList expected;
    for (const char* line : c.lines) expected << QString::fromUtf8(line);
    EXPECT_EQ(view::breakLines(QString::fromUtf8(c.text), advance, c.width, c.wrap), expected);
  }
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
