// The Qt view: renders every window of the model with Qt widgets, mirrors each model change
// into them without raising model events, and turns user input into the model's user actions.
// It knows control kinds, never a particular window.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "forms/program.h"
#include "qtview/platform.h"
#include "qtview/screen_watch.h"

namespace lh::view {

class FormWindow;

// Delivers timer ticks from the Qt event loop.
class QtScheduler : public QObject, public Scheduler {
 public:
  void attach(Program& program) { program_ = &program; }
  void arm(Control& timer) override;
  void disarm(Control& timer) override;

 private:
  Program* program_ = nullptr;
  std::map<Control*, QTimer*> timers_;
};

class View : public QObject, public Observer {
 public:
  explicit View(Program& program);
  ~View() override;

  Program& program() const { return program_; }
  // The top-level widget of a window, or null while the window does not exist.
  QWidget* window(const Form& form) const;
  QWidget* window(std::string_view name) const;
  // The widget that shows a control (null for timers and menu entries).
  QWidget* widget(const Control& control) const;
  // Whether a window's widgets are made (they are when it is first shown or asked for one).
  bool built(const Form& form) const;
  // Whether what the model last asked of a window's showing or place is still on its way to the
  // screen: a showing that waits for the window manager to handle the window's withdrawal, a
  // window the window manager has not mapped yet, a placement queued or not yet settled.
  bool onItsWay(const Form& form) const;
  // Renders a window's client area, with its menu bar, as shown.
  QImage grab(const Form& form) const;

  // The named window appears in the centre of its screen, by its outer size with the frame the
  // window manager draws, whatever position the model gave it; the model learns the position.
  void centreOnScreen(std::string_view formName);

  void formCreated(Form& form) override;
  void formDestroying(Form& form) override;
  void formVisibility(Form& form) override;
  void formMoved(Form& form) override;
  void formCaption(Form& form) override;
  void controlChanged(Control& control, Prop prop) override;
  void focusMoved(Form& form, Control& control) override;
  void programEnded() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Program& program_;
  std::map<const Form*, FormWindow*> windows_;
  std::string centred_;
  std::unique_ptr<ScreenWatch> onScreen_;  // the X server's news of the windows, and the questions
};

// Twips to logical pixels (15 twips a pixel).
int px(int twips);

}  // namespace lh::view
