#include "bearings/form7.h"

namespace lh {

Form7::Form7(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");
  返回.onClick = [this] { 返回_Click(); };
}

void Form7::返回_Click() { unload(); }

}  // namespace lh
