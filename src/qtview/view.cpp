#include "qtview/view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "forms/user.h"
#include "forms/drawing.h"
#include "typeface/fonts.h"
#include "qtview/painted_icon.h"
#include "qtview/pictures.h"
#include "qtview/platform.h"
#include "qtview/screen_pixels.h"
#include "qtview/widgets.h"

namespace lh::view {

int px(int twips) { return static_cast<int>(std::lround(static_cast<double>(twips) / 15.0)); }

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Multi-line boxes hold CR LF in the model; the widget shows plain line breaks.
QString displayLines(const std::string& s) {
  QString text = qs(s);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QColor toQColor(const Colour& c) {
  const QPalette pal = QApplication::palette();
  switch (c.system) {
    case SystemColour::WindowBackground:
      return pal.color(QPalette::Active, QPalette::Base);
    case SystemColour::ButtonFace:
      return pal.color(QPalette::Active, QPalette::Button);
    case SystemColour::WindowText:
      return pal.color(QPalette::Active, QPalette::WindowText);
    case SystemColour::GrayText:
      return pal.color(QPalette::Disabled, QPalette::WindowText);
    case SystemColour::None:
      break;
  }
  return QColor(static_cast<int>((c.rgb >> 16) & 0xFF), static_cast<int>((c.rgb >> 8) & 0xFF),
                static_cast<int>(c.rgb & 0xFF));
}

QFont toQFont(const Font& f) { return typeface::layoutFont(f.family, f.points, f.bold); }

QString menuText(const std::string& caption) {
  QString text = qs(caption);
  text.replace(QStringLiteral("&"), QStringLiteral("&&"));
  return text;
}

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

const QCursor& handCursorShape() {
  static const QCursor cursor(QPixmap::fromImage(handCursor()), 6, 1);
  return cursor;
}

}  // namespace

// The top-level widget of one window.
class FormWindow : public QWidget {
 public:
  FormWindow(View& view, Form& form);

  Form* form;  // null once the model's window is gone
  View& view;
  QWidget* client = nullptr;
  QMenuBar* menuBar = nullptr;
  std::map<const Control*, QWidget*> widgets;
  std::map<const Control*, QAction*> actions;  // leaf menu entries and separators
  std::map<const Control*, QMenu*> menus;      // menu entries with entries of their own
  std::map<const Control*, std::vector<std::string>> lists;  // the entries a combo box shows
  bool built = false;
  bool building = false;  // the widgets are being made
  // Where the frame stands once our last placement has reached the screen, as the view reads a
  // window's position (standing): in the screen's pixels where it places windows in them (X11),
  // in Qt's logical pixels elsewhere.
  QPoint placedAt;
  // Where the native window was made, in the screen's pixels, until its first placement: a window
  // made where the model puts it needs no move before it first appears.
  std::optional<QPoint> madeAt;
  bool placing = false;   // a placement of ours is being made: the moves it makes are not the user's
  bool placeQueued = false;  // the model moved the shown window; it is placed once the handler ends
  bool settling = false;  // a placement of ours is on its way to the screen
  bool heardSincePlaced = false;  // the X server has said something of the window since then
  bool centre = false;    // centred on its screen by its outer size as it first appears
  bool lookQueued = false;  // a look at where the window stands is queued
  int frameBorder = 0;  // the X border of its frame (FrameOnScreen::border)
  QTimer settleTimer;
  QElapsedTimer placedTime;  // since our last placement

  // On X11, what the X server and the window manager have said of the native window.
  bool mapAsked = false;  // shown, and the window manager has not mapped it yet
  bool mapped = false;    // mapped, as the X server last said
  bool borderKnown = false;  // frameBorder holds the border of the frame it was last mapped in
  bool extentsPublished = false;  // the window manager publishes the frame it draws around it
  bool managerStates = false;     // the window manager has written its ICCCM state
  // Hidden by the model, and the window manager has not yet handled the withdrawal (ICCCM 4.1.4);
  // whether it has said that it holds the window withdrawn since: by taking its state away, or by
  // the write of its state that answers the withdrawal, after the one that answers a showing it
  // had not handled yet.
  bool withdrawing = false;
  bool managerWithdrew = false;
  int stateWritesToCome = 0;
  QElapsedTimer withdrawnTime;  // since the window was withdrawn
  bool showWaits = false;  // the model shows the window, which waits for that word to be shown
  bool placeAtMap = false;  // a placement waits for the window manager to map the window
  bool newsQueued = false;  // the X server's news is taken in once the events in hand are handled
  QTimer withdrawalTimer;   // shows a window whose withdrawal the window manager never answers
  bool resizeQueued = false;  // the window takes its own size again once the handler ends

  // The sides of its icon the window has offered: none, the first ones, or every one.
  enum class IconOffer { None, First, Every } iconOffer = IconOffer::None;
  static constexpr int kSettleMs = 700;  // longest a window manager takes to put a window up
  // While the X server reports the window moving, the settling waits for a quiet time, up to this
  // long after the placement: a window manager slowed by a busy machine keeps moving it for longer.
  static constexpr int kSettleMostMs = 3000;
  // Longest a window withdrawn waits for the window manager's word before it is shown again: a
  // window manager that holds to ICCCM answers well within it even when it is starved.
  static constexpr int kWithdrawalMostMs = 5000;
  const bool inScreenPixels = placesInScreenPixels();
  // The context of every connection from the widgets and menus to the model. Declared last, it
  // goes first as the window is destroyed: the widgets that go after it, and emit signals as
  // they go (a box losing the focus), reach no slot that reads this half-destroyed window.
  QObject wiring;

  // Offers the window manager the program's icon at its first sides or at every side.
  void offerIcon(IconOffer sides);
  // The screen that holds a position in twips, as Qt takes a logical position: the first in Qt's
  // list whose logical area holds it, else the window's own.
  QScreen* screenAt(QPoint twips) const;
  // A screen's pixels to the logical pixel, and its top-left corner: of the window's screen, or
  // of the one given.
  std::pair<double, QPoint> scaleAndOrigin(const QScreen* on = nullptr) const;
  // The model's position as a pixel of the screen that holds it, where Qt puts a logical
  // position, and a pixel of the window's screen as the model's position (twips).
  QPoint pixelOf(QPoint twips) const;
  QPoint pixelOfLogicalPoint(QPoint logical) const;
  QPoint twipsOf(QPoint pixel) const;
  // Where the frame stands now, as the view reads positions, with the frame around the client
  // area and the window's outer size; nothing while the platform does not tell.
  std::optional<QPoint> standing(QMargins& frame, QSize& outer);
  // The model's position centres the window's outer size on its screen.
  void centreInModel(QSize outer);
  // Takes in the X server's news of the window (on X11).
  void heard(WindowNews news);
  // What the news asks for, once the events in hand are handled: a showing that waited for the
  // window manager's word, a placement that waited for the map.
  void takeNews();
  // Whether the window manager has handled the window's last withdrawal, so that it may be mapped
  // again (ICCCM 4.1.4).
  bool withdrawalHandled();
  // Looks where the window stands once the events in hand are handled (on the X server's word
  // that it moved).
  void lookWhereItStands();
  // A window that stands elsewhere than we put it was moved by the user or the window manager.
  void checkStanding();
  // Our placement has had the time to reach the screen.
  void settle();

  // Builds the widgets when the window is first needed: shown, grabbed or asked for a widget.
  void ensureBuilt();
  // Shows the window at its place, restored if minimised, in front and with the keyboard; on X11,
  // once the window manager has handled its last withdrawal.
  void showByModel();
  // Hides the window: withdraws it from the window manager.
  void hideByModel();
  // Whether what the model last asked of the window's showing or place is still on its way to the
  // screen.
  bool onItsWay() const;
  // Puts the window where the model says, and waits for it to stand there.
  void place();
  // Places the shown window once the events in hand are handled: a handler that sets its Left and
  // then its Top moves it once, straight to its place.
  void placeWhenHandled();
  void sync(Control& control, Prop prop);
  void syncAll(Control& control);
  // Selects the model's row in a combo box, its text as the model's rules leave it.
  void showListIndex(Combo& combo, const Control& control);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QWidget* create(Control& control, QWidget* parent);
  void wire(Control& control, QWidget* widget);
  void buildMenus();
};

FormWindow::FormWindow(View& v, Form& f) : QWidget(nullptr), form(&f), view(v) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (f.style().minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
  if (!f.style().taskbarEntry) flags |= Qt::Tool;
  setWindowFlags(flags);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(qs(f.caption()));
  setFont(toQFont(Font{}));
  settleTimer.setSingleShot(true);
  settleTimer.setInterval(kSettleMs);
  QObject::connect(&settleTimer, &QTimer::timeout, this, [this] { settle(); });
  withdrawalTimer.setSingleShot(true);
  QObject::connect(&withdrawalTimer, &QTimer::timeout, this, [this] {
    if (showWaits && form != nullptr && form->visible()) showByModel();
  });
}

void FormWindow::offerIcon(IconOffer sides) {
  if (windowManagerTakesIcons()) {
    offerIconToWindowManager(this, sides == IconOffer::Every ? everySideForWindowManager() : firstSidesForWindowManager());
  } else if (!testAttribute(Qt::WA_SetWindowIcon)) {
    setWindowIcon(programIconShared());
  }
}

// A window offers its small icons from its creation, so that the window manager never shows one
// of its own in their place, and every side once it has been painted for the first time: all
// of them (some 350 KB) on their way to the window manager as the window first appears would
// hold that up by milliseconds.
void FormWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // (A picture of a hidden window, grabbed, is no showing.)
  if (iconOffer == IconOffer::Every || !isVisible()) return;
  iconOffer = IconOffer::Every;
  QTimer::singleShot(0, this, [this] { offerIcon(IconOffer::Every); });
}

void FormWindow::ensureBuilt() {
  if (built || form == nullptr) return;
  built = true;
  building = true;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (form->style().hasMenu) {
    menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    buildMenus();
  }
  client = new QWidget(this);
  client->setFixedSize(px(form->clientWidth()), px(form->clientHeight()));
  layout->addWidget(client);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  for (Control* c : form->controls()) {
    if (c->kind() == Kind::Timer || c->kind() == Kind::Menu) continue;
    QWidget* parent = client;
    if (c->container() != nullptr) {
      const auto it = widgets.find(c->container());
      if (it != widgets.end()) parent = it->second;
    }
    QWidget* w = create(*c, parent);
    w->setObjectName(qs(form->name() + "." + c->name()));
    widgets[c] = w;
    syncAll(*c);
    wire(*c, w);
  }

  // Tab order by tab index among the controls that take the focus.
  std::vector<std::pair<int, QWidget*>> order;
  for (Control* c : form->controls()) {
    const auto it = widgets.find(c);
    if (it == widgets.end() || c->tabIndex() < 0) continue;
    // A check box or option button takes the focus through its indicator.
    QWidget* taker = it->second->focusProxy() != nullptr ? it->second->focusProxy() : it->second;
    if (taker->focusPolicy() == Qt::NoFocus) continue;
    order.emplace_back(c->tabIndex(), taker);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1].second, order[i].second);

  building = false;
  // The size is settled now, so that the first showing does not resize the window: a resize
  // there would make the platform take the position as that of the client area.
  layout->activate();
  // The focus is where the window's code put it, else on the first control in tab order that
  // takes it, as the window is first shown.
  QWidget* first = nullptr;
  if (Control* focus = form->focus()) {
    if (const auto it = widgets.find(focus); it != widgets.end()) first = it->second;
  }
  for (std::size_t i = 0; first == nullptr && i < order.size(); ++i) {
    QWidget* w = order[i].second;
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(this)) first = w;
  }
  if (first != nullptr) first->setFocus(Qt::OtherFocusReason);
}

QScreen* FormWindow::screenAt(QPoint twips) const {
  const QPointF logical(twips.x() / 15.0, twips.y() / 15.0);
  for (QScreen* on : QGuiApplication::screens()) {
    if (QRectF(on->geometry()).contains(logical)) return on;
  }
  return screen();
}

std::pair<double, QPoint> FormWindow::scaleAndOrigin(const QScreen* on) const {
  if (on != nullptr && on != screen()) return {on->devicePixelRatio(), on->geometry().topLeft()};
  on = screen();
  return {devicePixelRatioF(), on != nullptr ? on->geometry().topLeft() : QPoint()};
}

QPoint FormWindow::pixelOf(QPoint twips) const {
  const auto [scale, origin] = scaleAndOrigin(screenAt(twips));
  return {pixelOfTwips(twips.x(), scale, origin.x()), pixelOfTwips(twips.y(), scale, origin.y())};
}

QPoint FormWindow::pixelOfLogicalPoint(QPoint logical) const {
  const auto [scale, origin] = scaleAndOrigin(screenAt(logical * 15));
  return {pixelOfLogical(logical.x(), scale, origin.x()), pixelOfLogical(logical.y(), scale, origin.y())};
}

QPoint FormWindow::twipsOf(QPoint pixel) const {
  const auto [scale, origin] = scaleAndOrigin();
  return {twipsOfPixel(pixel.x(), scale, origin.x()), twipsOfPixel(pixel.y(), scale, origin.y())};
}

void FormWindow::place() {
  placeQueued = false;
  if (form == nullptr || !testAttribute(Qt::WA_WState_Created)) return;
  const QPoint twips(form->left(), form->top());
  if (inScreenPixels) {
    // The window manager is asked once to put the frame at the screen's pixel nearest to the
    // model's position: Qt's own placement reaches whole logical pixels only, every second or
    // third pixel of a denser screen, and would move a shown window twice. Qt learns where the
    // window stands from the X server, as after a move by the user.
    const QPoint pixel = pixelOf(twips);
    if (isVisible() && mapAsked) {
      // Shown, and the window manager has not put it up yet: it puts it where it was asked to
      // before. A move to another place is asked of it once it has, with the border of the frame
      // it drew known (twm takes a shown window's new position for the corner inside it).
      placeAtMap = pixel != placedAt;
      return;
    }
    placeAtMap = false;
    placedAt = pixel;
    if (!isVisible()) {
      // On showing, a widget hands the platform its own geometry unless the two agree; they
      // agree, so that showing moves nothing.
      if (geometry() != windowHandle()->geometry()) setGeometry(windowHandle()->geometry());
    }
    if (std::exchange(madeAt, std::nullopt) != placedAt) {
      int border = 0;
      if (isVisible()) {
        // Known once the program has looked where the window stands since it was mapped; asked
        // here where a placement comes before that, where the window manager publishes no
        // extents.
        if (!borderKnown) {
          frameBorder = extentsPublished ? 0 : frameBorderOnScreen(this).value_or(frameBorder);
          borderKnown = true;
        }
        border = frameBorder;
      }
      placeFrameOnScreen(this, placedAt + QPoint(border, border));
    }
  } else {
    placing = true;
    // The platform is asked to put the frame itself at the model's position, to the logical pixel.
    const QPoint logical(px(twips.x()), px(twips.y()));
    if (!isVisible()) {
      // On showing, a widget hands the platform its own geometry unless the two agree: the widget
      // takes the geometry that puts the frame at the model's position, and the platform is asked
      // again to place the window by its frame.
      windowHandle()->setFramePosition(logical);
      setGeometry(windowHandle()->geometry());
    }
    windowHandle()->setFramePosition(logical);
    // Where Qt reads the frame placed there, which at a scale that is not whole may be a logical
    // pixel off (it rounds the client area's position and the frame apart).
    placedAt = windowHandle()->framePosition();
    placing = false;
  }
  if (platformStacksWindows()) {
    // Until the window manager has put the window there, the platform reports passing positions.
    settling = true;
    heardSincePlaced = false;
    placedTime.start();
    settleTimer.start();
  }
}

// Every move of a shown window by the model comes today from an opener, which shows the window in
// the same handler: that showing places it at once and drops the queued placement, so that the
// timer only keeps the two immediate placements, after its Left and after its Top, from
// happening. "Once the handler ends" holds because nothing in the view runs an event loop of its
// own (no exec, no processEvents) while a handler runs.
void FormWindow::placeWhenHandled() {
  if (std::exchange(placeQueued, true)) return;
  QTimer::singleShot(0, this, [this] {
    if (placeQueued) place();
  });
}

bool FormWindow::withdrawalHandled() {
  if (!withdrawing) return true;
  // The window manager has mapped the window where it was asked to, unmapped it, and says that it
  // holds it withdrawn, or has never said anything of its state (there is no window manager, or
  // one that keeps none). One that does not answer at all is given up on after a while.
  const bool handled =
      (!mapAsked && !mapped && (!managerStates || managerWithdrew)) || withdrawnTime.elapsed() >= kWithdrawalMostMs;
  if (handled) withdrawing = false;
  return handled;
}

void FormWindow::showByModel() {
  ensureBuilt();
  QScreen* target = inScreenPixels ? screenAt(QPoint(form->left(), form->top())) : nullptr;
  if (target != nullptr && target != screen() && testAttribute(Qt::WA_WState_Created) && !isVisible()) {
    // A hidden window to appear on another screen than the one it stood on is made anew there:
    // moved there by the window manager, it would appear at the density of the screen it left,
    // and take that of its new screen only after. The window manager knows nothing of the new
    // native window, so that no withdrawal waits.
    destroy();
    madeAt.reset();
    mapAsked = mapped = borderKnown = extentsPublished = managerStates = false;
    withdrawing = managerWithdrew = false;
    stateWritesToCome = 0;
    settling = false;
    settleTimer.stop();
    iconOffer = IconOffer::None;
  }
  if (inScreenPixels && !withdrawalHandled()) {
    // ICCCM 4.1.4: a window the program withdrew is mapped again only once the window manager has
    // handled the withdrawal. Mapped before, while the window manager still maps it for a showing
    // it has not handled yet, the map would ask nothing of it, and the withdrawal, handled last,
    // would take the window away.
    showWaits = true;
    if (!withdrawalTimer.isActive()) {
      withdrawalTimer.start(static_cast<int>(std::max<qint64>(1, kWithdrawalMostMs - withdrawnTime.elapsed())));
    }
    return;
  }
  showWaits = false;
  withdrawalTimer.stop();
  const bool first = !testAttribute(Qt::WA_WState_Created);
  if (first) {
    // The native window is made before the window first appears, so that every showing places
    // the window alike. A window without a minimise button says so before it first appears.
    if (inScreenPixels) {
      // Made where the model puts its frame, to the logical pixel: a position given before the
      // native window exists is the frame's, which Qt tells the window manager. Once made, the
      // widget holds that position as its own, so that a frame Qt learns of before the window
      // appears does not move it.
      const QPoint logical(px(form->left()), px(form->top()));
      // Made on the screen it is to appear on, at that screen's density.
      if (target != nullptr && target != screen()) setScreen(target);
      move(logical);
      QWidget::create();
      setGeometry(geometry());
      madeAt = pixelOfLogicalPoint(logical);
    } else {
      QWidget::create();
    }
    if (!form->style().minimizeButton) markWithoutMinimise(this);
  }
  if (centre && first) {
    // Centred by the outer size, with the frame the window manager says it will draw. Where it
    // says nothing before the window appears (twm), the client area is centred as if it had no
    // frame, and the frame drawn around it stays there: a window never moves by itself once it
    // has appeared.
    if (inScreenPixels) {
      const std::optional<FrameOnScreen> estimate = frameOnScreenBeforeShowing(this);
      centreInModel(estimate ? estimate->outer : size() * devicePixelRatioF());
    } else {
      centreInModel(size().grownBy(windowHandle()->frameMargins()));
    }
  }
  centre = false;
  // A minimised window is restored first: it comes up again like a hidden one. A window hidden
  // while minimised lets go of that state only once placed: Qt maps a window as it does.
  const bool minimised = (windowState() & Qt::WindowMinimized) != 0;
  const bool hidden = !isVisible();
  if (minimised && !hidden) setWindowState(windowState() & ~Qt::WindowMinimized);
  place();
  if (minimised && hidden) setWindowState(windowState() & ~Qt::WindowMinimized);
  if (iconOffer == IconOffer::None) {
    iconOffer = IconOffer::First;
    offerIcon(IconOffer::First);
  }
  // The window manager maps the window in its own time.
  if (inScreenPixels && (hidden || minimised)) mapAsked = !mapped;
  show();
  if (platformStacksWindows()) raise();
  activateWindow();
}

void FormWindow::hideByModel() {
  showWaits = false;
  withdrawalTimer.stop();
  if (!isVisible()) return;
  if (inScreenPixels) {
    withdrawing = true;
    managerWithdrew = false;
    stateWritesToCome = mapAsked ? 2 : 1;
    withdrawnTime.start();
  }
  hide();
}

bool FormWindow::onItsWay() const { return showWaits || placeQueued || placeAtMap || settling || mapAsked; }

void FormWindow::centreInModel(QSize outer) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || form == nullptr) return;
  const QRect area = screen->availableGeometry();
  if (inScreenPixels) {
    // In the screen's pixels: the area as Qt counts it, times the scale from the screen's corner.
    const double scale = devicePixelRatioF();
    const QPoint origin = screen->geometry().topLeft();
    const auto centred = [scale](int start, int corner, int length, int outerLength) {
      return static_cast<int>(std::floor(corner + (start - corner) * scale + (length * scale - outerLength) / 2));
    };
    const QPoint pixel(centred(area.x(), origin.x(), area.width(), outer.width()),
                       centred(area.y(), origin.y(), area.height(), outer.height()));
    const QPoint twips = twipsOf(pixel);
    form->movedByUser(twips.x(), twips.y());
  } else {
    const QPoint logical(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    form->movedByUser(logical.x() * 15, logical.y() * 15);
  }
}

std::optional<QPoint> FormWindow::standing(QMargins& frame, QSize& outer) {
  if (inScreenPixels) {
    const std::optional<FrameOnScreen> on = frameOnScreen(this);
    if (!on) return std::nullopt;
    frame = on->frame;
    outer = on->outer;
    frameBorder = on->border;
    borderKnown = true;
    return on->topLeft;
  }
  const QRect whole = frameGeometry();
  const QRect inner = geometry();
  frame = QMargins(inner.left() - whole.left(), inner.top() - whole.top(), whole.right() - inner.right(),
                   whole.bottom() - inner.bottom());
  outer = whole.size();
  return pos();
}

void FormWindow::heard(WindowNews news) {
  switch (news) {
    case WindowNews::Mapped:
      mapped = true;
      mapAsked = false;
      borderKnown = false;  // a frame of its own for each time it is managed
      break;
    case WindowNews::Unmapped:
      mapped = false;
      break;
    case WindowNews::FrameExtents:
      extentsPublished = true;
      break;
    case WindowNews::ManagerState:
      managerStates = true;
      if (withdrawing && --stateWritesToCome <= 0) managerWithdrew = true;
      break;
    case WindowNews::ManagerStateGone:
      managerStates = true;
      if (withdrawing) managerWithdrew = true;
      break;
    case WindowNews::Moved:
      break;
  }
  if (news != WindowNews::ManagerState && news != WindowNews::ManagerStateGone) {
    heardSincePlaced = true;
    lookWhereItStands();
  }
  if (!showWaits && !placeAtMap) return;  // nothing waits for the news
  if (std::exchange(newsQueued, true)) return;
  QTimer::singleShot(0, this, [this] { takeNews(); });
}

void FormWindow::takeNews() {
  newsQueued = false;
  if (form == nullptr) return;
  if (showWaits) {
    if (form->visible() && withdrawalHandled()) showByModel();
    return;
  }
  if (placeAtMap && !mapAsked && isVisible()) place();
}

void FormWindow::lookWhereItStands() {
  if (settling) {
    // While a placement of ours settles, the settle timer looks, a quiet time after the window
    // last moved: a look at every step of the window manager's putting the window up would hold
    // the window's first painting up with questions to the X server.
    if (placedTime.elapsed() < kSettleMostMs) settleTimer.start();
    return;
  }
  if (std::exchange(lookQueued, true)) return;
  QTimer::singleShot(0, this, [this] {
    lookQueued = false;
    checkStanding();
  });
}

void FormWindow::checkStanding() {
  // (A placement on its way decides where the window stands.)
  if (form == nullptr || !isVisible() || placing || placeQueued || placeAtMap) return;
  QMargins frame;
  QSize outer;
  const std::optional<QPoint> now = standing(frame, outer);
  if (!now) return;
  if (settling) {
    // Off X11, on Qt's word of every move, which reports passing positions until the window
    // stands where we put it.
    if (*now != placedAt) return;
    settling = false;
    settleTimer.stop();
    return;
  }
  if (*now == placedAt) return;
  // The user or the window manager moved the window: the model learns where it stands.
  placedAt = *now;
  const QPoint twips = inScreenPixels ? twipsOf(*now) : *now * 15;
  form->movedByUser(twips.x(), twips.y());
}

void FormWindow::settle() {
  if (!settling) return;
  if (form == nullptr || !isVisible()) {
    settling = false;
    return;
  }
  QMargins frame;
  QSize outer;
  const std::optional<QPoint> now = standing(frame, outer);
  if (!heardSincePlaced && (!now || *now != placedAt) && placedTime.elapsed() < kSettleMostMs) {
    // A window manager that answers late has not put the window up, or where it was asked, yet:
    // the X server has said nothing of the window since.
    settleTimer.start();
    return;
  }
  settling = false;
  // The window manager put the window elsewhere, or the user moved it meanwhile.
  checkStanding();
}

void FormWindow::buildMenus() {
  for (Control* c : form->controls()) {
    if (c->kind() != Kind::Menu) continue;
    const bool hasEntries = std::any_of(form->controls().begin(), form->controls().end(),
                                        [c](const Control* o) { return o->container() == c; });
    QMenu* parentMenu = nullptr;
    if (c->container() != nullptr) {
      const auto it = menus.find(c->container());
      if (it == menus.end()) continue;
      parentMenu = it->second;
    }
    if (hasEntries || c->container() == nullptr) {
      QMenu* menu = parentMenu != nullptr ? parentMenu->addMenu(menuText(c->caption()))
                                          : menuBar->addMenu(menuText(c->caption()));
      menus[c] = menu;
      menu->setEnabled(c->enabled());
      menu->menuAction()->setVisible(c->visible());
      continue;
    }
    QAction* action = nullptr;
    if (c->isSeparator()) {
      action = parentMenu->addSeparator();
    } else {
      action = parentMenu->addAction(menuText(c->caption()));
      action->setEnabled(c->enabled());
      Control* entry = c;
      QObject::connect(action, &QAction::triggered, &wiring, [this, entry] {
        if (form != nullptr) user::menu(*entry);
      });
    }
    action->setVisible(c->visible());
    actions[c] = action;
  }
}

QWidget* FormWindow::create(Control& c, QWidget* parent) {
  switch (c.kind()) {
    case Kind::TextBox:
      if (c.multiLine()) {
        auto* box = new MultiBox(parent);
        // A box laid out without a scroll bar never shows one.
        box->setVerticalScrollBarPolicy(c.scrollBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box->document()->setDocumentMargin(2);
        return box;
      } else {
        auto* box = new LineBox(parent);
        box->setMaxChars(c.maxLength());
        return box;
      }
    case Kind::ComboBox:
      return new Combo(parent);
    case Kind::Label: {
      auto* label = new ClickLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(c.wordWrap());
      label->setFocusPolicy(Qt::NoFocus);
      return label;
    }
    case Kind::Button: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      return button;
    }
    case Kind::CheckBox:
      return new ChoiceBox(parent, false);
    case Kind::OptionButton:
      return new ChoiceBox(parent, true);
    case Kind::Frame: {
      auto* box = new FrameBox(parent);
      box->setFocusPolicy(Qt::NoFocus);
      return box;
    }
    case Kind::Shape:
      return new ShapeBox(parent);
    case Kind::PictureBox:
    case Kind::Image: {
      auto* picture = new PictureView(parent);
      picture->frame = c.border();
      // A picture box takes the keyboard focus like a box; an image never does.
      picture->setFocusPolicy(c.kind() == Kind::PictureBox ? Qt::StrongFocus : Qt::NoFocus);
      return picture;
    }
    case Kind::Timer:
    case Kind::Menu:
      break;
  }
  return new QWidget(parent);
}

// User input goes to the model; whatever the model then holds is mirrored back.
void FormWindow::wire(Control& c, QWidget* w) {
  Control* control = &c;
  auto alive = [this] { return form != nullptr; };
  switch (c.kind()) {
    case Kind::TextBox:
      if (auto* box = qobject_cast<LineBox*>(w)) {
        QObject::connect(box, &QLineEdit::textEdited, &wiring, [this, control, box, alive](const QString& text) {
          if (!alive()) return;
          user::type(*control, text.toStdString());
          if (form != nullptr && box->text().toStdString() != control->text()) sync(*control, Prop::Text);
        });
        QObject::connect(box, &LineBox::clicked, &wiring, [control, alive] {
          if (alive()) user::click(*control);
        });
      } else if (auto* multi = qobject_cast<MultiBox*>(w)) {
        QObject::connect(multi, &MultiBox::clicked, &wiring, [control, alive] {
          if (alive()) user::click(*control);
        });
        QObject::connect(multi, &QTextEdit::textChanged, &wiring, [this, control, multi, alive] {
          if (!alive() || multi->signalsBlocked() || multi->isReadOnly()) return;
          QString text = multi->toPlainText();
          text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
          user::type(*control, text.toStdString());
          // An edit the model refused or changed is undone on the screen.
          if (form != nullptr && multi->toPlainText() != displayLines(control->text())) sync(*control, Prop::Text);
        });
      }
      break;
    case Kind::ComboBox: {
      auto* combo = static_cast<Combo*>(w);
      QObject::connect(combo->editor(), &QLineEdit::textEdited, &wiring, [this, control, combo, alive](const QString& text) {
        if (!alive()) return;
        user::type(*control, text.toStdString());
        if (form == nullptr) return;
        // An edit the model refused (a locked box) or changed is undone on the screen.
        if (combo->editText().toStdString() != control->text()) sync(*control, Prop::Text);
        sync(*control, Prop::ListIndex);
      });
      QObject::connect(combo, qOverload<int>(&QComboBox::activated), &wiring, [this, control, alive](int index) {
        if (!alive()) return;
        if (!user::pick(*control, index) && form != nullptr) syncAll(*control);
      });
      break;
    }
    case Kind::Button:
      QObject::connect(static_cast<QPushButton*>(w), &QPushButton::clicked, &wiring, [control, alive] {
        if (alive()) user::click(*control);
      });
      break;
    case Kind::CheckBox:
    case Kind::OptionButton: {
      auto* choice = static_cast<ChoiceBox*>(w);
      QObject::connect(choice, &ChoiceBox::clicked, &wiring, [this, control, alive] {
        if (!alive()) return;
        user::click(*control);
        if (form != nullptr) sync(*control, Prop::Value);
      });
      QObject::connect(choice, &ChoiceBox::doubleClicked, &wiring, [control, alive] {
        if (alive()) user::secondClick(*control);
      });
      break;
    }
    case Kind::Label: {
      auto* label = static_cast<ClickLabel*>(w);
      QObject::connect(label, &ClickLabel::clicked, &wiring, [control, alive] {
        if (alive()) user::click(*control);
      });
      QObject::connect(label, &ClickLabel::doubleClicked, &wiring, [control, alive] {
        if (alive()) user::secondClick(*control);
      });
      break;
    }
    case Kind::PictureBox:
    case Kind::Image:
      QObject::connect(static_cast<PictureView*>(w), &PictureView::clicked, &wiring, [control, alive] {
        if (alive()) user::click(*control);
      });
      break;
    default:
      break;
  }
}

void FormWindow::syncAll(Control& c) {
  for (Prop p : {Prop::Geometry, Prop::Font, Prop::ForeColour, Prop::BackColour, Prop::List, Prop::Text, Prop::ListIndex,
                 Prop::Value, Prop::Locked, Prop::Enabled, Prop::ToolTip, Prop::Default, Prop::Picture, Prop::Visible}) {
    sync(c, p);
  }
  if (QWidget* w = widgets[&c]) {
    if (c.cursor() == Cursor::Hand) w->setCursor(handCursorShape());
    QWidget* taker = w->focusProxy() != nullptr ? w->focusProxy() : w;
    if (!c.tabStop() && taker->focusPolicy() != Qt::NoFocus) taker->setFocusPolicy(Qt::ClickFocus);
    if (c.kind() == Kind::Label) {
      auto* label = static_cast<QLabel*>(w);
      const Qt::Alignment h = c.align() == Align::Center ? Qt::AlignHCenter
                              : c.align() == Align::Right ? Qt::AlignRight
                                                          : Qt::AlignLeft;
      label->setAlignment(h | Qt::AlignTop);
    }
  }
}

void FormWindow::sync(Control& c, Prop prop) {
  if (c.kind() == Kind::Menu) {
    if (const auto it = menus.find(&c); it != menus.end()) {
      if (prop == Prop::Text) it->second->setTitle(menuText(c.caption()));
      if (prop == Prop::Enabled) it->second->setEnabled(c.enabled());
      if (prop == Prop::Visible) it->second->menuAction()->setVisible(c.visible());
    } else if (const auto at = actions.find(&c); at != actions.end()) {
      if (prop == Prop::Text && !c.isSeparator()) at->second->setText(menuText(c.caption()));
      if (prop == Prop::Enabled) at->second->setEnabled(c.enabled());
      if (prop == Prop::Visible) at->second->setVisible(c.visible());
    }
    return;
  }
  const auto it = widgets.find(&c);
  if (it == widgets.end()) return;
  QWidget* w = it->second;
  const QSignalBlocker block(w);

  switch (prop) {
    case Prop::Visible:
      w->setVisible(c.visible());
      return;
    case Prop::Enabled:
      w->setEnabled(c.enabled() || c.kind() == Kind::PictureBox);
      if (c.kind() == Kind::PictureBox) w->setAttribute(Qt::WA_TransparentForMouseEvents, !c.enabled());
      return;
    case Prop::Geometry: {
      // Controls inside a picture box stand on its picture, inside the box's frame.
      const int origin = c.container() != nullptr && c.container()->kind() == Kind::PictureBox
                             ? pictureOrigin(*c.container())
                             : 0;
      w->setGeometry(px(c.left()) + origin, px(c.top()) + origin, px(c.width()), px(c.height()));
      return;
    }
    case Prop::Font: {
      // A control whose font is the one it inherits keeps it while the window is built (setting
      // a font costs a resolution); a later change is set, and the controls inside follow.
      const QFont font = toQFont(c.font());
      if (building && w->font() == font) return;
      w->setFont(font);
      if (auto* choice = qobject_cast<ChoiceBox*>(w)) choice->setCaptionFont(font);
      // The line spacing follows the font.
      if (auto* multi = qobject_cast<MultiBox*>(w); multi != nullptr && !building) multi->showText(multi->toPlainText());
      if (!building) {
        for (Control* inner : form->controls()) {
          if (inner->container() == &c) sync(*inner, Prop::Font);
        }
      }
      return;
    }
    case Prop::ToolTip:
      w->setToolTip(qs(c.toolTip()));
      return;
    case Prop::ForeColour:
    case Prop::BackColour: {
      QPalette pal = w->palette();
      const QColor fore = toQColor(c.foreColour());
      const QColor back = toQColor(c.backColour());
      // Colours for the active and inactive window; a disabled control keeps the grey text.
      auto set = [&pal](QPalette::ColorRole role, const QColor& colour) {
        pal.setColor(QPalette::Active, role, colour);
        pal.setColor(QPalette::Inactive, role, colour);
      };
      switch (c.kind()) {
        case Kind::TextBox:
        case Kind::ComboBox:
          set(QPalette::Text, fore);
          set(QPalette::Base, back);
          pal.setColor(QPalette::Disabled, QPalette::Base, back);
          break;
        case Kind::Button:
          set(QPalette::ButtonText, fore);
          set(QPalette::Button, back);
          break;
        case Kind::Shape:
          static_cast<ShapeBox*>(w)->colour = fore;
          static_cast<ShapeBox*>(w)->lineWidth = std::max(1, c.borderWidth());
          break;
        default:
          set(QPalette::WindowText, fore);
          set(QPalette::Window, back);
          pal.setColor(QPalette::Disabled, QPalette::Window, back);
          break;
      }
      w->setPalette(pal);
      if (auto* choice = qobject_cast<ChoiceBox*>(w)) choice->label()->setPalette(pal);
      if (c.kind() == Kind::Label) w->setAutoFillBackground(!c.transparent());
      if (c.kind() == Kind::CheckBox || c.kind() == Kind::OptionButton) w->setAutoFillBackground(true);
      w->update();
      return;
    }
    case Prop::Text:
      switch (c.kind()) {
        case Kind::TextBox:
          if (auto* box = qobject_cast<LineBox*>(w)) {
            if (box->text().toStdString() != c.text()) box->showText(qs(c.text()));
          } else if (auto* multi = qobject_cast<MultiBox*>(w)) {
            const QString text = displayLines(c.text());
            if (multi->toPlainText() != text) multi->showText(text);
          }
          return;
        case Kind::ComboBox: {
          auto* combo = static_cast<Combo*>(w);
          if (combo->editText().toStdString() != c.text()) {
            combo->editor()->setText(qs(c.text()));
            // A text written by the program shows from its start, as in a plain edit box.
            combo->editor()->setCursorPosition(0);
          }
          return;
        }
        case Kind::Label:
          static_cast<QLabel*>(w)->setText(qs(c.caption()));
          return;
        case Kind::Button:
          static_cast<QPushButton*>(w)->setText(qs(c.caption()));
          return;
        case Kind::CheckBox:
        case Kind::OptionButton:
          static_cast<ChoiceBox*>(w)->setCaption(qs(c.caption()));
          return;
        case Kind::Frame:
          static_cast<FrameBox*>(w)->caption = qs(c.caption());
          w->update();
          return;
        default:
          return;
      }
    case Prop::List:
      if (c.kind() == Kind::ComboBox) {
        auto* combo = static_cast<Combo*>(w);
        const int cursor = combo->editor()->cursorPosition();
        // Only what changed goes to the widget: openers write long lists an entry at a time.
        std::vector<std::string>& shown = lists[&c];
        const std::vector<std::string>& list = c.list();
        const std::size_t common = std::min(shown.size(), list.size());
        const bool samePrefix = std::equal(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(common), shown.begin());
        if (list.size() == shown.size()) {
          for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] != shown[i]) combo->setItemText(static_cast<int>(i), qs(list[i]));
          }
        } else if (samePrefix && list.size() > shown.size()) {
          QStringList added;
          for (std::size_t i = common; i < list.size(); ++i) added << qs(list[i]);
          combo->insertItems(static_cast<int>(common), added);
        } else if (samePrefix) {
          while (static_cast<std::size_t>(combo->count()) > list.size()) combo->removeItem(combo->count() - 1);
        } else {
          QStringList entries;
          entries.reserve(static_cast<qsizetype>(list.size()));
          for (const auto& entry : list) entries << qs(entry);
          combo->clear();
          combo->addItems(entries);
        }
        shown = list;
        if (combo->currentIndex() != c.listIndex()) combo->setCurrentIndex(c.listIndex());
        if (combo->editText().toStdString() != c.text()) {
          combo->editor()->setText(qs(c.text()));
          combo->editor()->setCursorPosition(cursor);
        }
      }
      return;
    case Prop::ListIndex:
      if (c.kind() == Kind::ComboBox) {
        auto* combo = static_cast<Combo*>(w);
        if (combo->currentIndex() != c.listIndex()) showListIndex(*combo, c);
      }
      return;
    case Prop::Value:
      if (auto* choice = qobject_cast<ChoiceBox*>(w)) choice->setChecked(c.value());
      return;
    case Prop::Locked:
      if (auto* box = qobject_cast<QLineEdit*>(w)) box->setReadOnly(c.locked());
      if (auto* multi = qobject_cast<MultiBox*>(w)) multi->setReadOnly(c.locked());
      if (auto* combo = qobject_cast<Combo*>(w)) combo->setLocked(c.locked());
      return;
    case Prop::Default:
      if (auto* button = qobject_cast<QPushButton*>(w)) button->setDefault(c.isDefault());
      return;
    case Prop::Picture:
      if (auto* picture = qobject_cast<PictureView*>(w)) {
        picture->asset = c.pictureAsset();
        picture->update();
      }
      return;
    case Prop::TimerArmed:
      return;
  }
}

void FormWindow::showListIndex(Combo& combo, const Control& c) {
  QLineEdit* edit = combo.editor();
  const QString shown = edit->text();
  const int cursor = edit->cursorPosition();
  combo.setCurrentIndex(c.listIndex());
  // Without a selected position the box keeps the text it shows: the model's, or what the user
  // just typed, which the model takes right after clearing the position. An entry shows the
  // model's text.
  const QString text = c.listIndex() < 0 ? shown : qs(c.text());
  if (edit->text() != text) edit->setText(text);
  edit->setCursorPosition(text == shown ? cursor : 0);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (form != nullptr) user::close(*form);
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Where the view reads positions in the screen's pixels, the X server's word of every move
  // makes it look; Qt reports a move only when it changes the logical pixel.
  if (!inScreenPixels) checkStanding();
}

// A window of a fixed size changes its size only when it comes to a screen of another density:
// Qt keeps its size in the screen's pixels, so that the window would show a part of its client
// area, or more than all of it. It takes its own size again once the events in hand are handled.
// On X11 the size alone is asked of the X server, in the new screen's pixels, and Qt learns it
// from there: a resize through Qt would turn its hold on the window's position to the client
// area's, so that it told the window manager to take the program's positions for the client
// area's (Static gravity) and no longer the frame's, and move the window by Qt's rounding of it.
void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!built || building || !testAttribute(Qt::WA_WState_Created) || !event->oldSize().isValid() ||
      event->oldSize() == event->size() || minimumSize() != maximumSize() || size() == minimumSize()) {
    return;
  }
  if (std::exchange(resizeQueued, true)) return;
  QTimer::singleShot(0, this, [this] {
    resizeQueued = false;
    if (size() == minimumSize()) return;
    if (inScreenPixels) {
      resizeOnScreen(this, minimumSize() * devicePixelRatioF());
    } else {
      resize(minimumSize());
    }
  });
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // Only the bare client area counts as the window's background, not a frame or a control.
  QWidget* hit = childAt(event->position().toPoint());
  if (form != nullptr && event->button() == Qt::LeftButton && (hit == nullptr || hit == client)) {
    user::clickBackground(*form);
  }
}

void QtScheduler::arm(Control& timer) {
  disarm(timer);
  auto* t = new QTimer(this);
  t->setInterval(timer.interval());
  Control* control = &timer;
  connect(t, &QTimer::timeout, this, [this, control] {
    if (program_ != nullptr) program_->deliverTick(*control);
  });
  timers_[&timer] = t;
  t->start();
}

void QtScheduler::disarm(Control& timer) {
  const auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}

View::View(Program& program) : program_(program) {
  program_.addObserver(this);
  qApp->installEventFilter(this);
  onScreen_ = watchWindowsOnScreen([this](WId id, WindowNews news) {
    for (auto& [form, w] : windows_) {
      if (w->internalWinId() == id) w->heard(news);
    }
  });
  for (Form* form : program_.windows()) {
    formCreated(*form);
    if (form->visible()) formVisibility(*form);
    if (Control* focus = form->focus()) focusMoved(*form, *focus);
  }
}

View::~View() {
  onScreen_.reset();
  qApp->removeEventFilter(this);
  program_.removeObserver(this);
  for (auto& [form, window] : windows_) {
    window->form = nullptr;
    delete window;
  }
}

QWidget* View::window(const Form& form) const {
  const auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second;
}

QWidget* View::window(std::string_view name) const {
  const Form* form = program_.find(name);
  return form != nullptr ? window(*form) : nullptr;
}

QWidget* View::widget(const Control& control) const {
  const auto it = windows_.find(&control.form());
  if (it == windows_.end()) return nullptr;
  it->second->ensureBuilt();
  const auto w = it->second->widgets.find(&control);
  return w == it->second->widgets.end() ? nullptr : w->second;
}

bool View::onItsWay(const Form& form) const {
  const auto it = windows_.find(&form);
  return it != windows_.end() && it->second->onItsWay();
}

bool View::built(const Form& form) const {
  const auto it = windows_.find(&form);
  return it != windows_.end() && it->second->built;
}

QImage View::grab(const Form& form) const {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return {};
  it->second->ensureBuilt();
  return it->second->grab().toImage();
}

void View::centreOnScreen(std::string_view formName) { centred_ = std::string(formName); }

void View::formCreated(Form& form) {
  auto* w = new FormWindow(*this, form);
  windows_[&form] = w;
  w->centre = form.name() == centred_;
}

void View::formDestroying(Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  FormWindow* w = it->second;
  windows_.erase(it);
  w->form = nullptr;
  w->hide();
  w->deleteLater();
}

void View::formVisibility(Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  if (form.visible()) {
    it->second->showByModel();
  } else {
    it->second->hideByModel();
  }
}

void View::formMoved(Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  if (it->second->isVisible()) it->second->placeWhenHandled();
}

void View::formCaption(Form& form) {
  if (QWidget* w = window(form)) w->setWindowTitle(qs(form.caption()));
}

void View::controlChanged(Control& control, Prop prop) {
  const auto it = windows_.find(&control.form());
  if (it != windows_.end() && it->second->built) it->second->sync(control, prop);
}

void View::focusMoved(Form& form, Control& control) {
  const auto it = windows_.find(&form);
  if (it == windows_.end() || !it->second->built) return;
  const auto w = it->second->widgets.find(&control);
  if (w != it->second->widgets.end()) {
    w->second->setFocus(Qt::OtherFocusReason);
    if (form.visible()) it->second->activateWindow();
  }
}

void View::programEnded() { QCoreApplication::quit(); }

// Enter presses the window's default button and Esc its cancel button, from any control.
bool View::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  const bool escape = key->key() == Qt::Key_Escape;
  if (!enter && !escape) return false;
  QWidget* top = static_cast<QWidget*>(watched)->window();
  for (auto& [form, w] : windows_) {
    if (w != top || w->form == nullptr) continue;
    user::key(*w->form, enter ? user::Key::Enter : user::Key::Escape);
    return true;
  }
  return false;
}

}  // namespace lh::view
