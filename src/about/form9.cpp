#include "about/form9.h"

#include "common/text.h"

namespace lh {

Form9::Form9(Program& program) : Form(program, kName) {
  setWindow("关于<翎衡通览宝典9.0>", 4035, 2535, "program", {.minimizeButton = false, .taskbarEntry = false});
  Label1.setCaption(aboutTitleText());

  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Image1.onClick = [this] { Image1_Click(); };
  Label1.onClick = [this] { Label1_Click(); };
  Label2.onClick = [this] { Label2_Click(); };
  Label3.onClick = [this] { Label3_Click(); };
  Label4.onClick = [this] { Label4_Click(); };
}

void Form9::Form_Load() { Label5.setText(featureListText()); }

void Form9::toggle(std::string_view titleCaption) {
  if (Command2.caption() == "关于软件") {
    Command2.setCaption(titleCaption);
    Label1.setVisible(true);
    Label2.setVisible(true);
    Label3.setVisible(true);
    Label4.setVisible(true);
    Label5.setVisible(false);
  } else {
    Command2.setCaption("关于软件");
    Label5.setVisible(true);
    Label1.setVisible(false);
    Label2.setVisible(false);
    Label3.setVisible(false);
    Label4.setVisible(false);
  }
}

void Form9::Command2_Click() { toggle("功能简介"); }
void Form9::Image1_Click() { toggle("关于编者"); }

void Form9::Command1_Click() { unload(); }
void Form9::Form_Click() { unload(); }
void Form9::Label1_Click() { unload(); }
void Form9::Label2_Click() { unload(); }
void Form9::Label3_Click() { unload(); }
void Form9::Label4_Click() { unload(); }

const std::string& aboutTitleText() {
  // The blanks make the word-wrapped label break its lines where the edition label stands.
  static const std::string text = "《翎衡宝录》厚载工程卷" + std::string(52, ' ') + "本软件分9类近20个" +
                                  std::string(2, ' ') + "分项，收录资料2.4万字" + std::string(2, ' ') +
                                  "希望对您有所裨益。";
  return text;
}

const std::string& featureListText() {
  static const std::string text = joinLines({
      "01、标准公差查询",
      "    尺寸范围1-10000mm,等级1-16级。",
      "    填写待查询尺寸及公差，点击[公差查询]或按回车键均可。",
      "",
      "02、形位公差查询。",
      "    尺寸范围1-10000mm,等级1-12级。",
      "    圆柱度公差的尺寸范围为1-500mm。",
      "",
      "03、图纸未注公差时的公差查询：",
      "  a.加工尺寸未注公差查询，尺寸范围1-20000mm,公差等级含:精密(f级)、中等(m级)、粗糙(c级)三个等级。",
      "  b.焊接件尺寸的公差查询,尺寸范围1-50000mm。",
      "  c.锻件毛坯尺寸公差查询,尺寸范围1-20000mm。",
      "  d.铸钢毛坯尺寸公差查询,尺寸范围1-20000mm。",
      "  e.铸铁毛坯尺寸公差查询,尺寸范围1-20000mm。",
      "  f.未注形位公差查询包括了H(高)/K(中)/L(低)3个等级，可查询尺寸范围1-10000mm(圆柱度的尺寸范围为1-500mm) ",
      "",
      "04、新旧公差对照表（显示为□的，表示没有适合的公差与之对应）。",
      "",
      "05、螺纹公差查询",
      "    普通螺纹包括基本尺寸查询、中径公差查询、预紧扭矩查询、抗拉强度查询、扳手空间查询。",
      "    其它螺纹包括管及锥管螺纹、统一螺纹、梯形螺纹、锯齿螺纹的基本尺寸查询；梯形螺纹、锯齿螺纹的中径公差查询。",
      "",
      "06、销公差查询，包括常见销子的外形尺寸及抗剪强度查询。",
      "",
      "07、键公差查询，包括常见的键的外形尺寸和最大传递扭矩的查询，键槽公差数据需配合主界面进行查询。",
      "",
      "08、轴承公差查询，包括常见轴承规格及内孔、外径公差查询。",
      "",
      "09、锥角公差查询，含莫氏锥度简介。",
      "",
      "10、沉头孔的尺寸查询。",
      "",
      "11、中心孔的尺寸及承重能力查询。",
      "",
      "12、吊装参数查询，包括吊环、钢丝绳、铸造及焊接吊耳承载能力查询。",
      "",
      "13、材料密度查询。",
      "",
      "14、计量单位换算公式及常见几何形状的面积、体积计算公式。",
  });
  return text;
}

const std::string& supportText() {
  static const std::string text = joinLines({
      "感谢您使用本软件。",
      "",
      "本软件的数据取自现行国家标准和常用设计资料，仅供设计时快速查阅；用于正式图纸和工艺文件时，请以标准原文为准。",
      "",
      "如发现数据有误或有改进建议，欢迎反馈，我们会在后续版本中修正和补充。",
  });
  return text;
}

}  // namespace lh
