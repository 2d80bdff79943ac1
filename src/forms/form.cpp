#include "forms/form.h"

#include "forms/program.h"

namespace lh {

Form::Form(Program& program, std::string name) : program_(program), name_(std::move(name)) {}

Form::~Form() = default;

void Form::setWindow(std::string_view caption, int clientWidth, int clientHeight, std::string_view icon,
                     WindowStyle style) {
  caption_ = std::string(caption);
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  icon_ = std::string(icon);
  style_ = style;
}

void Form::setCaption(std::string_view caption) {
  if (caption_ == caption) return;
  caption_ = std::string(caption);
  for (auto* o : program_.observers()) o->formCaption(*this);
}

void Form::setLeft(int left) {
  if (left_ == left) return;
  left_ = left;
  for (auto* o : program_.observers()) o->formMoved(*this);
}

void Form::setTop(int top) {
  if (top_ == top) return;
  top_ = top;
  for (auto* o : program_.observers()) o->formMoved(*this);
}

void Form::movedByUser(int left, int top) {
  left_ = left;
  top_ = top;
}

void Form::show() {
  // Showing a shown window is heard too: the view brings it to the front again.
  visible_ = true;
  for (auto* o : program_.observers()) o->formVisibility(*this);
}

void Form::hide() {
  if (!visible_) return;
  visible_ = false;
  for (auto* o : program_.observers()) o->formVisibility(*this);
}

void Form::unload() { program_.unload(*this); }

void Form::closeRequested() { unload(); }

Control* Form::control(std::string_view name) const {
  for (Control* c : controls_) {
    if (c->name() == name) return c;
  }
  return nullptr;
}

Control* Form::defaultButton() const {
  for (Control* c : controls_) {
    if (c->kind() == Kind::Button && c->isDefault()) return c;
  }
  return nullptr;
}

Control* Form::cancelButton() const {
  for (Control* c : controls_) {
    if (c->kind() == Kind::Button && c->isCancel()) return c;
  }
  return nullptr;
}

void Form::addControl(Control* control) { controls_.push_back(control); }

void Form::setFocusTo(Control* control) {
  focus_ = control;
  for (auto* o : program_.observers()) o->focusMoved(*this, *control);
}

}  // namespace lh
