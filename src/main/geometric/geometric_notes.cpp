#include "main/geometric/geometric_notes.h"

#include <string>

#include "common/text.h"

namespace lh {
namespace {

// What the geometric tolerances cover, the general classes, and when to lower the grade.
const std::string& geometricText() {
  static const std::string text = joinLines({
      "    形位公差包括:形状公差(直线度、平面度、圆度、圆柱度、圆跳动、全跳动)和位置公差(同轴度、对称度、位置度、平行度、垂直度、倾斜度)。",
      "    未注明形位公差时同样有相应的精度要求,旧国标分(从高到低)A.B.C.D四个等级，新标准改成了H(高)、K(中)、L(低)三个等级。",
      "",
      "    同一要素的形状公差值应小于位置公差值。",
      "    圆柱零件的形状公差值（轴线的直线度除外）应小于其尺寸公差值。",
      "    平行度公差值应小于其相应距离的公差值。",
      "",
      "    精度适当降低1-2级的场合：",
      "    1.孔相对于轴。",
      "    2.细长比较大的轴或孔。",
      "    3.距离较大的轴或孔。",
      "    4.宽度大(宽度大于1/2长度) 的零件表面。",
      "    5.线对线和线对面相对于面对面的平行度(垂直度)。",
  });
  return text;
}

// Where each grade of straightness and flatness is used.
const std::string& straightnessUsage() {
  static const std::string text = joinLines({
      "直线度 平面度",
      "  公差等级为1-2时：用于精密量具、测量仪器以及精度要求极高的精密机械零件，如0级样板、平尺、0级宽平尺、工具显微镜等精密测量仪器的导轨面，喷油嘴针阀体端面平面度，油泵柱塞套端面的平面度等。",
      "  公差等级为3时：用于0级及1级宽平尺工作面，1级样板平尺的工作面、测量仪器圆弧导轨的直线度、测量仪器的测杆等。",
      "  公差等级为4时：用于量具、测量仪器和机床导轨，如1级宽平尺、0级平板、测量仪器的V形导轨、高精度平面磨床的V形导轨和滚动导轨、轴承磨床及平面磨床床身直线度等。",
      "  公差等级为5时：用于1级平板、2级宽平尺、平面磨床的纵导轨、垂直导轨、立柱导轨和平面磨床的工作台，液压龙门刨床导轨面、六角车床床身导轨面、柴油机进排气门导杆等。",
      "  公差等级为6时：用于1级平板、普通车床床身导轨面、龙门刨床导轨面、滚齿机立柱导轨、床身导轨及工作台、自动车床床身导轨、平面磨床垂直导轨、卧式镗床、铣床工作台以及机床主轴箱导轨、柴油机进排气门导杆直线度、柴油机机体上部结合面等。",
      "  公差等级为7时：用于2级平板、0.02游标卡尺尺身的直线度、机床床头箱体、滚齿机床身导轨的直线度、镗床工作台、摇臂钻底座工作台、柴油机气门导杆、液压泵盖的平面度，压力机导轨及滑块。",
      "  公差等级为8时：用于2级平板、车床溜板箱体、机床主轴箱体、机床传动箱体、自动车床底座的直线度，气缸盖结合面、气缸座、内燃机连杆分离面的平面度，减速器壳体的结合面。",
      "  公差等级为9时：用于3级平板、机床溜板箱、立钻工作台、螺纹磨床的挂轮架、金相显微镜的载物台、柴油机气缸体、连杆的分离面、缸盖的结合面、阀片的平面度、空气压缩机的汽缸体、柴油机缸孔环面的平面度以及液压管件和法兰的连接面等。",
      "  公差等级为10时：用于3级平板、自动车床床身底面的平面度，车床挂轮架的平面度，柴油机汽缸体、摩托车的曲轴箱体、汽车变速箱的壳体、汽车发动机缸盖结合面、阀片的平面度，以及辅助机构及手动机械的支承面。",
      "  公差等级为11、12时：用于易变形的薄片、薄壳零件，如离合器的摩擦片、汽车发动机缸盖的结合面、手动机械支架、机床法兰等。",
  });
  return text;
}

// Where each grade of roundness and cylindricity is used.
const std::string& roundnessUsage() {
  static const std::string text = joinLines({
      "圆度 圆柱度",
      "  公差等级为0、1时：高精度量仪主轴、高精度机床主轴，滚动轴承滚珠和滚柱等。",
      "  公差等级为2时：精密量仪主轴，外套、阀套，高压油泵柱塞及套，纺锭轴承，高速柴油机进、排气门，精密机床主轴轴颈，针阀圆柱表面，喷油泵柱塞及柱塞套。",
      "  公差等级为3时：小工具显微镜套管外圆，高精度外圆磨床轴承，磨床砂轮主轴套筒，喷油嘴针、阀体，高精度微型轴承内外圈。",
      "  公差等级为4时：较精密机床主轴、精密机床主轴箱孔，高压阀门活塞、活塞销、阀体孔，小工具显微镜顶针，高压油泵柱塞，较高精度滚动轴承的配合轴，铣削动力头箱体孔等。",
      "  公差等级为5时：一般量仪主轴、测杆外圆，陀螺仪轴颈，一般机床主轴、较精密机床主轴及主轴箱孔，柴油机汽油机活塞、活塞销孔，铣削动力头轴承箱座孔，高压空气压缩机十字头销、活塞，较低精度滚动轴承配合轴等。",
      "  公差等级为6时：仪表端盖外圆，一般机床主轴及箱孔，中等压力下液压装置工作面（包括泵、压缩机的活塞和气缸），汽车发动机凸轮轴，纺机锭子，通用减速器轴颈，高速船用发动机曲轴、拖拉机曲轴主轴颈，风动绞车曲轴。",
      "  公差等级为7时：大功率低速柴油机曲轴、活塞、活塞销、连杆、气缸，高速柴油机箱体孔，千斤顶或压力油缸活塞，液压传动系统的分配机构，机车传动轴，水泵及一般减速器轴颈。",
      "  公差等级为8时：低速发动机、减速器、大功率曲柄轴轴颈，压气机连杆盖、体，拖拉机气缸体、活塞，炼胶机冷铸轴辊、印刷机传墨辊，内燃机曲轴，柴油机机体孔，凸轮轴，拖拉机、小型船用柴油机气缸套。",
      "  公差等级为9时：空气压缩机缸体、液压传动筒、通用机械杠杆与拉杆用套筒销子、拖拉机活塞环套筒孔，氧压机机座。",
      "  公差等级为10、11、12时：印染机导布辊、绞车、吊车、起重机滑动轴承轴颈等。",
  });
  return text;
}

// Where each grade of coaxiality, symmetry and run-out is used.
const std::string& coaxialityUsage() {
  static const std::string text = joinLines({
      "同轴度 对称度 圆跳动 全跳动",
      "  公差等级为1、2、3、4时：用于同轴度或旋转精度要求很高的零件，一般需要按尺寸公差等级IT6或高于IT6制造的零件。例如1、2级用于精密测量仪器的主轴和顶尖，柴油机喷油嘴针阀等。3、4级用于机床主轴轴颈、砂轮轴轴颈、汽轮机主轴、测量仪器的小齿轮轴、高精度滚动轴承内外圈等。",
      "  公差等级为5、6、7时：应用范围较广的精度等级，用于精度要求比较高，一般按尺寸公差等级IT7或IT8制造的零件。例如5级常用在机床轴颈、测量仪器的测量杆、汽轮机主轴、柱塞油泵转子、高精度滚动轴承外圈、一般精度轴承内圈。6、7级用在内燃机曲轴、凸轮轴轴颈、水泵轴、齿轮轴、汽车后桥输出轴、电机转子、G级精度滚动轴承内圈、印刷机传墨辊等。",
      "  公差等级为8、9、10时：用于一般精度要求，通常按尺寸公差等级IT9~IT11制造的零件。例如8级用于拖拉机发动机分配轴轴颈，9级精度以下齿轮与轴的配合面、水泵叶轮、离心泵泵体、棉花精梳机前后滚子。9机用于内燃机汽缸套配合面、自行车中轴。10级用于摩托车活塞、印染机导布辊、内燃机活塞环槽底径对活塞中心，汽缸套外圆对内孔工作面等。",
      "  公差等级为11、12时：用于无特殊要求，一般按尺寸精度等级IT12制造的零件。",
  });
  return text;
}

// Where each grade of parallelism and perpendicularity is used.
const std::string& orientationUsage() {
  static const std::string text = joinLines({
      "平行度",
      "  公差等级为1时：高精度机床测量仪器以及量具等主要基准面和工作面。",
      "  公差等级为2、3时：精密机床、测量仪器、量具以及模具的基准面和工作面。精密机床上重要箱体主轴孔对基准面的要求，尾架孔对孔的要求。",
      "  公差等级为4、5时：普通机床、测量仪器、量具及模具的基准面和工作面，高精度轴承座圈、端盖、挡圈的端面。机床主轴孔对基准面的要求，重要轴承孔对基准面要求，床头箱体重要孔间距要求，一般减速器壳体孔，齿轮泵的轴孔端面等。",
      "  公差等级为6、7、8时：一般机床零件的工作面或基准面，压力机和锻锤的工作面，中等精度钻模的工作面，一般刀具、量具、模具。机床一般轴承孔对基准面的要求，床头箱一般孔间要求，汽缸轴线，变速器箱孔，主轴花键对定心直径，重型机械轴承盖的端面，卷扬机、手动传动装置中的传动轴。",
      "  公差等级为9、10时：低精度零件、重型机械滚动轴承端盖。柴油机和煤气发动机的曲轴孔、轴颈等。",
      "  公差等级为11、12时：零件的非工作面，卷扬机运输机上用的减速器壳体平面。",
      "",
      "垂直度",
      "  公差等级为1时：高精度机床测量仪器以及量具等主要基准面和工作面。",
      "  公差等级为2、3时：精密机床导轨、普通机床主要导轨、机床主轴轴向定位面、精密机床主轴轴肩端面、滚动轴承座圈端面、齿轮测量仪的心轴、光学分度头心轴、涡轮轴端面、精密刀具、量具的工作面和基准面。",
      "  公差等级为4、5时：普通机床导轨、精密机床重要零件、机床重要支承面、普通机床主轴偏摆、发动机轴和离合器凸缘，汽缸的支承端面、装C、D级轴承的箱体的凸肩、测量仪器、液压传动轴瓦端面、蜗轮盘端面、刀、量具工作面和基准面等。",
      "  公差等级为6、7、8时：低精度机床主要基准面和工作面，回转工作台端面跳动，一般导轨、主轴箱体孔、刀架、砂轮架及工作台回转中心、机床轴肩、汽缸配合面对其轴线，活塞销孔对活塞中心线，以及装F、G级轴承壳体孔的轴线等、压缩机汽缸配合面对汽缸镜面轴线的垂直要求等。",
      "  公差等级为9、10时：花键轴轴肩端面、皮带运输机法兰盘等端面对轴心线、手动卷扬机及传动装置中轴承端面、减速器壳体平面等。",
      "  公差等级为11、12时：农业机械齿轮端面等。",
  });
  return text;
}

// General classes of straightness and flatness.
const std::string& straightnessClassNote() {
  static const std::string text = joinLines({
      "    直线度和平面度未作说明时，可执行其“未注公差值”。",
      "    对于直线度，应按其相应的直线长度来选择。",
      "    对于平面度应按其表面的较长一侧或圆表面的直径选择。",
  });
  return text;
}

// Roundness: no general classes.
const std::string& roundnessClassNote() {
  static const std::string text = joinLines({
      "    圆度未做说明时，其公差值应不大于尺寸公差值。(圆度无H、K、L等级数据)",
  });
  return text;
}

// General classes of coaxiality and symmetry.
const std::string& coaxialityClassNote() {
  static const std::string text = joinLines({
      "    同轴度和对称度未注公差值时，其公差值可以按H、L、K级别选取。",
      "    应以稳定的设计支撑面的轴线或中心平面做为基准。",
  });
  return text;
}

// Run-out: no general classes.
const std::string& runoutClassNote() {
  static const std::string text = joinLines({
      "    跳动和全跳动未做说明时，其公差值不应大于该要素的形状和位置的未注公差的综合值。(跳动无H、K、L等级数据)",
  });
  return text;
}

// Parallel, perpendicular and inclined features.
const std::string& orientationClassNote() {
  static const std::string text = joinLines({
      "    平行要素由平面度(直线度)的未注公差值和平行要素间的尺寸公差分别控制。",
      "    垂直要素和倾斜要素由角度公差和直线度(平面度)未注公差值分别控制。",
  });
  return text;
}

}  // namespace

std::string_view geometricNotes() { return geometricText(); }

std::string_view generalClassNote(int option) {
  switch (option) {
    case 1: return straightnessClassNote();
    case 2: return roundnessClassNote();
    case 3: return coaxialityClassNote();
    case 4: return runoutClassNote();
    case 5: return orientationClassNote();
    default: return {};
  }
}

std::string_view gradeUsageNotes(int option) {
  switch (option) {
    case 1: return straightnessUsage();
    case 2: return roundnessUsage();
    case 3:
    case 4: return coaxialityUsage();
    case 5: return orientationUsage();
    default: return {};
  }
}

}  // namespace lh
