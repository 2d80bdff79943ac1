#include "windows.h"

#include "fits/form3.h"
#include "main/form1.h"
#include "charts/form6.h"
#include "about/form9.h"
#include "metric_threads/form2.h"
#include "keys/form4.h"
#include "thread_catalogue/form5.h"
#include "bearings/form7.h"
#include "cones/form8.h"
#include "pins/formx.h"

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
