/*
 * Keeps the path variables in one static table that fills itself with the Linux defaults on first
 * use. Reads and writes both pass through Vars, so a value set before anything was read replaces a
 * default instead of being overwritten by it later.
 */
#include "core/paths.h"

#include <cstdlib>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv
{

namespace
{

struct cPathVars
{
    bool bSet = false;
    string values[e_PathVarCount];
};

cPathVars& Vars()
{
    static cPathVars vars;
    if (!vars.bSet)
    {
        // Set before the call, because SetDefaultPathVars comes back through Vars; with the flag
        // still false the two would call each other without end.
        vars.bSet = true;
        SetDefaultPathVars();
    }
    return vars;
}

string ExeFolder()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return string();
    // readlink writes no terminating null, so the length comes from its result. "/opt/game/orv"
    // then gives "/opt/game", and "/orv" gives "/".
    string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == string::npos) return string();
    // The root folder stays "/", never the empty string.
    path.erase(slash == 0 ? 1 : slash);
    return path;
}

bool IsFolder(const string& path)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as one.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

string FolderHereOrBeside(const string& name, const string& exeFolder)
{
    if (IsFolder(name) || exeFolder.empty()) return name;
    const string beside = exeFolder == "/" ? "/" + name : exeFolder + "/" + name;
    return IsFolder(beside) ? beside : name;
}

string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // Without HOME (a service, a cleaned environment) the password database still knows it.
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_dir) return pw->pw_dir;
    return string();
}

} // namespace

string FindProgramFolder(const string& name)
{
    return FolderHereOrBeside(name, GetPathVar(e_ExePath));
}

bool StaticPathExists()
{
    return IsFolder(GetPathVar(e_StaticPath));
}

const string& GetPathVar(int var)
{
    static const string empty;
    if (var < 0 || var >= e_PathVarCount) return empty;
    return Vars().values[var];
}

void SetPathVar(int var, const string& value)
{
    if (var >= 0 && var < e_PathVarCount) Vars().values[var] = value;
}

const char* GetPathVarName(int var)
{
    static const char* const names[e_PathVarCount] = {"ExePath}", "StaticPath}", "AppPath}", "UserPath}"};
    return var >= 0 && var < e_PathVarCount ? names[var] : "";
}

void SetDefaultPathVars(const string& className)
{
    // Overwrites all four values, including those given to SetPathVar earlier.
    cPathVars& vars = Vars();
    const string home = HomeFolder();
    // XDG says a relative value is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    string data = xdg && xdg[0] == '/' ? string(xdg) : home + "/.local/share";
    // Must come before {StaticPath}, whose search beside the program reads this value.
    vars.values[e_ExePath] = ExeFolder();
    // "data" when neither is there, which start-up reports.
    vars.values[e_StaticPath] = FolderHereOrBeside("data", vars.values[e_ExePath]);
    vars.values[e_AppPath] = data + "/vantor/" + className;
    vars.values[e_UserPath] = home;
}

} // namespace orv
