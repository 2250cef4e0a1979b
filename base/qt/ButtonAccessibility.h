#pragma once

namespace sumberlaras {

// Gives every button of the program (push, tool, check and radio buttons) an
// accessible interface whose actions do what a click does. Qt's own "Toggle"
// only flips a checkable button's state without the click its handlers listen
// to, so a screen reader could light a mode button while the mode stayed off.
// Installed once per process; later calls do nothing.
void installButtonAccessibility();

} // namespace sumberlaras
