#pragma once
// Player profiles: a name, a difficulty, the state carried from level to level and the progress
// of every theme played, kept in "{AppPath}/profile/<id>/": "player.dat" and one "<theme>.dat"
// per theme. Every file is written through SaveBitStream, which replaces it as a whole.
#include <vector>

#include "app/saves/difficulty_texts.h"
#include "app/saves/save_limits.h"
#include "core/filename.h"

namespace orv
{
class cBitStream;
class cByteCursor;
}

// What a player needs of the game application (cKelvaro implements it). Only the main thread uses
// players; the host must outlive every player made with it.
class cPlayerHost
{
public:
    virtual ~cPlayerHost() = default;
    // The operating-system user name; a new player takes its first six characters as its name.
    // By default orv::cGame::m_strUserName, empty while there is no application object.
    virtual orv::string GetUserName() const;
    // The first bat mesh of the game's sorted bat list; empty when the game has no bats.
    virtual orv::string GetFirstBat() const = 0;
    // The player counter numbered ids are taken from; IncPlayerCounter advances it (NextPlayerCounter).
    virtual unsigned GetPlayerCounter() const = 0;
    virtual void IncPlayerCounter() = 0;
    // A player of the player list already has this profile id.
    virtual bool IsProfileIdUsed(const orv::string& id) const = 0;
    // Theme names in the order of the game's theme list.
    virtual std::vector<orv::string> GetThemeNames() const = 0;
    // The words for the difficulties in display names (cLocaleKV's Easy, Medium, Hard); null gives
    // the built-in words. Must stay valid while players use it.
    virtual const cDifficultyTexts* GetDifficultyTexts() const { return nullptr; }
};

// The counter after `counter`: up by one, and 0 after 999.
unsigned NextPlayerCounter(unsigned counter);
// "plr" and the counter with at least three digits.
orv::string FormatProfileId(unsigned counter);
// One id per entry of "{AppPath}/profile/" (files as well as folders), its name without folder
// and extension, sorted; an entry whose id an earlier entry already gave is skipped with a warning.
std::vector<orv::string> ListProfileIds();

class cPlayerBase
{
public:
    virtual ~cPlayerBase() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void LoadProgress() = 0;
    virtual void SaveProgress() = 0;
    virtual bool DeleteProfile() = 0;
    virtual const orv::string& GetName() const = 0;
    virtual orv::string GetDisplayName() const = 0;
};

class cPlayer : public cPlayerBase
{
public:
    static constexpr int kRpgCount = 4;

    struct cLevelProgress
    {
        int iShowTip = 1;
        int nScore = 0;
        int nLives = 0;
        int nRobots = 0;
        orv::string strBat;
        std::vector<int> arrRpg = std::vector<int>(kRpgCount, 0);
    };
    struct cThemeProgress
    {
        orv::string strTheme;
        std::vector<cLevelProgress> arrLevels;
    };

    // With an id the player takes it; with an empty one it takes the next numbered id that neither
    // a listed player nor an entry of the profile folder has, advancing the host's counter past
    // it. Touches no file.
    cPlayer(const orv::string& id, cPlayerHost* host);

    // The seven fields of "player.dat"; a missing or empty file leaves the player as it is.
    void Load() override;
    void Save() override;
    // One entry per theme of the host that has a file; arrThemes is not cleared first.
    void LoadProgress() override;
    // Writes every entry of arrThemes to its theme file, then clears arrThemes.
    void SaveProgress() override;
    // Removes the profile folder with everything in it. False for an id that is not a single
    // folder name under "{AppPath}/profile/" or when something could not be removed.
    bool DeleteProfile() override;
    const orv::string& GetName() const override { return strName; }
    // "name (difficulty text)".
    orv::string GetDisplayName() const override;

    // "{AppPath}/profile/<id>/", made when missing; empty for an empty or unusable id.
    orv::filename GetFolder() const;
    // The entry of the theme (exact name), appended empty when missing. References stay valid
    // until an entry is added.
    cThemeProgress& GetThemeProgress(const orv::string& theme);
    // Record n of the theme; missing records up to n are made, each from the one before it.
    cLevelProgress& GetLevelProgress(const orv::string& theme, int n);
    int GetRpgTotal() const;
    // Score, lives, robot counter, bat and upgrades from record n of the theme into the player.
    void RestoreLevelState(int n, const orv::string& theme);
    // The same five fields from the player into record n of the theme.
    void StoreLevelState(int n, const orv::string& theme);

    // The stream forms of the two files. The readers check what they read: a field whose length
    // runs past the data ends the reading (the fields before it are taken, the rest keep their
    // values); a number outside what play can reach is clamped into it. False when anything was
    // dropped, clamped or left over: the file was not written so by the game.
    void WriteProfile(orv::cBitStream& stream) const;
    bool ReadProfile(orv::cBitStream& stream);
    static void WriteLevel(orv::cBitStream& stream, const cLevelProgress& level);
    // The record always gets exactly 4 upgrade levels; extra ones are read and dropped. False when
    // the record is not whole (nothing is taken then) or a value had to be clamped.
    static bool ReadLevel(orv::cByteCursor& cursor, cLevelProgress& level, bool& whole);
    // The whole records of a theme file, appended up to kMaxProgressLevels; the first record that is
    // not whole ends the reading (records are levels by their place, so none after it can be placed).
    static bool ReadLevels(orv::cBitStream& stream, std::vector<cLevelProgress>& levels);
    // The theme's progress file in the profile folder; empty, logged, for a theme whose name is no
    // single file name or whose file would be one of the profile's own ("player.dat").
    orv::filename ProgressFile(const orv::filename& folder, const orv::string& theme) const;

    // The largest files of their kind: a larger one is not read (a link to a device, a stray file).
    static constexpr long kMaxProfileBytes = 4096;
    static constexpr long kMaxProgressBytes =
        static_cast<long>(save_limits::kMaxProgressLevels * (26 + save_limits::kMaxText + 4 * save_limits::kMaxRpgCount));

    orv::string strName;
    orv::string strId;
    int nDifficulty = 1;
    int nScore = 0;
    int nLives = 5;
    int nRobots = 0;
    orv::string strBat;
    orv::string strTheme;
    int nLevel = 0;
    std::vector<int> arrRpg = std::vector<int>(kRpgCount, 0);
    std::vector<cThemeProgress> arrThemes;

private:
    // The profile folder without making it; empty for an unusable id.
    orv::filename ProfileFolder() const;
    orv::string FirstBat() const;

    cPlayerHost* m_pHost;
    // Files that exist but could not be read: saving them would lose what they hold.
    bool m_bProfileUnreadable = false;
    std::vector<orv::string> m_UnreadableThemes;
    // Files read with damage: kept beside themselves before they are replaced.
    bool m_bProfileDamaged = false;
    std::vector<orv::string> m_DamagedThemes;
};
