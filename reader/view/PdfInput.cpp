/*
 * Converts Qt modifier flags and held buttons into TShiftState bits, and a single Qt button into
 * TMouseButton.
 */
#include "reader/view/PdfInput.h"

namespace sumberlaras {

TShiftState shiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    // ssDouble is never set here; callers add it for double-clicks, and key events pass no
    // buttons.
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

std::optional<TMouseButton> mouseButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return TMouseButton::mbLeft;
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return std::nullopt;
    }
}

} // namespace sumberlaras
