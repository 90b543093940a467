#pragma once
// The statistics screen "statistics" after a completed level: the level's score, playing time,
// robots, bonuses and bricks count up one after the other, robots and bonuses adding their points to
// the total; the bar shows the way to the next upgrade point. A key or click completes the count,
// the next one closes; closing credits the full total to the player.
#include <memory>

#include "app/screens/base_wf.h"
#include "core/fader.h"

namespace orv
{
class cCtrl;
class cLabelCtrl;
class cProgressBarSysCtrl;
class cSound;
} // namespace orv

// "m:ss" of the whole seconds: 65.9 gives "1:05".
orv::string FormatPlayingTime(float seconds);

class cStatisticsWF : public cBaseWF
{
public:
    cStatisticsWF();
    ~cStatisticsWF() override;
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

    int GetShownTotal() const { return m_Score.Get(); }
    int GetFinalTotal() const { return m_FinalTotal; }
    bool IsDone() const { return m_bDone; }

private:
    void OnShow();
    void OnTimer(float dt);
    void Skip();
    void ShowValues();

    orv::cLabelCtrl* m_pLevel = nullptr;
    orv::cLabelCtrl* m_pTotal = nullptr;
    orv::cLabelCtrl* m_pRobots = nullptr;
    orv::cLabelCtrl* m_pBonuses = nullptr;
    orv::cLabelCtrl* m_pTime = nullptr;
    orv::cLabelCtrl* m_pBricks = nullptr;
    orv::cLabelCtrl* m_pPoints = nullptr;
    orv::cProgressBarSysCtrl* m_pBar = nullptr;

    fader<int> m_Score{0, 1.0f};
    fader<float> m_Time{0.0f, 1.0f};
    fader<int> m_Robots{0, 1.0f};
    fader<int> m_Bonuses{0, 1.0f};
    fader<int> m_Bricks{0, 1.0f};
    int m_BaseScore = 0;
    int m_FinalTotal = 0;
    float m_LevelTime = 0.0f;
    int m_LevelRobots = 0;
    int m_LevelBonuses = 0;
    int m_LevelBricks = 0;
    bool m_bScoreStage = false;
    bool m_bTimeStage = false;
    bool m_bRobotStage = false;
    bool m_bBonusStage = false;
    bool m_bBrickStage = false;
    bool m_bDone = false;
    std::unique_ptr<orv::cSound> m_pScoreSound;
    std::unique_ptr<orv::cSound> m_pNumberSound;
};
