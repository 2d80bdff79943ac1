// Fonts of the layouts on the screen. The layouts name a family ("宋体"); the set-up says which
// installed face stands in for it and at which pixel sizes that face carries bitmap strikes.
#pragma once

#include <QFont>
#include <QString>
#include <string_view>

namespace lh::typeface {

// A face drawn for a family the layouts name, and the pixel sizes of its bitmap strikes.
struct StandInFace {
  std::string_view family;  // as the layouts name it
  std::string_view face;    // the installed face drawn for it
  int firstStrike;          // pixel sizes with a bitmap strike, inclusive
  int lastStrike;
};

// Makes the face stand in for the family; call once after the application object exists.
void useStandInFace(const StandInFace& standIn);

// The installed family that a family name of the layouts stands for: looked up once, so that
// fonts are asked for by a family that exists and the font database does not go through the
// substitution again for every script of every text.
QString fontFamily(std::string_view family);

// A font of the layouts, a family at a size in points, drawn as 宋体 is on a screen: from the
// stand-in face's bitmap strikes where it has one for the size on a screen of ordinary density,
// from its outlines elsewhere.
QFont layoutFont(std::string_view family, double points, bool bold = false);

}  // namespace lh::typeface
