/*
 * Maps each text's name to its member in cLocale, so a caller can loop over the texts without
 * naming them in code. BindLocaleLua walks the table from 0 to e_FieldCount - 1 and makes one
 * script property per entry.
 */
#include "core/locale.h"

namespace orv
{

const cLocale::cField* cLocale::Fields()
{
    // The names are what scripts write, so renaming one breaks them. e_FieldCount must grow with
    // the table: an extra entry does not compile, while a missing one leaves a null name and
    // member at the end.
    static const cField s_Fields[e_FieldCount] = {
        {"Mouse", &cLocale::Mouse},
        {"MouseButton", &cLocale::MouseButton},
        {"MouseButtonLeft", &cLocale::MouseButtonLeft},
        {"MouseButtonRight", &cLocale::MouseButtonRight},
        {"MouseButtonMiddle", &cLocale::MouseButtonMiddle},
        {"MouseWheelUp", &cLocale::MouseWheelUp},
        {"MouseWheelDown", &cLocale::MouseWheelDown},
        {"Keyboard", &cLocale::Keyboard},
        {"KeyboardControl", &cLocale::KeyboardControl},
        {"KeyboardEnter", &cLocale::KeyboardEnter},
        {"KeyboardSpace", &cLocale::KeyboardSpace},
        {"KeyboardBackspace", &cLocale::KeyboardBackspace},
        {"KeyboardShift", &cLocale::KeyboardShift},
        {"KeyboardLeft", &cLocale::KeyboardLeft},
        {"KeyboardRight", &cLocale::KeyboardRight},
        {"KeyboardUp", &cLocale::KeyboardUp},
        {"KeyboardDown", &cLocale::KeyboardDown},
        {"Joystick", &cLocale::Joystick},
        {"TransferWait", &cLocale::TransferWait},
        {"TransferFailed", &cLocale::TransferFailed},
        {"Ok", &cLocale::Ok},
        {"Cancel", &cLocale::Cancel},
        {"Yes", &cLocale::Yes},
        {"No", &cLocale::No},
        {"Ignore", &cLocale::Ignore},
        {"Abort", &cLocale::Abort},
        {"Help", &cLocale::Help},
        {"Information", &cLocale::Information},
        {"Warning", &cLocale::Warning},
        {"Error", &cLocale::Error},
        {"Player", &cLocale::Player},
    };
    return s_Fields;
}

} // namespace orv
