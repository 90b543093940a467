#pragma once
// The help screen "help": the pages are the windows of the help files "game_help00.lua" to
// "game_help09.lua" that exist, in number order, each shown over the help window and leafed through
// with "btPrev" and "btNext". The current page survives closing and reopening the screen.
#include <vector>

#include "app/screens/base_wf.h"

class cHelpWF : public cBaseWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

    const std::vector<orv::string>& GetPages() const { return m_Pages; }
    int GetCurrentPage() const { return m_Current; }

private:
    bool IsPage(int index) const { return index >= 0 && index < static_cast<int>(m_Pages.size()); }

    std::vector<orv::string> m_Pages;
    int m_Current = -1;
};
