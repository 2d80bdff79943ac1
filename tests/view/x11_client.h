// A connection of a test's own to the X server, as another client of the desktop has, what it
// reads of a window there, and the user's input through the server. Only where the program is
// built for X11.
#pragma once

#ifdef LH_HAVE_XCB

#include <QProcess>
#include <QStringList>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace lh {

struct Disconnect {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

inline bool viewable(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool result = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return result;
}

// Real input through the X server (XTEST), as a user's would arrive; whether it was made. The
// program's event loop does not turn meanwhile: the input outruns the program's handling of it.
inline bool xdotool(const QStringList& args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; }

}  // namespace lh

#endif  // LH_HAVE_XCB
