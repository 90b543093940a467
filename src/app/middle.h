#pragma once
// The application base: the settings record, the players, the local high-score table and the transfer
// object of the online exchange; the loading screen after the splash, the high scores and players read
// at loading completion, screens built from their GUI files and opened and closed by name. The game
// application derives from it. One instance, reachable through g_pMiddle for its whole life.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/saves/highscore_table.h"
#include "app/saves/player.h"
#include "core/color.h"
#include "core/filename.h"
#include "core/random.h"
#include "graphics/loading_host.h"
#include "level/settings.h"

namespace orv
{
class cTransferHTTP;
class cWindow;
class cWindowFunction;
} // namespace orv

class cMessageBoxWF;

class cMiddle : public orv::cLoadingHost
{
public:
    // Settings with their defaults, a transfer object, and g_pMiddle set.
    cMiddle();
    // Saves the current player's progress and every profile, the high-score table when loading
    // completion read it (or found none), then destroys the resource managers Init made.
    ~cMiddle() override;
    cMiddle(const cMiddle&) = delete;
    cMiddle& operator=(const cMiddle&) = delete;

    // Folders, resource managers, system textures and fonts, the console's textures; 0.
    virtual int Init();
    // The loading screen and its widget, focused; once.
    virtual void EndSplash();
    // High scores and players; once.
    void OnLoadingComplete() override;
    void GetBackgroundColor(float& r, float& g, float& b) const override;

    virtual cPlayer* CreatePlayer(const orv::string& id) = 0;
    // 0 always; an unknown name is warned about and the current player stays.
    virtual int ChangePlayer(const orv::string& name);
    // 0 always; neither the current player nor an unknown name is deleted.
    virtual int DeletePlayer(const orv::string& name);
    // The same two acting on a player of the list itself, for names may repeat: the choice of a
    // screen is its player, not the first of its name. A player not in the list changes nothing.
    virtual int ChangePlayerTo(cPlayer* player);
    virtual int DeletePlayerAt(cPlayer* player);
    // Appends the player, which the list then owns.
    virtual int AddPlayer(cPlayer* player);
    // The first player whose name equals `name` without regard to letter case; null for none.
    virtual cPlayer* FindPlayer(const orv::string& name);
    // One shared enumeration position.
    virtual cPlayer* GetFirstPlayer();
    virtual cPlayer* GetNextPlayer();
    virtual int GetPlayerCount() const;
    virtual cPlayer* GetPlayerAt(int index);
    // Empty while there is no current player.
    virtual const orv::string& GetPlayerName() const;

    virtual cHighscoreNode* CreateHighscoreNode() = 0;
    virtual int AddHighscore(cHighscoreNode* node);
    virtual int GetLastHighscorePlace() const;
    virtual std::vector<orv::string> GetHighscores() const;
    virtual std::vector<orv::string> ReceiveOnlineHighscores();
    virtual bool SendOnlineHighscores();
    virtual bool IsTransferStarted();
    virtual bool IsTransferFinished();
    virtual void ResetTransfer();

    virtual int GetWindowParam() const { return m_WindowParam; }
    // True when the GUI showed the window; the parameter is stored first either way.
    virtual bool OpenWindow(const orv::string& name, int param);
    // The message box "delete=<n>" answered with "ok" tells "profile_select" to delete player n.
    virtual void OnWindowClosed(const orv::string& name);
    // Every shown window but "dump" is asked to hide.
    virtual void RefreshWindows();
    virtual void SetCursor(const orv::string& name);
    // The window, filled by its GUI file; the window owns the function.
    virtual orv::cWindow* AddWindow(const orv::string& name, const orv::filename& file,
                                    orv::cWindowFunction* function);
    virtual const orv::string& GetMessageText(int kind) const = 0;

    // The game's random generator, a + (b - a) * draw / 32768.
    float RandomFloat(float a, float b);

    color4 m_BackColor{0.0f, 0.0f, 0.0f, 0.0f};
    cSettings m_Settings;
    cMessageBoxWF* m_pMessageBox = nullptr; // not owned: its window owns it
    cPlayer* m_pPlayer = nullptr;           // one of m_Players; null until loading completes
    std::vector<std::unique_ptr<cPlayer>> m_Players;
    size_t m_PlayerIter = 0;
    cHighscoreTable m_Highscores;
    int m_WindowParam = 0;
    // The start time in milliseconds is the seed of the game's one random sequence.
    uint32_t& m_StartTime = g_RandomSeed;
    std::unique_ptr<orv::cTransferHTTP> m_pTransfer;
    bool m_FirstRun = true;

protected:
    bool IsListed(const cPlayer* player) const;
    // Tells the destructor whether the high-score table may be written: only once loading completion
    // read it or found no file, so an exit before that, or after a failed read, keeps the file.
    bool m_bHighscoresLoaded = false;
    bool m_bSplashEnded = false;
    bool m_bLoadingCompleted = false;
    bool m_bManagersMade = false;
};

// The application base; null before it is made and after it is gone.
extern cMiddle* g_pMiddle;
