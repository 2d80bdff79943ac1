#include "metric_threads/openers.h"

#include <algorithm>

#include "metric_threads/form2.h"
#include "metric_threads/thread_data.h"
#include "shell/feature_windows.h"

namespace lh::metric_threads {
namespace {

// The thread mode: the thread drawing, the thread controls instead of the density options,
// the query as default button, the 130 sizes and the size box's placeholder. The pitch and
// class boxes, the thread side, the wrench clearances and the timer stay as they were; the
// results are emptied only when the size box did not show its placeholder.
void setUpThreadMode(Form2& f, Opener opener) {
  copyPicture(f.Pi1, f.Im3);
  f.Op1.setVisible(false);
  f.Op2.setVisible(false);
  auto group = f.threadGroup();
  if (opener == Opener::Form5_普通螺纹) {
    // The catalogue's hotspot shows the button back to the catalogue after the clearance labels.
    std::rotate(std::find(group.begin(), group.end(), &f.返回螺纹一), std::find(group.begin(), group.end(), &f.返回螺纹一) + 1,
                std::find(group.begin(), group.end(), &f.Command3));
  }
  for (Control* c : group) c->setVisible(true);
  f.Command3.setDefault(true);
  for (int k = 0; k < kSizeCount; ++k) f.C1.setListEntry(k, kThreadSizes[static_cast<std::size_t>(k)].key);
  f.C1.setText("螺纹");
}

// The density mode: the metal chart with its option on, the density options instead of the
// thread controls. Nothing else changes; the hidden query button keeps the default role.
void setUpDensityMode(Form2& f) {
  copyPicture(f.Pi1, f.Im2);
  f.Op1.setVisible(true);
  f.Op2.setVisible(true);
  // The option shown matches the chart shown.
  f.Op1.setValue(1);
  for (Control* c : f.threadGroup()) c->setVisible(false);
}

}  // namespace

// "普通螺纹" and the catalogue's two hand-offs open the thread mode, "材料密度" the density
// mode; each then places the window beside the main window, shows it and hides the other
// feature windows in its own order.
void openWindow(Program& program, Opener opener) {
  Form2& f = program.get<Form2>();
  if (opener == Opener::材料密度) {
    setUpDensityMode(f);
  } else {
    setUpThreadMode(f, opener);
  }
  placeBesideMain(f, Placement::Beside);
  f.show();
  hideFeatureWindows(program, opener);
}

}  // namespace lh::metric_threads
