#include "widget_monkey/compare.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "forms/drawing.h"
#include "qtview/platform.h"
#include "qtview/screen_pixels.h"
#include "qtview/widgets.h"

namespace lh::widget_monkey {
namespace {

std::string str(const QString& s) { return s.toStdString(); }

std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i == 0 ? "" : "|") + list[i];
  return out;
}

struct Collector {
  std::vector<Difference>& out;
  std::string where;
  template <class T>
  void check(const char* prop, const T& shown, const T& held) {
    if (shown == held) return;
    std::ostringstream message;
    message << where << "." << prop << ": the widget shows " << describe(shown) << ", the model holds " << describe(held);
    out.push_back({where + " " + prop, message.str()});
  }
  static std::string describe(const std::string& s) { return "\"" + s + "\""; }
  static std::string describe(bool b) { return b ? "true" : "false"; }
  static std::string describe(int n) { return std::to_string(n); }
  static std::string describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  }
  static std::string describe(const QPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }
};

// A multi-line box shows line breaks where the model holds CR LF.
std::string shownLines(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return str(s);
}

void compareControl(const Control& c, QWidget* w, Collector& at) {
  at.check("visible", !w->isHidden(), c.visible());
  at.check("enabled", !w->testAttribute(Qt::WA_ForceDisabled), c.enabled() || c.kind() == Kind::PictureBox);
  if (c.kind() == Kind::PictureBox) at.check("enabled", !w->testAttribute(Qt::WA_TransparentForMouseEvents), c.enabled());
  const int origin = c.container() != nullptr && c.container()->kind() == Kind::PictureBox ? pictureOrigin(*c.container()) : 0;
  at.check("place", w->geometry(),
           QRect(view::px(c.left()) + origin, view::px(c.top()) + origin, view::px(c.width()), view::px(c.height())));
  switch (c.kind()) {
    case Kind::TextBox:
      if (auto* line = qobject_cast<view::LineBox*>(w)) {
        at.check("text", str(line->text()), c.text());
        at.check("locked", line->isReadOnly(), c.locked());
      } else if (auto* multi = qobject_cast<view::MultiBox*>(w)) {
        at.check("text", str(multi->toPlainText()), shownLines(c.text()));
        at.check("locked", multi->isReadOnly(), c.locked());
      }
      break;
    case Kind::ComboBox: {
      auto* combo = static_cast<view::Combo*>(w);
      at.check("text", str(combo->editText()), c.text());
      std::vector<std::string> items;
      for (int i = 0; i < combo->count(); ++i) items.push_back(str(combo->itemText(i)));
      at.check("list", joined(items), joined(c.list()));
      at.check("listindex", combo->currentIndex(), c.listIndex());
      at.check("locked", combo->locked(), c.locked());
      at.check("locked", combo->editor()->isReadOnly(), c.locked());
      break;
    }
    case Kind::Label:
      at.check("caption", str(static_cast<view::ClickLabel*>(w)->text()), c.caption());
      break;
    case Kind::Button: {
      auto* button = static_cast<QPushButton*>(w);
      at.check("caption", str(button->text()), c.caption());
      at.check("default", button->isDefault(), c.isDefault());
      break;
    }
    case Kind::CheckBox:
    case Kind::OptionButton: {
      auto* choice = static_cast<view::ChoiceBox*>(w);
      at.check("caption", str(choice->label()->text()), c.caption());
      int value = choice->indicator()->isChecked() ? 1 : 0;
      if (auto* box = qobject_cast<QCheckBox*>(choice->indicator())) {
        value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
      }
      at.check("value", value, c.kind() == Kind::OptionButton ? (c.value() != 0 ? 1 : 0) : c.value());
      break;
    }
    case Kind::Frame:
      at.check("caption", str(static_cast<view::FrameBox*>(w)->caption), c.caption());
      break;
    case Kind::PictureBox:
    case Kind::Image:
      at.check("picture", static_cast<view::PictureView*>(w)->asset, c.pictureAsset());
      break;
    default:
      break;
  }
}

// The window stands where the model's position puts it: on X11, where the view places windows in
// the screen's pixels, its frame stands at the pixel nearest to the model's twips, counted from
// the corner of the window's screen as Qt counts it (once it is on the screen); elsewhere at the
// logical pixel nearest to them, as Qt reads it. At a scale that is not whole, Qt rounds a client
// area's position and its frame apart, and reads a frame it placed as much as a logical pixel off.
void comparePlace(const Form& form, QWidget* window, Collector& at) {
  const double scale = window->devicePixelRatioF();
  if (view::placesInScreenPixels()) {
    const std::optional<view::FrameOnScreen> on = view::frameOnScreen(window, false);
    if (!on) return;
    const QScreen* screen = window->screen();
    const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint();
    at.check("place", on->topLeft,
             QPoint(view::pixelOfTwips(form.left(), scale, origin.x()), view::pixelOfTwips(form.top(), scale, origin.y())));
    return;
  }
  const QPoint model(view::px(form.left()), view::px(form.top()));
  const QPoint shown = window->pos();
  const bool whole = scale == std::floor(scale);
  if (!whole && std::abs(shown.x() - model.x()) <= 1 && std::abs(shown.y() - model.y()) <= 1) return;
  at.check("place", shown, model);
}

}  // namespace

std::vector<Difference> differences(const view::View& view, const Program& program) {
  std::vector<Difference> out;
  for (const Form* form : program.windows()) {
    Collector at{out, form->name()};
    QWidget* window = view.window(*form);
    if (window == nullptr) {
      out.push_back({form->name() + " window", form->name() + ": the model's window has no window on the screen"});
      continue;
    }
    at.check("caption", str(window->windowTitle()), form->caption());
    const std::size_t before = out.size();
    at.check("visible", window->isVisible(), form->visible());
    // A window whose showing waits for the window manager to handle its withdrawal is shown in
    // the window manager's time, as a window is placed.
    if (view.onItsWay(*form)) {
      for (std::size_t i = before; i < out.size(); ++i) out[i].windowPlace = true;
    }
    if (form->visible()) {
      const std::size_t placed = out.size();
      comparePlace(*form, window, at);
      for (std::size_t i = placed; i < out.size(); ++i) out[i].windowPlace = true;
    }
    if (!view.built(*form)) continue;
    for (const Control* c : form->controls()) {
      if (c->kind() == Kind::Timer || c->kind() == Kind::Menu) continue;
      QWidget* w = view.widget(*c);
      if (w == nullptr) {
        out.push_back({form->name() + "." + c->name() + " widget", form->name() + "." + c->name() + ": no widget"});
        continue;
      }
      Collector control{out, form->name() + "." + c->name()};
      compareControl(*c, w, control);
    }
  }
  return out;
}

}  // namespace lh::widget_monkey
