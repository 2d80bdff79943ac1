// Choice of the windowing platform before the application object exists.
#pragma once

namespace lh::view {

// Under a Wayland session a program cannot place its own windows, yet every secondary window
// stands at a position computed from the main window's. When the session also offers X11
// (Xwayland) and the X11 platform plugin is installed, this selects it, with Wayland as the
// fallback. An explicit QT_QPA_PLATFORM is left alone. Call before QApplication is built.
void choosePlatformPlugin();

}  // namespace lh::view
