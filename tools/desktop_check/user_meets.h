// What the user meets of the program's windows on a real X server, read as the lag check judges a
// window the model hides: the screen's pixels in a rectangle, the shape the X server gives a window,
// where the X input focus is, which of the program's windows real keys and clicks reach (the
// check runs the program in-process), and what of a hidden window's model changed meanwhile.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/setup.h"
#include "desktop_check/x_atom.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/program.h"

namespace lh::tools {

// The screen's pixels in a rectangle (24-bit colours), as the X server has them on the root window:
// with no compositor, what the user sees, whatever window drew it or left it there.
struct Shot {
  QRect rect;
  std::vector<uint32_t> pixels;

  bool has(QPoint p) const { return rect.contains(p) && !pixels.empty(); }
  uint32_t at(QPoint p) const {
    return pixels[static_cast<std::size_t>((p.y() - rect.top()) * rect.width() + (p.x() - rect.left()))];
  }
};

inline Shot shotOf(xcb_connection_t* c, xcb_window_t root, QRect rect) {
  Shot shot;
  auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr);
  if (g == nullptr) return shot;
  rect &= QRect(0, 0, g->width, g->height);
  std::free(g);
  if (rect.isEmpty()) return shot;
  auto* image = xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(rect.x()), static_cast<int16_t>(rect.y()),
                    static_cast<uint16_t>(rect.width()), static_cast<uint16_t>(rect.height()), ~0U),
      nullptr);
  const auto count = static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height());
  // (A screen of 24 bits keeps each pixel in 32.)
  if (image != nullptr && static_cast<std::size_t>(xcb_get_image_data_length(image)) == count * 4) {
    const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
    shot.rect = rect;
    shot.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) shot.pixels[i] = data[i] & 0xffffffU;
  }
  std::free(image);
  return shot;
}

// The colours that cover a tenth of a shot or more: the backgrounds of what it shows.
inline std::vector<uint32_t> plainColours(const Shot& shot) {
  std::map<uint32_t, std::size_t> counts;
  for (const uint32_t p : shot.pixels) ++counts[p];
  std::vector<uint32_t> plain;
  for (const auto& [colour, count] : counts) {
    if (count * 10 >= shot.pixels.size()) plain.push_back(colour);
  }
  return plain;
}

// Where a window stands on the root window, its own border included; empty where it is gone.
inline QRect rectOnRoot(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
  auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
  QRect r;
  if (g != nullptr && t != nullptr) {
    r = QRect(t->dst_x - g->border_width, t->dst_y - g->border_width, g->width + 2 * g->border_width,
              g->height + 2 * g->border_width);
  }
  std::free(g);
  std::free(t);
  return r;
}

// The window's parent; none where it is gone.
inline xcb_window_t parentOf(xcb_connection_t* c, xcb_window_t window) {
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  const xcb_window_t parent = tree != nullptr ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
  std::free(tree);
  return parent;
}

// The rectangles of the windows mapped in front of the window's frame (its ancestor just below the
// root window), in the order they stand.
inline std::vector<QRect> inFrontOf(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
  xcb_window_t top = window;
  for (xcb_window_t parent = parentOf(c, top); parent != root && parent != XCB_WINDOW_NONE; parent = parentOf(c, top)) {
    top = parent;
  }
  std::vector<QRect> rects;
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (tree == nullptr) return rects;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  const int at = static_cast<int>(std::find(children, children + count, top) - children);
  std::vector<xcb_get_window_attributes_cookie_t> asked;
  for (int i = at + 1; i < count; ++i) asked.push_back(xcb_get_window_attributes(c, children[i]));
  for (int i = at + 1; i < count; ++i) {
    auto* a = xcb_get_window_attributes_reply(c, asked[static_cast<std::size_t>(i - at - 1)], nullptr);
    const bool shown = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
    std::free(a);
    if (shown) rects.push_back(rectOnRoot(c, root, children[i]));
  }
  std::free(tree);
  return rects;
}

// The window that has the X input focus (or PointerRoot, 1, or None, 0).
inline xcb_window_t inputFocus(xcb_connection_t* c) {
  auto* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t focus = f != nullptr ? f->focus : xcb_window_t{XCB_WINDOW_NONE};
  std::free(f);
  return focus;
}

// Whether the focus window is the window or inside it.
inline bool focusIn(xcb_connection_t* c, xcb_window_t root, xcb_window_t focus, xcb_window_t window) {
  for (int depth = 0; focus != XCB_WINDOW_NONE && focus != root && depth < 16; ++depth) {
    if (focus == window) return true;
    if (focus == 1) return false;  // PointerRoot
    focus = parentOf(c, focus);
  }
  return false;
}

// The rectangles of one of the window's shapes, in its own coordinates.
inline std::vector<QRect> shapeOf(xcb_connection_t* c, xcb_window_t window, xcb_shape_kind_t kind) {
  std::vector<QRect> rects;
  auto* r = xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, kind), nullptr);
  if (r == nullptr) return rects;
  const xcb_rectangle_t* each = xcb_shape_get_rectangles_rectangles(r);
  for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r); ++i) {
    rects.emplace_back(each[i].x, each[i].y, each[i].width, each[i].height);
  }
  std::free(r);
  return rects;
}

// Whether the shape is the window's whole rectangle (as where no shape is set).
inline bool wholeShape(const std::vector<QRect>& shape, QSize size) {
  return shape.size() == 1 && shape.front() == QRect(QPoint(0, 0), size);
}

// The window's bounding, clip and input shapes, in a report.
inline std::string shapeText(xcb_connection_t* c, xcb_window_t window) {
  const struct {
    xcb_shape_kind_t kind;
    const char* name;
  } kinds[] = {{XCB_SHAPE_SK_BOUNDING, "bounding"}, {XCB_SHAPE_SK_CLIP, "clip"}, {XCB_SHAPE_SK_INPUT, "input"}};
  std::string out;
  for (const auto& k : kinds) {
    const std::vector<QRect> rects = shapeOf(c, window, k.kind);
    out += (out.empty() ? "" : "; ") + std::string(k.name) + " " + std::to_string(rects.size()) + " rectangle" +
           (rects.size() == 1 ? "" : "s");
    for (std::size_t i = 0; i < rects.size() && i < 4; ++i) {
      const QRect& r = rects[i];
      out += " " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
             std::to_string(r.height());
    }
    if (rects.size() > 4) out += " ...";
  }
  return out;
}

// Which windows of the program real input reaches, as Qt delivers it: the key presses and mouse
// presses each window of the model was sent while the model hid it, and all of them; and a mark
// the check writes on a window of the program's, which reaches Qt behind everything the X server
// sent the program before it (events come in order), so that the check can wait for that state.
class InputWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  InputWatch(app::Desktop& desktop, xcb_atom_t mark) : d_(desktop), mark_(mark) {
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~InputWatch() override {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    QCoreApplication::instance()->removeEventFilter(this);
  }
  InputWatch(const InputWatch&) = delete;
  InputWatch& operator=(const InputWatch&) = delete;

  struct Reached {
    int keys = 0;
    int presses = 0;
  };
  // What reached each window (by the model's name) while the model hid it, and what reached it
  // at all.
  const std::map<std::string, Reached>& whileHidden() const { return hidden_; }
  const std::map<std::string, Reached>& all() const { return all_; }
  void reset() {
    hidden_.clear();
    all_.clear();
  }
  int marksSeen() const { return marks_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool key = event->type() == QEvent::KeyPress;
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // (Counted once, as the window receives it, before Qt passes it to a widget and its parents.)
    if ((!key && !press) || !watched->isWindowType()) return false;
    for (Form* form : d_.program().windows()) {
      const QWidget* w = d_.view().window(*form);
      if (w == nullptr || w->windowHandle() != watched) continue;
      Reached& all = all_[form->name()];
      (key ? all.keys : all.presses) += 1;
      if (!form->visible()) {
        Reached& hidden = hidden_[form->name()];
        (key ? hidden.keys : hidden.presses) += 1;
      }
    }
    return false;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
        reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == mark_) {
      ++marks_;
    }
    return false;
  }

 private:
  app::Desktop& d_;
  const xcb_atom_t mark_;
  std::map<std::string, Reached> hidden_;
  std::map<std::string, Reached> all_;
  int marks_ = 0;
};

// What of the model's hidden windows changed while it listens: a control's value, text or any
// other property, or the focus moved in a window the model hides.
class HiddenChanges : public Observer {
 public:
  explicit HiddenChanges(Program& program) : program_(program) { program_.addObserver(this); }
  ~HiddenChanges() override { program_.removeObserver(this); }
  HiddenChanges(const HiddenChanges&) = delete;
  HiddenChanges& operator=(const HiddenChanges&) = delete;

  void listen(bool on) { listening_ = on; }
  const std::vector<std::string>& changes() const { return changes_; }
  void reset() { changes_.clear(); }

  void controlChanged(Control& control, Prop) override {
    if (listening_ && !control.form().visible()) changes_.push_back(control.form().name() + "." + control.name());
  }
  void focusMoved(Form& form, Control& control) override {
    if (listening_ && !form.visible()) changes_.push_back(form.name() + "." + control.name() + " took the focus");
  }

 private:
  Program& program_;
  bool listening_ = false;
  std::vector<std::string> changes_;
};

}  // namespace lh::tools
