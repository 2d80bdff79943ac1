#include "main_window/form1.h"

namespace lh {

void Form1::Command5_Click() {}

}  // namespace lh
