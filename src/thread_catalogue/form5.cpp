#include "thread_catalogue/form5.h"

#include "common/text.h"
#include "shell/openers.h"

namespace lh {

Form5::Form5(Program& program) : Form(program, kName) {
  setWindow("翎衡通览宝典9.0", 9855, 7665, "window");

  普通螺纹.onClick = [this] { 普通螺纹_Click(); };
  圆柱管螺纹55.onClick = [this] { 圆柱管螺纹55_Click(); };
  锥管55.onClick = [this] { 锥管55_Click(); };
  英制锥55.onClick = [this] { 英制锥55_Click(); };
  锥管60.onClick = [this] { 锥管60_Click(); };
  UNC粗牙螺纹.onClick = [this] { UNC粗牙螺纹_Click(); };
  UNF细牙螺纹.onClick = [this] { UNF细牙螺纹_Click(); };
  米制锥螺纹.onClick = [this] { 米制锥螺纹_Click(); };
  方螺纹.onClick = [this] { 方螺纹_Click(); };
  梯形螺纹.onClick = [this] { 梯形螺纹_Click(); };
  锯齿形螺纹.onClick = [this] { 锯齿形螺纹_Click(); };
  Combo1.onClick = [this] { Combo1_Click(); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  转到螺纹二.onClick = [this] { 转到螺纹二_Click(); };
  返回.onClick = [this] { 返回_Click(); };

  Combo2.onClick = [this] { Combo2_Click(); };
  C内螺纹.onClick = [this] { C内螺纹_Click(); };
  C梯形等级.onClick = [this] { C梯形等级_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  Timer2.onTimer = [this] { Timer2_Timer(); };

  Combo2沉孔.onClick = [this] { Combo2沉孔_Click(); };
  C沉孔默认.onClick = [this] { C沉孔默认_Click(); };
}

void Form5::setDeviation(Control& box, std::string_view text) {
  box.setText(box.maxLength() > 0 ? leftChars(text, static_cast<std::size_t>(box.maxLength())) : std::string(text));
}

// The hotspot over the metric threads and the button "转到[普通螺纹]" open the metric thread
// window as its menu entry does (the first hiding every other feature window, the second only
// this one), then this window closes.
void Form5::普通螺纹_Click() {
  open(program(), Opener::Form5_普通螺纹);
  unload();
}

void Form5::转到螺纹二_Click() {
  open(program(), Opener::Form5_转到螺纹二);
  unload();
}

// Closes the window in either mode; the tolerance-query state stays with the program.
void Form5::返回_Click() { unload(); }

}  // namespace lh
