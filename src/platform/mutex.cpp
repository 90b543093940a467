#include "platform/mutex.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wnd
{

namespace
{

// Makes the folder and its missing parents, private to the user like the profile they hold.
void MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
}

} // namespace

cNamedMutex::cNamedMutex(const std::string& folder, const char* name)
    : m_strPath(folder + "/" + name + ".lock")
{
    MakeFolders(folder);
    const int fd = open(m_strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // The lock goes with the process, so a crashed game never blocks the next start.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        m_bExists = errno == EWOULDBLOCK;
        close(fd);
        return;
    }
    m_nFile = fd;
}

cNamedMutex::~cNamedMutex()
{
    if (m_nFile >= 0)
    {
        flock(m_nFile, LOCK_UN);
        close(m_nFile);
    }
}

} // namespace wnd
