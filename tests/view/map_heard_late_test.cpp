// A menu closed by a key before the X server's news of its map came (keys faster than the news,
// as right after a stopped window manager is continued) hears of that map after it was hidden,
// and of the unmap right behind it only later. Shown again in between, Qt took it for still
// mapped and said so on the standard error ("called on mapped window"). Here the late news is
// made by a second client of the X server, which maps and unmaps the hidden menu, the unmap's
// news held back until the menu is shown again: no warning, the menu comes up on the screen, and
// the program's own watch of its windows still hears of the map. Runs on X11 (the
// view-map-heard-late-x11 test, on a virtual desktop); skipped elsewhere.
#ifdef LH_HAVE_XCB

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "qtview/screen_watch.h"

namespace lh {
namespace {

constexpr int kWaitMs = 10000;

// Every warning printed while it lives, and every message on to where it went before.
class Warnings {
 public:
  Warnings() {
    current_ = this;
    previous_ = qInstallMessageHandler(&Warnings::take);
  }
  ~Warnings() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  Warnings(const Warnings&) = delete;
  Warnings& operator=(const Warnings&) = delete;
  std::vector<QString> all() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

 private:
  static void take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (current_ != nullptr && type != QtDebugMsg && type != QtInfoMsg) {
      const std::lock_guard<std::mutex> lock(current_->mutex_);
      current_->texts_.push_back(text);
    }
    if (current_ != nullptr && current_->previous_ != nullptr) current_->previous_(type, context, text);
  }
  static inline Warnings* current_ = nullptr;
  QtMessageHandler previous_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<QString> texts_;
};

// Sees the window's map and unmap news before the program does, and holds back the news of an
// unmap while told to.
class NewsOfWindow : public QAbstractNativeEventFilter {
 public:
  explicit NewsOfWindow(xcb_window_t window) : window_(window) { qApp->installNativeEventFilter(this); }
  ~NewsOfWindow() override { qApp->removeNativeEventFilter(this); }
  NewsOfWindow(const NewsOfWindow&) = delete;
  NewsOfWindow& operator=(const NewsOfWindow&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_MAP_NOTIFY: {
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (map->event == window_ && map->window == window_) ++maps;
        return false;
      }
      case XCB_UNMAP_NOTIFY: {
        const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if (unmap->event != window_ || unmap->window != window_) return false;
        if (!holdUnmaps) {
          ++unmaps;
          return false;
        }
        ++unmapsHeld;
        return true;
      }
      default:
        return false;
    }
  }

  int maps = 0;
  int unmaps = 0;
  int unmapsHeld = 0;
  bool holdUnmaps = false;

 private:
  xcb_window_t window_;
};

struct Disconnect {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

bool viewable(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool result = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return result;
}

TEST(MapHeardLate, AMenuShownAgainBeforeTheNewsOfItsUnmapComesUpWithoutFault) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "X11 only (view-map-heard-late-x11 runs it on a virtual desktop)";
  }
  int mapsHeard = 0;
  QMenu menu;
  const std::unique_ptr<view::ScreenWatch> watch =
      view::watchWindowsOnScreen([&](WId id, view::WindowNews news, std::uint64_t) {
        if (news == view::WindowNews::Mapped && menu.windowHandle() != nullptr && id == menu.windowHandle()->winId()) {
          ++mapsHeard;
        }
      });
  ASSERT_NE(watch, nullptr);
  const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);

  menu.addAction(QStringLiteral("普通螺纹"));
  menu.addAction(QStringLiteral("螺纹分类"));
  menu.popup(QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.windowHandle()->isExposed(); }, kWaitMs));
  const auto window = static_cast<xcb_window_t>(menu.windowHandle()->winId());
  NewsOfWindow news(window);
  menu.hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return news.unmaps == 1; }, kWaitMs));  // taken in by Qt

  // The late news: a map, and the unmap right behind it held back.
  news.holdUnmaps = true;
  xcb_map_window(other.get(), window);
  xcb_unmap_window(other.get(), window);
  EXPECT_FALSE(viewable(other.get(), window));  // both carried out
  ASSERT_TRUE(QTest::qWaitFor([&] { return news.maps == 1 && news.unmapsHeld == 1; }, kWaitMs));

  const Warnings warnings;
  menu.popup(QPoint(100, 100));
  // Up once Qt has taken in the news of the new map.
  EXPECT_TRUE(QTest::qWaitFor([&] { return news.maps == 2 && menu.windowHandle()->isExposed(); }, kWaitMs));
  EXPECT_TRUE(viewable(other.get(), window));
  news.holdUnmaps = false;
  for (const QString& text : warnings.all()) ADD_FAILURE() << "warning: " << text.toStdString();
  // The program's watch hears of every map all the same: the first showing's, the late one's
  // and the second showing's.
  EXPECT_EQ(mapsHeard, 3);
  menu.hide();
}

}  // namespace
}  // namespace lh

#endif  // LH_HAVE_XCB
