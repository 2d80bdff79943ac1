// The catalogue mode's family hotspots and its size list Combo1 with the continuation tick.
#include "common/lookup.h"
#include "thread_catalogue/catalogue_lookup.h"
#include "thread_catalogue/form5.h"

namespace lh {

// A family with sizes in Combo1 (or none, for the square and the metric taper thread): the
// description box back to its full height, the tolerance panel hidden and disabled with its
// values kept, Combo1 in front with the family's list, heading and description. The
// tolerance-query state is left as it is.
void Form5::showFamily(std::string_view hotspot) {
  const thread_catalogue::Family* family = thread_catalogue::familyByHotspot(hotspot);
  if (family == nullptr) return;
  dropPendingTicks();
  Text1.setHeight(4215);
  Label2.setVisible(false);
  Label3.setVisible(false);
  Label4.setVisible(false);
  Text2.setVisible(false);
  Text3.setVisible(false);
  Text4.setVisible(false);
  Command1.setEnabled(false);
  C梯形等级.setText("等级");
  C内螺纹.setEnabled(false);
  C梯形等级.setEnabled(false);
  Combo1.setVisible(true);
  Combo2.setVisible(false);
  Combo2沉孔.setVisible(false);
  replaceList(Combo1, family->entries, thread_catalogue::kFamilyListCapacity);
  Combo1.setText(family->heading);
  Text1.setText(family->description);
}

// A size chosen from Combo1: the pipe threads are answered at once, the NPT and unified
// threads by the tick that follows every choice.
void Form5::Combo1_Click() {
  if (const auto text = thread_catalogue::pipeThreadText(Combo1.text())) Text1.setText(*text);
  Timer1.setEnabled(true);
}

// A new family makes the pending ticks of an earlier choice stale: a size's data or a query's
// second half would otherwise land on the new family's description or emptied panel.
void Form5::dropPendingTicks() {
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
}

void Form5::Timer1_Timer() {
  if (const auto text = thread_catalogue::continuationText(Combo1.text())) Text1.setText(*text);
  Timer1.setEnabled(false);
}

}  // namespace lh
