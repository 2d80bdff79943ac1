#include "forms/user.h"

#include "common/text.h"
#include "forms/program.h"

namespace lh::user {
namespace {

// Absolute rectangle of a control in the client area, in twips.
bool insideClientArea(const Control& control) {
  int left = control.left();
  int top = control.top();
  for (const Control* c = control.container(); c != nullptr; c = c->container()) {
    left += c->left();
    top += c->top();
  }
  const Form& f = control.form();
  return left < f.clientWidth() && top < f.clientHeight() && left + control.width() > 0 && top + control.height() > 0;
}

// A mouse click or typing puts the keyboard focus into the controls that can hold it.
void takeFocus(Control& control) {
  switch (control.kind()) {
    case Kind::TextBox:
    case Kind::ComboBox:
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::OptionButton:
      if (control.form().focus() != &control) control.setFocus();
      break;
    default:
      break;
  }
}

template <class F>
bool act(Form& form, F&& f) {
  if (form.program().ended()) return false;
  bool done = false;
  form.program().runHandler([&] { done = f(); });
  return done;
}

}  // namespace

bool reachable(const Control& control) {
  if (control.kind() == Kind::Menu) return control.effectivelyEnabled() && control.effectivelyVisible();
  return control.form().visible() && control.effectivelyVisible() && control.effectivelyEnabled() &&
         insideClientArea(control);
}

bool type(Control& control, std::string_view text) {
  if (control.kind() != Kind::TextBox && control.kind() != Kind::ComboBox) return false;
  if (!reachable(control) || control.locked()) return false;
  return act(control.form(), [&] {
    std::string typed(text);
    if (control.maxLength() > 0) typed = leftChars(typed, static_cast<std::size_t>(control.maxLength()));
    takeFocus(control);
    control.typeText(typed);
    return true;
  });
}

bool pick(Control& control, int index) {
  if (control.kind() != Kind::ComboBox || !reachable(control) || control.locked()) return false;
  if (index < 0 || index >= control.listCount()) return false;
  return act(control.form(), [&] {
    takeFocus(control);
    control.setListIndex(index);
    return true;
  });
}

namespace {

bool clickInside(Control& control) {
    takeFocus(control);
    switch (control.kind()) {
      case Kind::CheckBox:
        control.setValue(control.value() == 0 ? 1 : 0);
        return true;
      case Kind::OptionButton:
        if (control.isOn()) {
          control.raiseClick();
        } else {
          control.setValue(1);
        }
        return true;
      case Kind::Timer:
        return false;
      case Kind::ComboBox:
        // A click into a combo box only takes the focus: Click comes with a chosen entry.
        return true;
      default:
        control.raiseClick();
        return true;
    }
}

}  // namespace

bool click(Control& control) {
  if (!reachable(control)) return false;
  return act(control.form(), [&] { return clickInside(control); });
}

bool dblClick(Control& control) {
  if (!reachable(control)) return false;
  Program& program = control.form().program();
  const std::string formName = control.form().name();
  return act(control.form(), [&] {
    if (!clickInside(control)) return false;
    // The first click may have closed the window or hidden the control.
    if (program.find(formName) != &control.form() || !reachable(control)) return true;
    control.raiseDblClick();
    return true;
  });
}

bool secondClick(Control& control) {
  if (!reachable(control)) return false;
  return act(control.form(), [&] {
    control.raiseDblClick();
    return true;
  });
}

bool menu(Control& entry) {
  if (entry.kind() != Kind::Menu || !reachable(entry) || entry.isSeparator()) return false;
  return act(entry.form(), [&] {
    entry.raiseClick();
    return true;
  });
}

bool key(Form& form, Key key) {
  if (!form.visible()) return false;
  if (key == Key::Enter) {
    Control* button = form.defaultButton();
    if (button == nullptr || !button->effectivelyVisible() || !button->effectivelyEnabled()) return false;
    return act(form, [&] {
      button->raiseClick();
      return true;
    });
  }
  Control* button = form.cancelButton();
  if (button == nullptr || !button->effectivelyEnabled()) return false;
  return act(form, [&] {
    button->raiseClick();
    return true;
  });
}

bool clickBackground(Form& form) {
  if (!form.visible()) return false;
  return act(form, [&] {
    form.Form_Click();
    return true;
  });
}

bool close(Form& form) {
  return act(form, [&] {
    form.closeRequested();
    return true;
  });
}

}  // namespace lh::user
