// A window's native window on the desktop: where the model puts it, and whether it shows it. On
// X11 it carries out the conversation with the window manager (WmConversation) on the top-level
// widget, and feeds it the X server's news; elsewhere it places and shows the window through Qt.
// It holds no control of the model's; the window's widgets are its owner's.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "qtview/platform.h"
#include "qtview/screen_watch.h"
#include "qtview/wm_conversation.h"

class QResizeEvent;
class QScreen;
class QWidget;

namespace lh {
class Form;
}

namespace lh::view {

class NativeWindow : private WmServer {
 public:
  // `window`: the top-level widget, whose native window `destroyNative` destroys; `watch`: the X
  // server's watch of the program's windows (null off X11); `form`: the model's window.
  NativeWindow(QWidget& window, std::function<void()> destroyNative, ScreenWatch* watch, Form& form);
  ~NativeWindow() override;
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  // The model's window is gone: nothing reaches it any more.
  void forgetForm() { form_ = nullptr; }
  // The window appears centred on its screen, by its outer size with the frame the window manager
  // says it will draw, at its first showing; the model learns the position.
  void centreAtFirstShowing() { centre_ = true; }

  // The model shows the window at its position, in front with the keyboard (also a shown one), on
  // the desktop where `mainWindow`, the program's main window, stands (null where there is none):
  // the user stays there. The main window itself stays on its own desktop.
  void show(const QWidget* mainWindow);
  // The model hides it.
  void hide();
  // The model moved it: a shown window is placed once the handler ends, so that a handler that
  // sets its Left and then its Top moves it once, straight to its place.
  void moved();
  // Whether what the model last asked of the window's showing or place is still on its way to the
  // screen.
  bool onItsWay() const;

  // The X server's news of the window (on X11), and the window manager's answers.
  void heard(WindowNews news, std::uint64_t value);

  // From the widget's own events.
  void moveEvent();
  void resizeEvent(QResizeEvent* event, bool fixedSize);

  // The sides of its icon the window has offered: none, the first ones, or every one.
  enum class IconOffer { None, First, Every };
  // Offers the window manager the program's icon at its first sides or at every side.
  void offerIcon(IconOffer sides);
  IconOffer iconOffer() const { return made_.iconOffer; }

 private:
  // WmServer, on the native window.
  void showThroughQt(ScreenPoint frame) override;
  void hideThroughQt() override;
  void bringToFront() override;
  void mapAgain() override;
  void withdrawAgain() override;
  void dropNative() override;
  void veil() override;
  void unveil() override;
  void placeFrame(ScreenPoint request) override;
  std::optional<int> frameBorder() override;
  std::optional<Standing> standing() override;
  int managerState() override;
  std::uint64_t ask() override;
  void learn(ScreenPoint frame) override;
  void forgetManager() override;
  bool toUsersDesktop() override;

  // Makes the native window where the model puts its frame, on the screen it is to appear on.
  void make();
  // The window's place in the model (twips).
  QPoint twips() const;
  // The screen that holds a position in twips, as Qt takes a logical position: the first in Qt's
  // list whose logical area holds it, else the window's own; and the one that holds a pixel.
  QScreen* screenAtTwips(QPoint twips) const;
  QScreen* screenAtPixel(QPoint pixel) const;
  // A screen's pixels to the logical pixel, and its top-left corner.
  std::pair<double, QPoint> scaleAndOrigin(const QScreen* on) const;
  // The model's position as a pixel of the screen that holds it, and a pixel as the model's
  // position by the screen that holds the pixel: each undoes the other.
  QPoint pixelOf(QPoint twips) const;
  QPoint twipsOf(QPoint pixel) const;
  // Where Qt puts a whole logical pixel on the screen that holds it.
  QPoint pixelOfLogicalPoint(QPoint logical) const;
  // The model's position centres the window's outer size on its screen.
  void centreInModel(QSize outer);
  // What the model's position asks of the conversation.
  ScreenPoint wanted() const;
  // Off X11: puts the window where the model says through Qt, and waits for it to stand there.
  void placeThroughQt();
  void checkStandingThroughQt();
  // The conversation acts on the news taken in, once Qt has taken it in too.
  void newsTakenWhenHandled();

  QWidget& window_;
  std::function<void()> destroyNative_;
  ScreenWatch* watch_;
  Form* form_;
  const bool inScreenPixels_;
  WmConversation conversation_{*this};
  // What goes with the native window.
  struct Made {
    // Where the native window was made, in the screen's pixels, until its first placement: a
    // window made where the model puts it needs no move before it first appears.
    std::optional<QPoint> at;
    bool byView = false;  // made by the view, where the model put its frame
    // The window manager wrote the frame it draws around the window since it last took the window
    // into a frame or out of one.
    bool extentsPublished = false;
    IconOffer iconOffer = IconOffer::None;
  } made_;
  bool centre_ = false;
  // The desktop the window is to come up on, as its last showing found it (or found it again once
  // the window manager had caught up): a native window made to show it takes it too. The main
  // window that showing named, whose desktop it is.
  std::optional<std::uint32_t> desktop_;
  QPointer<const QWidget> mainWindow_;
  bool placeQueued_ = false;
  bool newsQueued_ = false;
  bool resizeQueued_ = false;
  // Off X11: where the frame stands once the last placement has reached the screen (Qt's logical
  // pixels), and whether one is on its way.
  QPoint placedAt_;
  bool placing_ = false;
  bool settling_ = false;
  QTimer settleTimer_;
  static constexpr int kSettleMs = 700;  // longest a window manager takes to put a window up
};

}  // namespace lh::view
