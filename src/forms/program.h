// The program: the window registry (creation on first reference, unloading), the event
// depth that keeps timer ticks between handlers, the scheduler and the view's observers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "forms/form.h"

namespace lh {

// What the view needs to hear of the model.
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void formCreated(Form&) {}
  virtual void formDestroying(Form&) {}
  // Shown or hidden; a show of a shown window is reported again (it comes to the front).
  virtual void formVisibility(Form&) {}
  virtual void formMoved(Form&) {}
  virtual void formCaption(Form&) {}
  virtual void controlChanged(Control&, Prop) {}
  virtual void focusMoved(Form&, Control&) {}
  virtual void programEnded() {}
};

// Delivers timer ticks: the Qt event loop in the application, a manual clock in tests.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual void arm(Control& timer) = 0;
  virtual void disarm(Control& timer) = 0;
};

class Program {
 public:
  using Factory = std::function<std::unique_ptr<Form>(Program&)>;

  explicit Program(Scheduler& scheduler);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Registers a window by name; the first reference creates it.
  void registerWindow(std::string name, Factory factory);
  template <class F>
  void registerWindow() {
    registerWindow(F::kName, [](Program& p) { return std::make_unique<F>(p); });
  }

  // The window's one instance, created (with its load handler) on first reference.
  Form& form(std::string_view name);
  template <class F>
  F& get() {
    return static_cast<F&>(form(F::kName));
  }
  // The instance if it exists, without creating it.
  Form* find(std::string_view name) const;
  bool exists(std::string_view name) const { return find(name) != nullptr; }
  bool isRegistered(std::string_view name) const;
  std::vector<Form*> windows() const;

  // Names the main window: the one the program starts with, beside which every other window
  // comes up.
  void setMainWindow(std::string name) { mainWindow_ = std::move(name); }
  // The main window's instance, without creating it: null while it does not exist or none is named.
  Form* findMainWindow() const { return mainWindow_.empty() ? nullptr : find(mainWindow_); }

  // Ends the program: every window goes, nothing more runs.
  void end();
  bool ended() const { return ended_; }

  void addObserver(Observer* observer);
  void removeObserver(Observer* observer);
  const std::vector<Observer*>& observers() const { return observers_; }

  // Runs one handler; nested calls nest. Tick delivery waits until no handler runs.
  void runHandler(const std::function<void()>& handler);
  bool inHandler() const { return depth_ > 0; }

  // Values a window's code keeps apart from its controls (its module values): one object of
  // each type per program, value-initialised at first use; closing the window keeps it.
  template <class T>
  T& moduleState() {
    auto& slot = moduleStates_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // Delivers one tick of a timer if it is still armed and no handler runs.
  bool deliverTick(Control& timer);
  Scheduler& scheduler() const { return scheduler_; }

 private:
  friend class Form;
  friend class Control;
  void unload(Form& form);
  void releaseDiscarded();

  Scheduler& scheduler_;
  std::vector<std::pair<std::string, Factory>> factories_;
  std::map<std::string, std::unique_ptr<Form>, std::less<>> windows_;
  std::vector<std::unique_ptr<Form>> discarded_;  // unloaded while a handler still ran
  std::vector<Observer*> observers_;
  std::map<std::type_index, std::shared_ptr<void>> moduleStates_;
  std::string mainWindow_;
  int depth_ = 0;
  bool ended_ = false;
};

}  // namespace lh
