// The computations behind the metric thread query: recognising a typed size and pitch, the
// thread's dimensions, tap drill and tightening torque, the pitch-diameter deviations of a
// tolerance class and the proof loads. Typed values and tables in, result texts out; the
// window's handlers read the boxes, call these and write the texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/lookup.h"
#include "metric_threads/thread_data.h"

namespace lh::metric_threads {

// --- size and pitch ---

// The list position of the size a text names: the list entry itself (" M20", "(M22)"), the
// bare number ("20"), or "M" or "m" followed by it ("M20", "m20"). Exact comparison: a blank,
// a decimal point the entry lacks or a pitch appended finds nothing (-1).
int findMetricSize(std::string_view text);

// The pitch a user typed: the leading number rounded to single precision. A text that is no
// number, or one too large to hold, reads as 0.
float readPitch(std::string_view text);

// The row (1..20) of the pitch table whose pitch equals p in single precision, 0 for none.
int pitchRow(float p);

// The row (1..20) whose pitch text equals the text exactly ("1.25"; never "1.5粗牙"), 0 for none.
int pitchRowOfText(std::string_view text);

// True when p equals one of the size's other pitches (the ones a user may keep).
bool isOtherPitch(const MetricSize& size, float p);

// --- dimensions ---

// The pitch diameter d - 0.6495190528 P and the minor diameter d - 1.0825317547 P, rounded to
// three decimals (a half to the even neighbour), trailing zeros dropped: "5.35" for M6.
std::string pitchDiameterText(float d, float p);
std::string minorDiameterText(float d, float p);

// The tap drill: d - P where its fraction is exactly .5 ("17.5"), else the whole millimetres of
// d - P, cut and never rounded ("10" for M12, "6" for M8).
std::string tapDrillText(float d, float p);

// The bands by which the torque text is cut: below 10 N·m four characters, below 100 five,
// below 1000 six, below 100000 seven, below 1000000 six (the whole newton-metres).
inline constexpr std::array<MagnitudeBand, 5> kTorqueBands = {{{10, 4}, {100, 5}, {1000, 6}, {100000, 7}, {1000000, 6}}};

// The torque box's length limit.
inline constexpr std::size_t kResultBoxLength = 7;

// The tightening torque in N·m, m^2 d 0.0942478 0.8, with m the minor diameter as the box shows
// it (its leading number, 0 for an empty box). Below 1000000 N·m the text is cut to the box's 7
// characters and then by kTorqueBands; from 1000000 N·m on it is the whole number of
// newton-metres with every digit, never rounded.
std::string torqueText(std::string_view minorDiameterShown, float d);

// --- tolerance class and deviations ---

// The class a text selects (exact comparison in class-table order), nullptr for none.
const ToleranceClass* findToleranceClass(std::string_view text);

// The class used when the text selects none: 6g for an external thread, 6H for an internal one,
// with the text the class box then shows ("6g", "6H").
ToleranceClass fallbackClass(bool internal);

// The tolerance in micrometres of a column for the diameter range and pitch (d over the row's
// lower bound and up to its upper bound, P equal), kNoValue where no row applies.
int pitchDiameterTolerance(float d, float p, int column);

// Upper and lower deviation texts of the pitch diameter in millimetres.
struct Deviations {
  std::string upper;
  std::string lower;
  bool operator==(const Deviations&) const = default;
};

// The deviations of a class for the diameter, pitch and pitch row (1..20), computed in whole
// micrometres and written with a sign and three decimals ("-0.042", "+0.100", "0"); "----" in
// both where a table cell holds no value or no tolerance row applies.
Deviations pitchDiameterDeviations(float d, float p, int pitchIndex, const ToleranceClass& cls);

// A whole number of micrometres as signed millimetres with three decimals ("+0.224", "-0.042",
// "0").
std::string signedMillimetres(int micrometres);

// --- proof loads ---

// The four loads of the classes 4.8, 8.8, 10.9, 12.9 joined by CR LF for the thread (d, P),
// four "----" lines for a thread the table does not hold.
std::string proofLoadText(float d, float p);

}  // namespace lh::metric_threads
