// The HTTP transfer against a test server of our own on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <system_error>

#include "app/net/http_test_server.h"
#include "app/net/transfer_http.h"
#include "core/file_test_util.h"
#include "platform/socket.h"

namespace
{

using orv::cTransferHTTP;
using orv::string;
using orv_test::cHttpTestServer;
using orv_test::SendAll;
using orv_test::WaitFinished;

// Runs the HTTP transfer against small scripted servers and checks the state, the reply and the
// warnings it ends with. Post hands the exchange to a worker, WaitFinished polls GetState until
// the transfer is no longer running, and only then are the results compared. The server answers on
// a thread of its own, so its reply function must own what it uses. Servers are declared before
// the transfer that uses them, so the transfer, with its worker, is destroyed first. The fixture
// captures the log, because the warnings are part of what is tested.
class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pOld = orv::SetLogSink(&m_Log); }
    void TearDown() override { orv::SetLogSink(m_pOld); }
    // The warnings of the transfer, in order.
    std::vector<string> Warnings() const
    {
        std::vector<string> w;
        // Searching backwards from position 0 matches only at the start of the entry, and 23 is
        // the length of that prefix. A longer or shorter prefix needs both changed.
        for (const string& e : m_Log.entries)
            if (e.rfind("warning cTransferHTTP: ", 0) == 0) w.push_back(e.substr(23));
        return w;
    }
    orv_test::cCaptureSink m_Log;
    orv::cLogSink* m_pOld = nullptr;
};

// A reply given whole, then the connection's end.
cHttpTestServer::Reply Answer(const string& bytes, cHttpTestServer::eEnd end = cHttpTestServer::e_Close)
{
    // Both values are captured by copy, since the server's thread calls this after Answer has
    // returned.
    return [bytes, end](int fd, const string&) {
        SendAll(fd, bytes);
        return end;
    };
}

TEST_F(TransferTest, TheRequestIsByteExactAndTheHostHeaderHasNoPort)
{
    cHttpTestServer server(Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    cTransferHTTP transfer;
    ASSERT_EQ(transfer.Post(server.Url("/hs/post.php?x=1"), "Data=QUJD+/=="), 0);
    EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_Done);
    EXPECT_EQ(transfer.GetResponse(), "ok");
    // The whole request is there by now, because the server replies only after reading the headers
    // and the announced body. The query stays in the request line, the Host header leaves out the
    // server's port, and the 13 body bytes go out as given, with '+', '/' and '=' not escaped.
    EXPECT_EQ(server.Request(), "POST /hs/post.php?x=1 HTTP/1.0\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n"
                                "User-Agent: Mozilla/4.0 (compatible; tramel)\r\n"
                                "Host: 127.0.0.1\r\n"
                                "Content-Length: 13\r\n"
                                "Connection: close\r\n"
                                "\r\n"
                                "Data=QUJD+/==");
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(TransferTest, AnEmptyBodyIsStillSentWithContentLengthZero)
{
    // No length and no body: the close alone ends this reply, and that still counts as done.
    cHttpTestServer server(Answer("HTTP/1.0 200 OK\r\n\r\n"));
    cTransferHTTP transfer;
    ASSERT_EQ(transfer.Post(server.Url("/"), ""), 0);
    EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_Done);
    const string request = server.Request();
    EXPECT_NE(request.find("\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"), string::npos);
    // The request ends with the blank line, so nothing follows the headers.
    EXPECT_EQ(request.substr(request.size() - 4), "\r\n\r\n");
    EXPECT_EQ(transfer.GetResponse(), "");
}

TEST_F(TransferTest, UrlsGiveHostPortAndPath)
{
    // Only names that resolve without a name server, so no case waits on the network.
    struct
    {
        // The text before "//" is not checked, so "ftp" and an empty scheme pass and the port is
        // still 80 unless given. Only the first "//" marks a scheme; the one in "/x//y" stays in
        // the path.
        const char* url;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"http://localhost/hs/post.php?a=b", "localhost", 80, "/hs/post.php?a=b"},
        {"localhost/hs/post.php", "localhost", 80, "/hs/post.php"},
        {"http://localhost", "localhost", 80, "/"},
        {"127.0.0.1", "127.0.0.1", 80, "/"},
        {"http://127.0.0.1:8080/a", "127.0.0.1", 8080, "/a"},
        {"ftp://127.0.0.1:1", "127.0.0.1", 1, "/"},
        {"//localhost:65535/x//y", "localhost", 65535, "/x//y"},
    };
    for (const auto& c : cases)
    {
        cTransferHTTP transfer;
        // The result and the outcome of the exchange don't matter here. The three parts are read
        // right after Post, without polling, so they must be set by the time it returns.
        transfer.Post(c.url, "x");
        EXPECT_EQ(transfer.GetHost(), c.host) << c.url;
        EXPECT_EQ(transfer.GetPort(), c.port) << c.url;
        EXPECT_EQ(transfer.GetPath(), c.path) << c.url;
        // Ends the attempt before the next case, whether or not anything listens on that port.
        transfer.Reset();
    }
}

TEST_F(TransferTest, UrlsWithoutSchemeOrPathReachTheServer)
{
    struct
    {
        const char* form; // %d is the port
        const char* requestLine;
    } cases[] = {
        {"127.0.0.1:%d/hs?x=1", "POST /hs?x=1 HTTP/1.0\r\n"},
        {"http://127.0.0.1:%d", "POST / HTTP/1.0\r\n"},
        {"localhost:%d", "POST / HTTP/1.0\r\n"},
    };
    for (const auto& c : cases)
    {
        // A new server for each case, since it serves a single connection and then its thread
        // ends.
        cHttpTestServer server(Answer("HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\n!"));
        char url[64];
        std::snprintf(url, sizeof url, c.form, server.Port());
        cTransferHTTP transfer;
        ASSERT_EQ(transfer.Post(url, "b"), 0);
        EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_Done) << url;
        // A match at position 0 means that the request starts with this line.
        EXPECT_EQ(server.Request().rfind(c.requestLine, 0), 0u) << url << "\n" << server.Request();
        EXPECT_NE(server.Request().find("\r\nHost: " + transfer.GetHost() + "\r\n"), string::npos) << url;
    }
}

// A name lookup that knows no name, so that an unknown host fails here without the machine's resolver.
std::atomic<int> g_nLookups{0};
// Leaves the address unset and reports failure. The counter is atomic so that the count holds when
// the lookup runs on the transfer's worker while the test thread reads it.
bool NoSuchName(const std::string&, std::uint32_t*)
{
    ++g_nLookups;
    return false;
}

TEST_F(TransferTest, PortsOutsideOneTo65535AndUnknownHostsFailToResolve)
{
    // The lookup is shared by the whole process, so the old one is kept and put back at the end,
    // when no transfer of this test is left to call it.
    const net::NameLookup old = net::SetNameLookup(NoSuchName);
    g_nLookups = 0;
    const char* urls[] = {"http://127.0.0.1:0/", "http://127.0.0.1:65536/", "http://127.0.0.1:-80/",
                          "http://127.0.0.1:99999999999999999999/", "http://127.0.0.1:abc/",
                          "http://no-such-host.invalid/"};
    for (const char* url : urls)
    {
        m_Log.entries.clear();
        cTransferHTTP transfer;
        // Post accepts even a bad port; the failure shows only in the state.
        ASSERT_EQ(transfer.Post(url, "x"), 0);
        EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_Resolve) << url;
        EXPECT_EQ(transfer.GetState(), cTransferHTTP::e_Resolve) << url;
        // Logged once, on the main thread, however often the state is polled.
        EXPECT_EQ(Warnings(), std::vector<string>{"Fail: url transfromation\n"}) << url;
    }
    // Only the named host was looked up: the bad ports fail before any lookup.
    EXPECT_EQ(g_nLookups, 1);
    net::SetNameLookup(old);
}

TEST_F(TransferTest, RepliesEndInTheirStates)
{
    const string lorem = "0123456789";
    struct
    {
        const char* name;
        string reply;
        // Held open, a reply can end as done only if its end is found from the length or the last
        // chunk, for waiting for the close would run into the silence limit. With a close, the end
        // of the connection may finish the body.
        cHttpTestServer::eEnd end;
        // The short status lines are invalid because a three-digit code ends at the twelfth
        // character, and "HTTP/1.1 20" has only 11. A length of 1048577 is one byte over the limit
        // and is refused although just two body bytes arrive. Twenty hex digits of chunk size need
        // 80 bits, so the number must be refused and not wrap round to a small one.
        cTransferHTTP::eState state;
        // What GetResponse must give. Chunk sizes are hexadecimal, so "a" stands for 10 bytes.
        // "tail" behind the announced length is dropped, an orderly close after 5 of 50 bytes
        // still gives those 5, and the lower-case "content-length: 2" is not recognised, so all
        // four bytes are taken. The 404 page's own text is not handed out.
        string body;
    } cases[] = {
        {"length 10, held open", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + lorem + "tail", cHttpTestServer::e_KeepOpen,
         cTransferHTTP::e_Done, lorem},
        {"chunks a and 0", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n" + lorem + "\r\n0\r\n\r\n",
         cHttpTestServer::e_KeepOpen, cTransferHTTP::e_Done, lorem},
        {"chunk sizes with blanks and an extension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n  3  \r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n",
         cHttpTestServer::e_KeepOpen, cTransferHTTP::e_Done, "abcde"},
        {"gzip read as chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n4\r\nwxyz\r\n0\r\n\r\n",
         cHttpTestServer::e_Close, cTransferHTTP::e_Done, "wxyz"},
        {"identity read plain", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\n4\r\nwxyz", cHttpTestServer::e_Close,
         cTransferHTTP::e_Done, "4\r\nwxyz"},
        {"no length, read to the close", "HTTP/1.0 200 OK\r\n\r\n" + string(3000, 'b'), cHttpTestServer::e_Close,
         cTransferHTTP::e_Done, string(3000, 'b')},
        {"closed before the length", "HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nshort", cHttpTestServer::e_Close,
         cTransferHTTP::e_Done, "short"},
        {"header names count case", "HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nabcd", cHttpTestServer::e_Close,
         cTransferHTTP::e_Done, "abcd"},
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope", cHttpTestServer::e_KeepOpen,
         cTransferHTTP::e_NotFound, ""},
        {"302", "HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n", cHttpTestServer::e_KeepOpen, cTransferHTTP::e_Invalid, ""},
        {"status line of 9", "HTTP/1.1 \r\n\r\nbody", cHttpTestServer::e_KeepOpen, cTransferHTTP::e_Invalid, ""},
        {"status line of 11", "HTTP/1.1 20\r\n\r\nbody", cHttpTestServer::e_KeepOpen, cTransferHTTP::e_Invalid, ""},
        {"status line of 7", "HTTP/1.\r\n\r\nbody", cHttpTestServer::e_KeepOpen, cTransferHTTP::e_Invalid, ""},
        {"length beyond 64 bits", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\nab",
         cHttpTestServer::e_KeepOpen, cTransferHTTP::e_Invalid, ""},
        {"length above 1 MiB", "HTTP/1.1 200 OK\r\nContent-Length: 1048577\r\n\r\nab", cHttpTestServer::e_KeepOpen,
         cTransferHTTP::e_Invalid, ""},
        {"chunk size beyond 64 bits", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\nab",
         cHttpTestServer::e_KeepOpen, cTransferHTTP::e_Invalid, ""},
        {"reply above 1 MiB", "HTTP/1.0 200 OK\r\n\r\n" + string(1024 * 1024 + 10, 'z'), cHttpTestServer::e_KeepOpen,
         cTransferHTTP::e_Invalid, ""},
    };
    for (const auto& c : cases)
    {
        cHttpTestServer server(Answer(c.reply, c.end));
        cTransferHTTP transfer;
        ASSERT_EQ(transfer.Post(server.Url(), "Data=x"), 0);
        EXPECT_EQ(WaitFinished(transfer), c.state) << c.name;
        if (c.state != cTransferHTTP::e_Invalid || c.body.empty())
        {
            // For an invalid reply the test allows part of the body to be left behind and checks
            // only the limit; in the other states the body must match exactly.
            if (c.state == cTransferHTTP::e_Invalid)
                EXPECT_LE(transfer.GetResponse().size(), cTransferHTTP::kMaxReply) << c.name;
            else
                EXPECT_EQ(transfer.GetResponse(), c.body) << c.name;
        }
    }
}

TEST_F(TransferTest, FailuresLogTheirWarningOnce)
{
    // Held open without a length, so the state has to come from the status line and not from the
    // end of the reply.
    cHttpTestServer server(Answer("HTTP/1.1 404 Not Found\r\n\r\n", cHttpTestServer::e_KeepOpen));
    cTransferHTTP transfer;
    transfer.Post(server.Url(), "x");
    EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_NotFound);
    // One more poll and then the Reset: neither may log the warning again.
    transfer.GetState();
    transfer.Reset();
    EXPECT_EQ(Warnings(), std::vector<string>{"Fail: url not found (error 404)\n"});
    EXPECT_EQ(transfer.GetState(), cTransferHTTP::e_Idle);

    m_Log.entries.clear();
    // One byte over the limit and no Content-Length to refuse beforehand, so the size is noticed
    // only while the bytes come in. That adds a second warning with the reason behind the general
    // one.
    cHttpTestServer big(Answer("HTTP/1.0 200 OK\r\n\r\n" + string(1024 * 1024 + 1, 'z'), cHttpTestServer::e_KeepOpen));
    // The same object is used again after Reset, without anything left from the 404.
    transfer.Post(big.Url(), "x");
    EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_Invalid);
    EXPECT_EQ(Warnings(), (std::vector<string>{"Fail: url invalid\n", "Fail: reply larger than 1048576 bytes\n"}));
}

TEST_F(TransferTest, ARefusedConnectFailsAsASocketError)
{
    cTransferHTTP transfer;
    // Post still returns 0, because connecting is part of the exchange and its failure arrives as
    // a state.
    ASSERT_EQ(transfer.Post("http://127.0.0.1:" + std::to_string(cHttpTestServer::FreePort()) + "/", "x"), 0);
    const cTransferHTTP::eState state = WaitFinished(transfer);
    // A refused connect shows as writable with its error pending, or as refused at once.
    EXPECT_TRUE(state == cTransferHTTP::e_Socket || state == cTransferHTTP::e_Connect) << state;
    EXPECT_EQ(transfer.GetResponse(), "");
}

TEST_F(TransferTest, ASilentServerEndsTheExchangeAsASocketError)
{
    cHttpTestServer server([](int, const string&) { return cHttpTestServer::e_KeepOpen; });
    cTransferHTTP transfer;
    // Set before Post, so that it holds for this exchange. It must stay well below the 20 seconds
    // WaitFinished allows, or the test would end with the transfer still running.
    transfer.SetSilenceLimit(300);
    ASSERT_EQ(transfer.Post(server.Url(), "x"), 0);
    EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_Socket);
    // The second warning carries the limit that was set, so the two numbers change together.
    EXPECT_EQ(Warnings(), (std::vector<string>{"Fail: WinSocket\n", "Fail: no answer within 300 ms\n"}));
}

TEST_F(TransferTest, AResetInTheMiddleOfTheReplyIsNotASuccess)
{
    // 7 of 100 bytes, then a reset. An orderly close at such a point counts as done, so this tells
    // the two endings apart.
    cHttpTestServer server(Answer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial", cHttpTestServer::e_Reset));
    cTransferHTTP transfer;
    ASSERT_EQ(transfer.Post(server.Url(), "x"), 0);
    EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_Socket);
}

TEST_F(TransferTest, APeerThatResetsWhileTheRequestIsSentEndsTheTransfer)
{
    // The server resets the connection at once while a large request is still being sent (the
    // socket layer's own test shows such sends raise no SIGPIPE).
    cHttpTestServer server([](int, const string&) { return cHttpTestServer::e_Reset; }, false);
    cTransferHTTP transfer;
    // 16 MiB is meant to be far more than the socket buffers take at once, so that the worker is
    // still sending when the reset arrives.
    ASSERT_EQ(transfer.Post(server.Url(), string(16 * 1024 * 1024, 'a')), 0);
    const cTransferHTTP::eState state = WaitFinished(transfer);
    // Either state will do, as it depends on where in the exchange the reset is noticed.
    EXPECT_TRUE(state == cTransferHTTP::e_Disconnected || state == cTransferHTTP::e_Socket) << state;
}

TEST_F(TransferTest, ResetDuringATransferWaitsForTheWorkerAndEndsIdle)
{
    // Four of the 100 announced bytes arrive and the connection stays open, so the transfer can't
    // finish by itself.
    cHttpTestServer server([](int fd, const string&) {
        SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nsome");
        return cHttpTestServer::e_KeepOpen;
    });
    cTransferHTTP transfer;
    ASSERT_EQ(transfer.Post(server.Url(), "x"), 0);
    // Makes sure the worker has got as far as the connection, so that Reset interrupts an exchange
    // and not just its start.
    ASSERT_TRUE(WaitConnected(server));
    EXPECT_EQ(transfer.GetState(), cTransferHTTP::e_Running);
    transfer.Reset();
    EXPECT_EQ(transfer.GetState(), cTransferHTTP::e_Idle);
    // The part already received is thrown away together with the parts of the URL.
    EXPECT_EQ(transfer.GetResponse(), "");
    EXPECT_EQ(transfer.GetPath(), "");
    // The cancelled worker ended in e_Unknown, which Reset reports before going idle.
    EXPECT_EQ(Warnings(), std::vector<string>{"Fail: unknown reason\n"});
}

TEST_F(TransferTest, ACancelWithoutWaitingEndsUnknownAndTheNextPostWaits)
{
    cHttpTestServer first([](int, const string&) { return cHttpTestServer::e_KeepOpen; });
    cHttpTestServer second(Answer("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nnew"));
    cTransferHTTP transfer;
    ASSERT_EQ(transfer.Post(first.Url(), "x"), 0);
    // Only asks the worker to stop; unlike Reset it doesn't bring the transfer back to idle, so
    // the cancelled state can be seen below.
    transfer.RequestCancel();
    EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_Unknown);
    // No Reset in between: Post itself has to finish with the old worker and clear its outcome
    // before it starts the new exchange.
    ASSERT_EQ(transfer.Post(second.Url(), "y"), 0);
    EXPECT_EQ(WaitFinished(transfer), cTransferHTTP::e_Done);
    EXPECT_EQ(transfer.GetResponse(), "new");
}

TEST_F(TransferTest, DestroyingARunningTransferWaitsForItsWorker)
{
    cHttpTestServer server([](int, const string&) { return cHttpTestServer::e_KeepOpen; });
    {
        // The inner block destroys the transfer while the server still holds the connection open,
        // so the destructor has to stop the worker itself. It also has to log the warning that is
        // checked after the block.
        cTransferHTTP transfer;
        ASSERT_EQ(transfer.Post(server.Url(), "x"), 0);
        ASSERT_TRUE(WaitConnected(server));
    }
    // Under AddressSanitizer a worker outliving the object is a use after free.
    EXPECT_EQ(Warnings(), std::vector<string>{"Fail: unknown reason\n"});
}

TEST_F(TransferTest, DamagedRepliesEndInAStateWithABoundedBody)
{
    const string seeds[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\n3\r\nabc\r\n0\r\n\r\n",
        "HTTP/1.0 404 Not Found\r\n\r\n",
        "HTTP/1.0 200 OK\r\n\r\nplain body to the close",
    };
    // The pick for an insertion runs from 0 to 9, both included, so its upper end must follow the
    // number of pieces here.
    const char* pieces[] = {"\r\n", "\r\n\r\n", "ffffffffffffffff", "99999999999999999999", "-1", "0\r\n", " ", "HTTP/1.",
                            "Content-Length: ", "Transfer-Encoding: chunked\r\n"};
    // A fixed seed repeats the same damage on every run with the same standard library. Another
    // library may draw other numbers, since the standard doesn't fix how the distribution works.
    std::mt19937 rng(41);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 150; ++i)
    {
        string reply = seeds[i % 4];
        for (int e = pick(1, 4); e > 0; --e)
        {
            // May be the end of the reply itself, which insert, resize and erase all accept; only
            // overwriting a byte needs the check below.
            const size_t at = static_cast<size_t>(pick(0, static_cast<int>(reply.size())));
            switch (pick(0, 3))
            {
            case 0: reply.insert(at, pieces[pick(0, 9)]); break;
            case 1: reply.resize(at); break;
            case 2:
                if (at < reply.size()) reply[at] = static_cast<char>(pick(0, 255));
                break;
            // A count reaching past the end is cut off there by erase.
            default: reply.erase(at, static_cast<size_t>(pick(1, 8))); break;
            }
        }
        // About one reply in four ends with a reset instead of a close. The connection is never
        // held open, so even a reply cut to nothing comes to an end.
        cHttpTestServer server(Answer(reply, pick(0, 3) == 0 ? cHttpTestServer::e_Reset : cHttpTestServer::e_Close));
        cTransferHTTP transfer;
        ASSERT_EQ(transfer.Post(server.Url(), "x"), 0);
        const cTransferHTTP::eState state = WaitFinished(transfer);
        // Which state it is depends on the damage; the test asks only that the transfer ends.
        ASSERT_NE(state, cTransferHTTP::e_Running) << reply;
        // Taking the body out of the headers and chunks can only shorten it, so a longer body
        // would hold bytes that were never sent.
        EXPECT_LE(transfer.GetResponse().size(), reply.size()) << reply;
        transfer.Reset();
    }
}

// Throws the error that std::thread gives when the system can't start another thread, so that this
// path can be tested without using up the machine's threads.
class cNoThreadTransfer : public cTransferHTTP
{
protected:
    void StartWorker() override { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }
};

TEST_F(TransferTest, AWorkerThatCannotStartLeavesASocketFailureAndResetReturns)
{
    cNoThreadTransfer transfer;
    // Post must catch the exception and return -1. Nothing is contacted at this address, as there
    // is no worker to do it.
    EXPECT_EQ(transfer.Post("http://127.0.0.1:9/", "x"), -1);
    EXPECT_EQ(transfer.GetState(), cTransferHTTP::e_Socket);
    // With no worker to wait for, Reset must still return and go to idle.
    transfer.Reset();
    EXPECT_EQ(transfer.GetState(), cTransferHTTP::e_Idle);
    // The failure is logged once, although both GetState and Reset have seen it.
    EXPECT_EQ(Warnings(), std::vector<string>{"Fail: WinSocket\n"});
}

} // namespace
