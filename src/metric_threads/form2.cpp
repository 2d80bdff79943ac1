#include "metric_threads/form2.h"

namespace lh {

Form2::Form2(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");
  返回.onClick = [this] { 返回_Click(); };
}

void Form2::返回_Click() { unload(); }

}  // namespace lh
