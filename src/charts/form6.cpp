#include "charts/form6.h"

#include <utility>

#include "shell/feature_windows.h"

namespace lh {

Form6::Form6(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");

  // Each chart button shows its stored chart.
  const std::pair<Control*, const Control*> chartButtons[] = {
      {&Command1, &Image1},   {&Command2, &Image2},   {&Command3, &Image3},   {&Command4, &Image4},
      {&Command5, &Image5},   {&Command6, &Image6},   {&Command7, &Image7},   {&Command8, &Image8},
      {&Command9, &Image11},  {&Command10, &Image12}, {&Command11, &Image13}, {&Command12, &Image21},
      {&Command13, &Image22}, {&Command14, &Image23}};
  for (const auto& [button, store] : chartButtons) {
    const Control* shown = store;  // a named copy: clang 14 cannot capture a structured binding
    button->onClick = [this, shown] { copyPicture(Picture1, *shown); };
  }
  返回.onClick = [this] { 返回_Click(); };
}

void Form6::返回_Click() { unload(); }

}  // namespace lh
