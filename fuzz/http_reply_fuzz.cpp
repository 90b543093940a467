// libFuzzer target: the HTTP transfer's reply parser, reached the way a reply reaches it. This
// process plays the web script on 127.0.0.1: it takes the transfer's request, answers with the
// input's bytes and closes; the transfer must end in a state of its own with a body in bounds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/net/transfer_http.h"
#include "quiet_log.h"

namespace
{

int Listener(int* port)
{
    static int fd = -1;
    static int bound = 0;
    if (fd < 0)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            std::abort();
        bound = ntohs(a.sin_port);
    }
    *port = bound;
    return fd;
}

bool Readable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv_fuzz::QuietLog();
    int port = 0;
    const int listener = Listener(&port);
    // A connection left over from an input whose transfer ended before it was taken.
    while (Readable(listener, 0))
    {
        const int stale = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (stale < 0) break;
        ::close(stale);
    }
    const std::string body = "Data=fuzz";
    orv::cTransferHTTP transfer;
    transfer.SetSilenceLimit(2000);
    if (transfer.Post("http://127.0.0.1:" + std::to_string(port) + "/hs/post.php", body) != 0) std::abort();
    // Waits until the transfer has left e_Running; false when it is still running at the deadline.
    auto finished = [&transfer](std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (transfer.GetState() == orv::cTransferHTTP::e_Running && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return transfer.GetState() != orv::cTransferHTTP::e_Running;
    };
    // A loaded machine may keep the connection back; the transfer must then end on its own.
    if (!Readable(listener, 20000))
    {
        if (!finished(std::chrono::seconds(30))) std::abort();
        return 0;
    }
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) std::abort();

    // The whole request first: closing with bytes unread would reset the connection before the reply.
    const size_t expected = orv::cTransferHTTP::BuildRequest("127.0.0.1", "/hs/post.php", body).size();
    size_t got = 0;
    char piece[1024];
    while (got < expected && Readable(fd, 2000))
    {
        const ssize_t n = ::recv(fd, piece, sizeof piece, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    size_t sent = 0;
    while (sent < size)
    {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);

    const bool ended = finished(std::chrono::seconds(10));
    ::close(fd);
    if (!ended) std::abort(); // the parser hangs on this reply
    if (transfer.GetResponse().size() > orv::cTransferHTTP::kMaxReply) std::abort();
    return 0;
}
