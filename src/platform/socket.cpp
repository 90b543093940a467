/*
 * Wraps the POSIX calls for a non-blocking TCP connection and folds errno into small result codes.
 * A caller resolves the host, creates a socket and connects; while that is pending it waits for
 * writing and reads the pending error before it sends or receives. Sockets are plain descriptors
 * the caller must close, and the only shared state is the atomic name lookup.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net
{

int CreateSocket()
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    return s < 0 ? kNoSocket : s;
}

void CloseSocket(int socket)
{
    if (socket != kNoSocket) ::close(socket);
}

namespace
{

bool LookUpName(const std::string& host, std::uint32_t* address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    bool ok = false;
    for (const addrinfo* a = found; a && !ok; a = a->ai_next)
        if (a->ai_family == AF_INET && a->ai_addr)
        {
            *address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
            ok = true;
        }
    ::freeaddrinfo(found);
    return ok;
}

std::atomic<NameLookup> s_Lookup{LookUpName};

} // namespace

NameLookup SetNameLookup(NameLookup lookup)
{
    // Null is replaced before the exchange, so the stored pointer can be called without a test.
    return s_Lookup.exchange(lookup ? lookup : LookUpName);
}

bool ResolveIPv4(const std::string& host, std::uint32_t* address)
{
    if (host.empty() || !address) return false;
    in_addr dotted{};
    // A dotted address is settled here, so it neither blocks nor reaches an installed lookup.
    if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1)
    {
        *address = dotted.s_addr;
        return true;
    }
    return s_Lookup.load()(host, address);
}

eConnect Connect(int socket, std::uint32_t address, std::uint16_t port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    int rc;
    do
        rc = ::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    while (rc < 0 && errno == EINTR);
    if (rc == 0) return e_Connected;
    return errno == EINPROGRESS ? e_ConnectPending : e_ConnectFailed;
}

eWait WaitSocket(int socket, bool forWriting, int timeoutMs)
{
    pollfd p{};
    p.fd = socket;
    p.events = forWriting ? POLLOUT : POLLIN;
    const int rc = ::poll(&p, 1, timeoutMs);
    // A signal ends the wait early as a timeout, so callers must be ready to wait again.
    if (rc < 0) return errno == EINTR ? e_WaitTimeout : e_WaitError;
    if (rc == 0) return e_WaitTimeout;
    // Tested before readiness, because a refused connect can show POLLOUT together with POLLERR.
    if (p.revents & (POLLERR | POLLNVAL)) return e_WaitError;
    // A closed peer shows as POLLHUP: reading then gives the end of the stream.
    return e_WaitReady;
}

// Reading SO_ERROR also clears it: a second call no longer gives the same failure.
int GetPendingError(int socket)
{
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno ? errno : -1;
    return error;
}

// May take only part of the data; the caller sends the rest from the returned offset.
long Send(int socket, const char* data, std::size_t size)
{
    ssize_t n;
    do
        n = ::send(socket, data, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    return static_cast<long>(n);
}

long Receive(int socket, char* buffer, std::size_t size)
{
    ssize_t n;
    do
        n = ::recv(socket, buffer, size, 0);
    while (n < 0 && errno == EINTR);
    // Needs a value of its own, since 0 already means the end of the stream.
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock : -1;
    return static_cast<long>(n);
}

} // namespace net
