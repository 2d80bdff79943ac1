// The drawings against the windows' layouts: after every opener, each control that a drawing
// anchors stands where the drawing wants it (a value label in its cell, a hotspot over its
// item, an outline around its cell), and nothing is drawn where a control covers the picture.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/drawing.h"
#include "scenario/scenario.h"
#include "shell/feature_windows.h"
#include "windows.h"

namespace lh {
namespace {

const DrawnPicture* drawnPicture(std::string_view name) {
  for (const auto& p : drawnPictures()) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// A control inside a picture box, in the picture's pixels.
Box pictureBox(const Control& c) {
  return {c.left() / 15.0, c.top() / 15.0, c.width() / 15.0, c.height() / 15.0};
}

std::string describe(const Box& b) {
  return "(" + std::to_string(b.left) + ", " + std::to_string(b.top) + ", " + std::to_string(b.right()) + ", " +
         std::to_string(b.bottom()) + ")";
}

// Controls that hide the picture under them; transparent labels (hotspots, value labels) and
// outlines do not.
bool covers(const Control& c) {
  switch (c.kind()) {
    case Kind::Label:
      return !c.transparent();
    case Kind::Shape:
    case Kind::Timer:
    case Kind::Menu:
    case Kind::Image:
      return false;
    default:
      return true;
  }
}

// Text widths in ems for laying out cells, and the outlines of paths, which the checks below
// take the bounds of.
TEST(PictureGeometry, TextWidthsAndPaths) {
  const struct {
    std::string_view text;
    double ems;
  } widths[] = {
      {"千克力", 3}, {"kgf", 1.5}, {"兆帕(N/mm²)", 5.5}, {"（注）", 3}, {"温差: 1 K", 4.5}, {"", 0}, {"\xE5", 0.5},
  };
  for (const auto& w : widths) EXPECT_EQ(textEms(w.text), w.ems) << w.text;

  // A quarter circle of radius 10 about (20, 30), counter-clockwise from three o'clock.
  Drawing d(100, 100);
  const Box circle{10, 20, 20, 20};
  const Box sector = d.path(Path().moveTo({20, 30}).arcTo(circle, 0, 90).close(), {kBlack, 2}).bounds();
  EXPECT_NEAR(sector.left, 19, 1e-9);
  EXPECT_NEAR(sector.top, 19, 1e-9);
  EXPECT_NEAR(sector.right(), 31, 1e-9);
  EXPECT_NEAR(sector.bottom(), 31, 1e-9);
  const auto quarter = Path().moveTo({20, 30}).arcTo(circle, 0, 90).polygons(30);
  ASSERT_EQ(quarter.size(), 1u);
  ASSERT_EQ(quarter[0].size(), 5u);  // the centre, then the arc in three pieces
  EXPECT_NEAR(quarter[0][1].x, 30, 1e-9);
  EXPECT_NEAR(quarter[0][1].y, 30, 1e-9);
  EXPECT_NEAR(quarter[0][4].x, 20, 1e-9);
  EXPECT_NEAR(quarter[0][4].y, 20, 1e-9);
  // A ring is two subpaths, each begun by its arc; a line after a close begins one too.
  const auto ring = Path().arcTo(circle, 0, 360).close().arcTo({15, 25, 10, 10}, 0, 360).close().polygons();
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_NEAR(ring[1].front().x, 25, 1e-9);
  EXPECT_NEAR(ring[1].front().y, 30, 1e-9);
  EXPECT_EQ(Path().moveTo({0, 0}).lineTo({1, 0}).close().lineTo({5, 5}).lineTo({6, 5}).polygons().size(), 2u);
  // A fill without an outline ends at the outline itself.
  Drawing::Item& filled = d.path(Path().moveTo({1, 1}).lineTo({4, 1}).lineTo({4, 3}), {kBlack, 3}, kBlack);
  filled.noStroke = true;
  EXPECT_EQ(filled.bounds().width, 3);
}

TEST(PictureGeometry, EveryDrawingHasItsDeclaredSize) {
  for (const auto& p : drawnPictures()) {
    const Drawing d = p.make();
    EXPECT_EQ(d.width(), p.width) << p.name;
    EXPECT_EQ(d.height(), p.height) << p.name;
    for (const auto& item : d.items()) {
      const Box b = item.bounds();
      EXPECT_TRUE(Box({-1, -1, p.width + 2.0, p.height + 2.0}).contains(b)) << p.name << " draws outside at " << describe(b);
    }
  }
}

// Where visible controls hide a picture box's picture, in the picture's pixels: the controls
// inside the box, and those beside it in its container that lie above it (declared after it) and
// over it, such as a row of buttons across its lower edge.
std::vector<std::pair<const Control*, Box>> coveringControls(const Form& form, const Control& box) {
  std::vector<std::pair<const Control*, Box>> out;
  const Box area{0, 0, box.width() / 15.0, box.height() / 15.0};
  bool above = false;
  for (const Control* c : form.controls()) {
    if (c == &box) {
      above = true;
      continue;
    }
    if (!c->effectivelyVisible() || !covers(*c)) continue;
    if (c->container() == &box) {
      out.emplace_back(c, pictureBox(*c));
    } else if (above && c->container() == box.container()) {
      const double origin = pictureOrigin(box);
      const Box at{(c->left() - box.left()) / 15.0 - origin, (c->top() - box.top()) / 15.0 - origin, c->width() / 15.0,
                   c->height() / 15.0};
      if (at.intersects(area)) out.emplace_back(c, at);
    }
  }
  return out;
}

// Checks the anchors of a drawing against a window's controls inside the picture box; with
// `shown`, also that nothing is drawn under a visible control that covers the picture.
void checkDrawing(const Form& form, const Control& box, const Drawing& d, std::string_view name, bool shown,
                  const std::string& context) {
  for (const auto& anchor : d.anchors()) {
    const Control* c = form.control(anchor.control);
    ASSERT_NE(c, nullptr) << context << ": " << name << " anchors " << anchor.control << ", which " << form.name()
                          << " does not have";
    EXPECT_EQ(c->container(), &box) << context << ": " << anchor.control << " does not lie on " << box.name();
    EXPECT_TRUE(anchor.holds(pictureBox(*c)))
        << context << ": " << form.name() << "." << anchor.control << " at " << describe(pictureBox(*c))
        << " is not where " << name << " wants it: " << describe(anchor.box);
  }
  if (!shown) return;
  for (const auto& [c, at] : coveringControls(form, box)) {
    for (const auto& item : d.items()) {
      if (item.background) continue;
      const Box drawn = item.bounds();
      EXPECT_FALSE(at.intersects(drawn)) << context << ": " << name << " draws at " << describe(drawn) << " under "
                                         << form.name() << "." << c->name() << " " << describe(at)
                                         << (item.shape == Drawing::Shape::Text ? " the text " + item.text : "");
    }
  }
}

TEST(PictureGeometry, AnchoredControlsStandOverTheirItemsAfterEveryOpener) {
  std::map<std::string, int> checked;
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    const auto opener = static_cast<Opener>(i);
    scenario::Session session;
    open(session.program(), opener);
    Form& form = window(session.program(), openerRow(opener).target);
    const std::string context = "opener " + std::to_string(i) + " into " + form.name();
    for (const Control* box : form.controls()) {
      if (box->kind() != Kind::PictureBox) continue;
      // The picture shown now, with what covers it; every other stored drawing by its anchors.
      bool shownFromStore = false;
      for (const Control* store : form.controls()) {
        if (store->kind() != Kind::Image) continue;
        const DrawnPicture* p = drawnPicture(store->pictureAsset());
        if (p == nullptr) continue;
        const bool shown = box->pictureAsset() == store->pictureAsset();
        shownFromStore = shownFromStore || shown;
        checkDrawing(form, *box, p->make(), p->name, shown, context);
        ++checked[std::string(p->name)];
      }
      // A picture box that shows a drawing of its own, held by no store.
      if (const DrawnPicture* own = drawnPicture(box->pictureAsset()); own != nullptr && !shownFromStore) {
        checkDrawing(form, *box, own->make(), own->name, true, context);
        ++checked[std::string(own->name)];
      }
    }
  }
  // Every drawing belongs to a window that stores it and was checked.
  for (const auto& p : drawnPictures()) EXPECT_GT(checked[std::string(p.name)], 0) << p.name << " was never checked";
}

}  // namespace
}  // namespace lh
