// Controls of the window model: one class for every kind, with the event rules the windows
// rely on (code writes raise the control's events at once, handlers nest).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class Form;
class Program;

enum class Kind { TextBox, ComboBox, Label, Button, CheckBox, OptionButton, Frame, Shape, PictureBox, Image, Timer, Menu };

// A colour is either an RGB value or one of the platform's system colours.
enum class SystemColour : std::uint8_t {
  None = 0,
  WindowBackground = 5,
  WindowText = 8,
  ButtonFace = 15,
  GrayText = 17,
};

struct Colour {
  SystemColour system = SystemColour::None;
  std::uint32_t rgb = 0;  // 0xRRGGBB when system is None

  static constexpr Colour fromRgb(int r, int g, int b) {
    return Colour{SystemColour::None, (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
                                          static_cast<std::uint32_t>(b)};
  }
  static constexpr Colour fromSystem(SystemColour s) { return Colour{s, 0}; }
  bool operator==(const Colour&) const = default;
};

inline constexpr Colour kWindowBackground = Colour::fromSystem(SystemColour::WindowBackground);
inline constexpr Colour kButtonFace = Colour::fromSystem(SystemColour::ButtonFace);
inline constexpr Colour kWindowText = Colour::fromSystem(SystemColour::WindowText);
inline constexpr Colour kGrayText = Colour::fromSystem(SystemColour::GrayText);
inline constexpr Colour kWhite = Colour::fromRgb(255, 255, 255);
inline constexpr Colour kDarkBlue = Colour::fromRgb(0, 0, 192);
inline constexpr Colour kDarkRed = Colour::fromRgb(128, 0, 0);
inline constexpr Colour kRed = Colour::fromRgb(255, 0, 0);

struct Font {
  std::string family = "宋体";
  double points = 10.5;
  bool bold = false;
  bool operator==(const Font&) const = default;
};

enum class Align { Left, Right, Center };
enum class Cursor { Default, Hand };

// Which property changed, for the view's mirror.
enum class Prop {
  Text,
  List,
  ListIndex,
  Value,
  Visible,
  Enabled,
  Locked,
  Geometry,
  BackColour,
  ForeColour,
  Font,
  Default,
  Picture,
  ToolTip,
  TimerArmed,
};

// Design-time properties of a control, given once where a window declares it.
struct Design {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string_view text = {};  // text of a text box or combo box, caption of the rest
  int tabIndex = -1;
  bool visible = true;
  bool enabled = true;
  bool locked = false;
  int maxLength = 0;  // 0: no limit
  bool multiLine = false;
  bool scrollBar = false;  // vertical scroll bar of a multi-line box
  bool tabStop = true;
  bool transparent = false;  // labels: no background of their own
  bool wordWrap = true;      // labels: break lines to the width
  bool border = false;       // picture boxes and labels: a sunken frame
  bool isDefault = false;
  bool isCancel = false;
  Align align = Align::Left;
  Colour foreColour = kWindowText;
  std::optional<Colour> backColour = {};  // default: window background for text and combo boxes, else button face
  Font font = {};
  std::string_view toolTip = {};
  std::string_view picture = {};  // the picture's name for picture boxes and images
  Cursor cursor = Cursor::Default;
  int value = 0;     // check box 0/1/2, option button 0/1
  int interval = 0;  // timers, milliseconds
  int borderWidth = 1;  // shapes
};

class Control {
 public:
  using Handler = std::function<void()>;

  Control(Form& form, std::string name, Kind kind, Control* container, const Design& design = {});
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& form() const { return form_; }
  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  Control* container() const { return container_; }

  // Text of text boxes and combo boxes, caption of every other kind. A code write to a text
  // box or combo box raises Change when the text differs. A combo's selected position then
  // becomes the first entry equal to the new text, or none.
  const std::string& text() const { return text_; }
  const std::string& caption() const { return text_; }
  void setText(std::string_view text);
  void setCaption(std::string_view text) { setText(text); }
  // The user's own edit: the text without any list match, no selected position, Change.
  void typeText(std::string_view text);

  // List entries of a combo box. Writing entries raises nothing.
  const std::vector<std::string>& list() const { return list_; }
  int listCount() const { return static_cast<int>(list_.size()); }
  const std::string& listEntry(int index) const;
  void setListEntry(int index, std::string_view entry);  // index == listCount() appends
  void addListEntry(std::string_view entry) { setListEntry(listCount(), entry); }
  void removeListEntry(int index);
  void clearList();
  // Selected position, -1 for none. Setting a position from code shows its entry and raises
  // Click at once, even when the position is unchanged; -1 only clears the selection.
  int listIndex() const { return listIndex_; }
  void setListIndex(int index);

  // Check box 0/1/2: a change raises Click. Option button 0/1: switching on raises Click and
  // switches off the other options of the container; switching off raises nothing.
  int value() const { return value_; }
  void setValue(int value);
  bool isOn() const { return value_ == 1; }

  bool visible() const { return visible_; }
  void setVisible(bool visible);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);  // for timers: arms and disarms
  bool locked() const { return locked_; }
  void setLocked(bool locked);
  int maxLength() const { return maxLength_; }

  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void setLeft(int v) { setGeometry(v, top_, width_, height_); }
  void setTop(int v) { setGeometry(left_, v, width_, height_); }
  void setWidth(int v) { setGeometry(left_, top_, v, height_); }
  void setHeight(int v) { setGeometry(left_, top_, width_, v); }
  void setGeometry(int left, int top, int width, int height);

  const Colour& backColour() const { return backColour_; }
  void setBackColour(Colour c);
  const Colour& foreColour() const { return foreColour_; }
  void setForeColour(Colour c);
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(std::string_view t);

  // Default and cancel roles of buttons; making one button default clears the others.
  bool isDefault() const { return isDefault_; }
  void setDefault(bool on);
  bool isCancel() const { return isCancel_; }
  void setCancel(bool on);

  // Picture boxes and images: the name reported for the picture (a store's control name after
  // a copy, else the picture's own name) and the picture actually drawn.
  const std::string& picture() const { return pictureName_; }
  const std::string& pictureAsset() const { return pictureAsset_; }
  void setPicture(std::string_view name, std::string_view asset);

  int interval() const { return interval_; }
  int tabIndex() const { return tabIndex_; }
  bool tabStop() const { return tabStop_; }
  bool multiLine() const { return multiLine_; }
  bool scrollBar() const { return scrollBar_; }
  bool transparent() const { return transparent_; }
  bool wordWrap() const { return wordWrap_; }
  bool border() const { return border_; }
  Align align() const { return align_; }
  Cursor cursor() const { return cursor_; }
  int borderWidth() const { return borderWidth_; }
  bool isSeparator() const { return kind_ == Kind::Menu && text_ == "-"; }

  // Moves the keyboard focus of the window to this control.
  void setFocus();

  // True when the control and all its containers are visible, or enabled.
  bool effectivelyVisible() const;
  bool effectivelyEnabled() const;

  Handler onClick;
  Handler onDblClick;
  Handler onChange;
  Handler onTimer;

  // Raising an event runs its handler at once, nested in whatever handler is running.
  void raiseClick();
  void raiseDblClick();
  void raiseChange();
  void raiseTimer();

 private:
  void notify(Prop prop);
  void raise(const Handler& handler);
  void setListIndexSilently(int index);

  Form& form_;
  std::string name_;
  Kind kind_;
  Control* container_;
  std::string text_;
  std::vector<std::string> list_;
  int listIndex_ = -1;
  int value_ = 0;
  bool visible_;
  bool enabled_;
  bool locked_;
  int maxLength_;
  int left_, top_, width_, height_;
  Colour backColour_;
  Colour foreColour_;
  Font font_;
  std::string toolTip_;
  bool isDefault_;
  bool isCancel_;
  std::string pictureName_;
  std::string pictureAsset_;
  int interval_;
  int tabIndex_;
  bool tabStop_;
  bool multiLine_;
  bool scrollBar_;
  bool transparent_;
  bool wordWrap_;
  bool border_;
  Align align_;
  Cursor cursor_;
  int borderWidth_;
};

}  // namespace lh
