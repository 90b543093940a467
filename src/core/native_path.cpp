/*
 * Maps lower-case engine paths onto a file system that tells case apart. A path first gets back
 * the spelling of the path variable it starts with and has its separators turned; ShownPath ends
 * there, while ResolvePath goes on to the disk. Text that exists as a whole is taken at once,
 * otherwise the path is walked from the left and components are looked up in the folder resolved
 * so far. No result is cached, so a later call sees files made or renamed since.
 */
#include "core/native_path.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "core/filename.h"
#include "core/paths.h"

namespace orv
{

namespace
{

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Exists(const string& path)
{
    // lstat does not follow links, so a link whose target is gone still counts as existing and
    // keeps its name.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of the folder matching the name without regard to case; empty when there is none.
string FindNoCase(const string& folder, const string& name)
{
    DIR* d = opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return string();
    string best;
    while (const dirent* e = readdir(d))
    {
        const size_t n = std::char_traits<char>::length(e->d_name);
        // readdir promises no order, so the smallest spelling in byte order is kept: for "data",
        // "DATA" wins over "Data" however the folder lists them.
        if (EqualNoCase(e->d_name, n, name.data(), name.size()) && (best.empty() || best > e->d_name))
            best.assign(e->d_name, n);
    }
    closedir(d);
    return best;
}

// Lower-casing loses the spelling of a path variable's value ("/home/Alice/.local/share/vantor/
// Kelvaro2"); a path that begins with a variable's key gets the value's own text back, so folders
// made below it keep the names the environment gave.
string RestoreVariableSpelling(const string& enginePath)
{
    size_t bestLength = 0;
    const string* best = nullptr;
    for (int var = 0; var < e_PathVarCount; ++var)
    {
        const string& value = GetPathVar(var);
        if (value.empty()) continue;
        string key = filename(value).path();
        while (key.size() > 1 && key.back() == '\\')
            key.pop_back();
        // The longest key wins, since one variable's folder can lie inside another's, as {AppPath}
        // normally does in {UserPath}. The separator test keeps the key \home\al from matching
        // \home\alice.
        if (key.size() > bestLength && enginePath.compare(0, key.size(), key) == 0 &&
            (enginePath.size() == key.size() || enginePath[key.size()] == '\\'))
        {
            bestLength = key.size();
            best = &value;
        }
    }
    return best ? *best + enginePath.substr(bestLength) : enginePath;
}

} // namespace

bool EqualNoCase(const char* a, size_t lengthA, const char* b, size_t lengthB)
{
    if (lengthA != lengthB) return false;
    for (size_t i = 0; i < lengthA; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

string ResolvePath(const string& enginePath)
{
    string native = RestoreVariableSpelling(enginePath);
    std::replace(native.begin(), native.end(), '\\', '/');
    if (native.empty() || Exists(native)) return native;

    string out;
    size_t pos = 0;
    if (native[0] == '/')
    {
        out = "/";
        pos = 1;
    }
    bool missing = false;
    while (pos < native.size())
    {
        size_t end = native.find('/', pos);
        if (end == string::npos) end = native.size();
        const string piece = native.substr(pos, end - pos);
        if (!out.empty() && out.back() != '/') out += '/';
        // With a folder "Saves" that lacks the file, "saves/slot1.dat" becomes "Saves/slot1.dat":
        // the first piece is matched, the second sets missing, and later pieces are appended
        // without reading a folder.
        if (missing || piece.empty() || piece == "." || piece == ".." || Exists(out + piece))
            out += piece;
        else
        {
            const string match = FindNoCase(out, piece);
            if (match.empty())
            {
                missing = true;
                out += piece;
            }
            else
                out += match;
        }
        pos = end + 1;
    }
    // The walk drops a closing slash, so it is put back for callers that append a name to the
    // result.
    if (native.back() == '/' && out.back() != '/') out += '/';
    return out;
}

string ResolvePath(const filename& file)
{
    return ResolvePath(file.path());
}

string ShownPath(const string& enginePath)
{
    string shown = RestoreVariableSpelling(enginePath);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

string ShownPath(const filename& file)
{
    return ShownPath(file.path());
}

bool ListFolder(const string& nativeFolder, std::vector<string>& names)
{
    names.clear();
    DIR* d = opendir(nativeFolder.empty() ? "." : nativeFolder.c_str());
    if (!d) return false;
    while (const dirent* e = readdir(d))
    {
        const string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end(),
              [](const string& a, const string& b)
              {
                  const size_t n = std::min(a.size(), b.size());
                  for (size_t i = 0; i < n; ++i)
                  {
                      const unsigned char ca = static_cast<unsigned char>(LowerAscii(a[i]));
                      const unsigned char cb = static_cast<unsigned char>(LowerAscii(b[i]));
                      if (ca != cb) return ca < cb;
                  }
                  // Names equal but for case fall back to plain byte order, so the result does not
                  // depend on how the folder listed them.
                  return a.size() != b.size() ? a.size() < b.size() : a < b;
              });
    return true;
}

} // namespace orv
