#pragma once
// Everything the screens and the game's own controls reach of the game application, in one place: what
// they tell it (cScreenHost: a screen closed, the pointer's shape, a broken screen left) and what they
// read of it and have it do (cScreenGame: players, screens and message boxes, high scores, themes and
// levels, the last level's result, upgrades, sounds). The application binds both once it exists and
// unbinds them before it goes; while one is unbound (and in tests that install no fake) the calls
// through it are dropped, so screens and controls work without an application.
#include <vector>

#include "core/string.h"

namespace orv
{
class cWindow;
class cWindowFunction;
class filename;
} // namespace orv

class cBalance;
class cLevel;
class cMenuWidget;
class cMessageBoxWF;
class cPlayer;
class cSettings;
class cTheme;
struct cLevelStatistics;
struct cLocaleKV;

class cScreenHost
{
public:
    virtual ~cScreenHost() = default;
    // A screen left the GUI's shown list (its fade-out ended, or it was removed at once); called
    // with the window's name after the screen's own handling, e.g. after the message box unpaused.
    virtual void OnWindowClosed(const orv::string& window) = 0;
    // The mouse cursor's shape by name: "pointer" or "hand".
    virtual void SetCursor(const orv::string& shape) = 0;
    // A screen that cannot act (its controls are missing) is being left with Escape: the application
    // opens the screen the player goes on with, or ends the program when the main menu is left.
    virtual void OnBrokenScreenLeft(const orv::string& window) = 0;
};

// Not owned; null unbinds.
void SetScreenHost(cScreenHost* host);
// Null while no host is bound.
cScreenHost* GetScreenHost();

// Pointers handed out belong to the application: players to its list (valid until that player is
// deleted), the widgets and levels to the application object (valid while the game is bound).
class cScreenGame
{
public:
    virtual ~cScreenGame() = default;

    // Players.
    // Null until loading completion read the profiles.
    virtual cPlayer* GetCurrentPlayer() const = 0;
    // Empty while there is no current player.
    virtual const orv::string& GetPlayerName() const = 0;
    virtual int GetPlayerCount() const = 0;
    // Null for an index outside the list.
    virtual cPlayer* GetPlayerAt(int index) = 0;
    // One shared enumeration position: the first player, then the next each call; null past the end.
    virtual cPlayer* GetFirstPlayer() = 0;
    virtual cPlayer* GetNextPlayer() = 0;
    // The first player of that name regardless of letter case; null for none.
    virtual cPlayer* FindPlayer(const orv::string& name) = 0;
    // A new player record ("" makes a new profile id), not yet listed: AddPlayer takes ownership.
    virtual cPlayer* CreatePlayer(const orv::string& id) = 0;
    virtual int AddPlayer(cPlayer* player) = 0;
    // A player not in the list changes nothing; the current player is never deleted. 0 always.
    virtual int ChangePlayerTo(cPlayer* player) = 0;
    virtual int DeletePlayerAt(cPlayer* player) = 0;

    // Screens and message boxes.
    // True when the GUI showed the window; the parameter is stored first either way.
    virtual bool OpenWindow(const orv::string& name, int param) = 0;
    // The parameter the last OpenWindow stored.
    virtual int GetWindowParam() const = 0;
    // The window built from its GUI file (null when it could not be); the window owns the function.
    virtual orv::cWindow* AddWindow(const orv::string& name, const orv::filename& file,
                                    orv::cWindowFunction* function) = 0;
    // The shared message box; null until its window is built (its window owns it).
    virtual cMessageBoxWF* GetMessageBox() const = 0;
    // 0 only one player, 1 confirm deleting player '%s', 2 confirm leaving the game; "" for others.
    virtual const orv::string& GetMessageText(int kind) const = 0;
    // Flags: icon by 0x100 error, 0x200 warning, 0x400 info, 0x800 the game's; bit 1 adds "cancel".
    virtual void ShowMessage(const orv::string& text, const orv::string& header, unsigned flags,
                             const orv::string& name) = 0;
    // The game texts, as the locale script left them; valid for the whole run.
    virtual const cLocaleKV& GetTexts() const = 0;
    // The settings record, which screens may change (the options' mouse speed).
    virtual cSettings& GetSettings() = 0;

    // High scores: the local table as rows, and the online exchange.
    virtual std::vector<orv::string> GetHighscores() const = 0;
    // The place the last added score took; -1 when it was dropped.
    virtual int GetLastHighscorePlace() const = 0;
    // Cancels a running transfer and posts the table; false when there is nothing to send or it fails.
    virtual bool SendOnlineHighscores() = 0;
    virtual bool IsTransferStarted() = 0;
    virtual bool IsTransferFinished() = 0;
    // The rows the transfer's answer holds, the transfer reset; empty while it runs or when it failed.
    virtual std::vector<orv::string> ReceiveOnlineHighscores() = 0;
    virtual void ResetTransfer() = 0;

    // Themes and levels.
    virtual unsigned GetThemeCount() const = 0;
    // "unnamed" with no levels for an index past the end.
    virtual const cTheme& GetThemeAt(unsigned index) const = 0;
    // 0 started; 1 for a level the theme does not have or without a current player.
    virtual int StartLevel(const orv::string& theme, unsigned index) = 0;
    // The menu background; null before loading completes.
    virtual cMenuWidget* GetMenu() const = 0;
    // The level being played (null between levels) and the scrolling level (null before loading completes).
    virtual cLevel* GetCurrentLevel() const = 0;
    virtual cLevel* GetScroller() const = 0;

    // The level just ended, for its statistics.
    // Its index in the theme, from 0; the player's score when it started; its playing time in seconds.
    virtual int GetLevelNumber() const = 0;
    virtual int GetStartScore() const = 0;
    virtual float GetLevelTime() const = 0;
    virtual cLevelStatistics& GetStatistics() = 0;
    // The balance record of a difficulty (0 easy, 1 medium, 2 hard), clamped to that range.
    virtual cBalance& GetBalance(int difficulty) = 0;
    // The current player's difficulty; 1 without a player.
    virtual int GetDifficulty() const = 0;

    // Upgrades.
    // The bats a player may choose, by name.
    virtual const std::vector<orv::string>& GetBats() const = 0;
    // The current player's bat: none for a name not in GetBats; nothing without a player.
    virtual void SetPlayerBat(const orv::string& name) = 0;
    // Points earned by a score (-1: the current player's) against the difficulty's thresholds.
    virtual int GetRpgPoints(int score) const = 0;
    // The score the n-th point takes; 0 for n 0 and past the last threshold.
    virtual int GetRpgScore(unsigned n) const = 0;
    // The current player's level 0..4 of an upgrade kind (0 bat size, 1 ammo, 2 power, 3 defence).
    virtual int GetRpgLevel(int kind) const = 0;
    // Levels above 4, unknown kinds and no player change nothing.
    virtual void SetRpgLevel(unsigned level, int kind) = 0;

    // Game sounds by number: played once, and the sound buffer of one (0 when it has none).
    virtual void PlaySound(int sound) = 0;
    virtual int GetSoundBuffer(int sound) const = 0;
};

// Not owned; null unbinds.
void SetScreenGame(cScreenGame* game);
// The game application; null before it is made and after it is gone.
cScreenGame* GetScreenGame();

// Plays the sound buffer of that name once through a temporary sound, which leaves a non-looping
// sound playing to its end; a missing buffer is reported by the sound layer and stays silent.
void PlayGUISound(const orv::string& buffer);
