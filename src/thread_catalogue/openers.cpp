#include "thread_catalogue/openers.h"

#include "shell/feature_windows.h"
#include "shell/window_id.h"
#include "thread_catalogue/catalogue_data.h"
#include "thread_catalogue/counterbore_data.h"
#include "thread_catalogue/form5.h"

namespace lh::thread_catalogue {
namespace {

// The catalogue set-up's first three steps: the chart, its hotspots and the catalogue's
// controls in front, the counterbore controls away. Enabled states, lists, the tolerance panel
// and the default role stay as the last visit left them.
void showCatalogueControls(Form5& w) {
  copyPicture(w.Picture1, w.螺纹2);
  for (Control* hotspot : w.hiddenHotspots) hotspot->setVisible(true);
  w.Combo1.setVisible(true);
  w.Combo2.setVisible(false);
  w.C内螺纹.setVisible(true);
  w.C梯形等级.setVisible(true);
  w.Text1.setVisible(true);
  w.Combo2沉孔.setVisible(false);
  for (Control* label : w.valueLabels) label->setVisible(false);
  w.转到螺纹二.setVisible(true);
  w.Command1.setVisible(true);
  // A size choice's pending tick would otherwise replace the note with that size's data.
  w.Timer1.setEnabled(false);
}

// "螺纹分类" from the main window's menu.
void catalogueFromMenu(Program& program, Opener opener) {
  Form5& w = program.get<Form5>();
  showCatalogueControls(w);
  w.Text1.setText(kGeneralNote);
  placeBesideMain(w, Placement::Beside);
  w.show();
  hideFeatureWindows(program, opener);
  w.C沉孔默认.setVisible(false);
}

// "转到[螺纹分类]" of the metric thread window: the same set-up, hiding only the metric thread
// window (which its handler then closes) and putting the placeholder back into Combo1.
void catalogueFromMetricThreads(Program& program, Opener opener) {
  Form5& w = program.get<Form5>();
  showCatalogueControls(w);
  placeBesideMain(w, Placement::Beside);
  w.show();
  hideFeatureWindows(program, opener);
  w.Text1.setText(kGeneralNote);
  w.Combo1.setText("请选螺纹类型");
  w.C沉孔默认.setVisible(false);
}

// "沉头孔": the counterbore drawing with its size list and value labels; every catalogue
// control but the trapezoidal hotspot is hidden, the last values of both modes are kept.
void counterbore(Program& program, Opener opener) {
  Form5& w = program.get<Form5>();
  w.Label2.setVisible(false);
  w.Label3.setVisible(false);
  w.Label4.setVisible(false);
  w.Text2.setVisible(false);
  w.Text3.setVisible(false);
  w.Text4.setVisible(false);
  copyPicture(w.Picture1, w.螺钉沉孔);
  for (Control* hotspot : w.hiddenHotspots) hotspot->setVisible(false);
  w.Combo1.setVisible(false);
  w.Combo2.setVisible(false);
  w.Text1.setVisible(false);
  w.Combo2沉孔.setVisible(true);
  w.转到螺纹二.setVisible(false);
  w.C内螺纹.setVisible(false);
  w.C梯形等级.setVisible(false);
  w.Command1.setVisible(false);
  placeBesideMain(w, Placement::Beside);
  w.show();
  hideFeatureWindows(program, opener);
  w.Text1.setText("");
  for (std::size_t i = 0; i < kCounterboreEntries.size(); ++i) {
    w.Combo2沉孔.setListEntry(static_cast<int>(i), kCounterboreEntries[i]);
  }
  for (Control* label : w.valueLabels) label->setVisible(true);
  w.Combo2沉孔.setText("螺纹规格");
  w.C沉孔默认.setVisible(true);
  w.C沉孔默认.setDefault(true);
}

}  // namespace

void openWindow(Program& program, Opener opener) {
  switch (opener) {
    case Opener::欧美螺纹:
      return catalogueFromMenu(program, opener);
    case Opener::Form2_返回螺纹一:
      return catalogueFromMetricThreads(program, opener);
    case Opener::螺钉沉孔:
      return counterbore(program, opener);
    default:
      openFeatureWindow(program, opener);
  }
}

}  // namespace lh::thread_catalogue
