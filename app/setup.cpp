#include "app/setup.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "pictures/paint.h"
#include "typeface/fonts.h"
#include "qtview/pictures.h"
#include "qtview/style.h"
#include "windows.h"

namespace lh::app {

namespace {

// The face that stands in for 宋体: a Ming face with 宋体's metrics (every printable ASCII
// character half an em, ideographs an em) and, like 宋体, bitmap strikes for the small sizes.
constexpr typeface::StandInFace kSong{"宋体", "AR PL UMing CN", 11, 16};

void registerPictures() {
  // The about window's icon picture: the program icon on the window's face, drawn for the
  // screen's pixels.
  view::registerPicture({"program", 48, 48, [](QPainter& p) {
                           const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
                           p.fillRect(QRect(0, 0, 48, 48), face);
                           const int side = static_cast<int>(std::lround(48 * p.device()->devicePixelRatioF()));
                           p.drawImage(QRectF(0, 0, 48, 48), view::programIconAt(side));
                         }});
  // A drawing is built when its picture is first painted, not at start-up.
  for (const DrawnPicture& drawn : drawnPictures()) {
    view::registerPicture(
        {drawn.name, drawn.width, drawn.height, [make = drawn.make](QPainter& p) { pictures::paintDrawing(p, make()); }});
  }
}

// A moment after the main window has been painted, the pictures' Latin fonts are made, one
// size at a time between the user's events, while the program waits for the first of them.
class PrepareFacesAfterFirstPaint : public QObject {
 public:
  explicit PrepareFacesAfterFirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      pixelRatio_ = static_cast<QWidget*>(watched)->devicePixelRatioF();
      QTimer::singleShot(kAfterPaintMs, this, [this] { prepareNext(); });
    }
    return false;
  }

 private:
  static constexpr int kAfterPaintMs = 100;

  void prepareNext() {
    const auto sizes = pictures::drawnTextSizes();
    if (next_ >= sizes.size()) {
      deleteLater();
      return;
    }
    pictures::prepareTextSize(sizes[next_++], pixelRatio_);
    QTimer::singleShot(0, this, [this] { prepareNext(); });
  }

  std::size_t next_ = 0;
  double pixelRatio_ = 1;
};

}  // namespace

void setUpApplication() {
  // The class of the program's windows (WM_CLASS on X11) and its Wayland app id, as its menu
  // entry names them, whatever name the program was started by.
  QGuiApplication::setApplicationName(QStringLiteral("lingheng"));
  QGuiApplication::setDesktopFileName(QStringLiteral(LH_APP_ID));
  typeface::useStandInFace(kSong);
  QApplication::setFont(typeface::layoutFont("宋体", 10.5));
  QApplication::setStyle(view::makeStyle());
  registerPictures();
}

Desktop::Desktop() : program_(scheduler_), view_(program_) {
  scheduler_.attach(program_);
  registerWindows(program_);
  view_.centreOnScreen("Form1");
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  main_ = &startMainWindow(program_, area.width() * 15, area.height() * 15);
  new PrepareFacesAfterFirstPaint(view_.window(*main_));
}

Desktop::~Desktop() = default;

}  // namespace lh::app
