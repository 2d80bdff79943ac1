// The X server's news of the program's windows, as the view hears it, and the questions it puts to
// the window manager (on X11).
#pragma once

#include <QObject>
#include <qwindowdefs.h>
#include <cstdint>
#include <functional>
#include <memory>

namespace lh::view {

// What the X server reports of a window of the program.
enum class WindowNews {
  Moved,         // moved or resized, by the program or by the window manager; of no window: the
                 // window manager's words on the root window changed, and every window may stand
                 // otherwise than it was told
  Mapped,        // mapped: by the window manager (by the X server at once where none runs), or
                 // by another client
  Unmapped,      // unmapped: hidden, minimised or withdrawn
  Destroyed,     // destroyed: a window manager destroyed its frame with the window inside
  Reparented,    // taken into a frame (value 1) or given back to the root window (value 0)
  FrameExtents,  // the window manager published the frame it draws around it
  ManagerState,  // the window manager wrote its ICCCM state (WM_STATE), or took it away
  Answered,      // the window manager answered question `value` (of no window), and every one before
  ManagerChanged,  // the window manager went away or another took its place (of no window)
};

// Hears the X server's news of the program's windows, and puts questions to the window manager.
class ScreenWatch : public QObject {
 public:
  // Puts a question to the window manager that it answers in its turn, after everything the
  // program asked of the X server before; gives its number (later questions have higher ones).
  // The questions asked while the program handles one event go together, once it is handled.
  virtual std::uint64_t ask() = 0;
  // The window is gone from the X server, destroyed by the window manager or let go of by the
  // program: what the X server says of requests to it that were on their way is no fault.
  virtual void gone(WId window) = 0;
};

// Calls `heard` with the native window (0 for news of no window) whenever the X server reports news
// of a window of the program: also moves by less than a logical pixel, which Qt does not report. A
// change of the owner of the screen's window manager selection (ICCCM's WM_Sn) is a change of
// window manager. The news of a map of any of Qt's windows that Qt holds hidden goes no further
// than `heard`: Qt keeps holding it unmapped, and the window is taken off the screen again
// (unmapped, or withdrawn where a window manager may hold it), unless `keeps` says the caller keeps
// the window's conversation with the window manager, which undoes such a map its own way. A menu,
// list or tip (override-redirect) is unmapped as soon as a thread of the watch hears of the map,
// whatever the event loop is doing; a top-level window once the event loop takes in the news. No
// pointer event of a window Qt holds hidden reaches Qt, nor a key event but while a popup is open
// (Qt gives keys to that popup, whatever window they name); a key named for one of Qt's popups,
// open or closed since, is the key of the window the popup was opened for, which has the keyboard
// again once the popup has closed. A window the model hides while a window manager may still be
// mapping it is not hidden through Qt at once but veiled (veil.h): mapped, covered, and its input
// dropped by the veil's own filter. Nothing (null) on other platforms. The watch ends with the
// object returned.
std::unique_ptr<ScreenWatch> watchWindowsOnScreen(std::function<void(WId, WindowNews, std::uint64_t value)> heard,
                                                  std::function<bool(WId)> keeps);

}  // namespace lh::view
