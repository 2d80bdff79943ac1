// A window of the model: its controls, window properties and lifecycle hooks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace lh {

class Program;

// Window style choices that the view turns into frame flags.
struct WindowStyle {
  bool minimizeButton = true;
  bool taskbarEntry = true;
  bool hasMenu = false;
};

class Form {
 public:
  Form(Program& program, std::string name);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  Program& program() const { return program_; }
  const std::string& name() const { return name_; }

  // Window properties. Positions and sizes are twips; Left and Top are the outer position.
  const std::string& caption() const { return caption_; }
  void setCaption(std::string_view caption);
  int left() const { return left_; }
  int top() const { return top_; }
  void setLeft(int left);
  void setTop(int top);
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  const std::string& icon() const { return icon_; }
  const WindowStyle& style() const { return style_; }
  bool visible() const { return visible_; }

  // Shows or hides the window (modeless, without owner). Every show reaches the observers, also
  // of a shown window, which then comes to the front; a hide only when the window was shown.
  void show();
  void hide();
  // Closes the window and discards its state; the next reference creates it afresh.
  void unload();

  const std::vector<Control*>& controls() const { return controls_; }
  Control* control(std::string_view name) const;
  Control* defaultButton() const;
  Control* cancelButton() const;
  Control* focus() const { return focus_; }

  // Called when the view reports a move by the user; does not move the view again.
  void movedByUser(int left, int top);

  // Handlers of the window; a window overrides those it has.
  virtual void Form_Load() {}
  virtual void Form_Click() {}
  // A request to close the window (its close box). The default unloads the window.
  virtual void closeRequested();

 protected:
  void setWindow(std::string_view caption, int clientWidth, int clientHeight, std::string_view icon,
                 WindowStyle style = {});

 private:
  friend class Control;
  friend class Program;
  void addControl(Control* control);
  void setFocusTo(Control* control);

  Program& program_;
  std::string name_;
  std::string caption_;
  int left_ = 0;
  int top_ = 0;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  std::string icon_;
  WindowStyle style_;
  bool visible_ = false;
  std::vector<Control*> controls_;
  Control* focus_ = nullptr;
};

}  // namespace lh
