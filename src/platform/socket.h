#pragma once
// Non-blocking IPv4 TCP client sockets over POSIX (socket, getaddrinfo, connect, poll, send, recv).
// Nothing here logs: the HTTP transfer calls these from its worker thread.
#include <cstddef>
#include <cstdint>
#include <string>

namespace net
{

constexpr int kNoSocket = -1;

// A TCP stream socket, non-blocking and closed on exec; kNoSocket when none can be made.
int CreateSocket();
void CloseSocket(int socket);

// A dotted IPv4 address, or else the first IPv4 address the name lookup gives (getaddrinfo by
// default, which blocks while it resolves). The address is in network byte order. False when
// neither works.
bool ResolveIPv4(const std::string& host, std::uint32_t* address);

// The lookup ResolveIPv4 asks for names that are not dotted addresses. Set it only while no transfer
// runs; it is called on the transfer's worker thread. Null restores getaddrinfo. Returns the last one.
using NameLookup = bool (*)(const std::string& host, std::uint32_t* address);
NameLookup SetNameLookup(NameLookup lookup);

enum eConnect
{
    e_Connected = 0,     // at once (seldom, even on the loopback)
    e_ConnectPending = 1, // in progress: wait for writing, then ask GetPendingError
    e_ConnectFailed = 2,
};
eConnect Connect(int socket, std::uint32_t address, std::uint16_t port);

enum eWait
{
    e_WaitReady = 0,   // readable (data or end of stream) or writable
    e_WaitTimeout = 1, // nothing within the time
    e_WaitError = 2,   // poll failed or the socket reports an error (refused, reset)
};
eWait WaitSocket(int socket, bool forWriting, int timeoutMs);

// The socket's pending error (SO_ERROR): 0 when a pending connect succeeded.
int GetPendingError(int socket);

// Bytes sent (never raising SIGPIPE), 0 when the socket cannot take more now, -1 on an error.
long Send(int socket, const char* data, std::size_t size);
// Bytes received, 0 at the end of the stream, kWouldBlock when nothing is waiting, -1 on an error.
constexpr long kWouldBlock = -2;
long Receive(int socket, char* buffer, std::size_t size);

} // namespace net
