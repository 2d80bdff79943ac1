#include "shell/feature_windows.h"

#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>

namespace lh {
namespace {

using W = WindowId;

constexpr OpenerRow row(Opener opener, WindowId target, Placement placement, std::initializer_list<WindowId> hides) {
  OpenerRow r{opener, target, placement, {}, hides.size()};
  std::size_t i = 0;
  for (WindowId w : hides) r.hides[i++] = w;
  return r;
}

// One row per opener, in the order of the Opener enumeration. Each opener hides the other
// feature windows in an order of its own; the about window hides none, and some hand-offs
// hide only the window they leave, or nothing.
constexpr OpenerRow kOpeners[] = {
    row(Opener::Command5, W::Form3, Placement::FitsChart, {W::Form2, W::Form4, W::Form5, W::Form6, W::Form7, W::Form8, W::FormX}),
    row(Opener::螺纹要素, W::Form2, Placement::Beside, {W::Form3, W::Form5, W::Form4, W::Form6, W::Form7, W::Form8, W::FormX}),
    row(Opener::材料密度, W::Form2, Placement::Beside, {W::Form3, W::Form4, W::Form5, W::Form6, W::Form7, W::Form8, W::FormX}),
    row(Opener::欧美螺纹, W::Form5, Placement::Beside, {W::Form2, W::Form3, W::Form4, W::Form6, W::Form7, W::Form8, W::FormX}),
    row(Opener::螺钉沉孔, W::Form5, Placement::Beside, {W::Form2, W::Form3, W::Form4, W::Form6, W::Form7, W::Form8, W::FormX}),
    row(Opener::键公差分支, W::Form4, Placement::Beside, {W::Form2, W::Form3, W::Form5, W::Form6, W::Form7, W::Form8, W::FormX}),
    row(Opener::中心孔, W::Form4, Placement::Beside, {W::Form2, W::Form3, W::Form5, W::Form6, W::Form7, W::Form8, W::FormX}),
    row(Opener::销公差分支, W::FormX, Placement::Beside, {W::Form2, W::Form3, W::Form4, W::Form5, W::Form6, W::Form7, W::Form8}),
    row(Opener::轴承公差, W::Form7, Placement::Beside, {W::Form2, W::Form3, W::Form4, W::Form5, W::Form6, W::Form8, W::FormX}),
    row(Opener::吊装要素, W::Form7, Placement::Beside, {W::Form6, W::Form5, W::Form4, W::Form3, W::Form2, W::Form8, W::FormX}),
    row(Opener::锥角参数, W::Form8, Placement::Beside, {W::Form2, W::Form3, W::Form4, W::Form5, W::Form6, W::Form7, W::FormX}),
    row(Opener::计量单位, W::Form6, Placement::Beside, {W::Form2, W::Form3, W::Form4, W::Form5, W::Form7, W::Form8, W::FormX}),
    row(Opener::关于软件, W::Form9, Placement::About, {}),
    row(Opener::期待关注, W::Form9, Placement::About, {}),
    row(Opener::Form2_返回螺纹一, W::Form5, Placement::Beside, {W::Form2}),
    row(Opener::Form5_普通螺纹, W::Form2, Placement::Beside, {W::Form3, W::Form5, W::Form4, W::Form6, W::Form7, W::Form8, W::FormX}),
    row(Opener::Form5_转到螺纹二, W::Form2, Placement::Beside, {W::Form5}),
    row(Opener::Form4_Command1, W::FormX, Placement::Beside, {}),
    row(Opener::FormX_Command1, W::Form4, Placement::Beside, {}),
};

consteval bool everyOpenerHasItsRow() {
  if (std::size(kOpeners) != kOpenerCount) return false;
  for (std::size_t i = 0; i < kOpenerCount; ++i) {
    if (kOpeners[i].opener != static_cast<Opener>(i)) return false;
  }
  return true;
}
static_assert(everyOpenerHasItsRow(), "the hiding orders must list every opener, in enumeration order");

// A position in twips from its single-precision sum; only absurd positions reach the limits.
int toTwips(float value) {
  if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

const OpenerRow& openerRow(Opener opener) { return kOpeners[static_cast<std::size_t>(opener)]; }

Control& controlOf(Form& form, std::string_view name) {
  Control* c = form.control(name);
  if (c == nullptr) throw std::logic_error(form.name() + " has no control " + std::string(name));
  return *c;
}

void placeBesideMain(Form& target, Placement placement) {
  Form& main = mainWindow(target.program());
  // Positions are summed in single precision; every position a screen can have is exact there.
  const float left = static_cast<float>(main.left());
  const float top = static_cast<float>(main.top());
  const PlacementOffset offset = placementOffset(placement);
  target.setLeft(toTwips(left + static_cast<float>(offset.left)));
  target.setTop(toTwips(top + static_cast<float>(offset.top)));
}

void hideFeatureWindows(Program& program, Opener opener) {
  for (WindowId w : openerRow(opener).hidden()) window(program, w).hide();
}

Form& openFeatureWindow(Program& program, Opener opener) {
  const OpenerRow& r = openerRow(opener);
  Form& target = window(program, r.target);
  placeBesideMain(target, r.placement);
  target.show();
  hideFeatureWindows(program, opener);
  return target;
}

void copyPicture(Control& pictureBox, const Control& store) { pictureBox.setPicture(store.name(), store.pictureAsset()); }

}  // namespace lh
