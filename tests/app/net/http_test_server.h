#pragma once
// A one-connection HTTP test server on 127.0.0.1 with a scripted reply, for the transfer tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app/net/transfer_http.h"

namespace orv_test
{

// Sends every byte, for the scripted replies.
inline void SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

class cHttpTestServer
{
public:
    // What happens to the connection after the reply.
    enum eEnd
    {
        e_Close,    // an orderly close
        e_KeepOpen, // held open until the server is destroyed
        e_Reset,    // closed with a reset (SO_LINGER 0)
    };
    // Sends the reply on the connection, given the request read; returns how the connection ends.
    using Reply = std::function<eEnd(int fd, const std::string& request)>;

    // With readRequest false the reply runs as soon as the connection is accepted.
    explicit cHttpTestServer(Reply reply, bool readRequest = true) : m_Reply(std::move(reply)), m_bRead(readRequest)
    {
        m_nListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (m_nListen < 0 || ::bind(m_nListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(m_nListen, 4) != 0 || ::getsockname(m_nListen, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        {
            ADD_FAILURE() << "test server: cannot listen";
            return;
        }
        m_nPort = ntohs(a.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~cHttpTestServer()
    {
        m_bStop = true;
        if (m_Thread.joinable()) m_Thread.join();
        if (m_nListen >= 0) ::close(m_nListen);
    }

    int Port() const { return m_nPort; }
    std::string Url(const std::string& path = "/hs/post.php") const
    {
        return "http://127.0.0.1:" + std::to_string(m_nPort) + path;
    }
    // The request bytes read so far.
    std::string Request()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_strRequest;
    }
    int Connections() const { return m_nConnections; }

    // A port on which nothing listens: bound, then closed.
    static int FreePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
        ::close(s);
        return ntohs(a.sin_port);
    }

private:
    bool WaitReadable(int fd)
    {
        while (!m_bStop)
        {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) return true;
        }
        return false;
    }
    // Until the end of the headers and Content-Length body bytes, or the peer's close.
    void ReadRequest(int fd)
    {
        std::string request;
        char piece[4096];
        for (;;)
        {
            const size_t end = request.find("\r\n\r\n");
            if (end != std::string::npos)
            {
                const size_t at = request.find("Content-Length: ");
                const size_t length = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
                if (request.size() >= end + 4 + length) break;
            }
            if (!WaitReadable(fd)) break;
            const ssize_t n = ::recv(fd, piece, sizeof piece, 0);
            if (n <= 0) break;
            request.append(piece, static_cast<size_t>(n));
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_strRequest = request;
        }
    }
    void Serve()
    {
        if (!WaitReadable(m_nListen)) return;
        const int fd = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        ++m_nConnections;
        if (m_bRead) ReadRequest(fd);
        const eEnd end = m_Reply(fd, Request());
        if (end == e_KeepOpen)
            while (!m_bStop)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (end == e_Reset)
        {
            linger l{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        ::close(fd);
    }

    Reply m_Reply;
    bool m_bRead;
    int m_nListen = -1;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nConnections{0};
    std::mutex m_Mutex;
    std::string m_strRequest;
    std::thread m_Thread;
};

// Polls the transfer as the main loop would until it has left e_Running (bounded, so a broken
// transfer fails the test instead of hanging it).
inline orv::cTransferHTTP::eState WaitFinished(orv::cTransferHTTP& transfer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    orv::cTransferHTTP::eState state = transfer.GetState();
    while (state == orv::cTransferHTTP::e_Running && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state = transfer.GetState();
    }
    return state;
}

// Waits, bounded, until the server has accepted a connection.
inline bool WaitConnected(const cHttpTestServer& server)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.Connections() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return server.Connections() > 0;
}

} // namespace orv_test
