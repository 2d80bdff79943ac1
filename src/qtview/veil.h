// The veil: a window the model hides while a window manager may still be handling the news of its
// map stays mapped in its frame (wm_conversation.h, Settling), covered and deaf to the user, until
// it can be withdrawn. The screen watch (screen_watch.h) keeps the same from windows Qt holds
// hidden that another client maps: it undoes their maps and drops their pointer and key events.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <qwindowdefs.h>
#include <vector>

class QColor;
class QKeyEvent;
class QWidget;
class QWindow;

namespace lh::view {

// The program's veiled windows: each covered on the screen in its background colour (nothing of
// the program's picture shows, and what another window leaves there is painted over), and none
// of the user's input reaching any of its widgets. A veiled window that holds the keyboard (a
// window manager focusing it at its late map, the user clicking its frame, or the window just
// veiled) passes it on: where a window the program shows for the user is on its way (shown, and
// neither holding the keyboard nor on the screen when a window of the program's not veiled last
// got it), to that window once it is on the screen; until then to the window the user last typed
// or clicked in, where that was since the window on its way was shown and it is on the screen (a
// window manager focusing the veiled window late, at its map, takes the keys from under the
// user's hands), and else to none (keys typed meanwhile are dropped with the veiled window's:
// typed before the user could see the window they would land in, they could press a button of it
// unseen); where no window is on its way, to the window the user last clicked or typed in, where
// that was since the keyboard last came to a window of the program's not veiled and it is on the
// screen (a click a window manager has not answered with the keyboard: keys after a click
// elsewhere go there too), and else to the program's window that last had the keyboard and is on
// the screen. Keys the X server gives the veiled window before the keyboard has gone on (the user
// typing on as a window manager gives it the focus) follow it there, where it goes to a window on
// the screen.
//
// Keys the X server gives a window that holds the keyboard, not veiled, after the program has seen
// the user click in another of its windows (one a window manager has not given the keyboard: late,
// stopped, or leaving it alone) go to the clicked window while it is on the screen, and to none
// while it is not; where it has been hidden since (the click hiding it, say), to the window the
// program has shown since the click once that is on the screen, and to none meanwhile, and where
// it has shown none, where the X server sends them. So until the keyboard moves or the user clicks
// where it is; meanwhile keys run no shortcut, and keys while a menu or list is open are left to
// it. A click a window manager takes with its passive button grab and holds (while it is slow or
// stopped) has not reached the program when the keys do: the program cannot know of it, and the
// keys go where the X server sends them, to the window holding the keyboard. One object for the
// program, made with the first native window, so that it knows which windows had the keyboard
// before any is veiled.
class Veils : public QObject {
 public:
  static Veils& get();

  void veil(QWidget& window);
  void unveil(QWidget& window);

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  struct Veiled {
    QPointer<QWidget> window;
    WId cover = 0;   // the cover on the screen, a child of the native window `under`
    WId under = 0;
  };
  // Where a veiled window passes the keyboard on: `to`, or, where `wait`, none until the window on
  // its way is on the screen.
  struct Handoff {
    QWidget* to = nullptr;
    bool wait = false;
  };

  Veils();
  // The keyboard came to `now` (none where it left the program): a click elsewhere ends; a veiled
  // window passes it on, another is noted as the last to have had it.
  void focusMoved(QWindow* now);
  // A window of the program's was shown or hidden through Qt, or came on the screen.
  void shown(QWidget* window);
  void hidden(QWidget* window);
  void exposed(QWindow* window);
  // The user pressed a key or a button (`clicked`) in the window (as the X server gave it to the
  // program).
  void used(QWindow* window, bool clicked);
  // Keys the X server gives the window that holds the keyboard while the user has clicked in
  // another (the window manager not having given that the keyboard yet) go on to that one, where it
  // is on the screen, or, where it has been hidden since, to the window shown since the click,
  // where that is; else nowhere, but where no window was shown since, where they go anyway. True
  // where the key went on, or nowhere.
  bool divert(QWindow* receiver, const QKeyEvent* key);
  // Whether keys given to the window that holds the keyboard go on so: a click elsewhere not ended,
  // the window holding the keyboard not veiled, and no menu or list open.
  bool diverting(const QWindow* focus) const;
  // The window keys given to `receiver` go on to: where it is veiled and holds the keyboard, the
  // window it passes the keyboard to, where that is on the screen; else none.
  QWindow* forwardKeysTo(const QWindow* receiver) const;
  // Passes the keyboard on from the veiled window, where it holds it and there is a window to take it.
  void handOff(QWidget* veiled);
  Handoff keyboardTo(const QWidget* veiled) const;
  // A window shown and when, in the order of the user's input and the program's showings.
  struct Coming {
    QPointer<QWidget> window;
    std::uint64_t at = 0;
  };
  // The window the program showed last that is still shown, not veiled, and on its way (see
  // coming_), if any.
  const Coming* onItsWay(const QWidget* veiled) const;
  // The window the user last typed or clicked in, where that was after `since` and it is on the
  // screen, not veiled.
  QWidget* usedSince(std::uint64_t since, const QWidget* veiled) const;
  bool isVeiled(const QWindow* w) const;
  bool inVeiled(const QObject* receiver) const;

  std::vector<Veiled> veiled_;
  std::vector<QPointer<QWindow>> had_;    // the windows that had the keyboard, the last one last
  std::uint64_t hadAt_ = 0;               // when the last of them got it
  // Windows shown, the last one last; one leaves when it is hidden, or when the keyboard comes to
  // a window of the program's not veiled and it is that window or on the screen.
  std::vector<Coming> coming_;
  QPointer<QWindow> used_;      // the window the user last typed or clicked in, and when
  std::uint64_t usedAt_ = 0;
  QPointer<QWindow> clickedAway_;  // a window the user clicked in away from the keyboard, and when,
  std::uint64_t clickedAwayAt_ = 0;  // until the keyboard moves or the user clicks where it is
  std::uint64_t now_ = 0;       // counts the showings and the user's presses
};

// Covers the window on the screen in `colour`, with the pointer passing it by; gives the cover (0
// where the platform has none, or the window has no native window yet). On X11: a child window the
// X server fills with the colour itself, at its map and wherever it is exposed (no picture of the
// program's goes to the server), mapped over the window's contents, as large as a window can be
// (the server clips it to the window at any size and scale); and the window's input region
// emptied, so that the pointer falls to what lies under it, the window manager's frame (where the
// X server has the SHAPE extension). The window keeps its whole bounding shape, so that it keeps
// its place on the screen and the server paints the cover where another window leaves it.
WId veilOnScreen(QWidget* window, const QColor& colour);
// Takes the cover off the native window `under` and gives it back its whole input region. Nothing
// where the native window is gone (let go of, or destroyed with its frame): the cover went with it.
void unveilOnScreen(QWidget* window, WId under, WId cover);
// Passes the keyboard from the window to `to`, a window of the program's, where the window holds
// it and `to` is on the screen (the X server refuses any other), and tells Qt the time of the move;
// on X11 only.
void passKeyboardOnScreen(const QWidget* from, const QWidget* to);

}  // namespace lh::view
