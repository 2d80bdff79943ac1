// The windowing platform: its choice before the application object exists, and what the view
// needs to know of the desktop's window manager.
#pragma once

#include <QMargins>

class QWidget;

namespace lh::view {

// Under a Wayland session a program cannot place its own windows, yet every secondary window
// stands at a position computed from the main window's. When the session also offers X11
// (Xwayland) and the X11 platform plugin is installed, this selects it, with Wayland as the
// fallback. An explicit QT_QPA_PLATFORM is left alone. Call before QApplication is built.
void choosePlatformPlugin();

// The frame that the window manager will draw around a top-level window that has not been
// shown yet (title bar and borders), so that the window can be placed by its outer size
// before it appears. Asks an X11 window manager for its estimate; elsewhere, or when the window
// manager does not answer, the platform's own figure (none on platforms without frames).
QMargins frameBeforeShowing(QWidget* window);

// Tells the window manager that a window has no minimise button, in the hints it reads. Qt's
// Motif hints say so to most window managers; Openbox reads no hint about minimising but a
// window's type, and leaves the minimise button (and the minimising) off a tool bar's window
// only. Call when the native window exists, before the window first appears.
void markWithoutMinimise(QWidget* window);

// Whether the platform stacks windows (raising one is meaningless on the offscreen platform).
bool platformStacksWindows();

}  // namespace lh::view
