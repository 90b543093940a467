#pragma once
// Named single-instance mutex over an flock()ed lock file in a folder the caller names (the
// program's own profile folder, so that one profile has one running instance and no other user
// can hold its lock).
#include <string>

namespace wnd
{

class cNamedMutex
{
public:
    // Takes the lock "<folder>/<name>.lock" at once or not at all; the folder is made when missing.
    cNamedMutex(const std::string& folder, const char* name);
    ~cNamedMutex();
    cNamedMutex(const cNamedMutex&) = delete;
    cNamedMutex& operator=(const cNamedMutex&) = delete;

    // False when another process holds the lock (or the lock file cannot be made at all).
    bool IsOwned() const { return m_nFile >= 0; }
    // True when another process holds it: the program is already running.
    bool AlreadyExists() const { return m_bExists; }
    const std::string& GetPath() const { return m_strPath; }

private:
    int m_nFile = -1;
    bool m_bExists = false;
    std::string m_strPath;
};

} // namespace wnd
