#include "bearings/bearing_query.h"

#include <vector>

#include "common/lookup.h"
#include "common/numbers.h"
#include "common/text.h"

namespace lh::bearings {
namespace {

std::string joined(std::span<const BearingText> lines, std::string_view first = {}, bool withFirst = false) {
  std::vector<std::string_view> all;
  if (withFirst) all.push_back(first);
  all.insert(all.end(), lines.begin(), lines.end());
  return joinLines(all);
}

}  // namespace

ToleranceAnswer queryTolerance(std::string_view sizeText, Surface surface, std::string_view classText) {
  ToleranceAnswer answer;
  const std::optional<double> size = leadingNumber(sizeText);
  const int step = findStep(kToleranceSizeBounds, size, {.closedFirst = true});

  const ToleranceRow* found = nullptr;
  for (const auto& row : toleranceRows()) {
    if (row.classKey == classText && row.surface == surface && row.step == step) {
      found = &row;
      break;
    }
  }
  if (found != nullptr) {
    answer.upper = found->upper;
    answer.lower = found->lower;
  } else {
    answer = {"", "", "等级有误!"};
  }
  if (classText.empty()) answer = {"", "", "未选择精度等级!"};
  // A size too large to be read at all lies outside the range like any other.
  if (!size || *size < 3 || *size > 500) answer = {"", "", "尺寸超出范围!"};
  if (isBlankInput(sizeText, kBlankUpToFour)) answer = {"", "", "未填轴承尺寸!"};
  return answer;
}

std::optional<std::string> classNotesText(std::string_view classText) {
  const auto notes = classNotes();
  const auto* note = lookupByDisplayKey(notes, classText, [](const ClassNote& n) { return n.classKey; });
  if (note == nullptr) return std::nullopt;
  return joined(note->lines);
}

std::string typeDescription(const BearingType& type, bool doubleClick) {
  return joined(type.lines, doubleClick ? type.doubleClickTitle : type.title, true);
}

std::string standardNoteText() { return joined(standardNoteLines()); }
std::string codeExplanationText() { return joined(codeExplanationLines()); }

}  // namespace lh::bearings
