#include "main_window/form1.h"

namespace lh {

void Form1::fillToleranceTable() {}
void Form1::fillDeviationStage1() {}

void Form1::Command1_Click() {}

void Form1::Timer1_Timer() {
  Timer1.setEnabled(false);
  Timer2.setEnabled(true);
}

void Form1::Timer2_Timer() { Timer2.setEnabled(false); }

}  // namespace lh
