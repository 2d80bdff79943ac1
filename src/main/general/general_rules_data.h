// The general tolerances: the rule table of the general mode's query (machined, welded, forged,
// cast-steel and cast-iron parts), the class list of Text3 and the notes of each class.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/lookup.h"

namespace lh {

// The classes of Text3 in the general mode, by list position.
inline constexpr std::string_view kGeneralClasses[] = {"精密", "中等", "粗糙", "----", "焊接", "锻压", "铸钢", "铸铁"};
inline constexpr int kMachinedFine = 0;
inline constexpr int kMachinedMedium = 1;
inline constexpr int kMachinedCoarse = 2;
inline constexpr int kSeparatorClass = 3;
inline constexpr int kWelded = 4;
inline constexpr int kForged = 5;
inline constexpr int kCastSteel = 6;
inline constexpr int kCastIron = 7;

// One range of a rule: lower < x <= upper, with the lower bound held as well where `closedFirst`
// is set and no upper test where `openLast` is set. An unreadable value (nullopt) lies in no
// range, the open ones included.
struct GeneralRange {
  std::array<double, 2> bounds{};
  StepOptions options{};

  bool holds(std::optional<float> x) const { return findStep(bounds, x, options) == 1; }
  bool holds(std::optional<double> x) const { return findStep(bounds, x, options) == 1; }
};

// What a rule asks of the class's second input beside the size.
enum class GeneralKey : unsigned char {
  None,        // nothing: machined and welded parts
  SecondSize,  // the number in Text9: section size of forgings, maximum size of steel castings
  Grade,       // the text of Combo1: the casting tolerance grade of iron castings
};

// One rule of the query: when the class, the size and the second key fit, its texts go into
// Text4, Text5 and (except for forgings) Text6, exactly as stored.
struct GeneralRule {
  int classPosition = -1;
  GeneralRange size;
  GeneralKey key = GeneralKey::None;
  GeneralRange second;     // for GeneralKey::SecondSize
  std::string_view grade;  // for GeneralKey::Grade
  std::string_view text4;
  std::string_view text5;
  std::string_view text6;
  bool writesText6 = true;
};

inline constexpr std::size_t kGeneralRuleCount = 372;

// All rules, by class (positions 0, 1, 2, 4, 5, 6, 7) and within a class by ascending size band,
// then by ascending second range or by grade in list order.
std::span<const GeneralRule> generalRuleTable();

// The first rule of the class whose size band holds the size (single precision) and whose second
// key fits; nullptr when none fits. The grade is compared as text, exactly.
const GeneralRule* findGeneralRule(int classPosition, std::optional<float> size, std::optional<double> secondarySize,
                                   std::string_view grade);

// The notes that the class panel writes into the remarks box, lines joined by CR LF.
const std::string& machiningNotes();
const std::string& weldedNotes();
const std::string& forgedNotes();
const std::string& castSteelNotes();
const std::string& castIronNotes();

}  // namespace lh
