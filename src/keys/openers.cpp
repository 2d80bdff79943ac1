#include "keys/openers.h"

#include "keys/centre_hole_lookup.h"
#include "keys/form4.h"
#include "keys/key_lookup.h"
#include "shell/feature_windows.h"

namespace lh::keys {
namespace {

void setVisible(std::initializer_list<Control*> controls, bool visible) {
  for (Control* c : controls) c->setVisible(visible);
}

// The key mode: the key group shown, the centre-hole group hidden, the keys drawing, the size
// box's placeholder; placed beside the main window and shown. The menu's version also shows
// "转到 销类查询" and hides the other feature windows; the pins window's hand-off does neither.
// Everything else (inputs, lists, results, the user-chosen key switch) stays as it was.
void keyMode(Program& program, Opener opener) {
  Form4& f = program.get<Form4>();
  const bool fromMenu = opener == Opener::键公差分支;
  setVisible({&f.Option1, &f.Option2, &f.Option3, &f.Option4, &f.Option5, &f.Option6}, false);
  if (fromMenu) {
    setVisible({&f.类型, &f.Command1, &f.Combo2, &f.规格, &f.配合, &f.Text1, &f.Label1}, true);
  } else {
    setVisible({&f.类型, &f.规格, &f.Combo2, &f.配合, &f.Text1, &f.Label1}, true);
  }
  setVisible({&f.L毂公差, &f.L轴公差}, true);
  for (Control* label : f.valueLabels) label->setVisible(true);
  f.Combo1.setVisible(false);
  f.Command3.setVisible(true);
  setVisible({&f.毛坯重量, &f.LabelD, &f.LabelD0, &f.LabelD1, &f.LabelD2, &f.LabelL, &f.LabelL0, &f.LabelL1,
              &f.LabelR1, &f.LabelR2, &f.Labela, &f.Labelb, &f.Labelt},
             false);
  copyPicture(f.Picture1, f.I键);
  f.Combo2.setText(kSizePlaceholder);
  placeBesideMain(f, Placement::Beside);
  f.show();
  if (fromMenu) hideFeatureWindows(program, opener);
}

// The centre-hole mode: placed and shown first, then the type buttons and the size box shown,
// the key group hidden, the placeholder, the other feature windows hidden, the value cells
// shown and the 60° drawing, whichever type is on. The type, the list and the cells' values
// stay as they were, and so do the user-chosen key's query button and the message line.
void centreHoleMode(Program& program, Opener opener) {
  Form4& f = program.get<Form4>();
  placeBesideMain(f, Placement::Beside);
  f.show();
  setVisible({&f.Option1, &f.Option2, &f.Option3, &f.Option4, &f.Option5, &f.Option6, &f.Combo1}, true);
  setVisible({&f.类型, &f.Command1, &f.Combo2, &f.规格, &f.配合, &f.Text1, &f.Label1, &f.L毂公差, &f.L轴公差}, false);
  for (Control* label : f.valueLabels) label->setVisible(false);
  f.Command3.setVisible(false);
  f.Combo1.setText(kCentreHoleSizePlaceholder);
  hideFeatureWindows(program, opener);
  for (Control* cell : f.centreHoleCells) cell->setVisible(true);
  copyPicture(f.Picture1, f.I顶尖);
}

}  // namespace

void openWindow(Program& program, Opener opener) {
  if (opener == Opener::中心孔) {
    centreHoleMode(program, opener);
  } else {
    keyMode(program, opener);
  }
}

}  // namespace lh::keys
