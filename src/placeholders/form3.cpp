#include "placeholders/form3.h"

namespace lh {

Form3::Form3(Program& program) : Form(program, kName) {
  setWindow("公差优先配合速查表", 11010, 7665, "window");
  返回.onClick = [this] { 返回_Click(); };
}

void Form3::返回_Click() { unload(); }

}  // namespace lh
