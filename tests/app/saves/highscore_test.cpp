// High-score entries, the local table with highscore.dat, and the online exchange against a test
// server of our own.
#include <gtest/gtest.h>

#include <fcntl.h>

#include "app/net/coder.h"
#include "app/net/highscore_exchange.h"
#include "app/net/http_test_server.h"
#include "app/saves/player.h"
#include "core/bit_stream.h"
#include "core/file.h"
#include "core/file_test_util.h"

namespace
{

using orv::string;
using orv_test::cHttpTestServer;

// Checks how high-score entries are ranked, turned into text, stored in highscore.dat and swapped
// with a web script. Node builds heap entries that a test either hands to a table or holds in a
// unique_ptr, and Names turns a table into one string that shows its order. The file tests put
// known bytes below a temporary home and load them back. The exchange tests start a transfer to a
// local server, wait for it and then receive, which also returns the shared transfer to idle. That
// order matters, because receiving early cancels the transfer.
cHighscoreNode* Node(const string& name, int score, int difficulty = 1, const string& theme = "forest", int level = 0)
{
    cHighscoreNode* n = new cHighscoreNode();
    n->strName = name;
    n->nScore = score;
    n->nDifficulty = difficulty;
    n->strTheme = theme;
    n->nLevel = level;
    return n;
}

// "name score" of every entry, best first.
string Names(const cHighscoreTable& table)
{
    // Names alone are joined, with a space before every entry but the first, so a whole ranking
    // compares as one string such as "N B A C".
    string s;
    for (size_t i = 0; i < table.GetCount(); ++i)
        s += (i ? " " : "") + table.GetAt(i).strName;
    return s;
}

TEST(HighscoreTable, AddingKeepsTheBestFirstAndReversesEqualScores)
{
    // Each insertion reorders the whole table: a new entry goes ahead of those with its score, and
    // the older equal ones swap their order. Adding N with 50 to A 100, B 100, C 50, D 50 gives B
    // A N D C, so N lands at place 2.
    struct
    {
        std::vector<std::pair<const char*, int>> table;
        int score;
        const char* after;
        int place;
    } cases[] = {
        {{{"A", 100}, {"B", 100}, {"C", 50}}, 100, "N B A C", 0},
        {{{"A", 100}, {"B", 100}, {"C", 50}, {"D", 50}}, 10, "B A D C N", 4},
        {{{"A", 100}, {"B", 100}, {"C", 50}, {"D", 50}}, 50, "B A N D C", 2},
        {{}, 7, "N", 0},
        {{{"A", 100}}, 200, "N A", 0},
    };
    for (const auto& c : cases)
    {
        cHighscoreTable table;
        // Append keeps the order given and does not rank, so each case controls exactly what
        // AddHighscore starts from.
        for (const auto& e : c.table)
            table.Append(Node(e.first, e.second));
        EXPECT_EQ(table.AddHighscore(Node("N", c.score)), c.place) << c.after;
        EXPECT_EQ(table.GetLastHighscorePlace(), c.place);
        EXPECT_EQ(Names(table), c.after);
    }
}

TEST(HighscoreTable, AFullTableDropsTheLowestAndGivesMinusOneForAnEntryThatFallsOff)
{
    cHighscoreTable table;
    EXPECT_EQ(table.GetLastHighscorePlace(), -1);
    // Twenty entries fill the table: ten with 500 points, then ten with 300.
    for (int i = 0; i < 10; ++i)
        table.Append(Node("H" + std::to_string(i), 500));
    for (int i = 0; i < 10; ++i)
        table.Append(Node("L" + std::to_string(i), 300));
    // X is below all twenty and drops out again, but the insertion still reverses both groups of
    // equal scores.
    EXPECT_EQ(table.AddHighscore(Node("X", 200)), -1);
    EXPECT_EQ(table.GetLastHighscorePlace(), -1);
    EXPECT_EQ(table.GetCount(), 20u);
    EXPECT_EQ(Names(table), "H9 H8 H7 H6 H5 H4 H3 H2 H1 H0 L9 L8 L7 L6 L5 L4 L3 L2 L1 L0");
    // The groups turn round once more. Y goes ahead of the other 300s, at place 10, and L9, which
    // led them before, is now last and is the one dropped.
    EXPECT_EQ(table.AddHighscore(Node("Y", 300)), 10);
    EXPECT_EQ(Names(table), "H0 H1 H2 H3 H4 H5 H6 H7 H8 H9 Y L0 L1 L2 L3 L4 L5 L6 L7 L8");
    // A null entry is refused with -1 and leaves the count alone.
    EXPECT_EQ(table.AddHighscore(nullptr), -1);
    EXPECT_EQ(table.GetCount(), 20u);
}

TEST(HighscoreTable, AFinishedGameAddsThePlayersEntryOnlyWithAPositiveScore)
{
    cHighscoreTable table;
    table.AddHighscore(Node("A", 100));
    cPlayer ann("plr001", nullptr);
    ann.strName = "Ann";
    ann.nDifficulty = 2;
    // Zero is tested along with a negative score because the limit is strict: an entry needs at
    // least one point. The factory may be null here, since no entry is made.
    for (const int score : {0, -5})
    {
        ann.nScore = score;
        EXPECT_EQ(table.AddPlayerHighscore(ann, "forest", 3, nullptr), -1);
        EXPECT_EQ(table.GetCount(), 1u);
        EXPECT_EQ(table.GetLastHighscorePlace(), 0); // left as the last insertion set it
    }
    ann.nScore = 150;
    // The factory supplies a blank entry, which is then filled from the player and from the theme
    // and level arguments. 150 beats the 100 of A, so the place is 0.
    EXPECT_EQ(table.AddPlayerHighscore(ann, "forest", 3, [] { return new cHighscoreNode(); }), 0);
    std::unique_ptr<cHighscoreNode> expected(Node("Ann", 150, 2, "forest", 3));
    EXPECT_TRUE(table.GetAt(0).IsEqual(*expected));
}

TEST(HighscoreNode, TextFormsAndComparison)
{
    std::unique_ptr<cHighscoreNode> ann(Node("Ann", 1500, 2, "forest", 3));
    // Format appends to the text it is given, so several entries can be written into one string
    // one after another. The level is not part of this form.
    string text = "before\n";
    EXPECT_TRUE(ann->Format(text));
    EXPECT_EQ(text, "before\nforest\nAnn\n1500\n2\n");
    std::unique_ptr<cHighscoreNode> bob(Node("Bob", 900, 1));
    EXPECT_EQ(bob->GetText(), "Bob\t900\tMedium");
    // An entry built with its own texts shows those words for difficulties 0 to 2. Any other
    // value, such as 7 or -1, is printed as a number instead of being used as an index.
    const cDifficultyTexts words{"Leicht", "Mittel", "Schwer"};
    cHighscoreNode local(&words);
    local.strName = "Cy";
    for (const auto& c : {std::pair<int, const char*>{0, "Cy\t0\tLeicht"}, {2, "Cy\t0\tSchwer"}, {7, "Cy\t0\t7"},
                          {-1, "Cy\t0\t-1"}})
    {
        local.nDifficulty = c.first;
        EXPECT_EQ(local.GetText(), c.second);
    }
    EXPECT_TRUE(bob->IsLess(*ann));
    EXPECT_FALSE(ann->IsLess(*bob));
    std::unique_ptr<cHighscoreNode> same(Node("Ann", 1500, 2, "forest", 3));
    EXPECT_TRUE(ann->IsEqual(*same));
    // The level counts for equality even though Format leaves it out.
    same->nLevel = 4;
    EXPECT_FALSE(ann->IsEqual(*same));

    // Line breaks inside a name or theme would shift every later line of the exchange text.
    std::unique_ptr<cHighscoreNode> broken(Node("A\nB\rC", 5, 0, "for\nest"));
    string sent;
    broken->Format(sent);
    EXPECT_EQ(sent, "for est\nA B C\n5\n0\n");
}

TEST(HighscoreNode, ParseTakesFourLinesOffTheFront)
{
    cHighscoreNode n;
    // The score line shows how lenient numbers are: leading blanks are skipped and reading stops
    // at the first non-digit, giving 1500. The difficulty is taken as it stands, even when
    // negative. The rest, "next", stays in the text for the following call.
    string text = "forest\nAnn\n  1500xyz\n-2\nnext";
    ASSERT_TRUE(n.Parse(text));
    EXPECT_EQ(n.strTheme, "forest");
    EXPECT_EQ(n.strName, "Ann");
    EXPECT_EQ(n.nScore, 1500);
    EXPECT_EQ(n.nDifficulty, -2);
    EXPECT_EQ(text, "next");
    // Four line ends are required. The last text has four pieces, but its fourth line is not
    // ended, so it is refused like the shorter ones.
    for (const char* bad : {"", "a\nb\nc\n", "a\nb\nc\nd"})
    {
        string t = bad;
        EXPECT_FALSE(n.Parse(t)) << bad;
    }
    // Empty lines are valid fields. A score without digits becomes 0, and the empty name replaces
    // the "Ann" left from the first parse.
    string odd = "\n\nx\n\n";
    ASSERT_TRUE(n.Parse(odd));
    EXPECT_EQ(n.nScore, 0);
    EXPECT_EQ(n.strName, "");
}

class HighscoreFileTest : public orv_test::cTempHomeTest
{
protected:
    string File() const { return cHighscoreTable::DefaultFile().path(); }
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        // Some tests write highscore.dat directly before any Save, so its folder has to exist
        // already.
        MakeDirs(orv::GetPathVar(orv::e_AppPath) + "/conf");
    }
    // A failed ASSERT leaves just this helper, not the test that called it. The quotes keep a path
    // with blanks in one piece for the shell.
    static void MakeDirs(const string& path) { ASSERT_EQ(std::system(("mkdir -p '" + path + "'").c_str()), 0); }
    // The real path of what DefaultFile names, for reading and writing raw bytes without going
    // through the table.
    string DiskFile() const { return orv::GetPathVar(orv::e_AppPath) + "/conf/highscore.dat"; }
};

// Ann 1500 hard, forest level 3, as highscore.dat holds it.
const string kAnnRecord("\x03\x00"
                        "Ann"
                        "\xdc\x05\x00\x00"
                        "\x02\x00\x00\x00"
                        "\x06\x00"
                        "forest"
                        "\x03\x00\x00\x00",
                        25);

TEST_F(HighscoreFileTest, TheFileHoldsTheRecordsInTableOrderAndLoadsBackUnsorted)
{
    cHighscoreTable table;
    table.Append(Node("Ann", 1500, 2, "forest", 3));
    // Bob scores more but stands second. Saving and loading must both keep that order, so neither
    // may sort.
    table.Append(Node("Bob", 9000, 0, "sea", 0));
    ASSERT_TRUE(table.Save(cHighscoreTable::DefaultFile()));
    const string bytes = ReadFile(DiskFile());
    EXPECT_EQ(bytes.substr(0, kAnnRecord.size()), kAnnRecord);
    // Bob's record is 22 bytes: a two-byte length and 3 letters, score and difficulty at 4 bytes
    // each, a two-byte length and "sea", then the 4-byte level. With Ann's 25 the file has 47.
    EXPECT_EQ(bytes.size(), kAnnRecord.size() + 2 + 3 + 4 + 4 + 2 + 3 + 4);

    cHighscoreTable loaded;
    loaded.Load(cHighscoreTable::DefaultFile(), [] { return new cHighscoreNode(); });
    EXPECT_EQ(Names(loaded), "Ann Bob");
    EXPECT_TRUE(loaded.GetAt(0).IsEqual(table.GetAt(0)));
    EXPECT_TRUE(loaded.GetAt(1).IsEqual(table.GetAt(1)));
    EXPECT_NE(m_Log.All().find("text cKV:   Highscores loaded. 2 row(s) found\n"), string::npos) << m_Log.All();

    // Saving an empty table still replaces the file, so the two old records do not survive.
    cHighscoreTable empty;
    ASSERT_TRUE(empty.Save(cHighscoreTable::DefaultFile()));
    EXPECT_EQ(ReadFile(DiskFile()), "");
}

TEST_F(HighscoreFileTest, MissingAndDamagedFilesGiveOnlyTheirWholeRows)
{
    cHighscoreTable none;
    none.Load(cHighscoreTable::DefaultFile(), nullptr);
    EXPECT_EQ(none.GetCount(), 0u);
    EXPECT_NE(m_Log.All().find("text cKV:   Highscores not found\n"), string::npos);

    // A record counts once its last field is there. Six bytes of Ann's record end one byte into
    // the score and give no row, while a full record followed by three stray bytes gives one. A
    // name length of 0x8000 asks for far more than the 14 bytes behind it.
    struct
    {
        const char* what;
        string bytes;
        size_t rows;
        string firstName;
        int firstScore;
    } cases[] = {
        {"empty", "", 0, "", 0},
        {"cut inside the score", kAnnRecord.substr(0, 6), 0, "", 0},
        {"one byte", "\x05", 0, "", 0},
        {"name length 0x8000", string("\x00\x80", 2) + "\x07\x00\x00\x00" + string(10, '\0'), 0, "", 0},
        {"record and a cut one", kAnnRecord + kAnnRecord.substr(0, 3), 1, "Ann", 1500},
        {"cut one and a record", kAnnRecord.substr(0, 9) + kAnnRecord, 1, "Ann", 1500},
    };
    for (const auto& c : cases)
    {
        WriteFile(DiskFile(), c.bytes);
        cHighscoreTable table;
        // Loading works without a factory too: rows still appear when it is null.
        table.Load(cHighscoreTable::DefaultFile(), nullptr);
        ASSERT_EQ(table.GetCount(), c.rows) << c.what;
        if (c.rows)
        {
            EXPECT_EQ(table.GetAt(0).strName, c.firstName) << c.what;
            EXPECT_EQ(table.GetAt(0).nScore, c.firstScore) << c.what;
        }
    }
}

TEST_F(HighscoreFileTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    // Larger than any whole-file load takes: it exists but does not load.
    const int fd = ::open(DiskFile().c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Growing the file to one byte over the limit is enough; its content does not matter.
    ASSERT_EQ(::ftruncate(fd, orv::kMaxLoadSize + 1), 0);
    ::close(fd);
    cHighscoreTable table;
    table.Load(cHighscoreTable::DefaultFile(), nullptr);
    EXPECT_EQ(table.GetCount(), 0u);
    // The table now holds an entry worth saving, so a refusal can't be explained by an empty
    // table. Writing it would leave 25 bytes in place of the player's existing file.
    table.AddHighscore(Node("Ann", 10));
    EXPECT_FALSE(table.Save(cHighscoreTable::DefaultFile()));
    struct stat st;
    ASSERT_EQ(::stat(DiskFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_size, orv::kMaxLoadSize + 1);
    EXPECT_NE(m_Log.All().find("warning cKV: Can't save highscores in "), string::npos) << m_Log.All();
}

// The exchange: what the web script receives and what its answer becomes.
class HighscoreExchangeTest : public ::testing::Test
{
protected:
    // SetLogSink returns the sink it replaces. TearDown puts that one back, because m_Log is
    // destroyed with the fixture and must not stay installed.
    void SetUp() override { m_pOld = orv::SetLogSink(&m_Log); }
    void TearDown() override { orv::SetLogSink(m_pOld); }
    // Encode changes its argument in place, hence the copy. EXPECT is used because a function that
    // returns a value can't contain ASSERT.
    static string Encoded(string text)
    {
        EXPECT_TRUE(orv::cCoder(DefaultCoderChain()).Encode(text));
        return text;
    }
    // Builds count answers of four lines each, with falling scores: entry 0 is "sea", "P0", 1000,
    // 0 and entry 19 is "sea", "P19", 981, 1.
    static string Groups(int count)
    {
        string text;
        for (int i = 0; i < count; ++i)
            text += "sea\nP" + std::to_string(i) + "\n" + std::to_string(1000 - i) + "\n" + std::to_string(i % 3) + "\n";
        return text;
    }
    static cHttpTestServer::Reply Answer(const string& body)
    {
        // The body is captured by value, since the server calls this after Answer has returned.
        return [body](int fd, const string&) {
            orv_test::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
            return cHttpTestServer::e_Close;
        };
    }
    std::vector<string> Exchange(cHttpTestServer& server, const cHighscoreTable& table)
    {
        EXPECT_TRUE(SendOnlineHighscores(table, server.Url(), DefaultCoderChain(), m_Transfer));
        EXPECT_TRUE(IsTransferStarted(m_Transfer));
        orv_test::WaitFinished(m_Transfer);
        EXPECT_TRUE(IsTransferFinished(m_Transfer));
        return ReceiveOnlineHighscores(m_Transfer, DefaultCoderChain(), [] { return new cHighscoreNode(); });
    }
    orv_test::cCaptureSink m_Log;
    orv::cLogSink* m_pOld = nullptr;
    orv::cTransferHTTP m_Transfer;
};

TEST_F(HighscoreExchangeTest, TheScriptGetsDataAndTheEncodedTableBestFirst)
{
    EXPECT_EQ(DefaultCoderChain(), "xor(107) base64");
    cHighscoreTable table;
    table.AddHighscore(Node("Ann", 1500, 2, "forest"));
    table.AddHighscore(Node("Bob", 900, 1, "sea"));
    cHttpTestServer server(Answer(Encoded(Groups(1))));
    EXPECT_EQ(Exchange(server, table), std::vector<string>{"P0\t1000\tEasy"});
    const string request = server.Request();
    // The form body starts after the blank line that ends the headers; the 4 skips that separator.
    const size_t body = request.find("\r\n\r\n") + 4;
    ASSERT_EQ(request.compare(body, 5, "Data="), 0) << request;
    string sent = request.substr(body + 5);
    ASSERT_TRUE(orv::cCoder(DefaultCoderChain()).Decode(sent));
    EXPECT_EQ(sent, "forest\nAnn\n1500\n2\nsea\nBob\n900\n1\n");
    // Receiving leaves the transfer idle, which is what lets the next test below use one transfer
    // for several rounds.
    EXPECT_EQ(m_Transfer.GetState(), orv::cTransferHTTP::e_Idle);
}

TEST_F(HighscoreExchangeTest, TheAnswerGivesItsFirstTwentyCompleteEntries)
{
    cHighscoreTable table;
    table.AddHighscore(Node("Ann", 1));
    // The list stops at 20 entries, and a trailing group with fewer than four lines is dropped
    // without harming those before it. An empty or undecodable body gives an empty list, not an
    // error.
    struct
    {
        const char* what;
        string body;
        size_t rows;
    } cases[] = {
        {"25 groups", Encoded(Groups(25)), 20},
        {"three groups and two lines", Encoded(Groups(3) + "sea\nQ\n"), 3},
        {"empty", "", 0},
        {"not base64 at all", "%%%%", 0},
    };
    for (const auto& c : cases)
    {
        cHttpTestServer server(Answer(c.body));
        const std::vector<string> rows = Exchange(server, table);
        EXPECT_EQ(rows.size(), c.rows) << c.what;
        if (c.rows)
        {
            EXPECT_EQ(rows[0], "P0\t1000\tEasy") << c.what;
        }
        if (c.rows == 20)
        {
            EXPECT_EQ(rows[19], "P19\t981\tMedium");
        }
    }
}

TEST_F(HighscoreExchangeTest, NothingIsSentForAnEmptyTableOrABadChain)
{
    cHighscoreTable empty;
    EXPECT_FALSE(SendOnlineHighscores(empty, "http://127.0.0.1:9/", DefaultCoderChain(), m_Transfer));
    EXPECT_FALSE(IsTransferStarted(m_Transfer));
    cHighscoreTable table;
    table.AddHighscore(Node("Ann", 1));
    for (const char* chain : {"", "xor(0) base64"})
    {
        EXPECT_FALSE(SendOnlineHighscores(table, "http://127.0.0.1:9/", chain, m_Transfer)) << chain;
        EXPECT_FALSE(IsTransferStarted(m_Transfer)) << chain;
    }
    // A failed transfer gives an empty list and goes back to idle.
    EXPECT_TRUE(SendOnlineHighscores(table, "http://127.0.0.1:0/", DefaultCoderChain(), m_Transfer));
    orv_test::WaitFinished(m_Transfer);
    EXPECT_TRUE(ReceiveOnlineHighscores(m_Transfer, DefaultCoderChain(), nullptr).empty());
    EXPECT_FALSE(IsTransferStarted(m_Transfer));
    // Resetting a transfer that is already idle also succeeds.
    EXPECT_TRUE(ResetTransfer(m_Transfer));
}

TEST_F(HighscoreExchangeTest, ReceivingWhileTheTransferRunsCancelsItAndGivesNothing)
{
    // This server accepts the request but sends no answer, so the transfer is still running when
    // receiving begins. There is no WaitFinished here, as it would have nothing to wait for.
    cHttpTestServer server([](int, const string&) { return cHttpTestServer::e_KeepOpen; });
    cHighscoreTable table;
    table.AddHighscore(Node("Ann", 1));
    ASSERT_TRUE(SendOnlineHighscores(table, server.Url(), DefaultCoderChain(), m_Transfer));
    EXPECT_TRUE(ReceiveOnlineHighscores(m_Transfer, DefaultCoderChain(), nullptr).empty());
    EXPECT_EQ(m_Transfer.GetState(), orv::cTransferHTTP::e_Idle);
}

} // namespace
