// Watches the screen where a window of the program stands as it is hidden: how long the program's
// picture of it stays there, whether pixels of menus already closed stay painted there, and when
// its frame goes, read from the X server's own picture of the screen (the root window's pixels,
// with no compositor) and its window tree.
//
// Build:  g++ -std=c++20 -O2 -o veil_watch veil_watch.cpp $(pkg-config --cflags --libs xcb)
// Run:    veil_watch            (on $DISPLAY; commands on stdin, one answer line each on stdout)
//
// Commands:
//   ref NAME WINDOW     takes the pixels of WINDOW's client area (A first: its area is the one
//                       watched) as reference NAME (A: the hidden window's picture, B: what is to
//                       stand there after it)
//   watch A B MS        watches from now for MS ms after the hide (below), or until B is viewable
//                       and nothing of A has shown for 2 s, A the window hidden, B
//                       the window shown in its place; answers "watching" at once and, once done,
//                       one line:
//                       hide=T picture=T menus=T|none frame=T withdrawn=T b=T
//                       each in ms after the hide: the last moment A's own picture showed on at
//                       least 5% of the pixels where A's and B's pictures differ; the last moment
//                       pixels of a closed menu (its text and marks, not its plain background nor
//                       A's plain colours) showed there (20 at least), while A's frame stood and
//                       B was not there
//                       (neither counts pixels of windows stacked in front of A's frame); when
//                       A's frame was last seen on the screen; when A's client area was unmapped;
//                       when B was first viewable ("-" for never)
//                       (watch A B MS AT FILE: also writes the area's pixels AT ms after the hide
//                       to FILE, a PPM picture)
//   hide                the hide happens now (while watching)
//   quit
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "trial_clock.h"

namespace {

xcb_connection_t* c = nullptr;
xcb_window_t root = 0;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The client area of a window, on the root.
Rect clientRect(xcb_window_t w) {
  auto g = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
  auto t = own(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
  if (!g || !t) return {};
  return {t->dst_x, t->dst_y, g->width, g->height};
}

// The root's pixels in a rectangle, as 32-bit values row by row (ZPixmap at depth 24).
std::vector<uint32_t> pixels(const Rect& r) {
  auto image = own(xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(r.x), static_cast<int16_t>(r.y),
                       static_cast<uint16_t>(r.w), static_cast<uint16_t>(r.h), ~0u),
      nullptr));
  std::vector<uint32_t> out(static_cast<std::size_t>(r.w) * r.h, 0);
  if (!image) return out;
  const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
  const std::size_t n = static_cast<std::size_t>(xcb_get_image_data_length(image.get())) / 4;
  for (std::size_t i = 0; i < out.size() && i < n; ++i) out[i] = data[i] & 0xffffff;
  return out;
}

bool viewable(xcb_window_t w) {
  auto a = own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
  return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The window's ancestor just below the root (its frame), or the window itself.
xcb_window_t frameOf(xcb_window_t w) {
  for (;;) {
    auto t = own(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!t) return 0;
    if (t->parent == root || t->parent == 0) return w;
    w = t->parent;
  }
}

// The override-redirect windows on the screen (the program's menus among them), with their place.
std::vector<std::pair<xcb_window_t, Rect>> popups() {
  std::vector<std::pair<xcb_window_t, Rect>> out;
  auto t = own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
  if (!t) return out;
  const xcb_window_t* kids = xcb_query_tree_children(t.get());
  const int n = xcb_query_tree_children_length(t.get());
  std::vector<xcb_get_window_attributes_cookie_t> ask(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ask[static_cast<std::size_t>(i)] = xcb_get_window_attributes(c, kids[i]);
  std::vector<xcb_window_t> shown;
  for (int i = 0; i < n; ++i) {
    auto a = own(xcb_get_window_attributes_reply(c, ask[static_cast<std::size_t>(i)], nullptr));
    if (a && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE) shown.push_back(kids[i]);
  }
  for (xcb_window_t w : shown) {
    auto g = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (g && g->width > 8 && g->height > 8) out.push_back({w, {g->x, g->y, g->width, g->height}});
  }
  return out;
}

// Where windows stacked in front of `frame` (a child of the root) stand on the screen: what the
// user sees there is theirs.
std::vector<Rect> inFront(xcb_window_t frame) {
  std::vector<Rect> out;
  auto t = own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
  if (!t) return out;
  const xcb_window_t* kids = xcb_query_tree_children(t.get());
  const int n = xcb_query_tree_children_length(t.get());
  // (Children bottom first.)
  int i = 0;
  while (i < n && kids[i] != frame) ++i;
  for (++i; i < n; ++i) {
    if (!viewable(kids[i])) continue;
    auto g = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, kids[i]), nullptr));
    if (g) out.push_back({g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width});
  }
  return out;
}

std::string ms(long long t) { return t < 0 ? "-" : std::to_string(t); }

}  // namespace

int main() {
  c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X server\n");
    return 2;
  }
  root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  Rect area;
  std::map<std::string, std::vector<uint32_t>> refs;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "quit") break;
    if (verb == "ref") {
      std::string name, id;
      in >> name >> id;
      const auto w = static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 0));
      if (name == "A") area = clientRect(w);
      refs[name] = pixels(area);
      std::cout << "ok " << area.w << "x" << area.h << "+" << area.x << "+" << area.y << std::endl;
      continue;
    }
    if (verb != "watch") {
      std::cout << "unknown" << std::endl;
      continue;
    }
    std::string aId, bId, shot;
    long long forMs = 0, shotAt = 0;
    in >> aId >> bId >> forMs >> shotAt >> shot;
    const auto a = static_cast<xcb_window_t>(std::strtoul(aId.c_str(), nullptr, 0));
    const auto b = static_cast<xcb_window_t>(std::strtoul(bId.c_str(), nullptr, 0));
    const std::vector<uint32_t>& refA = refs["A"];
    const std::vector<uint32_t>& refB = refs["B"];
    // The window's background: its most common pixel.
    std::map<uint32_t, int> counts;
    for (uint32_t p : refA) ++counts[p];
    uint32_t background = 0;
    for (const auto& [p, n] : counts) {
      if (n > counts[background]) background = p;
    }
    // A's plain colours (each on at least 5% of its picture): the program paints them over the
    // area as it hides A, so a menu's pixel of one of them tells nothing.
    std::vector<uint32_t> plainOfA;
    for (const auto& [p, n] : counts) {
      if (static_cast<std::size_t>(n) * 20 >= refA.size()) plainOfA.push_back(p);
    }
    const auto isPlainOfA = [&](uint32_t p) { return std::find(plainOfA.begin(), plainOfA.end(), p) != plainOfA.end(); };
    // Where A's own picture tells from B's, the background, and the empty root.
    std::vector<std::size_t> telling;
    for (std::size_t i = 0; i < refA.size() && i < refB.size(); ++i) {
      if (refA[i] != refB[i] && refA[i] != background && refA[i] != 0) telling.push_back(i);
    }
    std::cout << "watching" << std::endl;
    long long hide = -1, picture = -1, menus = -1, frame = -1, withdrawn = -1, bShown = -1;
    bool menusClosed = false;
    // The last pixels seen of each menu over the area, where they tell from A's and B's.
    std::map<xcb_window_t, std::vector<std::pair<std::size_t, uint32_t>>> menuPixels;
    const long long started = nowMs();
    for (;;) {
      const long long t = nowMs();
      if (hide < 0 && t - started > 20000) break;
      if (hide >= 0 && t - hide > forMs) break;
      pollfd stdinReady{0, POLLIN, 0};
      if (hide < 0 && poll(&stdinReady, 1, 0) > 0) {
        std::string next;
        std::getline(std::cin, next);
        if (next == "hide") hide = nowMs();
      }
      const std::vector<uint32_t> now = pixels(area);
      const auto shownPopups = popups();
      const xcb_window_t f = frameOf(a);
      const bool framed = f != 0 && f != a && viewable(f);
      const bool aMapped = viewable(a);
      const bool bViewable = b != 0 && viewable(b);
      for (const auto& [w, r] : shownPopups) {
        auto& kept = menuPixels[w];
        kept.clear();
        for (int y = std::max(r.y, area.y); y < std::min(r.y + r.h, area.y + area.h); ++y) {
          for (int x = std::max(r.x, area.x); x < std::min(r.x + r.w, area.x + area.w); ++x) {
            const std::size_t i = static_cast<std::size_t>(y - area.y) * area.w + (x - area.x);
            const uint32_t p = now[i];
            if (p != refA[i] && p != refB[i] && p != background && !isPlainOfA(p)) kept.push_back({i, p});
          }
        }
        // Of the menu, its text and marks: its plain background may be any plain colour's.
        std::map<uint32_t, std::size_t> menuCounts;
        for (const auto& [i, p] : kept) ++menuCounts[p];
        uint32_t plain = 0;
        std::size_t most = 0;
        for (const auto& [p, n] : menuCounts) {
          if (n > most) {
            most = n;
            plain = p;
          }
        }
        std::erase_if(kept, [plain](const std::pair<std::size_t, uint32_t>& k) { return k.second == plain; });
      }
      if (hide < 0) continue;
      const long long since = t - hide;
      if (since >= shotAt && !shot.empty()) {
        // A picture of the area, to look at.
        if (FILE* f = std::fopen(shot.c_str(), "wb")) {
          std::fprintf(f, "P6\n%d %d\n255\n", area.w, area.h);
          for (uint32_t p : now) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, f);
          }
          std::fclose(f);
        }
        shot.clear();
      }
      // (Pixels of windows in front of A's frame are left out: they are those windows' own.)
      const std::vector<Rect> front = f != 0 ? inFront(f) : std::vector<Rect>{};
      const auto covered = [&](std::size_t i) {
        const int x = area.x + static_cast<int>(i % static_cast<std::size_t>(area.w));
        const int y = area.y + static_cast<int>(i / static_cast<std::size_t>(area.w));
        return std::any_of(front.begin(), front.end(),
                           [&](const Rect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; });
      };
      std::size_t same = 0;
      for (std::size_t i : telling) same += now[i] == refA[i] && !covered(i) ? 1 : 0;
      if (!telling.empty() && same * 20 >= telling.size()) picture = since;
      if (shownPopups.empty()) menusClosed = true;
      // (Counted while A's frame stands and B is not there: the windows under the frame, or B,
      // may have pixels of the same colour where a menu had them.)
      if (menusClosed && framed && !bViewable) {
        std::size_t stale = 0;
        for (const auto& [w, kept] : menuPixels) {
          // (Only of menus closed: a window shown over the area since is its own.)
          const xcb_window_t menu = w;
          if (std::any_of(shownPopups.begin(), shownPopups.end(), [menu](const auto& shown) { return shown.first == menu; })) {
            continue;
          }
          for (const auto& [i, p] : kept) stale += now[i] == p && !covered(i) ? 1 : 0;
        }
        if (stale >= 20) menus = since;
      }
      if (framed || (aMapped && f == a)) frame = since;
      if (!aMapped && withdrawn < 0) withdrawn = since;
      if (bViewable && bShown < 0) bShown = since;
      // Done once B stands there and nothing of A has shown for 2 s.
      const long long lastOfA = std::max({picture, menus, frame, withdrawn, bShown});
      if (bShown >= 0 && withdrawn >= 0 && since - lastOfA > 2000) break;
      usleep(5000);
    }
    std::cout << "picture=" << ms(picture) << " menus=" << (menus < 0 ? "none" : ms(menus)) << " frame=" << ms(frame)
              << " withdrawn=" << ms(withdrawn) << " b=" << ms(bShown) << std::endl;
  }
  xcb_disconnect(c);
  return 0;
}
