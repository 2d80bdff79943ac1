#include "main/standard/letter_notes.h"

#include "common/lookup.h"

namespace lh {
namespace {

// Texts shared by several letters are written once. Two-line notes are joined by CR LF.
constexpr std::string_view kShaftAB =
    "  此公差配合可以得到特别大的装配间隙,用于高温工作,很少应用。";
constexpr std::string_view kShaftC =
    "  此公差配合可以得到很大的装配间隙,一般用于缓慢、松弛的动配合。用于工作条件较差(如:农业机械),受力变形大,或工作温度较高,或为了便于装配而必须保证较大间隙的场合,推荐H11/c11。若选择较高等级的配合(如H8/c7)可用于轴在高温工作的紧密动配合,如:内燃机排汽阀和导管。";
constexpr std::string_view kShaftCd =
    "  此公差配合界于c和d之间,用法请参考c和d。" "\r\n"
    "  各级cd、ef、fg主要用于精密机械和钟表制造业。";
constexpr std::string_view kD =
    "  此公差配合一般使用IT7~11级,适用于松的转动配合(如:密封盖、滑轮、空转带轮等与轴的配合,也适用于大直径滑动轴承的配合(如:汽轮机、球磨机、轧辊成形和重型弯曲机等重型机械的滑动支承。)";
constexpr std::string_view kE =
    "  此公差配合多用于IT7、8、9级,通常用于要求有明显间隙、易于转动的支承配合(如:大跨距支承、多支点支承等配合)。高等级e轴适用于大型、高速、重载支承(如:蜗轮发电机、大型电动机的支承以及内燃机的主要轴承、凸轮轴的支承、摇臂支承等配合)。";
constexpr std::string_view kShaftEf =
    "  此公差配合界于e和f之间,用法请参考e和f。" "\r\n"
    "  各级cd、ef、fg主要用于精密机械和钟表制造业。";
constexpr std::string_view kF =
    "  此公差配合多用于IT6、7、8级的一般转动配合。当温度影响不大时,被广泛用于普通润滑油/润滑脂润滑的支承(如:齿轮箱、小电动机、泵的转轴与滑动支承的配合)。";
constexpr std::string_view kShaftFg =
    "  此公差配合界于f和g之间,用法请参考f和g。" "\r\n"
    "  各级cd、ef、fg主要用于精密机械和钟表制造业。";
constexpr std::string_view kG =
    "  此公差配合间隙很小,制造成本高,除很轻负荷的精密装置外,不推荐用于其他转动配合。多用于IT5、6、7级,最适合不回转的精密滑动配合,也用于插销定位(如:精密连杆轴承、活塞、滑阀及连杆销等)。";
constexpr std::string_view kH =
    "  此公差配合多用IT4~11级,广泛用于无相对转动的零件,可以做为一般的定位配合。若没有温度、变形等影响,也用于精密滑动配合。";
constexpr std::string_view kJs =
    "  此公差配合为完全对称偏差(±IT/2),多用于IT4~7级,要求间隙比h小,属于稍有间隙又允许略有过盈的定位配合(如:联轴器)可以用手或木锤装配。";
constexpr std::string_view kJ =
    "  此公差配合很少应用。";
constexpr std::string_view kK =
    "  此公差配合属于平均起来没有间隙的配合,适用于IT4~7级,推荐用于稍有过盈的定位配合(如:消除振动的定位配合)。一般用木锤装配。";
constexpr std::string_view kM =
    "  此公差配合属于平均起来具有不大过盈量的过渡配合,适用于IT4~7级,一般可用木锤装配。但在最大过盈时,需要相当的压入力。";
constexpr std::string_view kShaftN =
    "  此公差配合的平均过盈比m轴稍大,但很少能得到间隙的过渡配合,适用于IT4~7级,用锤或压力机装配,通常推荐用于紧密的组件配合。" "\r\n"
    "  注意:H6/n5为过盈配合。";
constexpr std::string_view kShaftP =
    "  此公差与H6、H7配合时为过盈配合,与H8孔配合时为过渡配合。对于非铁类零件属于较轻的压入配合,当需要时易于拆卸。而对于钢、铸铁或铜、钢组件装配是标准压入配合。";
constexpr std::string_view kShaftR =
    "  此公差配合对于铁类零件属于中等打入配合,而对于非铁类零件属于轻打入配合,当需要时可以拆卸。与H8孔配合, 直径在100mm以上时为过盈配合,直径小时为过渡配合。";
constexpr std::string_view kShaftS =
    "  此公差配合用于钢和铁制零件的永久性/半永久性装配,可以产生相当大的结合力。当用弹性材料(如轻合金)时,装配性质与铁类的p轴相当。(如:套环压装在轴上、阀座等配合)尺寸较大时,需用热胀或冷缩方法装配。";
constexpr std::string_view kInterference =
    "  此公差配合属于过盈配合,一般不推荐使用。";
constexpr std::string_view kHoleAB =
    "  此公差等级可以得到特别大的装配间隙,很少应用。";
constexpr std::string_view kHoleC =
    "  此公差配合可以得到很大的装配间隙,一般用于缓慢、松弛的动配合。用于工作条件较差(如:农业机械),受力变形大,或为了便于装配而必须保证较大间隙的场合,推荐H11/c11。若选择较高等级的配合(如H8/c7)可用于轴在高温工作的紧密动配合,如:内燃机排汽阀和导管。";
constexpr std::string_view kHoleCd =
    "  此公差配合界于C和D之间,用法请参考C和D。" "\r\n"
    "  各级CD、EF、FG主要用于精密机械和钟表制造业。";
constexpr std::string_view kHoleEf =
    "  此公差配合界于E和F之间,用法请参考E和F。" "\r\n"
    "  各级CD、EF、FG主要用于精密机械和钟表制造业。";
constexpr std::string_view kHoleFg =
    "  此公差配合界于F和G之间,用法请参考F和G。" "\r\n"
    "  各级CD、EF、FG主要用于精密机械和钟表制造业。";
constexpr std::string_view kHoleN =
    "  此公差配合的平均过盈比m轴稍大,但很少能得到间隙的过渡配合,适用于IT4~7级,用锤或压力机装配,通常推荐用于紧密的组件配合。";
constexpr std::string_view kHoleP =
    "  此公差配合对于非铁类零件属于较轻的压入配合,当需要时易于拆卸。而对于钢、铸铁或铜、钢组件装配是标准压入配合。";
constexpr std::string_view kHoleR =
    "  此公差配合对于铁类零件属于中等打入配合,而对于非铁类零件属于轻打入配合,当需要时可以拆卸。";
constexpr std::string_view kHoleS =
    "  此公差配合用于钢和铁制零件的永久性/半永久性装配,可以产生相当大的结合力。(如:套环压装在轴上、阀座等配合)尺寸较大时,需用热胀或冷缩方法装配。";

constexpr LetterNote kNotes[] = {
    {" a", kShaftAB},
    {" b", kShaftAB},
    {" c", kShaftC},
    {"cd", kShaftCd},
    {" d", kD},
    {" e", kE},
    {"ef", kShaftEf},
    {" f", kF},
    {"fg", kShaftFg},
    {" g", kG},
    {" h", kH},
    {"js", kJs},
    {" j", kJ},
    {" k", kK},
    {" m", kM},
    {" n", kShaftN},
    {" p", kShaftP},
    {" r", kShaftR},
    {" s", kShaftS},
    {" t", kInterference},
    {" u", kInterference},
    {" v", kInterference},
    {" x", kInterference},
    {" y", kInterference},
    {" z", kInterference},
    {" A", kHoleAB},
    {" B", kHoleAB},
    {" C", kHoleC},
    {"CD", kHoleCd},
    {" D", kD},
    {" E", kE},
    {"EF", kHoleEf},
    {" F", kF},
    {"FG", kHoleFg},
    {" G", kG},
    {" H", kH},
    {"JS", kJs},
    {" J", kJ},
    {" K", kK},
    {" M", kM},
    {" N", kHoleN},
    {" P", kHoleP},
    {" R", kHoleR},
    {" S", kHoleS},
    {" T", kInterference},
    {" U", kInterference},
    {" V", kInterference},
    {" X", kInterference},
    {" Y", kInterference},
    {" Z", kInterference},
};

}  // namespace

std::span<const LetterNote> letterNotes() { return kNotes; }

std::optional<std::string_view> letterNote(std::string_view entry) {
  const LetterNote* note = lookupByDisplayKey(kNotes, entry, [](const LetterNote& n) { return n.entry; });
  if (note == nullptr) return std::nullopt;
  return note->text;
}

}  // namespace lh
