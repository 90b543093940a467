#pragma once
// The level's HUD sinks bound to the controls "lstBonuses" and "effRobots2Life" of a HUD window;
// either pointer is null while its control is missing.
#include "app/controls/bonus_list_ctrl.h"
#include "app/controls/robots2life_ctrl.h"
#include "level/game_services.h"

// The HUD controls of one window, looked up again each time the level asks for them.
class cHudSink : public cHudBonusList, public cHudRobotsLife
{
public:
    void AddBonus(const orv::string& name, const float* value) override
    {
        if (m_pList) m_pList->AddBonus(name, value);
    }
    void AddBonusValue(const orv::string& name, std::function<float()> value) override
    {
        if (m_pList) m_pList->AddBonus(name, std::move(value));
    }
    void DeleteAllItems() override
    {
        if (m_pList) m_pList->DeleteAllItems();
    }
    void Restart() override
    {
        if (m_pEffect) m_pEffect->Start();
    }

    cBonusListCtrl* m_pList = nullptr;
    cRobots2LifeCtrl* m_pEffect = nullptr;
};
