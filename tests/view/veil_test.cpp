// A veiled window (veil.h) shows nothing of its picture on the screen: every pixel of it is its
// background colour, also where a menu closed over it while veiled, at the scale Qt draws at; and
// once unveiled its picture is back. The veil costs the X server a handful of small requests (the
// server paints the cover itself). Keys the X server gives a window while the user has gone on in
// another go where the user typed them; a veiled window holding the keyboard passes it where the
// user meets it next, and leaves it where another program took it. Runs on X11 (the view-veil-x11
// tests, on a virtual desktop); skipped elsewhere.
#ifdef LH_HAVE_XCB

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "qtview/veil.h"
#include "x11_client.h"

namespace lh {
namespace {

constexpr int kWaitMs = 10000;
// The most requests a veiling and its unveiling may send, the window not holding the keyboard:
// the cover made and mapped, the input region emptied; the cover destroyed, the region whole again.
constexpr int kMostRequests = 6;

xcb_connection_t* qtConnection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The pixels of the screen in the rectangle (in the screen's pixels), as 0xRRGGBB.
std::vector<uint32_t> screenPixels(xcb_connection_t* c, const QRect& r) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                    static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height()), ~0U),
      nullptr);
  std::vector<uint32_t> out;
  if (image == nullptr) return out;
  // (A screen of depth 24 keeps a pixel in 32 bits.)
  const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
  const std::size_t count = static_cast<std::size_t>(xcb_get_image_data_length(image)) / 4;
  for (std::size_t i = 0; i < count; ++i) out.push_back(data[i] & 0xFFFFFF);
  std::free(image);
  return out;
}

// The window's client area on the screen, in the screen's pixels, as the X server has it.
QRect onScreen(xcb_connection_t* c, const QWidget& w) {
  const auto id = static_cast<xcb_window_t>(w.winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
  xcb_translate_coordinates_reply_t* at =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
  QRect r;
  if (geometry != nullptr && at != nullptr) r = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
  std::free(geometry);
  std::free(at);
  return r;
}

// The request the program sends next is numbered this (a request that asks nothing is sent to
// learn it, and counted out).
unsigned nextRequest(xcb_connection_t* c) { return xcb_no_operation(c).sequence + 1; }

// Lets Qt handle and paint everything it has on its way.
void settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTest::qWait(20);
  }
}

std::string hex(uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06x", pixel);
  return text;
}

// A window with a picture of its own: text, a box, a button, and a band in a strong colour.
class Painted : public QWidget {
 public:
  Painted() {
    setWindowTitle(QStringLiteral("veiled"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("螺纹 M10 × 1.5")));
    box_ = new QLineEdit(QStringLiteral("12.345"));
    layout->addWidget(box_);
    layout->addWidget(new QPushButton(QStringLiteral("转到")));
    auto* band = new QLabel;
    band->setAutoFillBackground(true);
    band->setPalette(QPalette(QColor(0x20, 0x60, 0xC0)));
    band->setMinimumHeight(40);
    layout->addWidget(band);
    resize(320, 220);
  }
  // The background colour as the screen shows it.
  uint32_t background() const { return palette().color(backgroundRole()).rgb() & 0xFFFFFF; }

 private:
  QLineEdit* box_ = nullptr;
};

class Veil : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "X11 only (view-veil-x11 runs it on a virtual desktop)";
    }
    c_ = qtConnection();
    ASSERT_NE(c_, nullptr);
    window_.move(40, 40);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_, kWaitMs));
    settle();
  }
  void TearDown() override {
    if (c_ != nullptr) view::Veils::get().unveil(window_);
  }

  // How many of the window's pixels on the screen are not its background colour, and the first.
  std::pair<int, std::string> notBackground() {
    const std::vector<uint32_t> pixels = screenPixels(c_, onScreen(c_, window_));
    int count = 0;
    std::string first;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (pixels[i] == window_.background()) continue;
      if (count++ == 0) first = hex(pixels[i]) + " at " + std::to_string(i);
    }
    return {count, first};
  }

  // Shows the window where the window manager leaves it alone: it neither focuses it at a click
  // nor holds the click back, so the keyboard goes where the test puts it.
  static bool unmanaged(QWidget& w, QRect at) {
    w.setWindowFlag(Qt::X11BypassWindowManagerHint);
    w.setGeometry(at);
    w.show();
    return QTest::qWaitForWindowExposed(&w, kWaitMs);
  }
  // Gives the window the keyboard, as a window manager does, and waits until Qt has heard it.
  bool keyboardTo(const QWidget& w) {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(w.winId()), XCB_CURRENT_TIME);
    xcb_flush(c_);
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w.windowHandle(); }, kWaitMs);
  }
  // A click in the middle of the widget, for xdotool.
  QStringList clickOn(const QWidget* w) {
    const QPoint p =
        onScreen(c_, *w->window()).topLeft() + w->mapTo(w->window(), w->rect().center()) * w->devicePixelRatio();
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
            QStringLiteral("1")};
  }
  xcb_atom_t atomNamed(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }
  // Before it is shown: the window stands on a desktop the user is not on, so that the window
  // manager keeps it off the screen once it is shown.
  void offTheScreen(QWidget& w) {
    const uint32_t lastDesktop = 3;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w.winId()), atomNamed("_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &lastDesktop);
  }
  // Veils the window and shows `inItsPlace` on a desktop the user is not on: a window on its way
  // that the window manager keeps off the screen.
  ::testing::AssertionResult veilWithOneOnItsWay(QWidget& inItsPlace) {
    inItsPlace.resize(200, 100);
    offTheScreen(inItsPlace);
    // (The model's hide leaves the veiled window mapped in its frame.)
    view::Veils::get().veil(window_);
    inItsPlace.show();
    settle();
    if (inItsPlace.windowHandle()->isExposed()) {
      return ::testing::AssertionFailure() << "the window in the veiled one's place came on the screen";
    }
    return ::testing::AssertionSuccess();
  }
  // Whether the window manager says it manages the window (it names it in _NET_CLIENT_LIST).
  bool managed(const QWidget& w) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root, atomNamed("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096), nullptr);
    bool found = false;
    if (reply != nullptr) {
      const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
      const int count = xcb_get_property_value_length(reply) / 4;
      for (int i = 0; i < count; ++i) found = found || windows[i] == static_cast<xcb_window_t>(w.winId());
    }
    std::free(reply);
    return found;
  }
  // Asks the window manager, as a pager does, to move the window to the user's desktop.
  void toTheUsersDesktop(const QWidget& w) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(w.winId());
    message.type = atomNamed("_NET_WM_DESKTOP");
    message.data.data32[0] = 0;
    message.data.data32[1] = 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    xcb_send_event(c_, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c_);
  }

  xcb_connection_t* c_ = nullptr;
  Painted window_;
};

// A window of the program's with a box that has the keyboard in it.
class Boxed : public QWidget {
 public:
  Boxed() { (new QVBoxLayout(this))->addWidget(box); }
  QLineEdit* box = new QLineEdit;
};

// The window holding the keyboard on the X server, asked by another client.
xcb_window_t focusOf(xcb_connection_t* c) {
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t focus = reply != nullptr ? reply->focus : xcb_window_t{XCB_NONE};
  std::free(reply);
  return focus;
}

TEST_F(Veil, ShowsNothingOfTheWindowButItsBackgroundAndItsPictureComesBack) {
  const QRect area = onScreen(c_, window_);
  const std::vector<uint32_t> picture = screenPixels(c_, area);
  ASSERT_EQ(picture.size(), static_cast<std::size_t>(area.width() * area.height()));
  ASSERT_GT(notBackground().first, 100) << "the window's picture is painted before it is veiled";

  view::Veils::get().veil(window_);
  // (The X server fills the cover as it maps it: nothing of Qt's is waited for.)
  std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  auto [left, first] = notBackground();
  EXPECT_EQ(left, 0) << "veiled at once, " << left << " pixels of the window are not its background "
                     << hex(window_.background()) << " (the first " << first << ")";

  // A menu opened over the veiled window and closed: the X server paints the cover again there.
  QMenu menu;
  for (const char* entry : {"普通螺纹", "欧美螺纹", "螺纹分类", "键公差"}) menu.addAction(QString::fromUtf8(entry));
  menu.popup(window_.mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, kWaitMs));
  settle();
  menu.close();
  settle();
  std::tie(left, first) = notBackground();
  EXPECT_EQ(left, 0) << "after a menu closed over it, " << left << " pixels of the veiled window are not its background "
                     << hex(window_.background()) << " (the first " << first << ")";

  // Repainted by Qt while veiled (a change of its picture), the window shows nothing of it either.
  window_.update();
  settle();
  std::tie(left, first) = notBackground();
  EXPECT_EQ(left, 0) << "repainted while veiled, " << left << " pixels of the window are not its background";

  view::Veils::get().unveil(window_);
  int same = 0;
  (void)QTest::qWaitFor(
      [&] {
        const std::vector<uint32_t> now = screenPixels(c_, area);
        same = 0;
        for (std::size_t i = 0; i < now.size() && i < picture.size(); ++i) same += now[i] == picture[i] ? 1 : 0;
        return same == static_cast<int>(picture.size());
      },
      kWaitMs);
  EXPECT_EQ(same, static_cast<int>(picture.size())) << "the picture is back once unveiled";
}

TEST_F(Veil, CostsAFewRequests) {
  const unsigned from = nextRequest(c_);
  view::Veils::get().veil(window_);
  settle();
  view::Veils::get().unveil(window_);
  const unsigned veiled = nextRequest(c_) - 1;
  settle();
  // (The requests between the two that learnt the numbers; Qt's repaint of the window unveiled,
  // which any hiding spares, after the last.)
  const int sent = static_cast<int>(veiled - from);
  std::printf("a veiling and its unveiling sent %d requests\n", sent);
  EXPECT_LE(sent, kMostRequests);
}

// Counts the key presses the X server gives a window.
class KeyCount : public QObject {
 public:
  explicit KeyCount(QWindow* window) : window_(window) { qApp->installEventFilter(this); }
  int presses = 0;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (receiver == window_ && event->type() == QEvent::KeyPress && event->spontaneous()) ++presses;
    return false;
  }

 private:
  QWindow* window_;
};

// A window manager may focus a veiled window late, at its map, while the user has gone on in
// another window of the program's and the window shown in the veiled one's place is not yet on the
// screen: the keys the X server gives the veiled window then go where the user clicked and typed,
// and only there. Keys typed before the user went on anywhere since that window was shown reach no
// window (not the one the user typed in before, in the background by then). Here the window in
// the veiled one's place stands on a desktop the user is not on (so the window manager keeps it off
// the screen), and the main window is one the window manager leaves alone (it neither focuses it
// at a click nor holds the click back): the keyboard stays with the veiled window until the program
// passes it on, and the user's keys, typed before the program has handled the click, reach the X
// server named for the veiled window.
TEST_F(Veil, KeysTypedWhereTheUserClickedWhileTheWindowInItsPlaceIsOnItsWayGoThere) {
  Boxed main;
  ASSERT_TRUE(unmanaged(main, QRect(420, 40, 240, 60)));
  // The user was in the main window's box before.
  ASSERT_TRUE(xdotool(clickOn(main.box)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.focusWidget() == main.box; }, kWaitMs));

  ASSERT_TRUE(keyboardTo(window_));
  QWidget inItsPlace;
  ASSERT_TRUE(veilWithOneOnItsWay(inItsPlace));
  ASSERT_EQ(QGuiApplication::focusWindow(), window_.windowHandle()) << "the veiled window passed the keyboard on";

  // Typed at once, without going on anywhere: nowhere.
  const KeyCount given(window_.windowHandle());
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("789")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return given.presses == 3; }, kWaitMs));
  settle();
  EXPECT_EQ(main.box->text().toStdString(), "") << "keys typed into the veiled window reached the main window's box";

  // A click in the main window's box, and keys typed at once: there.
  ASSERT_TRUE(xdotool(clickOn(main.box) + QStringList{QStringLiteral("type"), QStringLiteral("46")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return main.box->text() == QStringLiteral("46"); }, 3000))
      << "the main window's box holds \"" << main.box->text().toStdString() << "\"";
  // And the keyboard went there with them.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == main.windowHandle(); }, kWaitMs));
}

// The user clicks in a window of the program's that does not hold the keyboard and types at once,
// before a window manager has given it the keyboard (one that is late, stopped, or leaves the
// window alone as here): the keys go to the clicked window, not to the one holding the keyboard.
// Where the click hid the window and the program shows another in its place, they go to that once
// it is on the screen, and until then to none: not to the window in the background that holds the
// keyboard. The windows here are ones the window manager leaves alone; the one shown in place of
// the hidden one stands on a desktop the user is not on, off the screen.
TEST_F(Veil, KeysTypedAtOnceAfterAClickGoToTheClickedWindowNotToTheOneHoldingTheKeyboard) {
  view::Veils::get();
  Boxed main;
  QLineEdit* mainBox = main.box;
  ASSERT_TRUE(unmanaged(main, QRect(420, 40, 240, 60)));
  QWidget clicked;
  auto* layout = new QVBoxLayout(&clicked);
  auto* box = new QLineEdit;
  auto* go = new QPushButton(QStringLiteral("转到"));
  layout->addWidget(box);
  layout->addWidget(go);
  QWidget inItsPlace;
  inItsPlace.resize(200, 100);
  offTheScreen(inItsPlace);
  QObject::connect(go, &QPushButton::clicked, [&] {
    clicked.hide();
    inItsPlace.show();
  });
  ASSERT_TRUE(unmanaged(clicked, QRect(420, 160, 240, 100)));

  ASSERT_TRUE(keyboardTo(main));
  const KeyCount toMain(main.windowHandle());
  // A shortcut of the main window's (a key its box takes for none of its own).
  int shortcutRan = 0;
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), &main), &QShortcut::activated, [&] { ++shortcutRan; });
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("F5")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shortcutRan == 1; }, kWaitMs)) << "the main window's shortcut never ran";

  // A click in the other window's box, and keys at once: there, the shortcut's key among them
  // (which the main window's shortcut does not take).
  ASSERT_TRUE(xdotool(clickOn(box) + QStringList{QStringLiteral("key"), QStringLiteral("F5"), QStringLiteral("type"),
                                                 QStringLiteral("12")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == QStringLiteral("12"); }, kWaitMs))
      << "the clicked window's box holds \"" << box->text().toStdString() << "\"";
  EXPECT_EQ(mainBox->text().toStdString(), "");
  EXPECT_EQ(shortcutRan, 1) << "a key typed after the click ran the main window's shortcut";

  // A click on its button, which hides it and shows a window in its place, and keys at once:
  // nowhere while that window is not on the screen.
  ASSERT_TRUE(keyboardTo(main));
  const int before = toMain.presses;
  ASSERT_TRUE(xdotool(clickOn(go) + QStringList{QStringLiteral("type"), QStringLiteral("789")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return toMain.presses == before + 3; }, kWaitMs));
  settle();
  EXPECT_FALSE(clicked.isVisible());
  ASSERT_FALSE(inItsPlace.windowHandle()->isExposed()) << "the window shown in its place came on the screen";
  EXPECT_EQ(mainBox->text().toStdString(), "") << "keys typed after the click reached the window in the background";
  EXPECT_EQ(box->text().toStdString(), "12");

  // A click where the keyboard is: keys go there again.
  ASSERT_TRUE(xdotool(clickOn(mainBox) + QStringList{QStringLiteral("type"), QStringLiteral("5")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return mainBox->text() == QStringLiteral("5"); }, kWaitMs))
      << "the main window's box holds \"" << mainBox->text().toStdString() << "\"";
}

// After a click in a window of the program's that does not hold the keyboard, the keys go there
// only while it is on the screen and the keyboard has not moved: where the clicked window has left
// the screen (another client unmapped it, as a window manager takes a window away), the keys reach
// no window, not its box unseen; once the keyboard has gone to another window (a window manager
// giving it, Alt+Tab), keys go to that window.
TEST_F(Veil, KeysAfterAClickElsewhereGoNowhereOffTheScreenAndWhereTheKeyboardIsOnceItMoved) {
  view::Veils::get();
  Boxed main;
  Boxed clicked;
  Boxed third;
  ASSERT_TRUE(unmanaged(main, QRect(420, 40, 240, 60)));
  ASSERT_TRUE(unmanaged(clicked, QRect(420, 160, 240, 60)));
  ASSERT_TRUE(unmanaged(third, QRect(420, 280, 240, 60)));
  ASSERT_TRUE(keyboardTo(main));
  const KeyCount toMain(main.windowHandle());
  const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);
  const auto clickedId = static_cast<xcb_window_t>(clicked.winId());

  // Clicked, then taken off the screen; keys typed then reach no window.
  ASSERT_TRUE(xdotool(clickOn(clicked.box)));
  xcb_unmap_window(other.get(), clickedId);
  xcb_flush(other.get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !clicked.windowHandle()->isExposed(); }, kWaitMs));
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("3")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return toMain.presses == 1; }, kWaitMs));
  settle();
  EXPECT_EQ(clicked.box->text().toStdString(), "")
      << "a key typed after the click reached the clicked window off the screen";
  EXPECT_EQ(main.box->text().toStdString(), "")
      << "a key typed after the click reached the window holding the keyboard";
  xcb_map_window(other.get(), clickedId);
  xcb_flush(other.get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&clicked, kWaitMs));

  // Clicked again, then the keyboard goes to a third window: keys typed there stay there.
  const std::string clickedHad = clicked.box->text().toStdString();
  ASSERT_TRUE(xdotool(clickOn(clicked.box)));
  ASSERT_TRUE(keyboardTo(third));
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("4")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return third.box->text() == QStringLiteral("4"); }, kWaitMs))
      << "the window holding the keyboard has \"" << third.box->text().toStdString() << "\", the one clicked before \""
      << clicked.box->text().toStdString() << "\"";
  EXPECT_EQ(clicked.box->text().toStdString(), clickedHad);
}

// Keys typed at a menu the program opens go to the menu, also after the user clicked in another
// window of the program's that does not hold the keyboard (one the window manager leaves alone,
// as here, or has not focused yet). Qt grabs the keyboard for a menu, and the X server then gives
// the menu the focus, which ends the click elsewhere; here another client holds the keyboard as
// the menu opens (Qt's grab fails, and the focus stays), then lets it go, and the click stands.
// Its window is hidden by the click and one shown in its place off the screen (on a desktop the
// user is not on), where keys after a click elsewhere would reach no window: the keys the X server
// gives the main window, Down and Return, must reach the menu and choose its first entry.
TEST_F(Veil, KeysTypedAtAMenuOpenedAfterAClickElsewhereReachTheMenu) {
  view::Veils::get();
  Boxed main;
  ASSERT_TRUE(unmanaged(main, QRect(420, 40, 240, 60)));
  QWidget clicked;
  auto* go = new QPushButton(QStringLiteral("转到"));
  (new QVBoxLayout(&clicked))->addWidget(go);
  QWidget inItsPlace;
  inItsPlace.resize(200, 100);
  QObject::connect(go, &QPushButton::clicked, [&] {
    clicked.hide();
    // (Set again each round: a window manager may take the desktop off a window withdrawn.)
    offTheScreen(inItsPlace);
    inItsPlace.show();
  });
  const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data->root;
  // Whether the keyboard left the main window in Qt's eyes since the round began, and for what.
  bool left = false;
  std::string leftFor;
  const QMetaObject::Connection watch =
      QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [&](const QWindow* now) {
        if (now == main.windowHandle()) return;
        left = true;
        leftFor = now == nullptr ? "none of the program's windows" : now->objectName().toStdString();
      });

  // (A round whose start the machine's load or another client spoils, the window in the clicked
  // one's place on the screen, the grab of the other client failing, or the keyboard leaving the
  // main window, is made again, later each time.)
  std::string spoiled;
  bool judged = false;
  for (int attempt = 1; attempt <= 3 && !judged; ++attempt) {
    if (attempt > 1) {
      std::printf("round %d not judged (%s): made again\n", attempt - 1, spoiled.c_str());
      QTest::qWait(500 * attempt);
    }
    // (From a round before: the window in the clicked one's place hidden, once the window manager
    // has let it go.)
    inItsPlace.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !managed(inItsPlace); }, kWaitMs));
    ASSERT_TRUE(unmanaged(clicked, QRect(420, 160, 240, 60)));
    ASSERT_TRUE(keyboardTo(main));
    left = false;
    leftFor.clear();
    ASSERT_TRUE(xdotool(clickOn(go)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clicked.isVisible(); }, kWaitMs)) << "the click did not hide its window";
    // (The window manager has taken the window shown in its place, off the screen.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return managed(inItsPlace); }, kWaitMs));
    settle();
    if (inItsPlace.windowHandle()->isExposed()) {
      spoiled = "the window shown in the clicked one's place came on the screen";
      continue;
    }

    xcb_grab_keyboard_reply_t* grab = xcb_grab_keyboard_reply(
        other.get(),
        xcb_grab_keyboard(other.get(), 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool grabbed = grab != nullptr && grab->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(grab);
    if (!grabbed) {
      spoiled = "the other client's grab of the keyboard failed";
      continue;
    }
    QMenu menu(&main);
    menu.setObjectName(QStringLiteral("menu"));
    QAction* first = menu.addAction(QStringLiteral("普通螺纹"));
    menu.addAction(QStringLiteral("欧美螺纹"));
    const QAction* chosen = nullptr;
    QObject::connect(&menu, &QMenu::triggered, [&](const QAction* a) { chosen = a; });
    // (Qt grabs the keyboard as the menu opens, before popup() returns. The keyboard is let go
    // before the program turns its event loop again: Qt takes a keyboard grabbed away for a
    // moment for none gone, but one grabbed away longer for one the program has lost, and closes
    // the menu.)
    menu.popup(main.mapToGlobal(QPoint(20, 20)));
    xcb_ungrab_keyboard(other.get(), XCB_CURRENT_TIME);
    (void)focusOf(other.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.windowHandle()->isExposed() || !menu.isVisible() || left; }, kWaitMs))
        << "the menu did not come on the screen";
    if (left || !menu.isVisible()) {
      spoiled = "the keyboard left the main window for " + (leftFor.empty() ? "a window" : leftFor) +
                (menu.isVisible() ? "" : ", and the menu closed");
      continue;
    }
    const KeyCount toMain(main.windowHandle());
    const KeyCount toMenu(menu.windowHandle());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toMain.presses + toMenu.presses == 2; }, kWaitMs))
        << "the X server gave the program " << toMain.presses + toMenu.presses << " of the 2 keys";
    settle();
    if (left || toMain.presses != 2) {
      spoiled = left ? "the keyboard left the main window for " + (leftFor.empty() ? "a window" : leftFor)
                     : "the X server gave the keys to the menu (Qt's grab held)";
      continue;
    }
    judged = true;
    EXPECT_EQ(chosen, first) << (chosen == nullptr ? "the keys chose no entry of the menu"
                                                   : "the keys chose another entry");
    EXPECT_FALSE(menu.isVisible()) << "the menu is still open";
  }
  QObject::disconnect(watch);
  ASSERT_TRUE(judged) << "in no try was the round judged: " << spoiled;
}

// A veiled window holding the keyboard, with no window on its way, passes it to the window of the
// program's that had it last and is on the screen, not to one the user left before that.
TEST_F(Veil, AVeiledWindowPassesTheKeyboardToTheWindowThatHadItLast) {
  Boxed first;
  Boxed last;
  ASSERT_TRUE(unmanaged(first, QRect(420, 40, 240, 60)));
  ASSERT_TRUE(unmanaged(last, QRect(420, 160, 240, 60)));
  ASSERT_TRUE(keyboardTo(first));
  ASSERT_TRUE(keyboardTo(last));
  // A window manager gives the veiled window the keyboard (late, at its map, or at a click on its frame).
  ASSERT_TRUE(keyboardTo(window_));
  view::Veils::get().veil(window_);
  const auto passed = [&] {
    const QWindow* now = QGuiApplication::focusWindow();
    return now == first.windowHandle() || now == last.windowHandle();
  };
  ASSERT_TRUE(QTest::qWaitFor(passed, kWaitMs)) << "the veiled window did not pass the keyboard on";
  EXPECT_EQ(QGuiApplication::focusWindow(), last.windowHandle()) << "the keyboard went to the window that had it first";
}

// A window manager gives a veiled window the keyboard late (at its map, say), with no window on
// its way, after the user clicked in a window of the program's that did not have the keyboard last
// (one the window manager leaves alone, as here, or has not focused yet), and the user types at
// once: the keys and the keyboard go to the clicked window, not to the one that had the keyboard
// last. The program's event loop does not turn meanwhile: it hears of the click, then of the
// veiled window's keyboard, then of the keys, as the X server sent them. A click the keyboard's
// move to another window came after counts no more: the keyboard goes to that window.
TEST_F(Veil, AVeiledWindowPassesTheKeyboardToTheWindowTheUserClickedInSinceTheKeyboardLastMoved) {
  view::Veils::get();
  Boxed veiled;
  Boxed last;
  Boxed clicked;
  Boxed fourth;
  ASSERT_TRUE(unmanaged(veiled, QRect(420, 40, 240, 60)));
  ASSERT_TRUE(unmanaged(last, QRect(420, 160, 240, 60)));
  ASSERT_TRUE(unmanaged(clicked, QRect(420, 280, 240, 60)));
  ASSERT_TRUE(unmanaged(fourth, QRect(420, 400, 240, 60)));
  // (The clicked window had the keyboard too, before the last one.)
  ASSERT_TRUE(keyboardTo(clicked));
  ASSERT_TRUE(keyboardTo(last));
  view::Veils::get().veil(veiled);
  settle();
  ASSERT_EQ(QGuiApplication::focusWindow(), last.windowHandle());

  const std::unique_ptr<xcb_connection_t, Disconnect> wm(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(wm.get()), 0);
  const auto veiledId = static_cast<xcb_window_t>(veiled.winId());
  ASSERT_TRUE(xdotool(clickOn(clicked.box)));
  xcb_set_input_focus(wm.get(), XCB_INPUT_FOCUS_PARENT, veiledId, XCB_CURRENT_TIME);
  // (A round trip: the focus is set before the keys come.)
  ASSERT_EQ(focusOf(wm.get()), veiledId);
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("12")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.box->text() == QStringLiteral("12"); }, kWaitMs))
      << "the clicked window's box holds \"" << clicked.box->text().toStdString() << "\", the box of the window that "
      << "had the keyboard last \"" << last.box->text().toStdString() << "\"";
  EXPECT_EQ(last.box->text().toStdString(), "")
      << "keys typed after the click reached the window that had the keyboard last";
  EXPECT_TRUE(QTest::qWaitFor([&] { return focusOf(c_) == static_cast<xcb_window_t>(clicked.winId()); }, kWaitMs))
      << (focusOf(c_) == static_cast<xcb_window_t>(last.winId()) ? "the keyboard went to the window that had it last"
          : focusOf(c_) == veiledId                              ? "the veiled window kept the keyboard"
                                                                 : "the keyboard went to another window");

  // A click in the window that had the keyboard before, then the keyboard given to a fourth (the
  // program has heard of the click once it has heard of that), then to the veiled window: it goes
  // on to the fourth.
  ASSERT_TRUE(xdotool(clickOn(last.box)));
  ASSERT_TRUE(keyboardTo(fourth));
  xcb_set_input_focus(wm.get(), XCB_INPUT_FOCUS_PARENT, veiledId, XCB_CURRENT_TIME);
  ASSERT_EQ(focusOf(wm.get()), veiledId);
  EXPECT_TRUE(QTest::qWaitFor([&] { return focusOf(c_) == static_cast<xcb_window_t>(fourth.winId()); }, kWaitMs))
      << (focusOf(c_) == static_cast<xcb_window_t>(last.winId()) ? "the keyboard went to the window clicked before"
          : focusOf(c_) == veiledId                              ? "the veiled window kept the keyboard"
                                                                 : "the keyboard went to another window");
  view::Veils::get().unveil(veiled);
}

// The user clicks a button of a window of the program's that does not hold the keyboard (one the
// window manager leaves alone, as here, or has not focused yet), and types at once; the button
// hides the window holding the keyboard, which is veiled, and shows none: the keys and the
// keyboard go to the clicked window, as keys after a click elsewhere do, not to the window that
// had the keyboard before the hidden one.
TEST_F(Veil, AWindowHiddenByAClickElsewherePassesTheKeyboardToTheClickedWindow) {
  view::Veils::get();
  Boxed before;
  Boxed hidden;
  Boxed clicked;
  auto* hide = new QPushButton(QStringLiteral("隐藏"));
  // (The box keeps the clicked window's focus.)
  hide->setFocusPolicy(Qt::NoFocus);
  clicked.layout()->addWidget(hide);
  clicked.box->setFocus();
  QObject::connect(hide, &QPushButton::clicked, [&] { view::Veils::get().veil(hidden); });
  ASSERT_TRUE(unmanaged(before, QRect(420, 40, 240, 60)));
  ASSERT_TRUE(unmanaged(hidden, QRect(420, 160, 240, 60)));
  ASSERT_TRUE(unmanaged(clicked, QRect(420, 280, 240, 100)));
  ASSERT_TRUE(keyboardTo(clicked));
  ASSERT_TRUE(keyboardTo(before));
  ASSERT_TRUE(keyboardTo(hidden));

  ASSERT_TRUE(xdotool(clickOn(hide) + QStringList{QStringLiteral("type"), QStringLiteral("34")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.box->text() == QStringLiteral("34"); }, kWaitMs))
      << "the clicked window's box holds \"" << clicked.box->text().toStdString() << "\", the box of the window that "
      << "had the keyboard before \"" << before.box->text().toStdString() << "\"";
  EXPECT_EQ(before.box->text().toStdString(), "");
  EXPECT_EQ(hidden.box->text().toStdString(), "");
  const auto hiddenId = static_cast<xcb_window_t>(hidden.winId());
  const auto beforeId = static_cast<xcb_window_t>(before.winId());
  EXPECT_TRUE(QTest::qWaitFor([&] { return focusOf(c_) == static_cast<xcb_window_t>(clicked.winId()); }, kWaitMs))
      << (focusOf(c_) == beforeId   ? "the keyboard went to the window that had it before"
          : focusOf(c_) == hiddenId ? "the veiled window kept the keyboard"
                                    : "the keyboard went to another window");
  view::Veils::get().unveil(hidden);
}

// A veiled window holding the keyboard while the window shown in its place is on its way keeps it
// until that window comes on the screen (the user doing nothing meanwhile), and passes it there
// then. The window in its place stands on a desktop the user is not on until the window manager is
// asked to bring it to the user's.
TEST_F(Veil, AVeiledWindowPassesTheKeyboardToTheWindowInItsPlaceWhenThatComesOnTheScreen) {
  Boxed main;
  ASSERT_TRUE(unmanaged(main, QRect(420, 40, 240, 60)));
  ASSERT_TRUE(keyboardTo(main));
  ASSERT_TRUE(keyboardTo(window_));
  QWidget inItsPlace;
  ASSERT_TRUE(veilWithOneOnItsWay(inItsPlace));
  EXPECT_EQ(QGuiApplication::focusWindow(), window_.windowHandle())
      << "the veiled window passed the keyboard on before the window in its place was on the screen";

  toTheUsersDesktop(inItsPlace);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&inItsPlace, kWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == inItsPlace.windowHandle(); }, kWaitMs))
      << "the window in the veiled one's place came on the screen, and the keyboard stayed with "
      << (QGuiApplication::focusWindow() == window_.windowHandle() ? "the veiled window" : "another window");
}

// The user has gone to another program's window while a veiled window of the program's held the
// keyboard, and the program hands the keyboard on before it has heard of it (Qt still saying the
// veiled window holds it): the keyboard stays with the other program.
TEST_F(Veil, AVeiledWindowLeavesTheKeyboardWithAnotherProgramThatTookIt) {
  Boxed main;
  ASSERT_TRUE(unmanaged(main, QRect(420, 40, 240, 60)));
  ASSERT_TRUE(keyboardTo(main));
  ASSERT_TRUE(keyboardTo(window_));
  const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other.get())).data;
  const xcb_window_t theirs = xcb_generate_id(other.get());
  const uint32_t overrideRedirect = 1;
  xcb_create_window(other.get(), XCB_COPY_FROM_PARENT, theirs, screen->root, 700, 40, 100, 60, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  xcb_map_window(other.get(), theirs);
  xcb_set_input_focus(other.get(), XCB_INPUT_FOCUS_PARENT, theirs, XCB_CURRENT_TIME);
  ASSERT_EQ(focusOf(other.get()), theirs);

  // The hand-off runs before the program reads the X server's news again.
  view::Veils::get().veil(window_);
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(QGuiApplication::focusWindow(), window_.windowHandle()) << "Qt heard of the other program's window first";
  const xcb_window_t now = focusOf(c_);
  EXPECT_EQ(now, theirs) << "the hand-off took the keyboard from the other program's window"
                         << (now == static_cast<xcb_window_t>(main.winId()) ? " to the main window" : "");
}

// After a hand-off, a window the program activates gets the keyboard. Qt activates a window at the
// time of the last event it heard, setting the focus itself where the window manager leaves the
// window alone (as here) or offers no _NET_ACTIVE_WINDOW (twm); the X server refuses a focus older
// than the last move of it, the hand-off's. (No window manager's news of the keyboard reaches Qt
// after the hand-off here: openbox said that none of its windows holds it before.)
TEST_F(Veil, AWindowTheProgramActivatesAfterAHandOffGetsTheKeyboard) {
  Boxed veiled;
  Boxed main;
  Boxed next;
  ASSERT_TRUE(unmanaged(veiled, QRect(420, 40, 240, 60)));
  ASSERT_TRUE(unmanaged(main, QRect(420, 160, 240, 60)));
  ASSERT_TRUE(unmanaged(next, QRect(420, 280, 240, 60)));
  ASSERT_TRUE(keyboardTo(main));
  ASSERT_TRUE(keyboardTo(veiled));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  const xcb_atom_t active = atomNamed("_NET_ACTIVE_WINDOW");
  const auto activeWindow = [&] {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t w = XCB_NONE;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
      w = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return w;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == XCB_NONE; }, kWaitMs))
      << "openbox still names a window of its active";

  view::Veils::get().veil(veiled);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == main.windowHandle(); }, kWaitMs));
  // Qt has read what the X server told it of the hand-off: the news of a move of the next window,
  // asked after it on the program's connection (and bearing no time), has reached the window (a
  // move of a few pixels, a whole one at any scale).
  const QRect was = next.windowHandle()->geometry();
  const uint32_t x = static_cast<uint32_t>(onScreen(c_, next).x() + 4);
  xcb_configure_window(c_, static_cast<xcb_window_t>(next.winId()), XCB_CONFIG_WINDOW_X, &x);
  xcb_flush(c_);
  ASSERT_TRUE(QTest::qWaitFor([&] { return next.windowHandle()->geometry() != was; }, kWaitMs));
  next.activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == next.windowHandle(); }, kWaitMs))
      << "the window the program activated did not get the keyboard";
  view::Veils::get().unveil(veiled);
}


// A window manager gives a veiled window the keyboard late, while the window shown in its place is
// on its way: the keyboard goes to the window the user clicked in since that was shown, also where
// the user has since walked a menu of it with keys and closed it (a menu is no window the user
// types in, nor one to pass the keyboard to).
TEST_F(Veil, AMenuWalkedWithKeysIsNoWindowTheUserWentOnIn) {
  Boxed main;
  ASSERT_TRUE(unmanaged(main, QRect(420, 40, 240, 60)));
  ASSERT_TRUE(keyboardTo(main));
  QWidget inItsPlace;
  ASSERT_TRUE(veilWithOneOnItsWay(inItsPlace));

  // The user types in the main window's box, then opens a menu over it and closes it with keys.
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("1")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.box->text() == QStringLiteral("1"); }, kWaitMs));
  // (Where Qt's grab for the menu failed, the X server gives its keys to the main window, and Qt
  // hands them to the menu: the walk is made again, later each time.)
  bool walked = false;
  for (int attempt = 1; attempt <= 3 && !walked; ++attempt) {
    QMenu menu(&main);
    for (const char* entry : {"普通螺纹", "欧美螺纹"}) menu.addAction(QString::fromUtf8(entry));
    menu.popup(main.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, kWaitMs));
    const KeyCount toMenu(menu.windowHandle());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Escape")}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !menu.isVisible() && QGuiApplication::focusWindow() == main.windowHandle(); }, kWaitMs))
        << "the menu was not closed by its keys";
    walked = toMenu.presses == 2;
    if (!walked) QTest::qWait(500 * attempt);
  }
  ASSERT_TRUE(walked) << "in no try did the X server give the menu's keys to the menu";

  // The window manager gives the veiled window the keyboard: it goes on to the main window, and keys
  // typed there land there.
  const auto veiledId = static_cast<xcb_window_t>(window_.winId());
  xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, veiledId, XCB_CURRENT_TIME);
  xcb_flush(c_);
  EXPECT_TRUE(QTest::qWaitFor([&] { return focusOf(c_) == static_cast<xcb_window_t>(main.winId()); }, kWaitMs))
      << (focusOf(c_) == veiledId ? "the veiled window kept the keyboard" : "the keyboard went to another window");
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("7")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return main.box->text() == QStringLiteral("17"); }, kWaitMs))
      << "the main window's box holds \"" << main.box->text().toStdString() << "\"";
}



}  // namespace
}  // namespace lh

#endif  // LH_HAVE_XCB
