/*
 * Turns the text of a theme file into a cTheme record. ReadTheme checks the size and loads the
 * text, ReadThemeText cuts it into cleaned lines, and cThemeParser takes these one at a time, the
 * block it is in deciding what a line means. Indices are resolved as they are read, so the meshes,
 * textures and scenes have to stand before the levels that use them. Too many entries in a list
 * cost only the surplus, while too many lines or bytes fail the whole read.
 */
#include "level/theme.h"

#include <set>

#include "core/file.h"
#include "core/filename.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/script.h"

// The name has to survive, because ReadTheme sets it before reading and calls this after a
// refusal.
void cTheme::Clear()
{
    version = 0.0f;
    delta = 0;
    meshes.clear();
    textures.clear();
    levels.clear();
}

namespace
{

// Bricks, splines and group open inside a level and return to it at their closing brace; the other
// blocks return to the outside.
enum eBlock
{
    e_blkOutside,
    e_blkSystem,
    e_blkMeshes,
    e_blkTextures,
    e_blkScenes,
    e_blkFloors,
    e_blkLevel,
    e_blkBricks,
    e_blkSplines,
    e_blkGroup,
};

bool StartsWith(const orv::string& s, const orv::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Every backslash-n becomes a line feed, in one pass.
orv::string TipLines(const orv::string& value)
{
    orv::string tip;
    tip.reserve(value.size());
    // A backslash not followed by n is copied as it is. Doubling it is no escape: the second
    // backslash still joins the n and becomes a line feed.
    for (size_t i = 0; i < value.size(); ++i)
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n')
        {
            tip += '\n';
            ++i;
        }
        else
            tip += value[i];
    return tip;
}

// How often the reader looks for a close signal: a few thousand lines take well under a millisecond.
constexpr size_t c_InterruptLines = 4096;

class cThemeParser
{
public:
    explicit cThemeParser(cTheme& theme) : m_Theme(theme) {}

    // Expects a cleaned, non-empty line, since braces and block names are compared whole. Nothing
    // recovers from a missing closing brace: in an open mesh list "textures{" is just another mesh
    // name.
    void Line(const orv::string& line)
    {
        switch (m_Block)
        {
        case e_blkOutside:
            Outside(line);
            break;
        case e_blkSystem:
            if (line == "}")
                m_Block = e_blkOutside;
            else
                System(line);
            break;
        case e_blkMeshes:
            Collect(line, m_Theme.meshes, "meshes");
            break;
        case e_blkTextures:
            Collect(line, m_Theme.textures, "textures");
            break;
        case e_blkScenes:
            Collect(line, m_Scenes, "scenes");
            break;
        case e_blkFloors:
            if (line == "}") m_Block = e_blkOutside;
            break;
        case e_blkLevel:
            Level(line);
            break;
        case e_blkBricks:
            if (line == "}")
                m_Block = e_blkLevel;
            else
                Brick(line);
            break;
        case e_blkSplines:
            if (line == "}")
                m_Block = e_blkLevel;
            else if (Fits(Current().splines.size(), kLevelMaxSplines, "splines"))
                Current().splines.push_back(line);
            break;
        case e_blkGroup:
            if (line == "}")
            {
                Group();
                m_Block = e_blkLevel;
            }
            else if (Fits(m_Group.size(), kGroupMaxLines, "lines in a group"))
                m_Group.push_back(line);
            break;
        }
    }

private:
    // The level the lines go to: past the level cap, one that is thrown away.
    cThemeLevel& Current() { return m_bDiscard ? m_Discard : m_Theme.levels.back(); }

    // Room for one more entry; past the cap the first refusal of that list is logged.
    bool Fits(size_t count, size_t cap, const char* what)
    {
        // A "level{" line is judged while the block is still outside, so it is held against the
        // level cap even when the level before it was thrown away.
        const bool inLevel = m_Block != e_blkMeshes && m_Block != e_blkTextures && m_Block != e_blkScenes &&
                             m_Block != e_blkOutside;
        // A level past the level cap keeps nothing, and its refusal was logged with the level's.
        if (m_bDiscard && inLevel) return false;
        if (count < cap) return true;
        const int level = inLevel ? static_cast<int>(m_Theme.levels.size()) - 1 : -1;
        // The key joins list and level, as in "bricks/3", so a list is logged once per level; -1
        // stands for the lists of the whole theme.
        if (m_Warned.insert(orv::string(what) + "/" + std::to_string(level)).second)
        {
            if (level >= 0)
                orv::LogWarn("cTheme", "Theme '%s', level %i: more than %i %s, the rest left out\n", m_Theme.name,
                             level, static_cast<int>(cap), what);
            else
                orv::LogWarn("cTheme", "Theme '%s': more than %i %s, the rest left out\n", m_Theme.name,
                             static_cast<int>(cap), what);
        }
        return false;
    }

    void Outside(const orv::string& line)
    {
        if (line == "system{")
            m_Block = e_blkSystem;
        else if (line == "meshes{")
            m_Block = e_blkMeshes;
        else if (line == "textures{")
            m_Block = e_blkTextures;
        else if (line == "scenes{")
            m_Block = e_blkScenes;
        else if (line == "floors{")
            m_Block = e_blkFloors;
        else if (line == "level{")
        {
            // Fits reads m_Block, so it has to run before the block changes; otherwise the refusal
            // would be logged against the last level instead of the theme.
            m_bDiscard = !Fits(m_Theme.levels.size(), kThemeMaxLevels, "levels");
            if (m_bDiscard) m_Discard = cThemeLevel();
            else
                m_Theme.levels.emplace_back();
            m_Block = e_blkLevel;
        }
    }

    // Names are found by position, so dropping only the surplus at the end leaves the earlier
    // indices valid.
    void Collect(const orv::string& line, std::vector<orv::string>& list, const char* what)
    {
        if (line == "}")
            m_Block = e_blkOutside;
        else if (Fits(list.size(), kThemeMaxNames, what))
            list.push_back(line);
    }

    void System(const orv::string& line)
    {
        const auto kv = orv::SplitOnce(line, "=");
        if (kv.first == "version")
            m_Theme.version = orv::ToFloat(kv.second);
        else if (kv.first == "delta")
            m_Theme.delta = orv::StrToInt(kv.second);
    }

    void Level(const orv::string& line)
    {
        if (line == "}")
        {
            m_Block = e_blkOutside;
            return;
        }
        if (line == "bricks{")
        {
            m_Block = e_blkBricks;
            return;
        }
        if (line == "group{")
        {
            m_Group.clear();
            m_Block = e_blkGroup;
            return;
        }
        if (line == "splines{")
        {
            m_Block = e_blkSplines;
            return;
        }
        cThemeLevel& level = Current();
        const auto kv = orv::SplitOnce(line, "=");
        const orv::string& key = kv.first;
        const orv::string& value = kv.second;
        if (key == "name")
            level.name = value;
        else if (key == "type")
            level.scroller = value == "scroller";
        else if (key == "bottom")
            level.bottom = orv::ToFloat(value);
        else if (key == "boss")
        {
            level.bosses = orv::SplitString(value, " ");
            if (level.bosses.size() > kLevelMaxBosses)
            {
                // Called for its log line alone, as the cut below happens either way: of 40 bosses
                // the first 32 stay.
                Fits(level.bosses.size(), kLevelMaxBosses, "bosses");
                level.bosses.resize(kLevelMaxBosses);
            }
        }
        else if (key == "scene")
        {
            const int i = orv::StrToInt(value);
            if (i >= 0 && static_cast<size_t>(i) < m_Scenes.size())
                level.scene = m_Scenes[static_cast<size_t>(i)];
        }
        else if (key == "wall")
            level.wall = value;
        else if (key == "tip")
            level.tip = TipLines(value);
    }

    void Brick(const orv::string& line)
    {
        // Past the cap a line is not even split: the refused part of a level costs no more than a count.
        if (!Fits(Current().bricks.size(), kLevelMaxBricks, "bricks")) return;
        std::vector<orv::string> fields = orv::SplitString(line, ",");
        if (fields.size() <= 4) return;
        // With meshes a, b, c and textures x, y the line "0,0,0,2,1" becomes "0,0,0,c,y"; later
        // fields pass unchanged. An index outside its list drops the brick without a log line, and
        // a dropped brick uses up none of the cap.
        const int m = orv::StrToInt(fields[3]);
        const int t = orv::StrToInt(fields[4]);
        if (m < 0 || static_cast<size_t>(m) >= m_Theme.meshes.size() || t < 0 ||
            static_cast<size_t>(t) >= m_Theme.textures.size())
            return;
        fields[3] = m_Theme.meshes[static_cast<size_t>(m)];
        fields[4] = m_Theme.textures[static_cast<size_t>(t)];
        Current().bricks.push_back(orv::JoinStrings(fields, ","));
    }

    // Builds the one-line form that is later split by position, so the order is fixed here
    // whatever the order in the file: "time=4", "anim=1", "reserved=0", "points=2 3" and
    // "indices=5 6" give "1 4 0 2 3 5 6 ". The first line with a key counts; a missing key drops
    // the whole group, an empty value does not.
    void Group()
    {
        orv::string text;
        for (const char* key : {"anim=", "time=", "reserved=", "points=", "indices="})
        {
            const orv::string prefix = key;
            bool found = false;
            for (const orv::string& line : m_Group)
                if (StartsWith(line, prefix))
                {
                    text += line.substr(prefix.size()) + " ";
                    found = true;
                    break;
                }
            if (!found) return;
        }
        if (Fits(Current().groups.size(), kLevelMaxGroups, "groups")) Current().groups.push_back(text);
    }

    cTheme& m_Theme;
    eBlock m_Block = e_blkOutside;
    // Needed only while reading, since a level takes over the scene's name and not its index.
    std::vector<orv::string> m_Scenes;
    std::vector<orv::string> m_Group;
    bool m_bDiscard = false;
    cThemeLevel m_Discard;
    std::set<orv::string> m_Warned;
};

} // namespace

bool ReadThemeText(cTheme& theme, const orv::string& text)
{
    cThemeParser parser(theme);
    size_t lines = 0;
    bool longWarned = false;
    orv::string line;
    for (size_t start = 0; start < text.size();)
    {
        const size_t at = text.find('\n', start);
        const size_t end = at == orv::string::npos ? text.size() : at;
        const size_t length = end - start;
        const size_t from = start;
        // Moved on before the skips below, so each of them reaches the next line. Without a final
        // line feed this passes the text's size and ends the loop.
        start = end + 1;
        if (length == 0) continue;
        if (++lines > kThemeMaxLines)
        {
            orv::LogError("cTheme", "Theme '%s' has more than %i lines: not read\n", theme.name,
                          static_cast<int>(kThemeMaxLines));
            return false;
        }
        if (lines % c_InterruptLines == 0 && orv::InterruptPending())
        {
            orv::LogWarn("cTheme", "Theme '%s': reading stopped, the program is closing\n", theme.name);
            return false;
        }
        if (length > kThemeMaxLineLength)
        {
            // No line of the grammar comes near it: the line is damage, not data.
            if (!longWarned)
                orv::LogWarn("cTheme", "Theme '%s': a line longer than %i characters left out\n", theme.name,
                             static_cast<int>(kThemeMaxLineLength));
            longWarned = true;
            continue;
        }
        // Zero lengths were skipped above, so back() has a character to look at. Removing the CR
        // can leave the line empty, which the check after the squeezing catches.
        line.assign(text, from, length);
        // Files written on other systems end their lines in CR LF; the CR is no part of the line.
        if (line.back() == '\r') line.pop_back();
        orv::Squeeze(line, ' ');
        orv::Squeeze(line, '\t');
        if (line.empty() || line[0] == ';') continue;
        parser.Line(line);
    }
    return true;
}

int ReadTheme(cTheme& theme, const orv::filename& file)
{
    theme.name = file.name();
    {
        // The size is asked before anything is read: a huge file is refused without its cost.
        orv::cFile f;
        // A file that does not open is left to LoadTextFile, whose code is returned. The inner
        // block ends the life of f before the text is loaded.
        if (f.Open(file, "rt") == 0 && f.GetSize() > kThemeMaxBytes)
        {
            orv::LogError("cTheme", "Theme file %s is larger than %i bytes: not read\n", orv::ShownPath(file),
                          static_cast<int>(kThemeMaxBytes));
            return 2;
        }
    }
    orv::string text;
    const int status = orv::LoadTextFile(&text, file);
    if (status != 0) return status;
    if (ReadThemeText(theme, text)) return 0;
    // Half a theme is no theme: a reloaded one must not keep what was read before the refusal.
    theme.Clear();
    return 2;
}
