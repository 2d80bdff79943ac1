#include "forms/program.h"

#include <algorithm>

namespace lh {

Program::Program(Scheduler& scheduler) : scheduler_(scheduler) {}

Program::~Program() {
  // Disarm what is left before the windows go, so no scheduler keeps a dangling timer.
  for (auto& [name, form] : windows_) {
    for (Control* c : form->controls()) {
      if (c->kind() == Kind::Timer) scheduler_.disarm(*c);
    }
  }
}

void Program::registerWindow(std::string name, Factory factory) {
  factories_.emplace_back(std::move(name), std::move(factory));
}

bool Program::isRegistered(std::string_view name) const {
  return std::any_of(factories_.begin(), factories_.end(), [&](const auto& f) { return f.first == name; });
}

Form* Program::find(std::string_view name) const {
  const auto it = windows_.find(name);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<Form*> Program::windows() const {
  std::vector<Form*> out;
  for (const auto& [name, form] : windows_) out.push_back(form.get());
  return out;
}

Form& Program::form(std::string_view name) {
  if (Form* existing = find(name)) return *existing;
  const auto it = std::find_if(factories_.begin(), factories_.end(), [&](const auto& f) { return f.first == name; });
  if (it == factories_.end()) throw std::out_of_range("no window named " + std::string(name));
  std::unique_ptr<Form> created = it->second(*this);
  Form& form = *created;
  windows_.emplace(std::string(name), std::move(created));
  // Timers enabled in the layout are armed from the window's creation.
  for (Control* c : form.controls()) {
    if (c->kind() == Kind::Timer && c->enabled() && c->interval() > 0) scheduler_.arm(*c);
  }
  for (auto* o : observers_) o->formCreated(form);
  runHandler([&form] { form.Form_Load(); });
  return form;
}

void Program::unload(Form& form) {
  const auto it = windows_.find(form.name());
  if (it == windows_.end() || it->second.get() != &form) return;
  for (Control* c : form.controls()) {
    if (c->kind() == Kind::Timer) scheduler_.disarm(*c);
  }
  for (auto* o : observers_) o->formDestroying(form);
  discarded_.push_back(std::move(it->second));
  windows_.erase(it);
  if (depth_ == 0) releaseDiscarded();
}

void Program::releaseDiscarded() { discarded_.clear(); }

void Program::end() {
  if (ended_) return;
  ended_ = true;
  while (!windows_.empty()) unload(*windows_.begin()->second);
  for (auto* o : observers_) o->programEnded();
}

void Program::addObserver(Observer* observer) { observers_.push_back(observer); }

void Program::removeObserver(Observer* observer) { std::erase(observers_, observer); }

void Program::runHandler(const std::function<void()>& handler) {
  ++depth_;
  try {
    handler();
  } catch (...) {
    --depth_;
    throw;
  }
  --depth_;
  if (depth_ == 0) releaseDiscarded();
}

bool Program::deliverTick(Control& timer) {
  if (depth_ > 0 || ended_ || !timer.enabled()) return false;
  timer.raiseTimer();
  return true;
}

}  // namespace lh
