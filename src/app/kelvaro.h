#pragma once
// The game application: the application base with the game's resources (brick stages, bats,
// backgrounds, the game sound table), the balance records, the themes and the flow of levels and the
// screens after them, the menu and level widgets, the cursor and message boxes. It is the level's game
// services, the players' host and the screens' host and game; g_pKelvaro reaches it while it exists.
#include <map>
#include <memory>
#include <vector>

#include "app/locale_kv.h"
#include "app/middle.h"
#include "app/screen_host.h"
#include "level/game_services.h"
#include "level/theme.h"

class cLevel;
class cHudSink;
class cMenuWidget;

class cKelvaro : public cMiddle,
                 public cGameServices,
                 public cPlayerHost,
                 public cScreenHost,
                 public cScreenGame
{
public:
    // Three default balance records, the coder chain of the online exchange; installed as the game
    // services, the screens' host and game, and g_pKelvaro.
    cKelvaro();
    // Ends the menu's previews, clears both levels and cuts them from the HUD, writes the settings
    // when there is a player, and removes itself from the seams before the base saves the rest.
    ~cKelvaro() override;

    // cMiddle.
    int Init() override;
    void OnLoadingComplete() override;
    cPlayer* CreatePlayer(const orv::string& id) override;
    cHighscoreNode* CreateHighscoreNode() override;
    bool OpenWindow(const orv::string& name, int param) override;
    void OnWindowClosed(const orv::string& name) override;
    void SetCursor(const orv::string& name) override;
    void OnBrokenScreenLeft(const orv::string& name) override;
    const orv::string& GetMessageText(int kind) const override;

    virtual void SetPlayerCounter(unsigned value);
    // Up by one; 0 after 999.
    void IncPlayerCounter() override;
    unsigned GetPlayerCounter() const override;
    const cDifficultyTexts* GetDifficultyTexts() const override { return &g_LocaleKV; }
    // Icon by the first flag of 0x100 error, 0x200 warning, 0x400 info, 0x800 the game's; bit 1 adds
    // "cancel".
    void ShowMessage(const orv::string& text, const orv::string& header, unsigned flags,
                     const orv::string& name) override;
    void ShowInfo(const orv::string& text) override;
    virtual void InitBalance();

    // Resources, from the loaded assets' names.
    void ParseResources();
    orv::string GetBackground(int index) const override;
    void PlaySound(int sound) override;
    int GetSoundBuffer(int sound) const override;

    // Themes.
    void LoadThemes();
    int LoadTheme(const orv::string& name);
    unsigned GetThemeCount() const override { return static_cast<unsigned>(m_Themes.size()); }
    // "unnamed" with no levels for an index past the end.
    const cTheme& GetThemeAt(unsigned index) const override;
    // "unnamed", with a warning, for a theme not loaded.
    const cTheme& GetTheme(const orv::string& name) const;
    const cThemeLevel& GetLevel(const orv::string& theme, unsigned index) const;

    // The level flow. 0 started; 1 for a level the theme does not have, with nothing changed.
    int StartLevel(const orv::string& theme, unsigned index) override;
    // The level editor's request: a theme name of [a-z0-9_-]{1,64} only; cheat mode on, the theme
    // read again, the level started. 1 for a refused name or a level the theme does not have.
    int StartLevelFromHook(const orv::string& theme, unsigned index);
    int EndLevel();
    void EndLevel(cLevel* level) override;
    void SetRpgLevel(unsigned level, int kind) override;
    // Points earned by the score (-1: the player's) against the difficulty's thresholds.
    int GetRpgPoints(int score) const override;
    int GetRpgScore(unsigned n) const override;
    void SetPlayerBat(const orv::string& name) override;
    int AddPlayerHighscore(const orv::string& theme, int level);
    // The string GetSettingsConst gives for the key; "" when it fails or gives no string.
    orv::string GetSetting(const orv::string& key) const;

    // cGameServices.
    cBalance& GetBalance(int difficulty) override;
    cSettings& GetSettings() override { return m_Settings; }
    const cBonusTexts& GetBonusTexts() const override { return m_Texts; }
    int GetDifficulty() const override;
    int GetScore() const override;
    void SetScore(int score) override;
    int GetLives() const override;
    void SetLives(int lives) override;
    int GetRobotCount() const override;
    void SetRobotCount(int count) override;
    int GetRpgLevel(int kind) const override;
    float GetRpgFactor(int kind, float maxFactor) const override;
    const cBrickResources& GetBrickResources() const override { return m_Resources; }
    cLevelStatistics& GetStatistics() override { return m_Statistics; }
    bool IsLevelPreview() const override { return m_bLevelPreview; }
    bool IsBatPreview() const override { return m_bBatPreview; }
    cLevel* GetImpact() const override { return m_pImpact; }
    cLevel* GetScroller() const override { return m_pScroller; }
    cLevel* GetCurrentLevel() const override { return m_pLevel; }
    void SetLevelPreview(bool on) override { m_bLevelPreview = on; }
    void SetBatPreview(bool on) override { m_bBatPreview = on; }
    void SetCurrentLevel(cLevel* level) override { m_pLevel = level; }
    const cThemeLevel* FindThemeLevel(const orv::string& theme, unsigned index) const override;
    orv::string GetTheme() const override;
    orv::string GetLevel() const override;
    cHudBonusList* GetBonusList(const orv::string& windowName) override;
    cHudRobotsLife* GetRobotsLifeEffect(const orv::string& windowName) override;
    float GetMeanFrameTime() const override;

    // cScreenGame. The application base's answers are passed on: the screens' interface and the base
    // each declare them, and one override serves both.
    cPlayer* GetCurrentPlayer() const override { return m_pPlayer; }
    const orv::string& GetPlayerName() const override { return cMiddle::GetPlayerName(); }
    int GetPlayerCount() const override { return cMiddle::GetPlayerCount(); }
    cPlayer* GetPlayerAt(int index) override { return cMiddle::GetPlayerAt(index); }
    cPlayer* GetFirstPlayer() override { return cMiddle::GetFirstPlayer(); }
    cPlayer* GetNextPlayer() override { return cMiddle::GetNextPlayer(); }
    cPlayer* FindPlayer(const orv::string& name) override { return cMiddle::FindPlayer(name); }
    int AddPlayer(cPlayer* player) override { return cMiddle::AddPlayer(player); }
    int ChangePlayerTo(cPlayer* player) override { return cMiddle::ChangePlayerTo(player); }
    int DeletePlayerAt(cPlayer* player) override { return cMiddle::DeletePlayerAt(player); }
    int GetWindowParam() const override { return cMiddle::GetWindowParam(); }
    orv::cWindow* AddWindow(const orv::string& name, const orv::filename& file,
                            orv::cWindowFunction* function) override
    {
        return cMiddle::AddWindow(name, file, function);
    }
    cMessageBoxWF* GetMessageBox() const override { return m_pMessageBox; }
    const cLocaleKV& GetTexts() const override { return m_Texts; }
    std::vector<orv::string> GetHighscores() const override { return cMiddle::GetHighscores(); }
    int GetLastHighscorePlace() const override { return cMiddle::GetLastHighscorePlace(); }
    bool SendOnlineHighscores() override { return cMiddle::SendOnlineHighscores(); }
    bool IsTransferStarted() override { return cMiddle::IsTransferStarted(); }
    bool IsTransferFinished() override { return cMiddle::IsTransferFinished(); }
    std::vector<orv::string> ReceiveOnlineHighscores() override { return cMiddle::ReceiveOnlineHighscores(); }
    void ResetTransfer() override { cMiddle::ResetTransfer(); }
    cMenuWidget* GetMenu() const override { return m_pMenu; }
    int GetLevelNumber() const override { return m_LevelNumber; }
    int GetStartScore() const override { return m_StartScore; }
    float GetLevelTime() const override { return m_LevelTime; }
    const std::vector<orv::string>& GetBats() const override { return m_Bats; }

    // cPlayerHost.
    orv::string GetFirstBat() const override;
    bool IsProfileIdUsed(const orv::string& id) const override;
    std::vector<orv::string> GetThemeNames() const override;

    int m_LevelNumber = 0;
    float m_LevelTime = 0.0f;
    int m_StartScore = 0;
    cLevelStatistics m_Statistics;
    cBrickResources m_Resources;
    std::vector<orv::string> m_Bats;
    std::vector<orv::string> m_Backgrounds;
    cBalance m_Balance[e_diffCount];
    std::vector<cTheme> m_Themes;
    orv::string m_ThemeName;
    int m_LevelIndex = 0;
    std::vector<int> m_Sounds;
    unsigned m_PlayerCounter = 1;
    cMenuWidget* m_pMenu = nullptr; // the widgets belong to the application object
    cLevel* m_pLevel = nullptr;
    cLevel* m_pImpact = nullptr;
    cLevel* m_pScroller = nullptr;
    bool m_bLevelPreview = false;
    bool m_bBatPreview = false;
    // The game texts, which the locale script may have replaced.
    cLocaleKV& m_Texts = g_LocaleKV;

private:
    // One HUD sink per window and control, rebound to the control each time it is asked for.
    std::map<orv::string, std::unique_ptr<cHudSink>> m_HudSinks;
    bool m_bInstalled = false;
    // settings.lua did not run: what could be read of it stands in for it, and it is kept beside
    // itself before it is rewritten.
    bool m_bSettingsDamaged = false;
    // Runs settings.lua and its LoadHardwareSettings; the first-start display and volumes when there
    // is none, or it cannot be used.
    void LoadHardwareSettings(const orv::filename& file);
};

// A theme name an outside program may ask for: 1 to 64 of a-z, 0-9, "_" and "-".
bool IsHookThemeName(const orv::string& name);

// The game application; null before it is made and after it is gone.
extern cKelvaro* g_pKelvaro;

// The settings script's two functions, called through the script host: WriteSettings(text) gives a
// number, GetSettingsConst(key) a string. A missing function, a failed call or a result of another type
// gives 0 or "", logged; the Lua stack is left as it was.
int CallWriteSettings(const orv::string& text);
orv::string CallGetSettingsConst(const orv::string& key);
// settings.lua rewritten safely: the script writes a temporary file, which replaces the settings file
// only when the call gave 1 (every byte written) and the file reached the disk. False, the old file
// kept and the reason logged, otherwise. With `damaged` the old file is first kept beside itself
// (KeepDamagedCopy); when that fails nothing is written.
bool WriteSettingsFile(const orv::filename& file, bool damaged = false);
