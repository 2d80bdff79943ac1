// The veil: a window the model hides while a window manager may still be handling the news of its
// map stays mapped in its frame (wm_conversation.h, Settling), covered and deaf to the user, until
// it can be withdrawn. The screen watch (screen_watch.h) keeps the same from windows Qt holds
// hidden that another client maps: it undoes their maps and drops their pointer and key events.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;
class QWindow;

namespace lh::view {

// The program's veiled windows: each covered by a plain child in its background colour, raised
// over its contents (nothing of the program's picture shows, and what another window leaves there
// is painted over), and none of the user's input reaching any of its widgets. A veiled window
// that gets the keyboard (a window manager focusing it at its late map, or the user clicking its
// frame) passes it on to the program's window that last had it and is on the screen. One object
// for the program, made with the first native window, so that it knows which windows had the
// keyboard before any is veiled.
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
    QPointer<QWidget> cover;
  };

  Veils();
  // The keyboard came to `now`: a veiled window passes it on.
  void focusMoved(QWindow* now);
  // Of the program's windows that had the keyboard, the last one on the screen and not veiled.
  QWidget* keyboardTo(const QWidget* veiled) const;
  bool isVeiled(const QWindow* w) const;
  bool inVeiled(const QObject* receiver) const;

  std::vector<Veiled> veiled_;
  std::vector<QPointer<QWindow>> had_;  // the windows that had the keyboard, the last one last
};

// Veils the window (`veiled`), mapped as it is, or takes the veil off. A veiled window keeps its
// whole shape, so that it goes on drawing where it stands (the caller covers its contents), and
// takes no pointer input: on X11 its input region is emptied, so that the pointer falls to what
// lies under it, the window manager's frame. Where the veiled window holds the keyboard, the
// keyboard goes to `keyboardTo`, a window of the program's on the screen, where one is given.
// Nothing where the X server has no SHAPE extension (but the keyboard), nor on other platforms.
void veilOnScreen(QWidget* window, bool veiled, const QWidget* keyboardTo = nullptr);

}  // namespace lh::view
