#include "cones/form8.h"

namespace lh {

Form8::Form8(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");
  返回.onClick = [this] { 返回_Click(); };
}

void Form8::返回_Click() { unload(); }

}  // namespace lh
