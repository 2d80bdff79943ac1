// Every way a secondary window is opened: the main window's menu entries and button, and the
// hand-offs between feature windows. Each opener has one row in the table of hiding orders
// (feature_windows.cpp) and one set-up in its target window's folder, reached through
// `open` (windows.cpp); a missing row fails to compile, a missing set-up too.
#pragma once

#include <cstddef>

#include "forms/program.h"

namespace lh {

enum class Opener {
  // The main window: button "优先配合" and its menu entries.
  Command5,
  螺纹要素,
  材料密度,
  欧美螺纹,
  螺钉沉孔,
  键公差分支,
  中心孔,
  销公差分支,
  轴承公差,
  吊装要素,
  锥角参数,
  计量单位,
  关于软件,
  期待关注,
  // Hand-offs between feature windows, named by window and handler.
  Form2_返回螺纹一,  // metric threads → thread catalogue
  Form5_普通螺纹,    // thread catalogue hotspot → metric threads
  Form5_转到螺纹二,  // thread catalogue button → metric threads
  Form4_Command1,    // keys → pins
  FormX_Command1,    // pins → keys
};

inline constexpr std::size_t kOpenerCount = static_cast<std::size_t>(Opener::FormX_Command1) + 1;

// Runs the opener: its target window's set-up, placement, showing and hiding, in the order
// that opener has. Defined with the list of windows.
void open(Program& program, Opener opener);

}  // namespace lh
