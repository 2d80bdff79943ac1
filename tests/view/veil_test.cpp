// A veiled window (veil.h) shows nothing of its picture on the screen: every pixel of it is its
// background colour, also where a menu closed over it while veiled, at the scale Qt draws at; and
// once unveiled its picture is back. The veil costs the X server a handful of small requests (the
// server paints the cover itself). Keys the X server gives a window while the user has gone on in
// another go where the user typed them. Runs on X11 (the view-veil-x11 tests, on a virtual desktop);
// skipped elsewhere.
#ifdef LH_HAVE_XCB

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

  xcb_connection_t* c_ = nullptr;
  Painted window_;
};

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
  QWidget main;
  main.setWindowFlag(Qt::X11BypassWindowManagerHint);
  auto* layout = new QVBoxLayout(&main);
  auto* box = new QLineEdit;
  layout->addWidget(box);
  main.setGeometry(420, 40, 240, 60);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, kWaitMs));
  const QPoint boxAt =
      onScreen(c_, main).topLeft() + box->mapTo(&main, box->rect().center()) * main.devicePixelRatio();
  const QStringList clickBox = {QStringLiteral("mousemove"), QString::number(boxAt.x()), QString::number(boxAt.y()),
                                QStringLiteral("click"), QStringLiteral("1")};
  // The user was in the main window's box before.
  ASSERT_TRUE(xdotool(clickBox));
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.focusWidget() == box; }, kWaitMs));

  const auto veiled = static_cast<xcb_window_t>(window_.winId());
  xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, veiled, XCB_CURRENT_TIME);
  xcb_flush(c_);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window_.windowHandle(); }, kWaitMs));
  QWidget inItsPlace;
  inItsPlace.resize(200, 100);
  const auto placeId = static_cast<xcb_window_t>(inItsPlace.winId());
  const xcb_atom_t desktop = [&] {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen("_NET_WM_DESKTOP"), "_NET_WM_DESKTOP"), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }();
  const uint32_t lastDesktop = 3;
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, placeId, desktop, XCB_ATOM_CARDINAL, 32, 1, &lastDesktop);
  // (The model's hide leaves the veiled window mapped in its frame.)
  view::Veils::get().veil(window_);
  inItsPlace.show();
  settle();
  ASSERT_FALSE(inItsPlace.windowHandle()->isExposed()) << "the window in the veiled one's place came on the screen";
  ASSERT_EQ(QGuiApplication::focusWindow(), window_.windowHandle()) << "the veiled window passed the keyboard on";

  // Typed at once, without going on anywhere: nowhere.
  const KeyCount given(window_.windowHandle());
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("789")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return given.presses == 3; }, kWaitMs));
  settle();
  EXPECT_EQ(box->text().toStdString(), "") << "keys typed into the veiled window reached the main window's box";

  // A click in the main window's box, and keys typed at once: there.
  ASSERT_TRUE(xdotool(clickBox + QStringList{QStringLiteral("type"), QStringLiteral("46")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == QStringLiteral("46"); }, 3000))
      << "the main window's box holds \"" << box->text().toStdString() << "\"";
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
  const auto unmanaged = [](QWidget& w, QRect at) {
    w.setWindowFlag(Qt::X11BypassWindowManagerHint);
    w.setGeometry(at);
    w.show();
    return QTest::qWaitForWindowExposed(&w, kWaitMs);
  };
  QWidget main;
  auto* mainBox = new QLineEdit(&main);
  (new QVBoxLayout(&main))->addWidget(mainBox);
  ASSERT_TRUE(unmanaged(main, QRect(420, 40, 240, 60)));
  QWidget clicked;
  auto* layout = new QVBoxLayout(&clicked);
  auto* box = new QLineEdit;
  auto* go = new QPushButton(QStringLiteral("转到"));
  layout->addWidget(box);
  layout->addWidget(go);
  QWidget inItsPlace;
  inItsPlace.resize(200, 100);
  const auto placeId = static_cast<xcb_window_t>(inItsPlace.winId());
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen("_NET_WM_DESKTOP"), "_NET_WM_DESKTOP"), nullptr);
  ASSERT_NE(reply, nullptr);
  const uint32_t lastDesktop = 3;
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, placeId, reply->atom, XCB_ATOM_CARDINAL, 32, 1, &lastDesktop);
  std::free(reply);
  QObject::connect(go, &QPushButton::clicked, [&] {
    clicked.hide();
    inItsPlace.show();
  });
  ASSERT_TRUE(unmanaged(clicked, QRect(420, 160, 240, 100)));

  const auto pointOf = [&](const QWidget* w) {
    const QPoint p = onScreen(c_, *w->window()).topLeft() + w->mapTo(w->window(), w->rect().center()) * w->devicePixelRatio();
    return QStringList{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                       QStringLiteral("1")};
  };
  const auto keyboardToMain = [&] {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(main.winId()), XCB_CURRENT_TIME);
    xcb_flush(c_);
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == main.windowHandle(); }, kWaitMs);
  };
  ASSERT_TRUE(keyboardToMain());
  const KeyCount toMain(main.windowHandle());

  // A click in the other window's box, and keys at once: there.
  ASSERT_TRUE(xdotool(pointOf(box) + QStringList{QStringLiteral("type"), QStringLiteral("12")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == QStringLiteral("12"); }, kWaitMs))
      << "the clicked window's box holds \"" << box->text().toStdString() << "\"";
  EXPECT_EQ(mainBox->text().toStdString(), "");

  // A click on its button, which hides it and shows a window in its place, and keys at once:
  // nowhere while that window is not on the screen.
  ASSERT_TRUE(keyboardToMain());
  const int before = toMain.presses;
  ASSERT_TRUE(xdotool(pointOf(go) + QStringList{QStringLiteral("type"), QStringLiteral("789")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return toMain.presses == before + 3; }, kWaitMs));
  settle();
  EXPECT_FALSE(clicked.isVisible());
  ASSERT_FALSE(inItsPlace.windowHandle()->isExposed()) << "the window shown in its place came on the screen";
  EXPECT_EQ(mainBox->text().toStdString(), "") << "keys typed after the click reached the window in the background";
  EXPECT_EQ(box->text().toStdString(), "12");

  // A click where the keyboard is: keys go there again.
  ASSERT_TRUE(xdotool(pointOf(mainBox) + QStringList{QStringLiteral("type"), QStringLiteral("5")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return mainBox->text() == QStringLiteral("5"); }, kWaitMs))
      << "the main window's box holds \"" << mainBox->text().toStdString() << "\"";
}

}  // namespace
}  // namespace lh

#endif  // LH_HAVE_XCB
