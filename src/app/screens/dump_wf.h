#pragma once
// The debug overlay "dump": frames per second, the primitives and draw calls of the last frame, and
// the last and mean frame times, refreshed at every paint (also while the game is paused).
#include "core/string.h"
#include "gui/window_function.h"

namespace orv
{
class cLabelCtrl;
}

class cDumpWF : public orv::cWindowFunction
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

private:
    orv::cLabelCtrl* m_pFPS = nullptr; // null when the window has no such label
    orv::cLabelCtrl* m_pPoly = nullptr;
    orv::cLabelCtrl* m_pTimer = nullptr;
    orv::string m_strText;
};
