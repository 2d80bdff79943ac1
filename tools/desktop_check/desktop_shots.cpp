// Screenshots on a real X11 desktop: runs the snapshot scenarios (tests/snapshots/*.snap) with
// the windows shown by the window manager, and at each line "snapshot NAME" saves every shown
// window with its frame, as NAME.<window>.png, for a person to look at. Run it through
// tools/check-desktop.sh --shots OUT_DIR (add QT_SCALE_FACTOR=2 for a high-density screen).
// Usage: lingheng-desktop-shots SNAP_DIR OUT_DIR [NAME_PART]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/setup.h"
#include "qtview/view.h"
#include "desktop_check/snapshot_script.h"
#include "desktop_check/x_frame.h"
#include "scenario/scenario.h"

namespace {

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
      settle(400);
      QScreen* screen = QGuiApplication::primaryScreen();
      const QPixmap desktop = screen->grabWindow(0);
      for (lh::Form* form : session.program().windows()) {
        QWidget* w = view.window(*form);
        if (!form->visible() || w == nullptr || !w->isVisible()) continue;
        // The frame as the X server has it, in the screen's pixels (the desktop's picture is in them).
        const QRect pixels = lh::tools::frameOnX(x, root, static_cast<xcb_window_t>(w->winId()));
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
