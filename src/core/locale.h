#pragma once
// The texts the engine itself shows; scripts replace them field by field.
#include "core/string.h"

namespace orv
{

struct cLocale
{
    string Mouse = "Mouse";
    string MouseButton = "Mouse button";
    string MouseButtonLeft = "Left mouse button";
    string MouseButtonRight = "Right mouse button";
    string MouseButtonMiddle = "Middle mouse button";
    string MouseWheelUp = "Mouse wheel up";
    string MouseWheelDown = "Mouse wheel down";
    string Keyboard = "Keyboard";
    string KeyboardControl = "Control";
    string KeyboardEnter = "Enter";
    string KeyboardSpace = "Space";
    string KeyboardBackspace = "Backspace";
    string KeyboardShift = "Shift";
    string KeyboardLeft = "Left";
    string KeyboardRight = "Right";
    string KeyboardUp = "Up";
    string KeyboardDown = "Down";
    string Joystick = "Joystick";
    string TransferWait = "Please wait...";
    string TransferFailed = "Connection failed";
    string Ok = "Ok";
    string Cancel = "Cancel";
    string Yes = "Yes";
    string No = "No";
    string Ignore = "Ignore";
    string Abort = "Abort";
    string Help = "Help";
    string Information = "Information";
    string Warning = "Warning";
    string Error = "Error";
    string Player = "Player";

    // The fields by name, in declaration order, for the script binding and for dumps.
    struct cField
    {
        const char* name;
        string cLocale::*member;
    };
    static constexpr int e_FieldCount = 31;
    static const cField* Fields();
};

// The one instance, with the English texts until a locale script changes them.
extern cLocale g_Locale;

} // namespace orv
