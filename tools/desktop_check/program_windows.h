// The program's windows as a desktop check that runs the program in its own process finds them on
// the X server: a form's native window, and a round trip on Qt's connection. Shared by the desktop
// checks.
#pragma once

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "app/setup.h"
#include "forms/form.h"

namespace lh::tools {

// The form's native window; none where it has none yet (asking for its id would make one).
inline xcb_window_t nativeWindowOf(lh::app::Desktop& d, const lh::Form& form) {
  const QWidget* w = d.view().window(form);
  if (w == nullptr || !w->testAttribute(Qt::WA_WState_Created)) return XCB_WINDOW_NONE;
  return static_cast<xcb_window_t>(w->internalWinId());
}

// Everything the program asked of the X server through Qt has been handled once this returns, and
// every event the server sent it before is on its way to Qt.
inline void roundTripOnQts() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* qts = x11 != nullptr ? x11->connection() : nullptr;
  if (qts != nullptr) std::free(xcb_get_input_focus_reply(qts, xcb_get_input_focus(qts), nullptr));
}

}  // namespace lh::tools
