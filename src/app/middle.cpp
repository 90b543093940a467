/*
 * Carries the game from start-up through the splash and loading to a current player, and owns the
 * player profiles, the high scores and the transfer object. Init makes the folders and graphics
 * managers, EndSplash puts up the loading screen, and OnLoadingComplete reads the scores and
 * profiles and picks the current player. The player list owns its entries, while m_pPlayer merely
 * points to one of them. Window opening and closing also pass through here, including the
 * confirmed deletion of a player. The destructor saves what was loaded and takes the managers down
 * again.
 */
#include "app/middle.h"
#include "app/screens/profile_wf.h"

#include "app/net/highscore_exchange.h"
#include "app/net/transfer_http.h"
#include "app/screens/add_window.h"
#include "app/screens/message_box_wf.h"
#include "app/startup.h"
#include "core/game.h"
#include "core/log.h"
#include "core/script.h"
#include "graphics/data_manager_middle.h"
#include "graphics/loading_widget.h"
#include "graphics/material.h"
#include "graphics/mesh_manager.h"
#include "graphics/scene.h"
#include "graphics/texture_info.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "gui/window_function.h"

cMiddle* g_pMiddle = nullptr;

namespace
{

orv::cGUI* GUI()
{
    return orv::g_pGame ? orv::g_pGame->m_pGUI : nullptr;
}

// The message the profile-select screen deletes a player on; wparam is the player's index.

} // namespace

cMiddle::cMiddle() : m_pTransfer(std::make_unique<orv::cTransferHTTP>())
{
    g_pMiddle = this;
}

// The current player's progress is saved while the list still owns the player, and the pointer is
// cleared before the list is emptied.
cMiddle::~cMiddle()
{
    if (m_pPlayer)
    {
        m_pPlayer->SaveProgress();
        m_pPlayer = nullptr;
    }
    for (auto& player : m_Players)
        player->Save();
    m_Players.clear();
    m_pTransfer.reset();
    // Without the flag, a run that ends before loading completes would write an empty table over
    // the stored high scores.
    if (m_bHighscoresLoaded) m_Highscores.Save(cHighscoreTable::DefaultFile());
    m_Highscores.Clear();
    if (m_bManagersMade)
    {
        // The managers go in the reverse order of their creation in Init: meshes, scenes,
        // materials, texture infos.
        DestroyMeshManager();
        DestroySceneManager();
        DestroyMaterialManager();
        DestroyTextureInfos();
    }
}

int cMiddle::Init()
{
    orv::LogText("cMiddle", "Start game initialization...\n");
    // The factor turns 12.345 into 12345. Going through int64_t makes a large value wrap, whereas
    // a double too big for uint32_t has no defined conversion: 5000000000 is stored as 705032704.
    m_StartTime = static_cast<uint32_t>(static_cast<int64_t>(orv::cGame::GetTimeOfDay() * 1000.0));
    MakeFolders();
    ClearInterruptedSaves();
    CreateTextureInfos();
    CreateMaterialManager();
    CreateSceneManager();
    CreateMeshManager();
    // Tells the destructor that there are managers to destroy; an object that never got this far
    // leaves them alone.
    m_bManagersMade = true;
    LoadSystemTextures();
    return 0;
}

void cMiddle::EndSplash()
{
    // The loading widget re-arms on every activation, and scripts may focus widgets: once only.
    if (m_bSplashEnded) return;
    m_bSplashEnded = true;
    orv::LogText("cMiddle", "End splash screen\n");
    cDataManagerMiddle::ReadTexture(orv::filename("{StaticPath}/texture/system/gui_loading.jpg"));
    cDataManagerMiddle::ReadTexture(orv::filename("{StaticPath}/texture/system/gui_loading_progress.jpg"));
    AddWindow("loading", orv::filename("{StaticPath}/gui/game_loading.lua"), new orv::cWindowFunction);
    new cLoadingWidget(this);
    // The focus is set by name, so the loading window and widget are made first.
    if (orv::g_pGame) orv::g_pGame->SetFocusWidget("loading");
    orv::LogText("cMiddle", "Start loading...\n");
}

void cMiddle::OnLoadingComplete()
{
    orv::LogText("cMiddle", "Loading complete. Finish game initialization...\n");
    // The table creates its nodes through the callback, which leaves the choice of node to
    // CreateHighscoreNode.
    m_Highscores.Load(cHighscoreTable::DefaultFile(), [this] { return CreateHighscoreNode(); });
    m_bHighscoresLoaded = true;
    for (const orv::string& id : ListProfileIds())
    {
        cPlayer* player = CreatePlayer(id);
        // A profile for which no player could be created is skipped, and the others still load.
        if (!player) continue;
        player->Load();
        AddPlayer(player);
    }
    orv::LogText("cKV", "Found %i Player profiles\n", GetPlayerCount());
    if (!m_Players.empty())
    {
        m_FirstRun = false;
        // The first listed profile becomes current, and progress is loaded for that one alone.
        m_pPlayer = m_Players.front().get();
        m_pPlayer->LoadProgress();
    }
    else
    {
        m_FirstRun = true;
        // With no profile found, a player with an empty id is created, so there is a current
        // player after loading in this case too.
        cPlayer* player = CreatePlayer(orv::string());
        m_pPlayer = player;
        AddPlayer(player);
    }
}

void cMiddle::GetBackgroundColor(float& r, float& g, float& b) const
{
    r = m_BackColor.r;
    g = m_BackColor.g;
    b = m_BackColor.b;
}

int cMiddle::ChangePlayer(const orv::string& name)
{
    // This comparison is exact but FindPlayer ignores case. With "Anna" current, "ANNA" passes
    // here, finds the same player and is stopped in ChangePlayerTo.
    if (m_pPlayer && name == m_pPlayer->GetName()) return 0;
    orv::LogText("cMiddle", "Change player '%s' to '%s'\n", GetPlayerName(), name);
    cPlayer* found = FindPlayer(name);
    if (!found)
    {
        orv::LogWarn("cMiddle", "Can't find payer '%s', leave old player.\n", name);
        return 0;
    }
    return ChangePlayerTo(found);
}

int cMiddle::ChangePlayerTo(cPlayer* player)
{
    // IsListed compares addresses without following the pointer, so a player already deleted is
    // refused without being touched. The result is 0 whether or not a change took place.
    if (!player || player == m_pPlayer || !IsListed(player)) return 0;
    // The old player's progress has to be saved before m_pPlayer moves on.
    if (m_pPlayer) m_pPlayer->SaveProgress();
    m_pPlayer = player;
    m_pPlayer->LoadProgress();
    return 0;
}

int cMiddle::DeletePlayer(const orv::string& name)
{
    // The current player cannot be deleted. The second test catches the name written in another
    // case, which the exact comparison misses.
    if (m_pPlayer && (name == m_pPlayer->GetName() || FindPlayer(name) == m_pPlayer)) return 0;
    orv::LogText("cMiddle", "Delete player '%s'\n", name);
    cPlayer* found = FindPlayer(name);
    if (!found)
    {
        orv::LogWarn("cMiddle", "Can't find payer '%s'.\n", name);
        return 0;
    }
    return DeletePlayerAt(found);
}

int cMiddle::DeletePlayerAt(cPlayer* player)
{
    if (!player || player == m_pPlayer) return 0;
    for (auto it = m_Players.begin(); it != m_Players.end(); ++it)
        if (it->get() == player)
        {
            // Ownership moves out of the list first, so the object survives the erase, can delete
            // its profile and is freed at the end of this block.
            std::unique_ptr<cPlayer> gone = std::move(*it);
            // The position is taken before the erase invalidates the iterator. If the enumeration
            // stands at 3 and the player at 1 goes, it moves to 2, which is the same player as
            // before.
            const size_t at = static_cast<size_t>(it - m_Players.begin());
            m_Players.erase(it);
            // The enumeration stays on the player it was on.
            if (m_PlayerIter > at) --m_PlayerIter;
            gone->DeleteProfile();
            // The iterator is no longer valid after the erase, so the loop must not go on.
            break;
        }
    return 0;
}

bool cMiddle::IsListed(const cPlayer* player) const
{
    for (const auto& listed : m_Players)
        if (listed.get() == player) return true;
    return false;
}

int cMiddle::AddPlayer(cPlayer* player)
{
    // The list takes ownership, so the pointer must come from new and must not be added twice.
    // Null is ignored.
    if (player) m_Players.emplace_back(player);
    return 0;
}

cPlayer* cMiddle::FindPlayer(const orv::string& name)
{
    orv::string wanted = name;
    orv::ToLower(wanted);
    // Both names are lowered before comparing, and the first match in list order wins.
    for (const auto& player : m_Players)
    {
        orv::string have = player->GetName();
        orv::ToLower(have);
        if (have == wanted) return player.get();
    }
    return nullptr;
}

cPlayer* cMiddle::GetFirstPlayer()
{
    m_PlayerIter = 0;
    return m_Players.empty() ? nullptr : m_Players.front().get();
}

cPlayer* cMiddle::GetNextPlayer()
{
    // Once past the end the position stays there, so further calls keep giving null. With two
    // players, GetFirstPlayer gives the first, the next call the second, and then null follows
    // until GetFirstPlayer starts again.
    if (m_PlayerIter >= m_Players.size()) return nullptr;
    ++m_PlayerIter;
    return m_PlayerIter < m_Players.size() ? m_Players[m_PlayerIter].get() : nullptr;
}

int cMiddle::GetPlayerCount() const
{
    return static_cast<int>(m_Players.size());
}

cPlayer* cMiddle::GetPlayerAt(int index)
{
    return index >= 0 && static_cast<size_t>(index) < m_Players.size()
               ? m_Players[static_cast<size_t>(index)].get()
               : nullptr;
}

const orv::string& cMiddle::GetPlayerName() const
{
    // The function returns a reference, so the empty name needs static storage; a temporary would
    // be gone by the time the caller reads it.
    static const orv::string s_None;
    return m_pPlayer ? m_pPlayer->GetName() : s_None;
}

int cMiddle::AddHighscore(cHighscoreNode* node)
{
    return m_Highscores.AddHighscore(node);
}

int cMiddle::GetLastHighscorePlace() const
{
    return m_Highscores.GetLastHighscorePlace();
}

std::vector<orv::string> cMiddle::GetHighscores() const
{
    return m_Highscores.GetHighscores();
}

std::vector<orv::string> cMiddle::ReceiveOnlineHighscores()
{
    // The leading :: selects the free function. Without it the member of the same name would hide
    // it.
    return ::ReceiveOnlineHighscores(*m_pTransfer, m_Settings.strCoderChain,
                                     [this] { return CreateHighscoreNode(); });
}

bool cMiddle::SendOnlineHighscores()
{
    return ::SendOnlineHighscores(m_Highscores, m_Settings.strLinkHiscores, m_Settings.strCoderChain,
                                  *m_pTransfer);
}

bool cMiddle::IsTransferStarted()
{
    return ::IsTransferStarted(*m_pTransfer);
}

bool cMiddle::IsTransferFinished()
{
    return ::IsTransferFinished(*m_pTransfer);
}

void cMiddle::ResetTransfer()
{
    ::ResetTransfer(*m_pTransfer);
}

bool cMiddle::OpenWindow(const orv::string& name, int param)
{
    orv::cGUI* gui = GUI();
    if (name == "main" || name == "options" || name == "highscores" || name == "help" || name == "escape")
        RefreshWindows();
    else if (name == "profile_select" && gui && gui->IsWindowShown("profile_add"))
        gui->HideWindow("profile_add");
    // Stored before the window is shown, so code that runs during ShowWindow already finds the new
    // parameter.
    m_WindowParam = param;
    orv::LogText("cMiddle", "Open window '%s' (%i)\n", name, param);
    return gui && gui->ShowWindow(name) == 0;
}

void cMiddle::OnWindowClosed(const orv::string& name)
{
    if (name != "messagebox" || !m_pMessageBox) return;
    // The box's name carries the request: "delete=3" splits into "delete" and "3", and after Ok
    // the profile screen is sent index 3. Other names, and closing without Ok, end here.
    const auto parts = orv::SplitOnce(m_pMessageBox->GetName(), "=");
    if (parts.first != "delete" || m_pMessageBox->GetResult() != cMessageBoxWF::e_resOk) return;
    orv::cGUI* gui = GUI();
    if (!gui) return;
    const unsigned window = gui->FindWindow("profile_select");
    // Window number 0 stands for not found, so nothing is sent then.
    if (window != 0)
        gui->SendMessage(window, c_msgDeletePlayer, static_cast<unsigned>(orv::StrToInt(parts.second)), 0);
}

void cMiddle::RefreshWindows()
{
    orv::cGUI* gui = GUI();
    if (!gui) return;
    for (unsigned i = 0; i < gui->GetWindowCount(); ++i)
    {
        orv::cWindow* window = gui->GetWindow(i);
        // Hidden windows get no second hide message, and the window "dump" stays up whatever else
        // is opened.
        if (!window || window->GetName() == "dump" || !gui->IsWindowShown(window->GetName())) continue;
        gui->SendMessage(i, orv::cGUI::e_wndHide, 0, 0);
    }
}

// Does nothing at this level; cKelvaro::SetCursor holds the code that switches the cursor sheets.
void cMiddle::SetCursor(const orv::string&) {}

orv::cWindow* cMiddle::AddWindow(const orv::string& name, const orv::filename& file,
                                 orv::cWindowFunction* function)
{
    return AddWindowFromFile(GUI(), name, file, function);
}

float cMiddle::RandomFloat(float a, float b)
{
    // Without the :: this would call itself without end.
    return ::RandomFloat(a, b);
}
