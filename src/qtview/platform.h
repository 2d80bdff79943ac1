// The windowing platform: its choice before the application object exists, and what the view
// needs to know of the desktop's window manager.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace lh::view {

// Under a Wayland session a program cannot place its own windows, yet every secondary window
// stands at a position computed from the main window's. When the session also offers X11
// (Xwayland) and the X11 platform plugin is installed, this selects it, with Wayland as the
// fallback. An explicit QT_QPA_PLATFORM is left alone. Call before QApplication is built.
void choosePlatformPlugin();

// Whether the view places the windows' frames, and reads where they stand, in the screen's own
// pixels (on X11): Qt counts positions in whole logical pixels, which reach only every second or
// third pixel of a denser screen. Elsewhere windows are placed and read through Qt.
bool placesInScreenPixels();

// A window's frame on the screen, in the screen's pixels.
struct FrameOnScreen {
  QPoint topLeft;   // the frame's outer top-left corner
  QMargins frame;   // title bar and borders around the client area
  QSize outer;      // the client area with the frame
  // The width of the X server's own border around a frame whose window manager publishes no
  // extents. Such a window manager (twm) takes a shown window's new position for the corner
  // inside that border, and a window it first shows for the outer corner.
  int border = 0;
};

// The frame an X11 window manager will draw around a window that has not been shown yet, with
// the window's size, as the window manager estimates it; nothing where it gives no estimate.
std::optional<FrameOnScreen> frameOnScreenBeforeShowing(QWidget* window);

// Where the window's frame stands as the X server has it: its client area's place on the screen
// less the frame the window manager publishes (_NET_FRAME_EXTENTS), or, where it publishes none,
// the client's ancestor just below the root window (the client itself without a window manager).
// `extentsWritten`: the caller heard the window manager write the window's extents since it took
// the window into its frame, so they count whatever the root window says of it (a window manager
// that went away may take its words off the root window after another has put its own there).
// Nothing while the window is not on the screen, nor on other platforms.
std::optional<FrameOnScreen> frameOnScreen(const QWidget* window, bool extentsWritten);

// Asks the window manager to put the window's frame, its outer top-left corner, at the screen's
// pixel. The window must have its native window, and read its position as its frame's (Qt does so
// for a window moved before it first appears, or placed by its frame position).
void placeFrameOnScreen(QWidget* window, QPoint pixel);

// Forgets what is known of the running window manager (whether it publishes the frames it draws):
// it went away, another took its place, or the root window's words of what it offers changed.
void forgetManagerOnScreen();

// Asks for the window's size on the screen, in the screen's pixels, its position left as it is.
void resizeOnScreen(QWidget* window, QSize pixels);

// The border of the frame a window manager that publishes no extents (twm) draws around the
// window (FrameOnScreen::border), read whether or not the frame is mapped yet: 0 where the window
// manager publishes the window's extents or has not framed it; nothing where the X server does not
// tell, nor on other platforms.
std::optional<int> frameBorderOnScreen(const QWidget* window);

// Maps the window on the X server, behind Qt's back: a window Qt shows that the window manager
// unmapped.
void mapOnScreen(QWidget* window);

// Withdraws the window from the window manager behind Qt's back (ICCCM 4.1.4: unmapped, and the
// root window told so): a window Qt hides that the window manager mapped after all.
void withdrawOnScreen(QWidget* window);

// The window manager's ICCCM state of the window (WM_STATE): 0 Withdrawn, 1 Normal, 3 Iconic; -1
// where it has none, nor on other platforms.
int managerStateOnScreen(const QWidget* window);

// The desktop a window the program shows comes up on: the one the program's main window `main`
// stands on (_NET_WM_DESKTOP), or the current one where it stands on every desktop, tells none or
// is null. Nothing where the window manager keeps no more than one desktop (twm, no window manager,
// one without _NET_NUMBER_OF_DESKTOPS), nor on other platforms.
std::optional<std::uint32_t> desktopBeside(const QWidget* main);

// Puts the window on the desktop, as EWMH has a program ask for it: a window Qt shows by a request
// to the window manager, unless the window manager holds it (WM_STATE Normal or Iconic) on every
// desktop, or on that one as the window says (`whateverItSays`: asked all the same); a window Qt
// hides, or one it shows that the window manager holds in no state it wrote (not taken up yet, or
// taken up where the user is not, as openbox takes a window up on another desktop), by its
// _NET_WM_DESKTOP too, which the window manager reads as it next takes the window up. (A window
// manager that holds a window takes no heed of a change of that property: the request moves it.)
// Nothing while the window has no native window.
void putOnDesktop(QWidget* window, std::uint32_t desktop, bool whateverItSays = false);

// Tells the window manager that a window has no minimise button, in the hints it reads. Qt's
// Motif hints say so to most window managers; Openbox reads no hint about minimising but a
// window's type, and leaves the minimise button (and the minimising) off a tool bar's window
// only. Call when the native window exists, before the window first appears.
void markWithoutMinimise(QWidget* window);

// An icon as an X11 window manager reads it (_NET_WM_ICON): for each side, the picture `paint`
// gives at that side in the screen's own pixels, which is how the window manager shows it
// whatever scale Qt draws at, as its width, its height and its pixels, unpremultiplied ARGB row
// by row.
std::vector<uint32_t> windowManagerIcon(std::span<const int> sides, const std::function<QImage(int side)>& paint);

// Whether the platform's window manager takes the windows' icons from offerIconToWindowManager;
// elsewhere they go through Qt (QWidget::setWindowIcon).
bool windowManagerTakesIcons();

// How many of an icon's values (windowManagerIcon) go into a request of at most `most` values:
// all of them, or its first pictures, the smallest, that fit whole.
std::size_t iconValuesThatFit(std::span<const uint32_t> icon, std::size_t most);

// Hands the window manager the window's icon (windowManagerIcon), in place of what the window
// offered before. Where the X server takes no request as large (a server without the extension
// for big requests), the sides that fit are offered, from the smallest, and a warning says which.
// Nothing is offered or said where the connection to the X server is broken (another client killed
// it): Qt reports that itself, and ends.
void offerIconToWindowManager(QWidget* window, const std::vector<uint32_t>& icon);
// The same on the X11 connection `c`, for its X window `window`.
void offerIconOnConnection(xcb_connection_t* c, std::uint32_t window, const std::vector<uint32_t>& icon);

// Whether the platform stacks windows (raising one is meaningless on the offscreen platform).
bool platformStacksWindows();

}  // namespace lh::view
