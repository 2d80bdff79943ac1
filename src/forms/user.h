// What a user can do to the model: the one entry point for the view and the scenario runner.
// Each action returns false when the user could not have done it (a hidden, disabled or
// locked control, a disabled menu entry): it then changes nothing.
#pragma once

#include <string_view>

#include "forms/control.h"
#include "forms/form.h"

namespace lh::user {

enum class Key { Enter, Escape };

// Replaces the text by typing: honours the maximum length and the locked state; a combo box
// loses its selected position. Raises Change when the text differs.
bool type(Control& control, std::string_view text);
// Chooses entry `index` from a combo box's drop-down list: shows it and raises Click.
bool pick(Control& control, int index);
// A mouse click: buttons, labels, images, picture boxes and text boxes raise Click; a combo
// box only takes the focus (its Click comes with a chosen entry); a check
// box toggles; an option button switches on (and raises Click again when already on).
bool click(Control& control);
// A double click: the first click, then DblClick.
bool dblClick(Control& control);
// The second half of a double click, for a view that has delivered the first click already.
bool secondClick(Control& control);
// Clicks a menu entry.
bool menu(Control& entry);
// Enter presses the default button if it is visible and enabled; Esc the cancel button,
// also when it lies outside the client area.
bool key(Form& form, Key key);
// A click on the window's background.
bool clickBackground(Form& form);
// The title-bar close box.
bool close(Form& form);

// True when the user can reach the control: shown in a shown window, enabled, and inside
// the client area.
bool reachable(const Control& control);

}  // namespace lh::user
