#pragma once
// The four path variables that file names expand ({ExePath}, {StaticPath}, {AppPath}, {UserPath}).
#include "core/string.h"

namespace orv
{

enum ePathVar
{
    e_ExePath = 0,
    e_StaticPath = 1,
    e_AppPath = 2,
    e_UserPath = 3,
    e_PathVarCount = 4,
};

// The value of a variable; an out-of-range number gives an empty string. Until one is set, all four
// hold the defaults of SetDefaultPathVars, so tools and tests work without the application object.
const string& GetPathVar(int var);
// The application object sets the variables at start-up; tests may too.
void SetPathVar(int var, const string& value);
// The text a variable is written as in a path, without the opening brace ("AppPath}").
const char* GetPathVarName(int var);

// Linux values: {ExePath} the program's folder, {StaticPath} "data" under the working folder or,
// without one, the "data" beside the program, {AppPath} $XDG_DATA_HOME
// (default ~/.local/share) + "/vantor/" + class name, {UserPath} the home folder. Read from the
// environment at the time of the call.
void SetDefaultPathVars(const string& className = "Kelvaro2");
// The folder of that name under the working folder, else the one beside the program (a launcher or
// a start from another folder); the name itself when neither is there.
string FindProgramFolder(const string& name);
// Whether {StaticPath} names a folder: without one there is nothing to show.
bool StaticPathExists();

} // namespace orv
