#include "level/theme.h"

#include "core/file.h"
#include "core/filename.h"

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

class cThemeParser
{
public:
    explicit cThemeParser(cTheme& theme) : m_Theme(theme) {}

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
            Collect(line, m_Theme.meshes);
            break;
        case e_blkTextures:
            Collect(line, m_Theme.textures);
            break;
        case e_blkScenes:
            Collect(line, m_Scenes);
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
            else
                m_Theme.levels.back().splines.push_back(line);
            break;
        case e_blkGroup:
            if (line == "}")
            {
                Group();
                m_Block = e_blkLevel;
            }
            else
                m_Group.push_back(line);
            break;
        }
    }

private:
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
            m_Theme.levels.emplace_back();
            m_Block = e_blkLevel;
        }
    }

    void Collect(const orv::string& line, std::vector<orv::string>& list)
    {
        if (line == "}")
            m_Block = e_blkOutside;
        else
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
        cThemeLevel& level = m_Theme.levels.back();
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
            level.bosses = orv::SplitString(value, " ");
        else if (key == "scene")
        {
            const int i = orv::StrToInt(value);
            if (i >= 0 && static_cast<size_t>(i) < m_Scenes.size())
                level.scene = m_Scenes[static_cast<size_t>(i)];
        }
        else if (key == "wall")
            level.wall = value;
        else if (key == "tip")
        {
            orv::string tip = value;
            for (size_t at = tip.find("\\n"); at != orv::string::npos; at = tip.find("\\n", at + 1))
                tip.replace(at, 2, "\n");
            level.tip = tip;
        }
    }

    void Brick(const orv::string& line)
    {
        std::vector<orv::string> fields = orv::SplitString(line, ",");
        if (fields.size() <= 4) return;
        const int m = orv::StrToInt(fields[3]);
        const int t = orv::StrToInt(fields[4]);
        if (m < 0 || static_cast<size_t>(m) >= m_Theme.meshes.size() || t < 0 ||
            static_cast<size_t>(t) >= m_Theme.textures.size())
            return;
        fields[3] = m_Theme.meshes[static_cast<size_t>(m)];
        fields[4] = m_Theme.textures[static_cast<size_t>(t)];
        m_Theme.levels.back().bricks.push_back(orv::JoinStrings(fields, ","));
    }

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
        m_Theme.levels.back().groups.push_back(text);
    }

    cTheme& m_Theme;
    eBlock m_Block = e_blkOutside;
    std::vector<orv::string> m_Scenes;
    std::vector<orv::string> m_Group;
};

} // namespace

void ReadThemeText(cTheme& theme, const orv::string& text)
{
    cThemeParser parser(theme);
    for (orv::string line : orv::SplitString(text, "\n"))
    {
        // Files written on other systems end their lines in CR LF; the CR is no part of the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        orv::Squeeze(line, ' ');
        orv::Squeeze(line, '\t');
        if (line.empty() || line[0] == ';') continue;
        parser.Line(line);
    }
}

int ReadTheme(cTheme& theme, const orv::filename& file)
{
    theme.name = file.name();
    orv::string text;
    const int status = orv::LoadTextFile(&text, file);
    if (status != 0) return status;
    ReadThemeText(theme, text);
    return 0;
}
