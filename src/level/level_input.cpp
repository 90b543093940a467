// The level's activation and the player's controls: the HUD window and tip on activation, the bat's
// steering and firing, and the free camera of the cheat mode.
#include "level/game_services.h"
#include "level/level.h"

void cLevel::OnActivate()
{
    cGameServices* services = GetGameServices();
    if (!services) return;
    // The HUD screens may have been built after this widget.
    m_pBonusList = services->GetBonusList(GetName());
    m_pRobotsLifeEffect = services->GetRobotsLifeEffect(GetName());
    services->OpenWindow(GetWindowName(), 2);
    if (!m_Tip.empty()) services->ShowInfo(m_Tip);
}

void cLevel::OnDeactivate()
{
    if (m_pBonusList) m_pBonusList->DeleteAllItems();
}

void cLevel::OnInput(int, int) {}

void cLevel::SteerBat(float) {}

void cLevel::UpdateFreeCamera(float) {}
