// The trapezoidal and buttress lookups of the thread catalogue: a size's diameters, the grade
// lists and grade numbers, the internal-thread deviations answered by the query itself, the
// external-thread deviations of its continuation, and the signed three-decimal form in which
// both deviation boxes are finally shown.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "thread_catalogue/trapezoidal_data.h"

namespace lh::thread_catalogue {

// The tolerance families as the window numbers them.
inline constexpr int kTrapezoidal = 1;
inline constexpr int kButtress = 2;

// The size row of a list entry, trapezoidal sizes first; nullptr for any other text.
const SizeRow* findSizeRow(std::string_view key);

// The four diameters of a size as the description box shows them.
std::string sizeText(const SizeRow& row);

// The grade number 7, 8 or 9 of one of the twelve grade texts; nothing for any other text.
std::optional<int> gradeNumber(std::string_view text);

// The grade list for a family and kind of thread, and the position selected when it is filled.
struct GradeList {
  std::span<const std::string_view> entries;
  int selected;
};
std::optional<GradeList> gradeList(int family, bool internal);

// Upper and lower deviation texts.
struct Deviations {
  std::string upper;
  std::string lower;
};

// An internal thread: trapezoidal "0" and the TD2 text of the row and grade ("7H".."9H");
// buttress the pitch's lower deviation and that value plus TD2 as a plain number ("7A".."9A").
// Nothing when the family, size, pitch or grade text has no row.
std::optional<Deviations> internalDeviations(int family, int diameter, double pitch, std::string_view grade);

// An external thread's upper deviation es by pitch: column e for a trapezoidal class at list
// position 3 or more, column c otherwise (and always for buttress). Nothing for a pitch
// without a row or another family.
std::optional<std::string_view> externalUpper(int family, int gradePosition, double pitch);

// An external thread's pitch-diameter tolerance Td2 for the diameter, pitch and grade number.
std::optional<double> externalTolerance(int diameter, double pitch, int grade);

// The lower deviation written from the upper deviation's text and Td2: its number minus Td2,
// in the shortest form ("-0.48", "-1").
std::string externalLower(std::string_view upperText, double tolerance);

// The signed three-decimal form of a deviation box: "0.81" becomes "+0.810", "-1" "-1.000".
// An empty text, a text that does not begin with a number, zero and magnitudes of 3 or more
// are kept as they are.
std::string threeDecimalText(std::string_view text);

}  // namespace lh::thread_catalogue
