#pragma once
// A theme: a pack of levels read from one ".lvs" text file of "{StaticPath}/theme/", with the mesh
// and skin names its brick lines index and one record per level, which the level start feeds field by
// field to a level widget.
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

// The name becomes the file's name part; the file's text is appended to the record's lists. 0 when the
// text was read (whatever it holds), else LoadTextFile's code, the record then keeping only its name.
// Lines may end in CR LF.
int ReadTheme(cTheme& theme, const orv::filename& file);
// The same from text already read.
void ReadThemeText(cTheme& theme, const orv::string& text);
