#pragma once
// The head-up displays drawn over a running level: "impact" for the normal level with its boss bar,
// "scroller" for the scrolling level with the bar of the time left. Every control is optional; the
// labels are rewritten at every paint, also while the game is paused. The level drives the bonus
// list and the robots-to-life effect of these windows itself.
#include "app/screens/base_wf.h"

namespace orv
{
class cCtrl;
class cLabelCtrl;
class cProgressBarSysCtrl;
} // namespace orv

// The labels both displays share: player, score, lives, robots and frame rate.
struct cHudLabels
{
    void Find(orv::cWindow* window);
    void ShowPlayer();
    void Paint();

    orv::cLabelCtrl* m_pPlayer = nullptr;
    orv::cLabelCtrl* m_pScore = nullptr;
    orv::cLabelCtrl* m_pLives = nullptr;
    orv::cLabelCtrl* m_pRobots = nullptr;
    orv::cLabelCtrl* m_pFPS = nullptr;
};

class cImpactWF : public cBaseWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

private:
    cHudLabels m_Labels;
    orv::cLabelCtrl* m_pBossLabel = nullptr;
    orv::cProgressBarSysCtrl* m_pBoss = nullptr;
    orv::cCtrl* m_pBossFrame = nullptr;
};

class cScrollerWF : public cBaseWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

private:
    cHudLabels m_Labels;
    orv::cProgressBarSysCtrl* m_pTime = nullptr;
    // The time left when the window was shown: the bar's full length.
    float m_StartTime = 0.0f;
};
