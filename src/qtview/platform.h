// The windowing platform: its choice before the application object exists, and what the view
// needs to know of the desktop's window manager.
#pragma once

#include <QImage>
#include <QMargins>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QWidget;

namespace lh::view {

// Under a Wayland session a program cannot place its own windows, yet every secondary window
// stands at a position computed from the main window's. When the session also offers X11
// (Xwayland) and the X11 platform plugin is installed, this selects it, with Wayland as the
// fallback. An explicit QT_QPA_PLATFORM is left alone. Call before QApplication is built.
void choosePlatformPlugin();

// The frame that the window manager will draw around a top-level window that has not been
// shown yet (title bar and borders), in logical pixels, so that the window can be placed by its
// outer size before it appears. Asks an X11 window manager for its estimate; elsewhere, or when
// the window manager does not answer, the platform's own figure (none on platforms without
// frames).
QMargins frameBeforeShowing(QWidget* window);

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

// Hands the window manager the window's icon (windowManagerIcon), in place of what the window
// offered before.
void offerIconToWindowManager(QWidget* window, const std::vector<uint32_t>& icon);

// Whether the platform stacks windows (raising one is meaningless on the offscreen platform).
bool platformStacksWindows();

}  // namespace lh::view
