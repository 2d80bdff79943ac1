#include "main/form1.h"
#include "shell/openers.h"

namespace lh {

// The main window's openers of the secondary windows; each window's own folder sets it up.
void Form1::Command5_Click() { open(program(), Opener::Command5); }
void Form1::螺纹要素_Click() { open(program(), Opener::螺纹要素); }
void Form1::材料密度_Click() { open(program(), Opener::材料密度); }
void Form1::欧美螺纹_Click() { open(program(), Opener::欧美螺纹); }
void Form1::螺钉沉孔_Click() { open(program(), Opener::螺钉沉孔); }
void Form1::键公差分支_Click() { open(program(), Opener::键公差分支); }
void Form1::中心孔_Click() { open(program(), Opener::中心孔); }
void Form1::销公差分支_Click() { open(program(), Opener::销公差分支); }
void Form1::轴承公差_Click() { open(program(), Opener::轴承公差); }
void Form1::吊装要素_Click() { open(program(), Opener::吊装要素); }
void Form1::锥角参数_Click() { open(program(), Opener::锥角参数); }
void Form1::计量单位_Click() { open(program(), Opener::计量单位); }
void Form1::关于软件_Click() { open(program(), Opener::关于软件); }
void Form1::期待关注_Click() { open(program(), Opener::期待关注); }

}  // namespace lh
