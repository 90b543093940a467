// The socket layer of the HTTP transfer: sends never raise SIGPIPE, resolution is IPv4 only, and
// a refused connect shows up as an error of the wait or of the pending connect.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/socket.h"

namespace
{

TEST(Socket, SendingToAClosedPeerFailsWithoutRaisingSigpipe)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::close(pair[1]);
    // Without MSG_NOSIGNAL the first of these would end the test program.
    EXPECT_EQ(net::Send(pair[0], "abc", 3), -1);
    EXPECT_EQ(net::Send(pair[0], "abc", 3), -1);
    ::close(pair[0]);
}

TEST(Socket, ResolvesDottedAddressesAndNamesToIPv4)
{
    std::uint32_t address = 0;
    ASSERT_TRUE(net::ResolveIPv4("127.0.0.1", &address));
    EXPECT_EQ(address, htonl(INADDR_LOOPBACK));
    address = 0;
    ASSERT_TRUE(net::ResolveIPv4("localhost", &address));
    EXPECT_EQ(address >> 0 & 0xFF, 127u); // network order: the first byte is the first octet
    EXPECT_FALSE(net::ResolveIPv4("", &address));
    EXPECT_FALSE(net::ResolveIPv4("::1", &address));
}

std::string g_LookedUp;
bool AnswerTen(const std::string& host, std::uint32_t* address)
{
    g_LookedUp = host;
    if (host != "known.test") return false;
    *address = htonl(0x0A000001);
    return true;
}

TEST(Socket, NamesGoToTheReplaceableLookupAndDottedAddressesDoNot)
{
    const net::NameLookup old = net::SetNameLookup(AnswerTen);
    std::uint32_t address = 0;
    EXPECT_TRUE(net::ResolveIPv4("known.test", &address));
    EXPECT_EQ(address, htonl(0x0A000001));
    EXPECT_FALSE(net::ResolveIPv4("no-such-host.invalid", &address));
    EXPECT_EQ(g_LookedUp, "no-such-host.invalid");
    g_LookedUp.clear();
    EXPECT_TRUE(net::ResolveIPv4("127.0.0.2", &address));
    EXPECT_EQ(g_LookedUp, "");
    EXPECT_EQ(net::SetNameLookup(nullptr), AnswerTen);
    net::SetNameLookup(old);
}

TEST(Socket, ARefusedConnectIsReportedAndReceivingFromItFails)
{
    // A port that was just free: bind, read the number, close.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&a), &size), 0);
    ::close(probe);

    const int s = net::CreateSocket();
    ASSERT_NE(s, net::kNoSocket);
    const net::eConnect c = net::Connect(s, htonl(INADDR_LOOPBACK), ntohs(a.sin_port));
    if (c == net::e_ConnectPending)
    {
        const net::eWait w = net::WaitSocket(s, true, 2000);
        EXPECT_TRUE(w == net::e_WaitError || (w == net::e_WaitReady && net::GetPendingError(s) != 0));
    }
    else
        EXPECT_EQ(c, net::e_ConnectFailed);
    net::CloseSocket(s);
}

} // namespace
