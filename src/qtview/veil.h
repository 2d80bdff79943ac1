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
// veiled) passes it on: to the window the program is showing for the user, where one is on its
// way (shown and not yet given the keyboard), once that is on the screen; until then to the window
// the user has typed or clicked in since that was shown, where the user went on in one of the
// program's windows on the screen (a window manager focusing the veiled window late, at its map,
// takes the keys from under the user's hands), and else to none (keys typed meanwhile are dropped
// with the veiled window's: typed before the user could see the window they would land in, they
// could press a button of it unseen); where no window is on its way, to the program's window that
// last had the keyboard and is on the screen. Keys the X server gives the veiled window
// before the keyboard has gone on (the user typing on as a window manager gives it the focus)
// follow it there, where it goes to a window on the screen. Veiled or not, keys the X server gives
// the window holding the keyboard after the user clicked in another of the program's windows,
// before a window manager has given that one the keyboard (late, stopped, or never), go to the
// clicked window; where the click hid it, to the window shown in its place once that is on the
// screen, and to none meanwhile. One object for the program, made with the first native window,
// so that it knows which windows had the keyboard before any is veiled.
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
  // The keyboard came to `now`: a veiled window passes it on.
  void focusMoved(QWindow* now);
  // A window of the program's was shown or hidden through Qt, or put on the screen.
  void shown(QWidget* window);
  // The user pressed a key or a button (`clicked`) in the window (as the X server gave it to the
  // program).
  void used(QWindow* window, bool clicked);
  // Keys the X server gives the window that holds the keyboard while the user has clicked in
  // another (the window manager not having given that the keyboard yet) go on to that one, where it
  // is on the screen, or to the window shown in its place, where that is; else nowhere. True where
  // the key went on, or nowhere.
  bool divert(QWindow* receiver, const QKeyEvent* key);
  // Whether keys given to the window that holds the keyboard go on so.
  bool diverting(const QWindow* focus) const;
  void hidden(QWidget* window);
  void exposed(QWindow* window);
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
  // The window the program is showing for the user that has not had the keyboard yet, if any.
  const Coming* onItsWay(const QWidget* veiled) const;
  // The window on the screen, not veiled, that the user has typed or clicked in after `since`.
  QWidget* usedSince(std::uint64_t since, const QWidget* veiled) const;
  bool isVeiled(const QWindow* w) const;
  bool inVeiled(const QObject* receiver) const;

  std::vector<Veiled> veiled_;
  std::vector<QPointer<QWindow>> had_;    // the windows that had the keyboard, the last one last
  std::vector<Coming> coming_;  // windows shown that have not had it yet, the last one last
  QPointer<QWindow> used_;      // the window the user last typed or clicked in, and when
  std::uint64_t usedAt_ = 0;
  QPointer<QWindow> clickedAway_;  // a window the user clicked in away from the keyboard, and when,
  std::uint64_t clickedAwayAt_ = 0;  // until the keyboard moves
  std::uint64_t now_ = 0;       // counts the showings and the user's presses
};

// Covers the window on the screen in `colour`, with the pointer passing it by; gives the cover (0
// where the platform has none). On X11: a child window the X server fills with the colour itself,
// at its map and wherever it is exposed (no picture of the program's goes to the server), mapped
// over the window's contents, as large as a window can be (the server clips it to the window at
// any size and scale); and the window's input region emptied, so that the pointer falls to what
// lies under it, the window manager's frame (where the X server has the SHAPE extension). The
// window keeps its whole bounding shape, so that it keeps its place on the screen and the server
// paints the cover where another window leaves it.
WId veilOnScreen(QWidget* window, const QColor& colour);
// Takes the cover off the native window `under` and gives it back its whole input region. Nothing
// where the native window is gone (let go of, or destroyed with its frame): the cover went with it.
void unveilOnScreen(QWidget* window, WId under, WId cover);
// Passes the keyboard from the window to `to`, a window of the program's, where the window holds
// it and `to` is on the screen (the X server refuses any other); on X11 only.
void passKeyboardOnScreen(const QWidget* from, const QWidget* to);

}  // namespace lh::view
