// Themes, the start and end of a level, the screens after it, upgrades and the player's bat.
#include <algorithm>

#include "app/kelvaro.h"
#include "app/screens/message_box_wf.h"
#include "core/file_system.h"
#include "core/game.h"
#include "core/locale.h"
#include "core/log.h"
#include "graphics/data_manager_middle.h"
#include "gui/gui.h"
#include "level/level.h"
#include "level/theme_feed.h"
#include "platform/window.h"

namespace
{

// Built on the first call and shared from then on. It lets a lookup that finds no theme still
// return a valid reference, with a level list that is empty.
const cTheme& UnnamedTheme()
{
    static const cTheme s_Theme = []
    {
        cTheme theme;
        theme.name = "unnamed";
        return theme;
    }();
    return s_Theme;
}

// The address of this one object is its meaning: FindThemeLevel and StartLevel compare against it
// to recognise a missing level. It must stay a single static returned by reference, as a copy
// would pass for a real level.
const cThemeLevel& UnnamedLevel()
{
    static const cThemeLevel s_Level = []
    {
        cThemeLevel level;
        level.name = "unnamed";
        return level;
    }();
    return s_Level;
}

const char* const c_ThemeFolder = "{StaticPath}/theme/";

} // namespace

void cKelvaro::LoadThemes()
{
    orv::LogText("cKV", "Loading themes...\n");
    orv::cFileSystem fs;
    for (orv::filename entry = fs.GetFirst(orv::filename(c_ThemeFolder)); !entry.empty();
         entry = fs.GetNext())
    {
        if (entry.ext() != "lvs") continue;
        LoadTheme(entry.name());
        // The theme's picture has the path of the .lvs file without its extension, so "a.lvs" asks
        // for the texture "a" in the same folder.
        orv::filename picture = entry;
        picture.replace_ext("");
        cDataManagerMiddle::ReadTexture(picture);
    }
    // Sorted once after the whole folder is read, so GetThemeAt's indices follow the names.
    // LoadTheme itself appends, so a theme first loaded later stands at the end.
    std::sort(m_Themes.begin(), m_Themes.end(),
              [](const cTheme& a, const cTheme& b) { return a.name < b.name; });
}

// Adds a theme or reads a loaded one again, matched by exact name. The result is 0 on both paths
// and a failure shows only in the log, so callers find out by looking up the level they want.
int cKelvaro::LoadTheme(const orv::string& name)
{
    cTheme* found = nullptr;
    for (cTheme& theme : m_Themes)
        if (theme.name == name)
        {
            found = &theme;
            break;
        }
    cTheme fresh;
    // A loaded theme is refilled in place and keeps its index. A new one is read into a local
    // object and joins m_Themes only after a successful read.
    cTheme& target = found ? *found : fresh;
    if (found) found->Clear();
    if (ReadTheme(target, orv::filename(orv::string(c_ThemeFolder) + name + ".lvs")) != 0)
    {
        orv::LogWarn("cKV", "  Can't read theme '%s'! Wrong file format.\n", name);
        return 0;
    }
    const int count = static_cast<int>(target.levels.size());
    // Name and count are taken before the push_back, because target may be fresh, which is moved
    // from there and can no longer supply the log line.
    const orv::string themeName = target.name;
    if (!found) m_Themes.push_back(std::move(fresh));
    orv::LogText("cKV", "  Theme '%s' successfuly %s. Levels count: %i\n", themeName,
                 found ? "changed" : "added", count);
    return 0;
}

const cTheme& cKelvaro::GetThemeAt(unsigned index) const
{
    return index < m_Themes.size() ? m_Themes[index] : UnnamedTheme();
}

// The reference points into m_Themes, so don't keep it across LoadTheme, whose push_back may move
// the whole list.
const cTheme& cKelvaro::GetTheme(const orv::string& name) const
{
    for (const cTheme& theme : m_Themes)
        if (theme.name == name) return theme;
    orv::LogWarn("cKelvaro", "GetTheme: %s not found\n", name);
    return UnnamedTheme();
}

const cThemeLevel* cKelvaro::FindThemeLevel(const orv::string& theme, unsigned index) const
{
    const cThemeLevel& record = GetLevel(theme, index);
    return &record == &UnnamedLevel() ? nullptr : &record;
}

// One check covers both failures: an unknown theme comes back as the unnamed one, whose empty list
// puts every index past the end.
const cThemeLevel& cKelvaro::GetLevel(const orv::string& theme, unsigned index) const
{
    const cTheme& record = GetTheme(theme);
    return index < record.levels.size() ? record.levels[index] : UnnamedLevel();
}

int cKelvaro::StartLevel(const orv::string& theme, unsigned index)
{
    // Checked first: an unknown theme or level makes no progress records (nor a file named after it).
    const cThemeLevel& record = GetLevel(theme, index);
    if (&record == &UnnamedLevel() || !m_pPlayer) return 1;
    const int n = static_cast<int>(index);
    m_pPlayer->RestoreLevelState(n, theme);
    cPlayer::cLevelProgress& progress = m_pPlayer->GetLevelProgress(theme, n);
    orv::LogText("cKV", "Start level '%s'(%i) from theme '%s'\n", record.name, n, theme);
    m_Statistics = cLevelStatistics();
    m_LevelNumber = n;
    // While the level runs this holds its start time; EndLevel turns it into the time played.
    m_LevelTime = orv::g_pGame ? orv::g_pGame->m_fTotalTime : 0.0f;
    // Read only after RestoreLevelState, so the start score reflects the restored state.
    m_StartScore = m_pPlayer->nScore;
    m_pLevel = record.scroller ? m_pScroller : m_pImpact;
    if (!m_pLevel) return 1;
    // The level now plays for real, even in the widget that showed it as the menu's preview.
    m_bLevelPreview = false;

    cLevelFeed feed;
    feed.index = n;
    feed.background = GetBackground(n);
    feed.bat = m_pPlayer->strBat;
    feed.bats = m_Bats;
    feed.showTip = progress.iShowTip != 0;
    // progress refers to the player's own record, so clearing the flag here keeps the tip from
    // showing again at the next start unless something sets it anew. The feed has already taken
    // the old value.
    progress.iShowTip = 0;
    // The level gets its data before the focus moves, because activation is what brings up its
    // HUD, tip and music.
    FeedLevel(*m_pLevel, record, feed);

    if (orv::g_pGame)
    {
        // Asked for inside a level of the same kind (the level editor's request), the widget has the
        // focus already: it is activated anew, as a focus change would, for its HUD, tip and music.
        if (orv::g_pGame->m_pFocusWidget == m_pLevel)
        {
            m_pLevel->OnDeactivate();
            m_pLevel->OnActivate();
        }
        else
            orv::g_pGame->SetFocusWidget(m_pLevel->GetName());
    }
    // OnWindowClosed works out the next level and the highscore entry from these two. It also
    // passes m_ThemeName in as theme, so changing the member earlier in this method would change
    // the argument as well.
    m_ThemeName = theme;
    m_LevelIndex = n;
    m_pPlayer->strTheme = theme;
    m_pPlayer->nLevel = n;
    return 0;
}

// LoadTheme puts the name into a file path as it stands, hence no dots, slashes or capitals:
// "space_2" passes, "../a" and "Space" do not.
bool IsHookThemeName(const orv::string& name)
{
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

int cKelvaro::StartLevelFromHook(const orv::string& theme, unsigned index)
{
    if (!IsHookThemeName(theme))
    {
        orv::LogWarn("OnStartLevel", "Theme name refused: %s\n", theme);
        return 1;
    }
    m_Settings.iCheatMode = 1;
    // Read again from disk so that the level as last saved is played. If the theme or level can't
    // be found, StartLevel notices and returns 1.
    LoadTheme(theme);
    return StartLevel(theme, index);
}

int cKelvaro::EndLevel()
{
    if (m_pLevel) EndLevel(m_pLevel);
    return 0;
}

void cKelvaro::EndLevel(cLevel* level)
{
    if (!level) return;
    // Start time becomes duration: started at 120 and ended at 185 gives 65. This holds for one
    // call per start, as a second would subtract the duration instead.
    if (orv::g_pGame) m_LevelTime = orv::g_pGame->m_fTotalTime - m_LevelTime;
    if (orv::g_pGame) orv::g_pGame->SetFocusWidget("menu");
    // The level's head-up display leaves with it: its bar would stay over the menu and the box.
    if (orv::cGUI* gui = orv::g_pGame ? orv::g_pGame->m_pGUI : nullptr) gui->HideWindow(level->GetWindowName());
    // The names given to the boxes and the window matter: OnWindowClosed tests "abort", "gameover"
    // and "statistics" to choose what comes next.
    switch (level->GetResult())
    {
    case e_resNone:
        orv::LogWarn("cKV", "EndLevel: unknown game result\n");
        break;
    case e_resAbort:
        ShowMessage(m_Texts.GameSaved, orv::g_Locale.Information, 0x400, "abort");
        break;
    case e_resComplete:
        OpenWindow("statistics", 2);
        break;
    case e_resGameOver:
        ShowMessage(m_Texts.GameOverText, m_Texts.GameOverHeader, 0x800, "gameover");
        break;
    default:
        break;
    }
    level->SetState(e_lvlNone);
    // Ending some other level leaves the current one in place.
    if (m_pLevel == level) m_pLevel = nullptr;
}

bool cKelvaro::OpenWindow(const orv::string& name, int param)
{
    if (name == "statistics" || name == "rpg" || name == "start1" || name == "startN" || name == "impact" ||
        name == "scroller")
        RefreshWindows();
    return cMiddle::OpenWindow(name, param);
}

// Drives the game between levels: statistics leads to the upgrade screen if points are unspent,
// then to the next level or the congratulation box, and the closing boxes lead to the highscores
// or the main menu.
void cKelvaro::OnWindowClosed(const orv::string& name)
{
    if (name == "statistics" && m_pPlayer && m_pPlayer->GetRpgTotal() < GetRpgPoints(-1))
    {
        OpenWindow("rpg", 2);
        return;
    }
    if ((name == "statistics" || name == "rpg") && m_pPlayer)
    {
        const int next = m_LevelIndex + 1;
        // Stored under the next index before StartLevel, which begins by restoring the state of
        // that same index.
        m_pPlayer->StoreLevelState(next, m_ThemeName);
        // With 10 levels, closing the statistics of index 9 gives next = 10, which is not below
        // 10, so the congratulation box opens.
        if (static_cast<size_t>(next) < GetTheme(m_ThemeName).levels.size())
            StartLevel(m_ThemeName, static_cast<unsigned>(next));
        else
            ShowMessage(m_Texts.CongratulationsText, m_Texts.CongratulationsHeader, 0x800, "congratulation");
    }
    else if (name == "messagebox" && m_pMessageBox)
    {
        const orv::string& box = m_pMessageBox->GetName();
        if (box == "congratulation" || box == "gameover")
            OpenWindow(AddPlayerHighscore(m_ThemeName, m_LevelIndex) < 0 ? "main" : "highscores", 1);
        else if (box == "abort")
        {
            AddPlayerHighscore(m_ThemeName, m_LevelIndex);
            OpenWindow("main", 1);
        }
    }
    cMiddle::OnWindowClosed(name);
}

void cKelvaro::OnBrokenScreenLeft(const orv::string& name)
{
    // These lead on by themselves once closed, and the HUDs are the running level's.
    if (name == "statistics" || name == "rpg" || name == "messagebox" || name == "impact" || name == "scroller")
        return;
    // The main menu has no screen to fall back to, so leaving it ends the program. Elsewhere a
    // focused level gets the escape window, except when that window is the broken one, which would
    // only open itself again.
    if (name == "main")
        wnd::PostQuitMessage(0);
    else if (m_pLevel && name != "escape" && orv::g_pGame && orv::g_pGame->m_pFocusWidget == m_pLevel)
        OpenWindow("escape", 2);
    else
        OpenWindow("main", 1);
}

int cKelvaro::GetRpgLevel(int kind) const
{
    if (!m_pPlayer || kind < 0 || kind >= cPlayer::kRpgCount) return 0;
    return m_pPlayer->arrRpg[static_cast<size_t>(kind)];
}

void cKelvaro::SetRpgLevel(unsigned level, int kind)
{
    // Levels run from 0 to 4. As level is unsigned, a negative argument arrives as a huge number
    // and is refused too.
    if (!m_pPlayer || level > 4 || kind < 0 || kind >= cPlayer::kRpgCount) return;
    m_pPlayer->arrRpg[static_cast<size_t>(kind)] = static_cast<int>(level);
}

// Counts the thresholds reached before the first one above the score. With 100, 300, 600 a score
// of 299 gives 1, and 300 gives 2. The thresholds need to be in rising order.
int cKelvaro::GetRpgPoints(int score) const
{
    const std::vector<int>& thresholds = const_cast<cKelvaro*>(this)->GetBalance(GetDifficulty()).arrNextRPG;
    if (thresholds.empty()) return 0;
    const int count = static_cast<int>(thresholds.size());
    // A player who already has every upgrade gets the full count whatever the score, so
    // OnWindowClosed does not open the upgrade screen again.
    if (m_pPlayer && m_pPlayer->GetRpgTotal() >= count) return count;
    if (score == -1) score = GetScore();
    for (int i = 0; i < count; ++i)
        if (thresholds[static_cast<size_t>(i)] > score) return i;
    return count;
}

int cKelvaro::GetRpgScore(unsigned n) const
{
    const std::vector<int>& thresholds = const_cast<cKelvaro*>(this)->GetBalance(GetDifficulty()).arrNextRPG;
    // n counts from 1: the first upgrade's score is thresholds[0].
    if (n == 0 || n > thresholds.size()) return 0;
    return thresholds[n - 1];
}

float cKelvaro::GetRpgFactor(int kind, float maxFactor) const
{
    if (maxFactor <= 1.0f) return 1.0f;
    // Each upgrade level adds a quarter of the way from 1 to maxFactor: with maxFactor 3, level 2
    // gives 2 and level 4 gives the full 3.
    return 1.0f + static_cast<float>(GetRpgLevel(kind)) * (maxFactor - 1.0f) * 0.25f;
}

void cKelvaro::SetPlayerBat(const orv::string& name)
{
    if (!m_pPlayer) return;
    // Cleared first, so a name that is not among the loaded bats leaves the player with no bat
    // rather than the former one.
    m_pPlayer->strBat.clear();
    if (m_Bats.empty())
    {
        orv::LogWarn("cKV", "Bats not found!\n");
        return;
    }
    if (std::find(m_Bats.begin(), m_Bats.end(), name) != m_Bats.end())
        m_pPlayer->strBat = name;
    else
        orv::LogWarn("cKV", "Bat '%s' of player '%s' not found\n", name, m_pPlayer->GetName());
}

int cKelvaro::AddPlayerHighscore(const orv::string& theme, int level)
{
    if (!m_pPlayer) return -1;
    // The callback lets the table make its entries through CreateHighscoreNode, the application's
    // own override. OnWindowClosed takes a negative result as no place in the table and goes to
    // the main menu.
    return m_Highscores.AddPlayerHighscore(*m_pPlayer, theme, level,
                                           [this] { return CreateHighscoreNode(); });
}
