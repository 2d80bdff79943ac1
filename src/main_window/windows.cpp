#include "main_window/windows.h"

#include "fits_chart/form3.h"
#include "main_window/form1.h"
#include "main_window/form6.h"
#include "main_window/form9.h"
#include "placeholders/form2.h"
#include "placeholders/form4.h"
#include "placeholders/form5.h"
#include "placeholders/form7.h"
#include "placeholders/form8.h"
#include "placeholders/formx.h"

namespace lh {

void registerWindows(Program& program) {
  program.registerWindow<Form1>();
  program.registerWindow<Form2>();
  program.registerWindow<Form3>();
  program.registerWindow<Form4>();
  program.registerWindow<Form5>();
  program.registerWindow<Form6>();
  program.registerWindow<Form7>();
  program.registerWindow<Form8>();
  program.registerWindow<Form9>();
  program.registerWindow<FormX>();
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
