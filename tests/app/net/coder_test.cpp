// The coder chain: chain checking, base64 with its line breaks, xor, and round trips.
#include <gtest/gtest.h>

#include "app/net/coder.h"
#include "core/file_test_util.h"

namespace
{

using orv::cCoder;
using orv::string;

// Tests the text coder from its parts up to whole chains. A cCoder is built from a string of steps
// separated by spaces; Encode and Decode then change a string in place and report success. The
// constructor tells of a bad chain only through the log and IsEmpty, so the fixture swaps in a
// capturing sink for each test and restores the old one. ParseToken and the two Base64 functions
// are static and are also tried without a chain.
class CoderTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pOld = orv::SetLogSink(&m_Log); }
    void TearDown() override { orv::SetLogSink(m_pOld); }
    orv_test::cCaptureSink m_Log;
    orv::cLogSink* m_pOld = nullptr;
};

TEST_F(CoderTest, ChainsWithoutStepsOrWithABadStepGiveAnEmptyCoderThatFails)
{
    // One bad step empties the whole chain, even behind a good one as in "base64 rot13". The xor
    // argument must be plain digits with a value from 1 to 255, and step names count case.
    struct
    {
        const char* chain;
        const char* warning;
    } cases[] = {
        {"", "constructor: algorithms not assigned\n"},
        {"    ", "constructor: algorithms not assigned\n"},
        {"xor(0)", "constructor: algorithms are not valid\n"},
        {"xor(256)", "constructor: algorithms are not valid\n"},
        {"xor(000)", "constructor: algorithms are not valid\n"},
        {"xor()", "constructor: algorithms are not valid\n"},
        {"xor(-5)", "constructor: algorithms are not valid\n"},
        {"xor(+5)", "constructor: algorithms are not valid\n"},
        {"xor(1a)", "constructor: algorithms are not valid\n"},
        {"xor(99999999999999999999)", "constructor: algorithms are not valid\n"},
        {"XOR(5)", "constructor: algorithms are not valid\n"},
        {"xor (5)", "constructor: algorithms are not valid\n"},
        {"base64 rot13", "constructor: algorithms are not valid\n"},
        {"xor(5)x", "constructor: algorithms are not valid\n"},
        {"xor(5))", "constructor: algorithms are not valid\n"},
        {"(5)", "constructor: algorithms are not valid\n"},
        {"base64 Base64", "constructor: algorithms are not valid\n"},
    };
    for (const auto& c : cases)
    {
        m_Log.entries.clear();
        const cCoder coder(c.chain);
        EXPECT_TRUE(coder.IsEmpty()) << c.chain;
        ASSERT_EQ(m_Log.entries.size(), 1u) << c.chain;
        EXPECT_EQ(m_Log.entries[0], string("warning cCoder: ") + c.warning) << c.chain;
        // A failing call must leave the caller's text as it was.
        string text = "keep";
        EXPECT_FALSE(coder.Encode(text)) << c.chain;
        EXPECT_FALSE(coder.Decode(text)) << c.chain;
        EXPECT_EQ(text, "keep") << c.chain;
    }
}

TEST_F(CoderTest, ParseTokenSplitsNameAndArgument)
{
    string name, argument;
    EXPECT_TRUE(cCoder::ParseToken("xor(12)", name, argument));
    EXPECT_EQ(name, "xor");
    EXPECT_EQ(argument, "12");
    // The parser accepts an empty argument and a name that is no step, so refusing "xor()" is left
    // to the check of the step itself.
    EXPECT_TRUE(cCoder::ParseToken("abc()", name, argument));
    EXPECT_EQ(argument, "");
    EXPECT_FALSE(cCoder::ParseToken("(12)", name, argument));
    EXPECT_FALSE(cCoder::ParseToken("xor)12(", name, argument));
    EXPECT_FALSE(cCoder::ParseToken("xor(12", name, argument));
    // The first closing bracket has to be the last character.
    EXPECT_FALSE(cCoder::ParseToken("xor(1)2)", name, argument));
}

TEST_F(CoderTest, Base64BreaksAfterEverySixtyFourCharacters)
{
    struct
    {
        size_t bytes;
        // Four characters for every three bytes begun, plus two for each full line. 48 bytes give
        // 64 + 2 = 66, so a full last line gets its break too; 49 bytes give 68 + 2 = 70.
        size_t size;   // encoded, breaks included
        size_t breaks; // "\r\n" pairs, each right behind 64 characters of a line
    } cases[] = {{0, 0, 0}, {1, 4, 0}, {45, 60, 0}, {46, 66, 1}, {47, 66, 1}, {48, 66, 1}, {49, 70, 1}, {96, 132, 2}, {99, 136, 2}};
    for (const auto& c : cases)
    {
        string text(c.bytes, 'M');
        cCoder::Base64Encode(text);
        EXPECT_EQ(text.size(), c.size) << c.bytes;
        size_t breaks = 0;
        for (size_t at = text.find("\r\n"); at != string::npos; at = text.find("\r\n", at + 2))
        {
            // Earlier breaks count in the position: the first is at 64, the second at 64 * 2 + 2 =
            // 130.
            EXPECT_EQ(at, 64 * (breaks + 1) + 2 * breaks) << c.bytes;
            ++breaks;
        }
        EXPECT_EQ(breaks, c.breaks) << c.bytes;
    }
    string m49(49, 'M');
    cCoder::Base64Encode(m49);
    EXPECT_EQ(m49.substr(0, 4), "TU1N");
    // Characters 62 and 63 end the first line; the forty-ninth byte stands alone behind the break
    // and needs two padding signs.
    EXPECT_EQ(m49.substr(62), "1N\r\nTQ==");
}

TEST_F(CoderTest, Base64MatchesTheStandardVectorsAndSkipsForeignBytes)
{
    const struct
    {
        const char* plain;
        const char* coded;
    } vectors[] = {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                   {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors)
    {
        string text = v.plain;
        cCoder::Base64Encode(text);
        EXPECT_EQ(text, v.coded);
        // Foreign bytes on both sides, two of them above 0x7f, which are negative where char is
        // signed.
        string back = string(" \r\n") + v.coded + "\x80\xff*";
        cCoder::Base64Decode(back);
        EXPECT_EQ(back, v.plain);
    }
    // Lengths from the count of alphabet bytes: 4k, 4k+1 (nothing), 4k+2 (1), 4k+3 (2).
    string one = "Zm9vZ";
    // The fifth character carries only six bits, too few for a byte, so it is dropped.
    cCoder::Base64Decode(one);
    EXPECT_EQ(one, "foo");
    string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    string coded = bytes;
    cCoder::Base64Encode(coded);
    cCoder::Base64Decode(coded);
    EXPECT_EQ(coded, bytes);
}

TEST_F(CoderTest, ChainsRunLeftToRightAndDecodeBack)
{
    string all;
    for (int i = 0; i < 300; ++i)
        all += static_cast<char>(i * 7);
    // Extra spaces between, before and after the steps are allowed, and so is a leading zero in
    // the argument.
    const char* chains[] = {"base64", "xor(107) base64", "base64    base64", " xor(1) xor(0255) ", "base64 xor(42)"};
    for (const char* chain : chains)
    {
        const cCoder coder(chain);
        ASSERT_FALSE(coder.IsEmpty()) << chain;
        for (const string& plain : {string(), string("forest\nAnn\n1500\n2\n"), all})
        {
            string text = plain;
            EXPECT_TRUE(coder.Encode(text)) << chain;
            // Only a chain ending in base64 gives plain characters; a last xor step can produce
            // any byte.
            if (!plain.empty() && string(chain).find("base64") != string::npos && string(chain) != "base64 xor(42)")
            {
                EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\r\n"),
                          string::npos)
                    << chain;
            }
            EXPECT_TRUE(coder.Decode(text)) << chain;
            EXPECT_EQ(text, plain) << chain;
        }
    }
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();

    // Order matters: xor first, then base64, is the base64 of the xored bytes.
    string a = "AB";
    // 0x41 0x42 become 0x40 0x43, whose base64 is "QEM="; the other order would give different
    // text.
    EXPECT_TRUE(cCoder("xor(1) base64").Encode(a));
    EXPECT_EQ(a, "QEM=");
    string twice = "hi";
    // "hi" becomes "aGk=", and that is encoded once more, padding included.
    EXPECT_TRUE(cCoder("base64  base64").Encode(twice));
    EXPECT_EQ(twice, "YUdrPQ==");
}

} // namespace
