#include "main_window/form1.h"

namespace lh {

void Form1::螺纹要素_Click() {}
void Form1::欧美螺纹_Click() {}
void Form1::销公差分支_Click() {}
void Form1::键公差分支_Click() {}
void Form1::轴承公差_Click() {}
void Form1::螺钉沉孔_Click() {}
void Form1::中心孔_Click() {}
void Form1::锥角参数_Click() {}
void Form1::吊装要素_Click() {}
void Form1::材料密度_Click() {}
void Form1::计量单位_Click() {}
void Form1::关于软件_Click() {}
void Form1::期待关注_Click() {}

}  // namespace lh
