// Screenshots on a real X11 desktop: runs the snapshot scenarios (tests/snapshots/*.snap) with
// the windows shown by the window manager, and at each line "snapshot NAME" saves every shown
// window with its frame, as NAME.<window>.png, for a person to look at. Run it through
// tools/check-desktop.sh --shots OUT_DIR (add QT_SCALE_FACTOR=2 for a high-density screen).
// Usage: lingheng-desktop-shots SNAP_DIR OUT_DIR [NAME_PART]
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/setup.h"
#include "qtview/view.h"
#include "desktop_check/snapshot_script.h"
#include "desktop_check/waits.h"
#include "desktop_check/x_frame.h"
#include "scenario/scenario.h"

namespace {

using lh::tools::frameOnX;

// The shown windows of the session, each with its form.
std::vector<std::pair<lh::Form*, QWidget*>> shownWindows(lh::scenario::Session& session, lh::view::View& view) {
  std::vector<std::pair<lh::Form*, QWidget*>> shown;
  for (lh::Form* form : session.program().windows()) {
    QWidget* w = view.window(*form);
    if (form->visible() && w != nullptr && w->isVisible()) shown.emplace_back(form, w);
  }
  return shown;
}

// Waits until every shown window is on the screen with its frame where the model puts it (the
// screen's pixel nearest to its twips), or the time for the window manager is up, and then until
// no frame has moved for a while, time in which the program paints.
void waitPlaced(xcb_connection_t* x, xcb_window_t root, lh::scenario::Session& session, lh::view::View& view) {
  const double scale = qApp->devicePixelRatio();
  const auto pixel = [scale](int twips) { return static_cast<int>(std::lround(twips / 15.0 * scale)); };
  const auto frameOf = [&](QWidget* w) { return frameOnX(x, root, static_cast<xcb_window_t>(w->winId())); };
  lh::tools::waitFor([&] {
    for (const auto& [form, w] : shownWindows(session, view)) {
      const QRect frame = frameOf(w);
      const bool exposed = w->windowHandle() != nullptr && w->windowHandle()->isExposed();
      if (!exposed || frame.isNull() || frame.topLeft() != QPoint(pixel(form->left()), pixel(form->top()))) return false;
    }
    return true;
  }, lh::tools::kPlaceMs);
  lh::tools::waitQuiet<std::vector<QRect>>([&] {
    std::vector<QRect> frames;
    for (const auto& shown : shownWindows(session, view)) frames.push_back(frameOf(shown.second));
    return frames;
  });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  lh::app::setUpApplication();
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* x = x11 != nullptr ? x11->connection() : nullptr;
  if (x == nullptr) {
    std::fprintf(stderr, "no X11 display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SNAP_DIR OUT_DIR [NAME_PART]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::filesystem::path out = argv[2];
  const std::string only = argc > 3 ? argv[3] : "";
  std::filesystem::create_directories(out);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".snap") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  int saved = 0;
  for (const auto& path : files) {
    if (!only.empty() && path.filename().string().find(only) == std::string::npos) continue;
    lh::scenario::Session session;
    lh::view::View view(session.program());
    std::ostringstream log;
    lh::tools::runSnapshotScript(path, session, log, [&](const std::string& name) {
      // The window manager maps and places the windows, the program paints them.
      waitPlaced(x, root, session, view);
      QScreen* screen = QGuiApplication::primaryScreen();
      const QPixmap desktop = screen->grabWindow(0);
      for (const auto& [form, w] : shownWindows(session, view)) {
        // The frame as the X server has it, in the screen's pixels (the desktop's picture is in them).
        const QRect pixels = frameOnX(x, root, static_cast<xcb_window_t>(w->winId()));
        if (pixels.isEmpty()) continue;
        const QImage image = desktop.copy(pixels).toImage();
        const auto file = out / (name + "." + form->name() + ".png");
        if (image.save(QString::fromStdString(file.string()))) ++saved;
      }
    });
    if (session.failed() + session.errors() != 0) std::fprintf(stderr, "%s\n", log.str().c_str());
  }
  std::printf("%d screenshots in %s\n", saved, out.string().c_str());
  return saved > 0 ? 0 : 1;
}
