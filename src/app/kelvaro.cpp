/*
 * Builds the game application on top of the engine and takes it down again. Init makes the
 * managers, runs the configuration scripts, sets display and volumes and puts up the splash
 * widget; OnLoadingComplete later parses the resources, makes the windows and level widgets and
 * opens the first screen. The object registers itself as game services, screen host and screen
 * game, and the destructor takes that back. Start-up stops at several points when a close signal
 * is pending, so the destructor has to cope with an object that is only partly set up.
 */
#include "app/kelvaro.h"

#include "app/controls/hud_sink.h"
#include "app/fsdata.h"
#include "app/input_script.h"
#include "app/kelvaro_lua.h"
#include "app/net/highscore_exchange.h"
#include "app/saves/settings_file.h"
#include "app/screens/dump_wf.h"
#include "app/screens/help_wf.h"
#include "app/screens/highscores_wf.h"
#include "app/screens/hud_wf.h"
#include "app/screens/menu_wf.h"
#include "app/screens/message_box_wf.h"
#include "app/screens/options_wf.h"
#include "app/screens/profile_wf.h"
#include "app/screens/rpg_wf.h"
#include "app/screens/statistics_wf.h"
#include "app/splash_widget.h"
#include "app/startup.h"
#include <lua.hpp>

#include "core/file.h"
#include "core/file_system.h"
#include "core/game.h"
#include "core/locale.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/script.h"
#include "core/sound.h"
#include "core/system_info.h"
#include "graphics/animation.h"
#include "graphics/body_manager.h"
#include "graphics/data_manager_middle.h"
#include "graphics/loader.h"
#include "graphics/texture.h"
#include "gui/window_function.h"
#include "level/level.h"
#include "level/level_widgets.h"
#include "level/menu_widget.h"

cKelvaro* g_pKelvaro = nullptr;

namespace
{

const char* const c_SettingsFile = "{AppPath}/conf/settings.lua";

// A Lua global function called with no argument and one result, which is not used; false when it
// is missing (logged) or failed.
bool CallHook(const char* function)
{
    // Without a script manager or Lua state the hook counts as failed, and nothing is logged.
    lua_State* L = orv::g_pScript ? orv::g_pScript->GetState() : nullptr;
    if (!L) return false;
    // The stack height is restored on the way out, which drops the result, an error value or the
    // non-function found, whichever path was taken.
    const int top = lua_gettop(L);
    orv::PushRawGlobal(L, function);
    bool called = false;
    if (lua_isfunction(L, -1))
        called = orv::ProtectedCall(L, 0, 1) == LUA_OK;
    else
        orv::LogWarn("cKV", "Lua function %s not found\n", function);
    lua_settop(L, top);
    return called;
}

// The display and volumes of a first start.
void FirstStartHardware()
{
    orv::Display(false, 1024, 768, 0);
    if (orv::g_pSoundManager)
    {
        orv::g_pSoundManager->SetVolume(orv::cSoundManager::e_Sound, 0.4f);
        orv::g_pSoundManager->SetVolume(orv::cSoundManager::e_Music, 0.6f);
    }
}

// A close signal came: start-up goes no further, and the main loop ends the program at its first turn.
bool Closing()
{
    return orv::InterruptPending();
}

struct cScreen
{
    const char* window;
    const char* file;
    orv::cWindowFunction* (*make)();
};

// Gives each window function class a plain function pointer, so the table can hold the class
// without an object; the object is made when OnLoadingComplete walks the table.
template <class T> orv::cWindowFunction* Make()
{
    return new T;
}

// A screen whose own window function is not built yet gets a plain one (no `make`); a missing GUI
// file still makes its window, so every screen opens by name.
const cScreen c_Screens[] = {
    {"main", "{StaticPath}/gui/game_main.lua", Make<cMainKVWF>},
    {"profile_select", "{StaticPath}/gui/game_profile_select.lua", Make<cProfileSelectWF>},
    {"options", "{StaticPath}/gui/game_options.lua", Make<cOptionsWF>},
    {"highscores", "{StaticPath}/gui/game_highscores.lua", Make<cHighscoresWF>},
    {"help", "{StaticPath}/gui/game_help.lua", Make<cHelpWF>},
    {"profile_add", "{StaticPath}/gui/game_profile_add.lua", Make<cProfileAddWF>},
    {"profile_rename", "{StaticPath}/gui/game_profile_rename.lua", Make<cProfileRenameWF>},
    {"statistics", "{StaticPath}/gui/game_statistics.lua", Make<cStatisticsWF>},
    {"rpg", "{StaticPath}/gui/game_rpg.lua", Make<cRpgWF>},
    {"start1", "{StaticPath}/gui/game_start1.lua", Make<cStartWF>},
    {"startN", "{StaticPath}/gui/game_startN.lua", Make<cStartWF>},
    {"impact", "{StaticPath}/gui/game_impact.lua", Make<cImpactWF>},
    {"scroller", "{StaticPath}/gui/game_scroller.lua", Make<cScrollerWF>},
    {"escape", "{StaticPath}/gui/game_escape.lua", Make<cEscapeKVWF>},
};

} // namespace

cKelvaro::cKelvaro()
{
    // The balance records keep their defaults until loading completes (InitBalance).
    g_pKelvaro = this;
    m_Settings.strCoderChain = DefaultCoderChain();
    SetGameServices(this);
    SetScreenHost(this);
    SetScreenGame(this);
    m_bInstalled = true;
}

cKelvaro::~cKelvaro()
{
    // The widgets outlive the application (the application object deletes them after it): they
    // must find their levels empty, no HUD controls and no services.
    if (m_pMenu) EndMenuPreviews(*m_pMenu);
    for (cLevel* level : {m_pImpact, m_pScroller})
    {
        // The level widgets are made in OnLoadingComplete, so they are missing when the program
        // ends before that.
        if (!level) continue;
        level->Clear();
        level->m_pBonusList = nullptr;
        level->m_pRobotsLifeEffect = nullptr;
    }
    m_pLevel = nullptr;
    // Without a player nothing is written, so a start that was broken off leaves the settings file
    // as it was.
    if (m_pPlayer) WriteSettingsFile(orv::filename(c_SettingsFile), m_bSettingsDamaged);
    if (m_bInstalled)
    {
        // Each registration is compared first, so one made by another object since then is left
        // alone.
        if (GetGameServices() == this) SetGameServices(nullptr);
        if (GetScreenHost() == this) SetScreenHost(nullptr);
    }
    m_HudSinks.clear();
    if (m_bManagersMade)
    {
        DestroyAnimationManager();
        DestroyBodyManager();
    }
    g_BrickMeshes.clear();
    g_BrickMaterials.clear();
    DeleteUnqueuedLoaders();
    // The screens reach the game as long as g_pKelvaro does.
    if (GetScreenGame() == this) SetScreenGame(nullptr);
    if (g_pKelvaro == this) g_pKelvaro = nullptr;
}

int cKelvaro::Init()
{
    const int rc = cMiddle::Init();
    // A base class failure is passed on. A pending close returns 0, so the caller sees no error,
    // and the main loop does the ending.
    if (rc != 0 || Closing()) return rc;
    orv::LogText("cKV", "Start game initialization...\n");
    // Stays on during loading; OnLoadingComplete turns it off once the first screen has been
    // opened.
    if (orv::g_pGame) orv::g_pGame->m_bRunInactive = true;
    CreateBodyManager();
    CreateAnimationManager();
    RegisterKelvaroLua(this);

    const orv::cFileSystem fs;
    const orv::filename locale("{StaticPath}/conf/locale.lua");
    if (fs.Exist(locale) && orv::g_pScript)
    {
        // The registrations come before LoadFile, because the script runs at once and can use only
        // what is registered by then.
        RegisterLocaleKV();
        orv::g_pScript->RegisterVar("orv_locale", &orv::g_Locale);
        orv::g_pScript->LoadFile(locale);
    }
    if (orv::g_pScript) orv::g_pScript->LoadFile(orv::filename("{StaticPath}/conf/system.lua"));
    if (Closing()) return 0;

    LoadHardwareSettings(orv::filename(c_SettingsFile));
    if (Closing()) return 0;
    // The menu background draws its previews into it.
    new orv::cTexture("rt_menu");

    // The pointer is not kept; the focus call below asks for the widget by name, so it has to be
    // made first.
    new cSplashWidget(this);
    // A widget the system script focused keeps the focus (tools and tests run so without loading).
    if (orv::g_pGame && !orv::g_pGame->m_pFocusWidget) orv::g_pGame->SetFocusWidget(cSplashWidget::c_Name);
    orv::LogText("cKV", "Show splash screen...\n");
    return 0;
}

// Every path ends with a display and volumes set, either by the file's Lua function or by
// FirstStartHardware. A file that runs is used as it is, one that does not run is salvaged line by
// line, and a missing or empty one counts as a first start.
void cKelvaro::LoadHardwareSettings(const orv::filename& file)
{
    if (!orv::cFileSystem().Exist(file) || !orv::g_pScript)
    {
        FirstStartHardware();
        return;
    }
    if (orv::g_pScript->LoadFile(file))
    {
        orv::string text;
        orv::LoadTextFile(&text, file);
        // A file that runs but fails its check is still used; the flag is only remembered and
        // handed to WriteSettingsFile by the destructor.
        if (FailsSettingsCheck(text))
        {
            m_bSettingsDamaged = true;
            orv::LogWarn("cKV", "%s does not match its check line: some of its values may be damaged\n",
                         orv::ShownPath(file));
        }
        if (!CallHook("LoadHardwareSettings"))
        {
            orv::LogWarn("cKV", "%s: LoadHardwareSettings failed; the first-start display and volumes are used\n",
                         orv::ShownPath(file));
            FirstStartHardware();
        }
        return;
    }
    // The file is there but does not run (cut, bytes changed): take the lines still whole.
    orv::string text;
    orv::LoadTextFile(&text, file);
    if (text.empty())
    {
        FirstStartHardware();
        return;
    }
    m_bSettingsDamaged = true;
    const cSettingsSalvage salvage = SalvageSettings(text);
    orv::LogWarn("cKV", "%s is damaged: %i setting line(s) taken, %i dropped; the rest are first-start values\n",
                 orv::ShownPath(file), salvage.nTaken, salvage.nDropped);
    // The hook is called only when the salvaged script ran; a failure of either one falls back to
    // the first-start values.
    if (!orv::g_pScript->DoString(salvage.strScript) || !CallHook("LoadHardwareSettings")) FirstStartHardware();
}

void cKelvaro::OnLoadingComplete()
{
    // Nothing is read, so nothing half read is saved on the way out.
    if (m_bLoadingCompleted || Closing()) return;
    // Set before the work begins, so a second call returns at once, even one made from inside the
    // steps below.
    m_bLoadingCompleted = true;
    orv::LogText("cKV", "Parse resources...\n");
    ParseResources();
    LoadThemes();
    cMiddle::OnLoadingComplete();
    cDataManagerMiddle::ReadTexture(FsDataFile("logo_na.png"));
    cDataManagerMiddle::ReadTexture(FsDataFile("logo_a.png"));
    orv::LogText("cKV", "Loading complete. Finish game initialization...\n");
    // The file is not read again: this calls a function that the run of the file, or of its
    // salvaged lines, left in the Lua state. Asking for the file first keeps a plain first start
    // from logging a missing function.
    if (orv::cFileSystem().Exist(orv::filename(c_SettingsFile))) CallHook("LoadSettings");
    InitBalance();

    AddWindow("texture", orv::filename("{StaticPath}/gui/sys_texture.lua"), new orv::cWindowFunction);
    AddWindow("dump", orv::filename("{StaticPath}/gui/sys_dump.lua"), new cDumpWF);
    // The only window function whose pointer is kept in the object; the others are just handed to
    // AddWindow.
    m_pMessageBox = new cMessageBoxWF;
    AddWindow("messagebox", orv::filename("{StaticPath}/gui/game_messagebox.lua"), m_pMessageBox);
    for (const cScreen& screen : c_Screens)
        AddWindow(screen.window, orv::filename(screen.file),
                  screen.make ? screen.make() : new orv::cWindowFunction);

    // The three pointers are kept for the destructor, which ends the menu's previews and clears
    // the other two levels.
    m_pMenu = CreateMenuWidget();
    m_pImpact = CreateImpactWidget();
    m_pScroller = CreateScrollerWidget();
    orv::LogText("cKV", "Game initialization complete. Run game...\n");
    SetCursor("pointer");
    if (orv::g_pGame) orv::g_pGame->SetFocusWidget("menu");
    // Both names are rows of c_Screens, so the loop above has to run before this.
    OpenWindow(m_FirstRun ? "profile_rename" : "main", 1);
    if (orv::g_pGame) orv::g_pGame->m_bRunInactive = false;
    // Armed after the first screen was asked for, so step 1 of an input script does not count any
    // loading time.
    ArmInputScript();
    // Runs last, so the script finds the windows and level widgets already made.
    if (orv::g_pScript && !Closing()) orv::g_pScript->LoadFile(orv::filename("{StaticPath}/conf/autoexec.lua"));
}

cPlayer* cKelvaro::CreatePlayer(const orv::string& id)
{
    // The player is not stored here; it goes to the caller and holds a pointer back to this
    // object.
    return new cPlayer(id, this);
}

cHighscoreNode* cKelvaro::CreateHighscoreNode()
{
    return new cHighscoreNode;
}

const orv::string& cKelvaro::GetMessageText(int kind) const
{
    // The method returns a reference, so an unknown kind needs an empty string that outlives the
    // call. The known kinds refer straight into m_Texts and show later changes to it.
    static const orv::string s_Empty;
    switch (kind)
    {
    case 0:
        return m_Texts.ErrorOnePlayer;
    case 1:
        return m_Texts.ConfirmDeletePlayer;
    case 2:
        return m_Texts.ConfirmExitGame;
    default:
        return s_Empty;
    }
}

void cKelvaro::SetPlayerCounter(unsigned value)
{
    // Takes the value as given; the rule for counting on is applied in IncPlayerCounter alone,
    // through NextPlayerCounter.
    m_PlayerCounter = value;
}

void cKelvaro::IncPlayerCounter()
{
    m_PlayerCounter = NextPlayerCounter(m_PlayerCounter);
}

unsigned cKelvaro::GetPlayerCounter() const
{
    return m_PlayerCounter;
}

void cKelvaro::InitBalance()
{
    // The difficulty number is both the index into m_Balance and the argument FillBalance gets, so
    // m_Balance needs at least e_diffCount entries.
    for (int d = 0; d < e_diffCount; ++d)
        FillBalance(m_Balance[d], d);
}

orv::string cKelvaro::GetFirstBat() const
{
    // An empty list gives an empty name, as front() may not be called on it.
    return m_Bats.empty() ? orv::string() : m_Bats.front();
}

bool cKelvaro::IsProfileIdUsed(const orv::string& id) const
{
    // Stops at the first match. The entries are dereferenced without a check, so m_Players must
    // not hold a null one.
    for (const auto& player : m_Players)
        if (player->strId == id) return true;
    return false;
}

std::vector<orv::string> cKelvaro::GetThemeNames() const
{
    // The names are copies in the order of m_Themes, so the index of a name is also that of its
    // theme until that list changes.
    std::vector<orv::string> names;
    for (const cTheme& theme : m_Themes)
        names.push_back(theme.name);
    return names;
}
