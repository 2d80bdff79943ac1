#include "forms/control.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/program.h"

namespace lh {

Control::Control(Form& form, std::string name, Kind kind, Control* container, const Design& d)
    : form_(form),
      name_(std::move(name)),
      kind_(kind),
      container_(container),
      text_(d.text),
      value_(d.value),
      visible_(d.visible),
      enabled_(d.enabled),
      locked_(d.locked),
      maxLength_(d.maxLength),
      left_(d.left),
      top_(d.top),
      width_(d.width),
      height_(d.height),
      backColour_(d.backColour.value_or(kind == Kind::TextBox || kind == Kind::ComboBox ? kWindowBackground : kButtonFace)),
      foreColour_(d.foreColour),
      font_(d.font),
      toolTip_(d.toolTip),
      isDefault_(d.isDefault),
      isCancel_(d.isCancel),
      pictureName_(d.picture),
      pictureAsset_(d.picture),
      interval_(d.interval),
      tabIndex_(d.tabIndex),
      tabStop_(d.tabStop),
      multiLine_(d.multiLine),
      scrollBar_(d.scrollBar),
      transparent_(d.transparent),
      wordWrap_(d.wordWrap),
      border_(d.border),
      align_(d.align),
      cursor_(d.cursor),
      borderWidth_(d.borderWidth) {
  form_.addControl(this);
}

void Control::notify(Prop prop) {
  for (auto* o : form_.program().observers()) o->controlChanged(*this, prop);
}

void Control::raise(const Handler& handler) {
  if (handler && !form_.program().ended()) form_.program().runHandler(handler);
}

void Control::raiseClick() { raise(onClick); }
void Control::raiseDblClick() { raise(onDblClick); }
void Control::raiseChange() { raise(onChange); }
void Control::raiseTimer() { raise(onTimer); }

void Control::setText(std::string_view text) {
  if (text_ == text) return;
  text_ = std::string(text);
  const bool editable = kind_ == Kind::TextBox || kind_ == Kind::ComboBox;
  if (kind_ == Kind::ComboBox) {
    const auto it = std::find(list_.begin(), list_.end(), text_);
    setListIndexSilently(it == list_.end() ? -1 : static_cast<int>(it - list_.begin()));
  }
  notify(Prop::Text);
  if (editable) raiseChange();
}

void Control::typeText(std::string_view text) {
  if (kind_ == Kind::ComboBox) setListIndexSilently(-1);
  if (text_ == text) return;
  text_ = std::string(text);
  notify(Prop::Text);
  if (kind_ == Kind::TextBox || kind_ == Kind::ComboBox) raiseChange();
}

const std::string& Control::listEntry(int index) const {
  static const std::string empty;
  if (index < 0 || index >= listCount()) return empty;
  return list_[static_cast<std::size_t>(index)];
}

void Control::setListEntry(int index, std::string_view entry) {
  if (index < 0 || index > listCount()) return;
  if (index == listCount()) {
    list_.emplace_back(entry);
  } else {
    list_[static_cast<std::size_t>(index)] = std::string(entry);
  }
  notify(Prop::List);
}

void Control::removeListEntry(int index) {
  if (index < 0 || index >= listCount()) return;
  list_.erase(list_.begin() + index);
  if (listIndex_ == index) {
    listIndex_ = -1;
  } else if (listIndex_ > index) {
    --listIndex_;
  }
  notify(Prop::List);
  notify(Prop::ListIndex);
}

void Control::clearList() {
  list_.clear();
  listIndex_ = -1;
  notify(Prop::List);
  notify(Prop::ListIndex);
}

void Control::setListIndexSilently(int index) {
  if (listIndex_ == index) return;
  listIndex_ = index;
  notify(Prop::ListIndex);
}

void Control::setListIndex(int index) {
  if (index < -1 || index >= listCount()) return;
  if (index == -1) {
    setListIndexSilently(-1);
    return;
  }
  listIndex_ = index;
  if (text_ != list_[static_cast<std::size_t>(index)]) {
    text_ = list_[static_cast<std::size_t>(index)];
    notify(Prop::Text);
  }
  notify(Prop::ListIndex);
  raiseClick();
}

void Control::setValue(int value) {
  if (kind_ == Kind::OptionButton) {
    const int v = value != 0 ? 1 : 0;
    if (v == value_) return;
    value_ = v;
    notify(Prop::Value);
    if (v == 1) {
      for (Control* other : form_.controls()) {
        if (other != this && other->kind_ == Kind::OptionButton && other->container_ == container_ && other->value_ != 0) {
          other->value_ = 0;
          other->notify(Prop::Value);
        }
      }
      raiseClick();
    }
    return;
  }
  if (value == value_) return;
  value_ = value;
  notify(Prop::Value);
  if (kind_ == Kind::CheckBox) raiseClick();
}

void Control::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  notify(Prop::Visible);
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (kind_ == Kind::Timer) {
    auto& scheduler = form_.program().scheduler();
    if (enabled && interval_ > 0) {
      scheduler.arm(*this);
    } else {
      scheduler.disarm(*this);
    }
    notify(Prop::TimerArmed);
    return;
  }
  notify(Prop::Enabled);
}

void Control::setLocked(bool locked) {
  if (locked_ == locked) return;
  locked_ = locked;
  notify(Prop::Locked);
}

void Control::setGeometry(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  notify(Prop::Geometry);
}

void Control::setBackColour(Colour c) {
  if (backColour_ == c) return;
  backColour_ = c;
  notify(Prop::BackColour);
}

void Control::setForeColour(Colour c) {
  if (foreColour_ == c) return;
  foreColour_ = c;
  notify(Prop::ForeColour);
}

void Control::setFont(const Font& f) {
  if (font_ == f) return;
  font_ = f;
  notify(Prop::Font);
}

void Control::setToolTip(std::string_view t) {
  if (toolTip_ == t) return;
  toolTip_ = std::string(t);
  notify(Prop::ToolTip);
}

void Control::setDefault(bool on) {
  if (on) {
    for (Control* other : form_.controls()) {
      if (other != this && other->isDefault_) {
        other->isDefault_ = false;
        other->notify(Prop::Default);
      }
    }
  }
  if (isDefault_ == on) return;
  isDefault_ = on;
  notify(Prop::Default);
}

void Control::setCancel(bool on) {
  if (on) {
    for (Control* other : form_.controls()) {
      if (other != this) other->isCancel_ = false;
    }
  }
  isCancel_ = on;
}

void Control::setPicture(std::string_view name, std::string_view asset) {
  if (pictureName_ == name && pictureAsset_ == asset) return;
  pictureName_ = std::string(name);
  pictureAsset_ = std::string(asset);
  notify(Prop::Picture);
}

void Control::setFocus() { form_.setFocusTo(this); }

bool Control::effectivelyVisible() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->visible_) return false;
  }
  return true;
}

bool Control::effectivelyEnabled() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->enabled_) return false;
  }
  return true;
}

}  // namespace lh
