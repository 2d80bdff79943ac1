#include "qtview/native_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "forms/form.h"
#include "qtview/painted_icon.h"
#include "qtview/pictures.h"
#include "qtview/screen_pixels.h"
#include "qtview/veil.h"
#include "qtview/view.h"

namespace lh::view {
namespace {

// The sides a window offers from its creation: those a title bar or a task list shows, small
// enough to cost its first showing nothing that can be measured. Once painted, it offers every
// side the desktop may want, 16 to 256 pixels.
constexpr int kFirstIconSides[] = {16, 24, 32};

// The program's icon as the window manager takes it, made once and handed to every window.
const std::vector<uint32_t>& firstSidesForWindowManager() {
  static const std::vector<uint32_t> icon = windowManagerIcon(kFirstIconSides, programIconAt);
  return icon;
}
const std::vector<uint32_t>& everySideForWindowManager() {
  static const std::vector<uint32_t> icon = windowManagerIcon(kProgramIconSides, programIconAt);
  return icon;
}

// The icon as Qt hands it to other platforms: a side is painted when the platform first asks for
// it, and shared by every window.
const QIcon& programIconShared() {
  static const QIcon icon =
      paintedIcon(QList<int>(std::begin(kProgramIconSides), std::end(kProgramIconSides)), programIconAt);
  return icon;
}

ScreenPoint screenPoint(QPoint p) { return {p.x(), p.y()}; }
QPoint qPoint(ScreenPoint p) { return {p.x, p.y}; }

}  // namespace

NativeWindow::NativeWindow(QWidget& window, std::function<void()> destroyNative, ScreenWatch* watch, Form& form)
    : window_(window),
      destroyNative_(std::move(destroyNative)),
      watch_(watch),
      form_(&form),
      inScreenPixels_(watch != nullptr && placesInScreenPixels()) {
  if (inScreenPixels_) Veils::get();
  settleTimer_.setSingleShot(true);
  settleTimer_.setInterval(kSettleMs);
  QObject::connect(&settleTimer_, &QTimer::timeout, &window_, [this] {
    settling_ = false;
    checkStandingThroughQt();
  });
}

NativeWindow::~NativeWindow() = default;

void NativeWindow::offerIcon(IconOffer sides) {
  if (made_.iconOffer == IconOffer::Every) return;
  made_.iconOffer = sides;
  if (windowManagerTakesIcons()) {
    offerIconToWindowManager(&window_, sides == IconOffer::Every ? everySideForWindowManager() : firstSidesForWindowManager());
  } else if (!window_.testAttribute(Qt::WA_SetWindowIcon)) {
    window_.setWindowIcon(programIconShared());
  }
}

QPoint NativeWindow::twips() const { return form_ != nullptr ? QPoint(form_->left(), form_->top()) : QPoint(); }

QScreen* NativeWindow::screenAtTwips(QPoint twips) const {
  const QPointF logical(twips.x() / 15.0, twips.y() / 15.0);
  for (QScreen* on : QGuiApplication::screens()) {
    if (QRectF(on->geometry()).contains(logical)) return on;
  }
  return window_.screen();
}

QScreen* NativeWindow::screenAtPixel(QPoint pixel) const {
  for (QScreen* on : QGuiApplication::screens()) {
    const auto [scale, origin] = scaleAndOrigin(on);
    const QRectF area(origin, QSizeF(on->geometry().size()) * scale);
    if (area.contains(pixel)) return on;
  }
  return window_.screen();
}

std::pair<double, QPoint> NativeWindow::scaleAndOrigin(const QScreen* on) const {
  if (on != nullptr && on != window_.screen()) return {on->devicePixelRatio(), on->geometry().topLeft()};
  on = window_.screen();
  return {window_.devicePixelRatioF(), on != nullptr ? on->geometry().topLeft() : QPoint()};
}

QPoint NativeWindow::pixelOf(QPoint twips) const {
  const auto [scale, origin] = scaleAndOrigin(screenAtTwips(twips));
  return {pixelOfTwips(twips.x(), scale, origin.x()), pixelOfTwips(twips.y(), scale, origin.y())};
}

QPoint NativeWindow::twipsOf(QPoint pixel) const {
  const auto [scale, origin] = scaleAndOrigin(screenAtPixel(pixel));
  return {twipsOfPixel(pixel.x(), scale, origin.x()), twipsOfPixel(pixel.y(), scale, origin.y())};
}

QPoint NativeWindow::pixelOfLogicalPoint(QPoint logical) const {
  const auto [scale, origin] = scaleAndOrigin(screenAtTwips(logical * 15));
  return {pixelOfLogical(logical.x(), scale, origin.x()), pixelOfLogical(logical.y(), scale, origin.y())};
}

ScreenPoint NativeWindow::wanted() const { return screenPoint(pixelOf(twips())); }

void NativeWindow::centreInModel(QSize outer) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || form_ == nullptr) return;
  const QRect area = screen->availableGeometry();
  if (inScreenPixels_) {
    // In the screen's pixels: the area as Qt counts it, times the scale from the screen's corner.
    const double scale = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const auto centred = [scale](int start, int corner, int length, int outerLength) {
      return static_cast<int>(std::floor(corner + (start - corner) * scale + (length * scale - outerLength) / 2));
    };
    const QPoint pixel(centred(area.x(), origin.x(), area.width(), outer.width()),
                       centred(area.y(), origin.y(), area.height(), outer.height()));
    const QPoint at = twipsOf(pixel);
    form_->movedByUser(at.x(), at.y());
  } else {
    const QPoint logical(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    form_->movedByUser(logical.x() * 15, logical.y() * 15);
  }
}

void NativeWindow::make() {
  if (form_ == nullptr) return;
  // Made where the model puts its frame, to the logical pixel, on the screen it is to appear on:
  // a position given before the native window exists is the frame's, which Qt tells the window
  // manager. Once made, the widget holds that position as its own, so that a frame Qt learns of
  // before the window appears does not move it.
  const QPoint logical(px(twips().x()), px(twips().y()));
  if (QScreen* target = screenAtTwips(twips()); target != window_.screen()) window_.setScreen(target);
  // Made at the widget's own size too. A window let go of keeps the size its last native window
  // was given, which may be a pixel more than its own: at a scale that is not whole Qt hands the
  // window manager size increments of two of the screen's pixels, which metacity, mutter and marco
  // keep to. Made at that size, the window would be taken back to its own through a resize, which
  // Qt carries out by the client area: it tells the window manager to take the program's positions
  // for the client area's (Static gravity), and asks for the client area at the frame's place.
  window_.resize(window_.size().boundedTo(window_.maximumSize()).expandedTo(window_.minimumSize()));
  window_.move(logical);
  window_.winId();  // made
  window_.setGeometry(window_.geometry());
  made_.at = pixelOfLogicalPoint(logical);
  made_.byView = true;
  if (desktop_) putOnDesktop(&window_, *desktop_);
  // A window without a minimise button says so before it first appears.
  if (!form_->style().minimizeButton) markWithoutMinimise(&window_);
}

void NativeWindow::show(const QWidget* mainWindow) {
  if (form_ == nullptr) return;
  if (inScreenPixels_ && !made_.byView && window_.testAttribute(Qt::WA_WState_Created) && !window_.isVisible()) {
    // A native window made before the window first appears by another hand (its id asked for) is
    // made anew here, where the model puts its frame: Qt would take its position for the client
    // area's and tell the window manager so (Static gravity).
    destroyNative_();
  }
  const bool first = !window_.testAttribute(Qt::WA_WState_Created);
  if (!inScreenPixels_) {
    if (first) {
      window_.winId();  // made
      if (!form_->style().minimizeButton) markWithoutMinimise(&window_);
    }
    if (first && centre_) centreInModel(window_.size().grownBy(window_.windowHandle()->frameMargins()));
    centre_ = false;
    const bool minimised = (window_.windowState() & Qt::WindowMinimized) != 0;
    if (minimised) window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    placeThroughQt();
    if (made_.iconOffer == IconOffer::None) offerIcon(IconOffer::First);
    window_.show();
    if (platformStacksWindows()) window_.raise();
    window_.activateWindow();
    return;
  }
  if (first) {
    make();
    if (centre_) {
      // Centred by the outer size, with the frame the window manager says it will draw. Where it
      // says nothing before the window appears (twm), the client area is centred as if it had no
      // frame, and the frame drawn around it stays there: a window never moves by itself once it
      // has appeared.
      const std::optional<FrameOnScreen> estimate = frameOnScreenBeforeShowing(&window_);
      centreInModel(estimate ? estimate->outer : window_.size() * window_.devicePixelRatioF());
    }
  }
  centre_ = false;
  // A hidden window to appear on another screen than the one it stood on is made anew there:
  // moved there by the window manager, it would appear at the density of the screen it left, and
  // take that of its new screen only after.
  QScreen* target = screenAtTwips(twips());
  const bool anew = !first && !window_.isVisible() && target != nullptr && target != window_.screen();
  // On the main window's desktop, asked before the window is shown or brought to the front, so
  // that bringing it to the front takes the user nowhere else.
  desktop_ = mainWindow != &window_ ? desktopBeside(mainWindow) : std::nullopt;
  mainWindow_ = mainWindow;
  if (desktop_) putOnDesktop(&window_, *desktop_);
  conversation_.show(wanted(), anew);
}

void NativeWindow::hide() {
  placeQueued_ = false;
  if (!inScreenPixels_) {
    settling_ = false;
    settleTimer_.stop();
    window_.hide();
    return;
  }
  conversation_.hide();
}

// Every move of a shown window by the model comes today from an opener, which shows the window in
// the same handler: that showing places it at once, so that the queued placement finds it there.
// "Once the handler ends" holds because nothing in the view runs an event loop of its own (no
// exec, no processEvents) while a handler runs.
void NativeWindow::moved() {
  if (form_ == nullptr || !window_.isVisible() || std::exchange(placeQueued_, true)) return;
  QTimer::singleShot(0, &window_, [this] {
    if (!std::exchange(placeQueued_, false) || form_ == nullptr || !form_->visible()) return;
    if (inScreenPixels_) {
      conversation_.move(wanted());
    } else if (window_.isVisible()) {
      placeThroughQt();
    }
  });
}

bool NativeWindow::onItsWay() const {
  if (placeQueued_) return true;
  return inScreenPixels_ ? conversation_.onItsWay() : settling_;
}

void NativeWindow::heard(WindowNews news, std::uint64_t value) {
  switch (news) {
    case WindowNews::Mapped:
      conversation_.mapped();
      break;
    case WindowNews::Unmapped:
      conversation_.unmapped();
      break;
    case WindowNews::Destroyed:
      if (watch_ != nullptr) watch_->gone(window_.internalWinId());
      conversation_.destroyed();
      break;
    case WindowNews::Reparented:
      // Taken into a frame, or out of one: the extents written before are of another frame.
      made_.extentsPublished = false;
      conversation_.reparented(value != 0);
      break;
    case WindowNews::Moved:
      conversation_.moved();
      break;
    case WindowNews::FrameExtents:
      // The frame around the window told anew (a new window manager's, perhaps): where it stands
      // is looked at again.
      made_.extentsPublished = true;
      conversation_.moved();
      break;
    case WindowNews::ManagerState:
      conversation_.stateWritten();
      break;
    case WindowNews::Answered:
      conversation_.answered(value);
      break;
    case WindowNews::ManagerChanged:
      conversation_.managerChanged();
      break;
  }
  newsTakenWhenHandled();
}

// Qt takes each event in right after the program has heard it: the conversation acts once Qt has
// taken in all the events in hand, so that it never asks Qt to show a window Qt still holds mapped.
void NativeWindow::newsTakenWhenHandled() {
  if (std::exchange(newsQueued_, true)) return;
  QTimer::singleShot(0, &window_, [this] {
    newsQueued_ = false;
    if (form_ != nullptr) conversation_.newsTaken();
  });
}

void NativeWindow::showThroughQt(ScreenPoint frame) {
  if (!window_.testAttribute(Qt::WA_WState_Created)) make();
  const QPoint pixel = qPoint(frame);
  // On showing, a widget hands the platform its own geometry unless the two agree; they agree, so
  // that showing moves nothing.
  if (window_.geometry() != window_.windowHandle()->geometry()) window_.setGeometry(window_.windowHandle()->geometry());
  // The frame is put at the screen's pixel nearest to the model's position while the window is
  // unmapped: the window manager puts it there as it maps it.
  if (std::exchange(made_.at, std::nullopt) != pixel) placeFrameOnScreen(&window_, pixel);
  // A window hidden while minimised lets go of that state only once placed: Qt maps a window as it
  // does.
  if ((window_.windowState() & Qt::WindowMinimized) != 0) window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
  if (made_.iconOffer == IconOffer::None) offerIcon(IconOffer::First);
  window_.show();
  window_.raise();
  window_.activateWindow();
}

void NativeWindow::hideThroughQt() { window_.hide(); }

void NativeWindow::bringToFront() {
  if ((window_.windowState() & Qt::WindowMinimized) != 0) window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
  window_.raise();
  window_.activateWindow();
}

void NativeWindow::mapAgain() { mapOnScreen(&window_); }

void NativeWindow::withdrawAgain() { withdrawOnScreen(&window_); }

// Hidden through Qt first (Qt hides only a window that has its native window), then destroyed at
// once: a map request of it that the window manager has not handled yet finds no window.
void NativeWindow::dropNative() {
  if (watch_ != nullptr && window_.testAttribute(Qt::WA_WState_Created)) watch_->gone(window_.internalWinId());
  window_.hide();
  destroyNative_();
  made_ = Made{};
}

void NativeWindow::veil() { Veils::get().veil(window_); }

void NativeWindow::unveil() { Veils::get().unveil(window_); }

void NativeWindow::placeFrame(ScreenPoint request) { placeFrameOnScreen(&window_, qPoint(request)); }

std::optional<int> NativeWindow::frameBorder() {
  // Known without asking where the window manager publishes the frame's extents.
  if (made_.extentsPublished) return 0;
  return frameBorderOnScreen(&window_);
}

std::optional<WmServer::Standing> NativeWindow::standing() {
  const std::optional<FrameOnScreen> on = frameOnScreen(&window_, made_.extentsPublished);
  if (!on) return std::nullopt;
  return Standing{screenPoint(on->topLeft), on->border};
}

int NativeWindow::managerState() { return managerStateOnScreen(&window_); }

std::uint64_t NativeWindow::ask() { return watch_ != nullptr ? watch_->ask() : 0; }

// The user or the window manager moved the window: the model learns where it stands.
void NativeWindow::learn(ScreenPoint frame) {
  if (form_ == nullptr) return;
  const QPoint at = twipsOf(qPoint(frame));
  form_->movedByUser(at.x(), at.y());
}

// The new window manager may tell of its frames otherwise.
void NativeWindow::forgetManager() {
  made_.extentsPublished = false;
  forgetManagerOnScreen();
}

// The main window's desktop read again: the one the showing read may have been left out of date by
// a move the window manager had not handled yet. Asked whatever the window says of where it
// stands: it may say what the program wrote while the window manager held it elsewhere.
bool NativeWindow::toUsersDesktop() {
  if (!desktop_) return false;
  const std::optional<std::uint32_t> now = desktopBeside(mainWindow_);
  if (!now) return false;
  desktop_ = now;
  putOnDesktop(&window_, *now, true);
  return true;
}

void NativeWindow::placeThroughQt() {
  if (form_ == nullptr || !window_.testAttribute(Qt::WA_WState_Created)) return;
  placing_ = true;
  // The platform is asked to put the frame itself at the model's position, to the logical pixel.
  const QPoint logical(px(twips().x()), px(twips().y()));
  if (!window_.isVisible()) {
    // On showing, a widget hands the platform its own geometry unless the two agree: the widget
    // takes the geometry that puts the frame at the model's position, and the platform is asked
    // again to place the window by its frame.
    window_.windowHandle()->setFramePosition(logical);
    window_.setGeometry(window_.windowHandle()->geometry());
  }
  window_.windowHandle()->setFramePosition(logical);
  // Where Qt reads the frame placed there, which at a scale that is not whole may be a logical
  // pixel off (it rounds the client area's position and the frame apart).
  placedAt_ = window_.windowHandle()->framePosition();
  placing_ = false;
  if (platformStacksWindows()) {
    // Until the window manager has put the window there, the platform reports passing positions.
    settling_ = true;
    settleTimer_.start();
  }
}

void NativeWindow::moveEvent() {
  // On X11 the X server's news of every move makes the conversation look; elsewhere Qt reports a
  // move that changes the logical pixel.
  if (!inScreenPixels_) checkStandingThroughQt();
}

void NativeWindow::checkStandingThroughQt() {
  if (form_ == nullptr || !window_.isVisible() || placing_ || placeQueued_) return;
  const QPoint now = window_.pos();
  if (settling_) {
    // Qt reports passing positions until the window stands where it was put.
    if (now != placedAt_) return;
    settling_ = false;
    settleTimer_.stop();
    return;
  }
  if (now == placedAt_) return;
  // The user or the window manager moved the window: the model learns where it stands.
  placedAt_ = now;
  form_->movedByUser(now.x() * 15, now.y() * 15);
}

// A window of a fixed size changes its size only when it comes to a screen of another density:
// Qt keeps its size in the screen's pixels, so that the window would show a part of its client
// area, or more than all of it. It takes its own size again once the events in hand are handled.
// On X11 the size alone is asked of the X server, in the new screen's pixels, and Qt learns it
// from there: a resize through Qt would turn its hold on the window's position to the client
// area's, so that it told the window manager to take the program's positions for the client
// area's (Static gravity) and no longer the frame's, and move the window by Qt's rounding of it.
// Where the native window has that size already, the widget took its size in pixels at another
// screen's density: Qt held the window on that screen for a moment (on a busy machine, while the
// window manager frames a window just made on the denser screen), and, the size in pixels
// staying, tells the widget nothing more. The widget is then told to take its native window's
// place and size again.
void NativeWindow::resizeEvent(QResizeEvent* event, bool fixedSize) {
  if (!fixedSize || !window_.testAttribute(Qt::WA_WState_Created) || !event->oldSize().isValid() ||
      event->oldSize() == event->size() || window_.size() == window_.minimumSize()) {
    return;
  }
  if (std::exchange(resizeQueued_, true)) return;
  QTimer::singleShot(0, &window_, [this] {
    resizeQueued_ = false;
    if (window_.size() == window_.minimumSize()) return;
    QWindow* native = window_.windowHandle();
    if (inScreenPixels_ && native != nullptr && native->size() == window_.minimumSize()) {
      QResizeEvent resized(native->size(), window_.size());
      QCoreApplication::sendEvent(native, &resized);
      QMoveEvent moved(native->position(), window_.pos());
      QCoreApplication::sendEvent(native, &moved);
    } else if (inScreenPixels_) {
      resizeOnScreen(&window_, window_.minimumSize() * window_.devicePixelRatioF());
    } else {
      window_.resize(window_.minimumSize());
    }
  });
}

}  // namespace lh::view
