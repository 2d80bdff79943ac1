// The main window's menu entries that open the secondary windows. Each feature-window opener
// places its window beside the main window, shows it and hides the other feature windows in
// its own order (feature_windows.cpp); a window's own mode set-up joins its opener where the
// window needs one. The about window is placed and shown, and hides nothing.
#include "shell/feature_windows.h"
#include "main/form1.h"
#include "about/form9.h"

namespace lh {

void Form1::螺纹要素_Click() { openFeatureWindow(program().form("Form2"), Placement::Beside, "螺纹要素_Click"); }

void Form1::材料密度_Click() { openFeatureWindow(program().form("Form2"), Placement::Beside, "材料密度_Click"); }

void Form1::欧美螺纹_Click() { openFeatureWindow(program().form("Form5"), Placement::Beside, "欧美螺纹_Click"); }

void Form1::螺钉沉孔_Click() { openFeatureWindow(program().form("Form5"), Placement::Beside, "螺钉沉孔_Click"); }

void Form1::键公差分支_Click() { openFeatureWindow(program().form("Form4"), Placement::Beside, "键公差分支_Click"); }

void Form1::中心孔_Click() { openFeatureWindow(program().form("Form4"), Placement::Beside, "中心孔_Click"); }

void Form1::销公差分支_Click() { openFeatureWindow(program().form("FormX"), Placement::Beside, "销公差分支_Click"); }

void Form1::轴承公差_Click() { openFeatureWindow(program().form("Form7"), Placement::Beside, "轴承公差_Click"); }

void Form1::吊装要素_Click() { openFeatureWindow(program().form("Form7"), Placement::Beside, "吊装要素_Click"); }

void Form1::锥角参数_Click() { openFeatureWindow(program().form("Form8"), Placement::Beside, "锥角参数_Click"); }

// The charts window has no set-up of its own: it keeps the chart it showed last.
void Form1::计量单位_Click() { openFeatureWindow(program().form("Form6"), Placement::Beside, "计量单位_Click"); }

void Form1::关于软件_Click() {
  auto& about = program().get<Form9>();
  placeBesideMain(about, Placement::About);
  about.Text1.setVisible(false);
  about.show();
}

void Form1::期待关注_Click() {
  auto& about = program().get<Form9>();
  placeBesideMain(about, Placement::About);
  about.Text1.setVisible(true);
  about.Text1.setText(supportText());
  about.show();
}

}  // namespace lh
