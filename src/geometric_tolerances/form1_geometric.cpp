#include "main_window/form1.h"

namespace lh {

void Form1::Check2_Click() {}
void Form1::形位公差_Click() {}
void Form1::Op1_Click() {}
void Form1::Op2_Click() {}
void Form1::Op3_Click() {}
void Form1::Op4_Click() {}
void Form1::Op5_Click() {}
void Form1::Command3_Click() {}
void Form1::writeClassOrGeometricNotes() {}

}  // namespace lh
