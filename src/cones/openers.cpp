#include "cones/openers.h"

#include "cones/form8.h"
#include "shell/feature_windows.h"

namespace lh::cones {

// "锥角参数": place the cone window beside the main window (its first reference creates it and
// runs its load handler), show it, hide the other feature windows. It sets up no state: a
// hidden window comes back as it was left.
void openWindow(Program& program, Opener opener) {
  Form& cone = openFeatureWindow(program, opener);
  // A window shown for the first time puts the focus into the first control of its tab order,
  // the size box.
  if (cone.focus() == nullptr) static_cast<Form8&>(cone).Text1.setFocus();
}

}  // namespace lh::cones
