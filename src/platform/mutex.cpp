#include "platform/mutex.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace wnd
{

std::string cNamedMutex::PathFor(const char* name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && access(runtime, W_OK) == 0)
        return std::string(runtime) + "/" + name + ".lock";
    // /tmp is shared by every user: the user id keeps two users' games apart.
    return std::string("/tmp/") + name + "-" + std::to_string(getuid()) + ".lock";
}

cNamedMutex::cNamedMutex(const char* name) : m_strPath(PathFor(name))
{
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
