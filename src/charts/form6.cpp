#include "charts/form6.h"

#include "shell/feature_windows.h"

namespace lh {

Form6::Form6(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");

  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Command4.onClick = [this] { Command4_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  Command6.onClick = [this] { Command6_Click(); };
  Command7.onClick = [this] { Command7_Click(); };
  Command8.onClick = [this] { Command8_Click(); };
  Command9.onClick = [this] { Command9_Click(); };
  Command10.onClick = [this] { Command10_Click(); };
  Command11.onClick = [this] { Command11_Click(); };
  Command12.onClick = [this] { Command12_Click(); };
  Command13.onClick = [this] { Command13_Click(); };
  Command14.onClick = [this] { Command14_Click(); };
  返回.onClick = [this] { 返回_Click(); };
}

void Form6::Command1_Click() { copyPicture(Picture1, Image1); }
void Form6::Command2_Click() { copyPicture(Picture1, Image2); }
void Form6::Command3_Click() { copyPicture(Picture1, Image3); }
void Form6::Command4_Click() { copyPicture(Picture1, Image4); }
void Form6::Command5_Click() { copyPicture(Picture1, Image5); }
void Form6::Command6_Click() { copyPicture(Picture1, Image6); }
void Form6::Command7_Click() { copyPicture(Picture1, Image7); }
void Form6::Command8_Click() { copyPicture(Picture1, Image8); }
void Form6::Command9_Click() { copyPicture(Picture1, Image11); }
void Form6::Command10_Click() { copyPicture(Picture1, Image12); }
void Form6::Command11_Click() { copyPicture(Picture1, Image13); }
void Form6::Command12_Click() { copyPicture(Picture1, Image21); }
void Form6::Command13_Click() { copyPicture(Picture1, Image22); }
void Form6::Command14_Click() { copyPicture(Picture1, Image23); }

void Form6::返回_Click() { unload(); }

}  // namespace lh
