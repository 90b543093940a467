#pragma once
// Everything the level and its objects need of the game application, in both directions: the
// balance, settings and bonus-caption records, the current player's numbers, sounds, the brick resource maps, the
// level statistics, the preview flags, the level widgets, themes and backgrounds, the level's end,
// screens and the HUD controls. The game application implements it and installs it once it exists;
// tests install a fake. With none installed every reader gets defaults and every action does nothing.
#include <functional>
#include <map>
#include <vector>

#include "core/string.h"
#include "level/balance.h"
#include "level/bonus_texts.h"
#include "level/settings.h"

class cLevel;
class cThemeLevel;
class cMaterial;
class cMesh;

// The HUD's list of running bonuses ("lstBonuses").
class cHudBonusList
{
public:
    virtual ~cHudBonusList() = default;
    // Adds an icon of the picture `name` whose bar follows *value each frame until it reaches 0;
    // `value` must stay valid while the entry is listed (level timers, the bat's shot counters).
    virtual void AddBonus(const orv::string& name, const float* value) = 0;
    // The same with the value read through `value` at every tick and draw, for values whose holder may
    // go while the entry still shows (the bat's shot counters): the accessor gives 0 once it is gone.
    virtual void AddBonusValue(const orv::string& name, std::function<float()> value) = 0;
    virtual void DeleteAllItems() = 0;
};

// The HUD's flash when destroyed robots give a life ("effRobots2Life").
class cHudRobotsLife
{
public:
    virtual ~cHudRobotsLife() = default;
    virtual void Restart() = 0;
};

// The brick resources read from the loaded meshes' and materials' names, by base name.
struct cBrickResources
{
    std::map<orv::string, std::vector<cMesh*>> meshStages;         // by damage stage
    std::map<orv::string, cMesh*> effectMeshes;                    // the "_e" variants
    std::map<orv::string, std::vector<cMaterial*>> materialStages; // by damage stage
    std::map<orv::string, cMaterial*> effectMaterials;
};

// Counted by the level while it runs; the statistics screen reads them.
struct cLevelStatistics
{
    int m_BricksDestroyed = 0;
    int m_RobotsDestroyed = 0;
    int m_BonusesCaught = 0;
};

class cGameServices
{
public:
    virtual ~cGameServices() = default;

    // Records. Owned by the application, valid while it is installed.
    // One of the three balance records; `difficulty` is 0..2 (gb() clamps before asking).
    virtual cBalance& GetBalance(int difficulty) = 0;
    virtual cSettings& GetSettings() = 0;
    // The captions of caught bonuses; the default gives the built-in English ones.
    virtual const cBonusTexts& GetBonusTexts() const;

    // The current player. Without a player the numbers read 0 and writes are dropped.
    virtual int GetDifficulty() const = 0;
    virtual int GetScore() const = 0;
    virtual void SetScore(int score) = 0;
    virtual int GetLives() const = 0;
    virtual void SetLives(int lives) = 0;
    // Robots destroyed toward the next extra life.
    virtual int GetRobotCount() const = 0;
    virtual void SetRobotCount(int count) = 0;
    // Upgrade level 0..4 of a kind (0 bat size, 1 ammo, 2 power, 3 defence); kinds above 3 give 0.
    virtual int GetRpgLevel(int kind) const = 0;
    // 1 when maxFactor <= 1, else 1 + level * (maxFactor - 1) * 0.25.
    virtual float GetRpgFactor(int kind, float maxFactor) const = 0;

    // Sounds by game sound number; a number out of range or a sound not loaded plays nothing / gives 0.
    virtual void PlaySound(int sound) = 0;
    virtual int GetSoundBuffer(int sound) const = 0;

    // Filled once the resources are loaded; empty maps before.
    virtual const cBrickResources& GetBrickResources() const = 0;
    // Of the running level; the level start zeroes them.
    virtual cLevelStatistics& GetStatistics() = 0;

    // True while the menu background shows a level as a live preview: the cursor is left alone and
    // the overlay background is not drawn.
    virtual bool IsLevelPreview() const = 0;
    // True while the upgrade screen shows the bat: it draws every part of the current upgrades.
    virtual bool IsBatPreview() const = 0;

    // The two level widgets (null before loading completes) and the one running or previewed (null
    // for none). Not owned: the application object deletes widgets.
    virtual cLevel* GetImpact() const = 0;
    virtual cLevel* GetScroller() const = 0;
    virtual cLevel* GetCurrentLevel() const = 0;

    // What the menu background sets while it shows its previews: the two flags above and the level it
    // runs as the current one (null: none). The defaults store nothing.
    virtual void SetLevelPreview(bool) {}
    virtual void SetBatPreview(bool) {}
    virtual void SetCurrentLevel(cLevel*) {}
    // The record of a loaded theme's level, valid until the themes are read again; null for a theme
    // not loaded or an index past its levels (the default: no themes).
    virtual const cThemeLevel* FindThemeLevel(const orv::string&, unsigned) const { return nullptr; }

    // Background texture name of a level index; "back" when the list is empty.
    virtual orv::string GetBackground(int index) const = 0;
    // Names of the current theme and level; "unnamed" when there is none.
    virtual orv::string GetTheme() const = 0;
    virtual orv::string GetLevel() const = 0;

    // Called by the level when it has ended: the level goes to None, the current level is cleared,
    // the menu background takes the focus and the next screen opens for the level's result.
    virtual void EndLevel(cLevel* level) = 0;
    // Opens a screen by name; false when no window has that name.
    virtual bool OpenWindow(const orv::string& name, int param) = 0;
    // An information message box.
    virtual void ShowInfo(const orv::string& text) = 0;

    // HUD controls of the window `windowName`, looked up when asked: the screens may be built after
    // the level widget. Null when the window or the control is missing; not owned.
    virtual cHudBonusList* GetBonusList(const orv::string& windowName) = 0;
    virtual cHudRobotsLife* GetRobotsLifeEffect(const orv::string& windowName) = 0;

    // The engine's mean frame time, seconds.
    virtual float GetMeanFrameTime() const = 0;
};

// The installed services, null when none; not owned. The game application installs itself.
cGameServices* GetGameServices();
void SetGameServices(cGameServices* services);

// The balance record of the current player's difficulty; a difficulty outside 0..2 reads the nearest
// record (warned once). Without services, a default record.
cBalance& gb();
// The settings record; without services, a default one.
cSettings& GetGameSettings();
// The bonus captions; without services, the built-in ones.
const cBonusTexts& GetGameBonusTexts();
// What the objects read of the application; without services: no sound, buffer 0, upgrade level 0,
// factor 1, no preview, an empty brick resource map.
void PlayGameSound(int sound);
int GetGameSoundBuffer(int sound);
int GetRpgLevel(int kind);
float GetRpgFactor(int kind, float maxFactor);
bool IsBatPreview();
bool IsLevelPreview();
const cBrickResources& GetBrickResources();
// The running level's statistics; without services a scratch record nobody reads.
cLevelStatistics& GetLevelStatistics();
