#include "shell/feature_windows.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string>

namespace lh {
namespace {

struct HidingOrder {
  std::string_view opener;
  std::array<std::string_view, 7> windows;
};

// Each opener hides the other seven feature windows in an order of its own.
constexpr HidingOrder kHidingOrders[] = {
    {"Command5_Click", {"Form2", "Form4", "Form5", "Form6", "Form7", "Form8", "FormX"}},
    {"螺纹要素_Click", {"Form3", "Form5", "Form4", "Form6", "Form7", "Form8", "FormX"}},
    {"材料密度_Click", {"Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "FormX"}},
    {"欧美螺纹_Click", {"Form2", "Form3", "Form4", "Form6", "Form7", "Form8", "FormX"}},
    {"螺钉沉孔_Click", {"Form2", "Form3", "Form4", "Form6", "Form7", "Form8", "FormX"}},
    {"键公差分支_Click", {"Form2", "Form3", "Form5", "Form6", "Form7", "Form8", "FormX"}},
    {"中心孔_Click", {"Form2", "Form3", "Form5", "Form6", "Form7", "Form8", "FormX"}},
    {"销公差分支_Click", {"Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8"}},
    {"轴承公差_Click", {"Form2", "Form3", "Form4", "Form5", "Form6", "Form8", "FormX"}},
    {"吊装要素_Click", {"Form6", "Form5", "Form4", "Form3", "Form2", "Form8", "FormX"}},
    {"锥角参数_Click", {"Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "FormX"}},
    {"计量单位_Click", {"Form2", "Form3", "Form4", "Form5", "Form7", "Form8", "FormX"}},
};

// A position in twips from its single-precision sum; only absurd positions reach the limits.
int toTwips(float value) {
  if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

void placeBesideMain(Form& target, Placement placement) {
  Form& main = target.program().form("Form1");
  // Positions are summed in single precision; every position a screen can have is exact there.
  const float left = static_cast<float>(main.left());
  const float top = static_cast<float>(main.top());
  float dx = -1400.0f;
  float dy = 0.0f;
  if (placement == Placement::FitsChart) dx = -2000.0f;
  if (placement == Placement::About) {
    dx = 1500.0f;
    dy = 2000.0f;
  }
  target.setLeft(toTwips(left + dx));
  target.setTop(toTwips(top + dy));
}

void hideFeatureWindows(Program& program, std::string_view opener) {
  for (const auto& order : kHidingOrders) {
    if (order.opener != opener) continue;
    for (auto name : order.windows) {
      if (program.isRegistered(name)) program.form(name).hide();
    }
    return;
  }
  throw std::logic_error("no hiding order for " + std::string(opener));
}

void openFeatureWindow(Form& target, Placement placement, std::string_view opener) {
  placeBesideMain(target, placement);
  target.show();
  hideFeatureWindows(target.program(), opener);
}

void copyPicture(Control& pictureBox, const Control& store) { pictureBox.setPicture(store.name(), store.pictureAsset()); }

}  // namespace lh
