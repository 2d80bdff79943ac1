#include "keys/form4.h"

namespace lh {

Form4::Form4(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");
  form4返回.onClick = [this] { form4返回_Click(); };
}

void Form4::form4返回_Click() { unload(); }

}  // namespace lh
