#pragma once
// Scripted input for whole-program test runs: key, character and pointer events at fixed step numbers, read
// from the file the environment variable "KELVARO_INPUT_SCRIPT" names. The events join the input
// poll of the frame that runs their step, so they take the real path (console, GUI, widget) and
// keep their order against the level's ticks however many frames software drawing drops. Step 1 is
// the first step after loading completed; nothing is delivered before.
//
// One record a line, "#" starts a comment:
//   <step> key <code>      a press and a release of the key (the engine's codes: 1 Escape, 28 Enter,
//                          41 the console, 183 a screenshot, ...)
//   <step> down <code>     a press only; <step> up <code> a release only
//   <step> text <chars>    the characters after the one blank, typed (the path characters take)
//   <step> console <line>  the console opened; 5 steps later the line typed and run (a carriage
//                          return); 5 steps after that the console closed, and the count held until
//                          it has slid in, as it takes every key while it shows
//   <step> await <window>  the step count holds at this step until the GUI window of that name is
//                          shown, so later records keep their distance to the screen whatever the
//                          level or the machine took to get there; logged when passed, and given up
//                          (logged) after c_nAwaitLimit steps without it
//   <step> point <x> <y>   the pointer moved to the point of the GUI's virtual space (x right, y up)
//   <step> point <window> <control>
//                          the pointer moved to the middle of the control of the shown window; logged
//                          and skipped when the window is not shown or has no such control
//   <step> press <button>  a press of "left", "right" or "middle"; <step> release <button> its release
//   <step> click <button>  a press and, the step after, its release
//   <step> wheel <notches> the wheel turned, up for positive counts
//                          Pointer records take the way the mouse's own do: into the window layer as
//                          motion, buttons and wheel, from there to the input device as relative
//                          motion at the next poll, then to the GUI. A move and a press of one step
//                          arrive in that order; give a warped move (the pointer not held) a step or
//                          two before the press that is to hit what it moved onto.
//   <step> quit            the program asked to end with code 0
// A line that is none of these is logged and skipped; the rest of the script still runs.
#include <vector>

#include "core/input.h"
#include "core/string.h"

class cInputScript : public orv::cEventSource
{
public:
    enum eKind
    {
        e_recKey = 0,
        e_recDown,
        e_recUp,
        e_recText,
        e_recQuit,
        e_recAwait,
        e_recAwaitConsole,
        e_recPoint,    // x, y in `code` and `y`; or the window and control in `text` and `control`
        e_recPress,    // the button in `code`
        e_recRelease,
        e_recWheel,    // the notches in `code`
    };
    static constexpr unsigned c_nAwaitLimit = 900;
    struct cRecord
    {
        unsigned step = 0;
        int kind = e_recKey;
        int code = 0;
        int y = 0;
        orv::string text;
        orv::string control;
    };

    // The records of the text, ordered by step (lines of one step keep their order).
    explicit cInputScript(const orv::string& text);

    void Append(orv::cInput::cEventList& events) override;
    // Steps count from here on.
    void Arm() { m_bArmed = true; }
    // Called for a step the frame will run: its records go into the list; true when any went.
    bool DeliverStep(orv::cInput::cEventList& events);

    const std::vector<cRecord>& GetRecords() const { return m_Records; }
    unsigned GetStep() const { return m_Step; }
    bool IsDone() const { return m_Next >= m_Records.size(); }

private:
    // Moves the pointer for a point record; false (logged) when the control is not to be found.
    bool MovePointer(const cRecord& record) const;

    std::vector<cRecord> m_Records;
    size_t m_Next = 0;
    unsigned m_Step = 0;
    // Steps held so far at the current await record.
    unsigned m_nHeld = 0;
    bool m_bArmed = false;
};

// Reads the file "KELVARO_INPUT_SCRIPT" names and puts it on the input manager; null without the
// variable, with an unreadable file (logged) or without an input manager.
cInputScript* InstallInputScript();
// Takes the script off the input manager and deletes it; nothing without one.
void RemoveInputScript();
// Starts the step count of the installed script; nothing without one.
void ArmInputScript();
