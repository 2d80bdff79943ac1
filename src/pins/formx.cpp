#include "pins/formx.h"

namespace lh {

FormX::FormX(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");
  返回.onClick = [this] { 返回_Click(); };
}

void FormX::返回_Click() { unload(); }

}  // namespace lh
