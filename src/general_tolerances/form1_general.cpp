#include "main_window/form1.h"

namespace lh {

void Form1::Check1_Click() {}
void Form1::自由公差_Click() {}
void Form1::Combo1_Click() {}
void Form1::Command2_Click() {}
void Form1::Text3_Click() {
  clearResults();
  writeClassOrGeometricNotes();
}
void Form1::Text9_Change() {}
void Form1::Text9_Click() {}

}  // namespace lh
