#pragma once
// Folder utilities over POSIX: listing, tests, creation and deletion.
#include <memory>
#include <vector>

#include "core/filename.h"

namespace orv
{

class cFileSystem
{
public:
    cFileSystem();
    ~cFileSystem();
    cFileSystem(const cFileSystem&) = delete;
    cFileSystem& operator=(const cFileSystem&) = delete;

    // The first entry of the folder other than "." and "..", joined to the folder; an empty
    // filename when there is none. Entries come sorted by their lower-case names.
    filename GetFirst(const filename& folder);
    // The next entry, or an empty filename when the listing is over or none was started.
    filename GetNext();
    // The file or folder exists on disk.
    bool Exist(const filename& file) const;
    bool IsFolder(const filename& file) const;
    // Files follow the umask here: there is nothing to grant, and settings.lua, which is run as a
    // script at start-up, must not become writable by everyone. Always true.
    bool FullAccess(const filename& file) const;
    // Creates every missing level; true only when the last level was newly created.
    bool CreateFolder(const filename& folder) const;
    // Removes the folder with everything in it. Symbolic links are removed, never followed; paths
    // with "." or ".." components are refused. An entry that cannot be removed is skipped and the
    // result is false.
    bool DeleteFolder(const filename& folder) const;

    struct cFindInfo
    {
        std::vector<string> names; // the folder's entries, sorted
        size_t next = 0;           // the entry GetNext gives
        bool bRunning = false;
        filename folder;
    };

private:
    std::unique_ptr<cFindInfo> m_pFind;
};

} // namespace orv
