#include "main_window/windows.h"

#include "fits_chart/form3.h"
#include "main_window/form1.h"

namespace lh {

void registerWindows(Program& program) {
  program.registerWindow<Form1>();
  program.registerWindow<Form3>();
}

Form& startMainWindow(Program& program, int screenWidth, int screenHeight) {
  auto& main = program.get<Form1>();
  main.setLeft((screenWidth - (main.clientWidth() + kFrameExtraWidth)) / 2);
  main.setTop((screenHeight - (main.clientHeight() + kFrameExtraHeight)) / 2);
  main.show();
  main.Text1.setFocus();
  return main;
}

}  // namespace lh
