#include "core/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/log.h"
#include "core/native_path.h"

namespace orv
{

namespace
{

const char* const kSender = "cFileSystem";

// Always with a separator: combine() would glue a name that begins with "." onto the folder.
filename JoinEntry(const filename& folder, const string& name)
{
    if (folder.empty()) return filename(name);
    const string& full = folder.path();
    return filename(full.back() == '\\' ? full + name : full + "\\" + name);
}

bool HasDotComponent(const string& path)
{
    size_t pos = 0;
    while (pos <= path.size())
    {
        size_t end = path.find('\\', pos);
        if (end == string::npos) end = path.size();
        const size_t n = end - pos;
        if ((n == 1 && path[pos] == '.') || (n == 2 && path.compare(pos, 2, "..") == 0)) return true;
        pos = end + 1;
    }
    return false;
}

// Removes a real folder with its contents, never leaving it through a link.
bool DeleteTree(const string& native)
{
    if (rmdir(native.c_str()) == 0) return true;
    std::vector<string> names;
    if (!ListFolder(native, names)) return false;
    bool ok = true;
    for (const string& name : names)
    {
        const string child = native + "/" + name;
        struct stat st;
        if (lstat(child.c_str(), &st) != 0) continue; // gone meanwhile
        if (S_ISDIR(st.st_mode))
            ok = DeleteTree(child) && ok;
        else if (unlink(child.c_str()) != 0)
            ok = false;
    }
    return rmdir(native.c_str()) == 0 && ok;
}

} // namespace

cFileSystem::cFileSystem() = default;
cFileSystem::~cFileSystem() = default;

filename cFileSystem::GetFirst(const filename& folder)
{
    if (!m_pFind) m_pFind = std::make_unique<cFindInfo>();
    cFindInfo& find = *m_pFind;
    find.folder = folder;
    find.next = 0;
    find.bRunning = !folder.empty() && ListFolder(ResolvePath(folder), find.names);
    if (!find.bRunning) find.names.clear();
    return GetNext();
}

filename cFileSystem::GetNext()
{
    if (!m_pFind || !m_pFind->bRunning) return filename();
    cFindInfo& find = *m_pFind;
    if (find.next >= find.names.size())
    {
        find.bRunning = false;
        find.names.clear();
        return filename();
    }
    return JoinEntry(find.folder, find.names[find.next++]);
}

bool cFileSystem::Exist(const filename& file) const
{
    struct stat st;
    return !file.empty() && stat(ResolvePath(file).c_str(), &st) == 0;
}

bool cFileSystem::IsFolder(const filename& file) const
{
    struct stat st;
    return !file.empty() && stat(ResolvePath(file).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool cFileSystem::FullAccess(const filename&) const
{
    return true;
}

bool cFileSystem::CreateFolder(const filename& folder) const
{
    // The real path keeps the existing levels in their own case and the root in front; each
    // level is made in turn, failures (such as a level that exists) ignored.
    const string native = ResolvePath(folder);
    bool created = false;
    bool any = false;
    size_t pos = native.find_first_not_of('/');
    while (pos != string::npos && pos < native.size())
    {
        size_t end = native.find('/', pos);
        if (end == string::npos) end = native.size();
        created = mkdir(native.substr(0, end).c_str(), 0777) == 0;
        any = true;
        pos = native.find_first_not_of('/', end);
    }
    if (!any) return false;
    if (created && !FullAccess(folder))
        LogWarn(kSender, "Folder %s security info not changed\n", orv::ShownPath(folder));
    return created;
}

bool cFileSystem::DeleteFolder(const filename& folder) const
{
    if (folder.empty()) return false;
    if (HasDotComponent(folder.path()))
    {
        LogWarn(kSender, "Folder %s not deleted: the path has . or .. in it\n", orv::ShownPath(folder));
        return false;
    }
    // A link to a folder is not the folder: deleting through it would empty its target.
    const string native = ResolvePath(folder);
    struct stat st;
    if (lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return DeleteTree(native);
}

} // namespace orv
