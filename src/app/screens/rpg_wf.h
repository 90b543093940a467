#pragma once
// The upgrade screen "rpg": the free upgrade points are spent on (and taken back from) bat size,
// ammunition, power and defence, four levels each; bats unlock with the points earned, one more for
// every three, and the chosen bat is shown in the menu background.
#include <vector>

#include "app/screens/base_wf.h"

namespace orv
{
class cLabelCtrl;
class cProgressBarSysCtrl;
} // namespace orv
class cImageListCtrl;

class cRpgWF : public cBaseWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

    int GetFreePoints() const { return m_FreePoints; }

private:
    struct cRow
    {
        orv::cProgressBarSysCtrl* bar;
        unsigned minus;
        unsigned plus;
    };
    void ShowLevels();

    std::vector<cRow> m_Rows;
    orv::cLabelCtrl* m_pPoints = nullptr;
    cImageListCtrl* m_pBats = nullptr;
    int m_FreePoints = 0;
};
