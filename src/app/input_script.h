#pragma once
// Scripted input for whole-program test runs: key and character events at fixed step numbers, read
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
    };
    static constexpr unsigned c_nAwaitLimit = 900;
    struct cRecord
    {
        unsigned step = 0;
        int kind = e_recKey;
        int code = 0;
        orv::string text;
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
