/*
 * Runs the count-up as a chain of stages driven by window messages. Call looks up the controls on
 * creation, OnShow reads the level's figures and arms the first stage, and each timer message lets
 * OnTimer advance the running counter, start the next one when it ends and have ShowValues update
 * the labels. The player's score is both input and output: OnShow reads it, ShowValues overwrites
 * it with the counted value, and hiding the window writes the total that OnShow worked out
 * beforehand.
 */
#include "app/screens/statistics_wf.h"

#include <cstdio>

#include "app/saves/player.h"
#include "app/screen_host.h"
#include "core/sound.h"
#include "gui/gui.h"
#include "gui/label_ctrl.h"
#include "gui/progress_bar_ctrl.h"
#include "gui/window.h"
#include "level/balance.h"
#include "level/game_services.h"

using orv::cGUI;
using orv::cWindow;

namespace
{

const int c_SoundNumberAdd = 57;
const int c_SoundScoreAdd = 58;
const int c_SoundLife = 45;

orv::string Int(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

// True when the label's text changed.
bool Show(orv::cLabelCtrl* label, const orv::string& text)
{
    // An unchanged text reports false, so callers play a sound or refresh the bar at a change and
    // not on every timer message.
    if (label->GetText() == text) return false;
    label->SetText(text);
    return true;
}

void Play(const std::unique_ptr<orv::cSound>& sound)
{
    if (sound) sound->Play(false);
}

std::unique_ptr<orv::cSound> MakeSound(int number)
{
    const cScreenGame* game = GetScreenGame();
    const int buffer = game ? game->GetSoundBuffer(number) : 0;
    // Buffer 0 stands for no sound: Play accepts the null result, so the screen works silently.
    if (buffer == 0) return nullptr;
    return std::make_unique<orv::cSound>(static_cast<unsigned>(buffer));
}

cPlayer* Player()
{
    const cScreenGame* game = GetScreenGame();
    return game ? game->GetCurrentPlayer() : nullptr;
}

int FreePoints(int earned)
{
    const cPlayer* player = Player();
    const int free = earned - (player ? player->GetRpgTotal() : 0);
    return free < 0 ? 0 : free;
}

} // namespace

orv::string FormatPlayingTime(float seconds)
{
    // Converting a float outside int's range is undefined, so the range is tested first. NaN fails
    // both comparisons and gives 0 too.
    const int t = seconds > 0.0f && seconds < 2.0e9f ? static_cast<int>(seconds) : 0;
    char text[24];
    // The second format supplies the missing zero: 125 seconds give 2 and 5, shown as "2:05",
    // while 130 give "2:10".
    std::snprintf(text, sizeof text, t % 60 > 9 ? "%i:%i" : "%i:0%i", t / 60, t % 60);
    return text;
}

cStatisticsWF::cStatisticsWF() = default;
cStatisticsWF::~cStatisticsWF() = default;

int cStatisticsWF::Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam)
{
    if (!IsReady()) return cBaseWF::Call(window, msg, wparam, lparam);
    switch (msg)
    {
    case cGUI::e_wndAfterCreate:
        m_pLevel = window->FindControlAs<orv::cLabelCtrl>("lbLevel");
        m_pTotal = window->FindControlAs<orv::cLabelCtrl>("lbTotalScore");
        m_pRobots = window->FindControlAs<orv::cLabelCtrl>("lbRobotsDestroyed");
        m_pBonuses = window->FindControlAs<orv::cLabelCtrl>("lbBonusCatched");
        m_pTime = window->FindControlAs<orv::cLabelCtrl>("lbPlayingTime");
        m_pBricks = window->FindControlAs<orv::cLabelCtrl>("lbBricksDestroyed");
        m_pPoints = window->FindControlAs<orv::cLabelCtrl>("lbUpgradePoints");
        m_pBar = window->FindControlAs<orv::cProgressBarSysCtrl>("pbScore");
        // OnShow and ShowValues use these pointers without testing them, so one missing control
        // ends the setup here.
        if (!m_pLevel || !m_pTotal || !m_pRobots || !m_pBonuses || !m_pTime || !m_pBricks || !m_pPoints ||
            !m_pBar)
            return ReportMissing(window, "wndAfterCreate");
        // Of these four speeds only the robots' lasts: OnShow sets the others anew from the
        // level's figures. 40 robots at 8 a second take 5 seconds.
        m_Robots.SetSpeed(8.0f);
        m_Bonuses.SetSpeed(20.0f);
        m_Time.SetSpeed(100.0f);
        m_Bricks.SetSpeed(100.0f);
        if (!m_pScoreSound) m_pScoreSound = MakeSound(c_SoundScoreAdd);
        if (!m_pNumberSound) m_pNumberSound = MakeSound(c_SoundNumberAdd);
        break;
    case cGUI::e_wndShow:
        OnShow();
        break;
    case cGUI::e_wndTimer:
        OnTimer(cGUI::ParamToTime(wparam));
        break;
    case cGUI::e_wndKeyDown:
    case cGUI::e_wndLButtonDown:
        if (m_bDone)
        {
            if (window->GetGUI()) window->GetGUI()->HideWindow(window->GetName());
        }
        else
            Skip();
        break;
    case cGUI::e_btnClick:
        if (lparam != 0 && lparam == window->FindControl("btOk") && window->GetGUI())
            window->GetGUI()->HideWindow(window->GetName());
        break;
    case cGUI::e_wndHideImmediately:
        // ShowValues has been writing partial counts into the player's score. Without this,
        // closing in mid-count would keep such a value.
        if (cPlayer* player = Player()) player->nScore = m_FinalTotal;
        break;
    case cGUI::e_wndDestroy:
        m_pScoreSound.reset();
        m_pNumberSound.reset();
        break;
    default:
        break;
    }
    // Every key skips or closes the count.
    return Taken(msg == cGUI::e_wndKeyDown, cBaseWF::Call(window, msg, wparam, lparam));
}

void cStatisticsWF::OnShow()
{
    cScreenGame* game = GetScreenGame();
    if (!game) return;
    const cPlayer* player = Player();
    const int score = player ? player->nScore : 0;
    m_pLevel->SetText(Int(game->GetLevelNumber() + 1));

    const int startScore = game->GetStartScore();
    m_Score.Set(startScore);
    m_bDone = false;
    const unsigned gained = static_cast<unsigned>(score) - static_cast<unsigned>(startScore);
    // Scales the speed so the count lasts 1.5 seconds whatever the gain: 3000 points run at 2000 a
    // second. With no gain the speed would be 0, hence the fixed value.
    m_Score.SetSpeed(gained != 0 ? static_cast<float>(gained) / 1.5f : 3000.0f);

    m_LevelTime = game->GetLevelTime();
    m_Time.Set(0.0f);
    m_Time.SetSpeed(m_LevelTime > 0.0f ? m_LevelTime / 1.5f : 20.0f);
    const cLevelStatistics& statistics = game->GetStatistics();
    m_LevelRobots = statistics.m_RobotsDestroyed;
    m_Robots.Set(0);
    m_LevelBonuses = statistics.m_BonusesCaught;
    m_Bonuses.Set(0);
    m_Bonuses.SetSpeed(m_LevelBonuses != 0 ? m_LevelBonuses / 1.5f : 20.0f);
    m_LevelBricks = statistics.m_BricksDestroyed;
    m_Bricks.Set(0);
    m_Bricks.SetSpeed(m_LevelBricks != 0 ? m_LevelBricks / 1.5f : 100.0f);

    m_pPoints->SetText(Int(FreePoints(game->GetRpgPoints(startScore))));
    m_pBar->SetValue(0.0f);

    m_BaseScore = score;
    m_Score.Start(m_BaseScore);
    m_bScoreStage = true;
    m_bTimeStage = m_bRobotStage = m_bBonusStage = m_bBrickStage = false;

    const cBalance& gb = game->GetBalance(game->GetDifficulty());
    // Must use the same balance values as OnTimer, so that the count ends on this sum. With a
    // score of 4000, 12 robots at 100 and 6 bonuses at 50 it is 5500. Bricks add nothing.
    m_FinalTotal = score + m_LevelBonuses * gb.nScoreForBonus + m_LevelRobots * gb.nScoreForRobot;
}

void cStatisticsWF::OnTimer(float dt)
{
    cScreenGame* game = GetScreenGame();
    if (!game || !m_pTotal) return;
    const cBalance& gb = game->GetBalance(game->GetDifficulty());
    // Update returns 1 while a count is still running. The stages are separate ifs in running
    // order, so the one that ends starts the next, which already advances in the same call.
    if (m_bScoreStage && m_Score.Update(dt) != 1)
    {
        m_Time.Start(m_LevelTime);
        m_bTimeStage = true;
        m_bScoreStage = false;
    }
    if (m_bTimeStage && m_Time.Update(dt) != 1)
    {
        m_Robots.Start(m_LevelRobots);
        m_bRobotStage = true;
        m_bTimeStage = false;
    }
    if (m_bRobotStage)
    {
        const int result = m_Robots.Update(dt);
        const int total = m_BaseScore + m_Robots.Get() * gb.nScoreForRobot;
        if (result != 1)
        {
            m_Bonuses.Start(m_LevelBonuses);
            m_bBonusStage = true;
            m_bRobotStage = false;
            // The finished robot points become the base for the bonuses: 4000 plus 12 robots at
            // 100 gives 5200, and 3 bonuses at 50 then show 5350.
            m_BaseScore = total;
        }
        m_Score.Set(total);
    }
    if (m_bBonusStage)
    {
        const int result = m_Bonuses.Update(dt);
        const int total = m_BaseScore + m_Bonuses.Get() * gb.nScoreForBonus;
        if (result != 1)
        {
            m_Bricks.Start(m_LevelBricks);
            m_bBrickStage = true;
            m_bBonusStage = false;
            m_BaseScore = total;
        }
        m_Score.Set(total);
    }
    if (m_bBrickStage && m_Bricks.Update(dt) != 1)
    {
        m_bDone = true;
        m_bBrickStage = false;
    }
    ShowValues();
}

void cStatisticsWF::ShowValues()
{
    // Only after OnTimer found the game.
    cScreenGame& game = *GetScreenGame();
    const int value = m_Score.Get();
    if (Show(m_pTotal, Int(value)))
    {
        Play(m_pScoreSound);
        if (cPlayer* player = Player()) player->nScore = value;
        const int p = game.GetRpgPoints(value);
        const int lo = game.GetRpgScore(static_cast<unsigned>(p));
        const int hi = game.GetRpgScore(static_cast<unsigned>(p) + 1);
        // Share of the way between the scores of two neighbouring points: with 1000 and 1500, a
        // value of 1250 gives 0.5. The tests keep the divisor above zero and the result from 0 up
        // to below 1.
        const float target =
            hi > lo && lo <= value && value < hi ? static_cast<float>(value - lo) / static_cast<float>(hi - lo) : 0.0f;
        if (m_pBar->GetValue() != target) m_pBar->SetValue(target);
        if (Show(m_pPoints, Int(FreePoints(p)))) game.PlaySound(c_SoundLife);
    }
    if (Show(m_pTime, FormatPlayingTime(m_Time.Get()))) Play(m_pNumberSound);
    if (Show(m_pRobots, Int(m_Robots.Get()))) Play(m_pNumberSound);
    if (Show(m_pBonuses, Int(m_Bonuses.Get()))) Play(m_pNumberSound);
    if (Show(m_pBricks, Int(m_Bricks.Get()))) Play(m_pNumberSound);
}

void cStatisticsWF::Skip()
{
    // No label changes here; they follow when the next timer message reaches ShowValues.
    m_Score.Set(m_FinalTotal);
    m_Time.Set(m_LevelTime);
    m_Robots.Set(m_LevelRobots);
    m_Bonuses.Set(m_LevelBonuses);
    m_Bricks.Set(m_LevelBricks);
    m_bDone = true;
}
