#pragma once
// A theme: a pack of levels read from one ".lvs" text file of "{StaticPath}/theme/", with the mesh
// and skin names its brick lines index and one record per level, which the level start feeds field by
// field to a level widget.
#include <cstddef>
#include <vector>

#include "core/string.h"

namespace orv
{
class filename;
}

class cThemeLevel
{
public:
    orv::string name;
    // A scrolling level; otherwise a normal one.
    bool scroller = false;
    // The bat line; the level widget's own default when the block gives none.
    float bottom = -30.0f;
    orv::string scene;
    orv::string wall;
    // Brick parameter lines with the mesh and skin names put in for their indices.
    std::vector<orv::string> bricks;
    std::vector<orv::string> splines;
    // "anim time reserved points indices " lines, each value followed by a blank.
    std::vector<orv::string> groups;
    std::vector<orv::string> bosses;
    // Line feeds where the file had a backslash and "n".
    orv::string tip;
};

class cTheme
{
public:
    // Version and delta back to 0 and every list emptied; the name stays.
    void Clear();

    orv::string name;
    float version = 0.0f;
    int delta = 0;
    std::vector<orv::string> meshes;
    std::vector<orv::string> textures;
    std::vector<cThemeLevel> levels;
};

// What a theme may hold. A file or a line count beyond its budget is refused whole (a theme cut at some
// line would shift or mangle its levels); a count beyond its cap keeps the first entries and drops the
// rest, once logged per list. A level of thousands of bricks cannot be played or previewed anyway.
constexpr long kThemeMaxBytes = 8L * 1024 * 1024;
constexpr size_t kThemeMaxLines = 250000;
constexpr size_t kThemeMaxLineLength = 16 * 1024;
constexpr size_t kThemeMaxLevels = 1000;
// Meshes, textures and scenes each.
constexpr size_t kThemeMaxNames = 1000;
constexpr size_t kLevelMaxBricks = 2000;
constexpr size_t kLevelMaxSplines = 1000;
constexpr size_t kLevelMaxGroups = 500;
constexpr size_t kLevelMaxBosses = 32;
// Lines of one group block.
constexpr size_t kGroupMaxLines = 64;

// The name becomes the file's name part; the file's text is appended to the record's lists. 0 when the
// text was read (whatever it holds), else LoadTextFile's code, the record then keeping only its name;
// 2 also for a file beyond the budgets above or one whose reading a close signal cut short (logged).
// Lines may end in CR LF.
int ReadTheme(cTheme& theme, const orv::filename& file);
// The same from text already read; false (logged) when the text is beyond the line budget or a close
// signal cut the reading short: what the record got is then no theme to play.
bool ReadThemeText(cTheme& theme, const orv::string& text);
