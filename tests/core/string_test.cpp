/*
 * The string helpers are checked mostly through tables of input and expected result, each run in
 * one loop. The cases fix the edges callers depend on: where number parsing stops, what happens
 * beyond a type's range, and which empty pieces survive. Bytes above 127 appear throughout,
 * because they are negative where char is signed. The locale is a setting shared by the whole
 * process, so those tests use a fixture that resets it.
 */
#include "core/string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace
{

using orv::string;
using Pieces = std::vector<string>;

TEST(String, ToFloat)
{
    // Parsing stops at the first character that doesn't fit and keeps what it has, so "1e5" is 1
    // because exponents are not read. A leading plus is not accepted. 16777217 is 2^24 + 1, which
    // a float can't hold, so it becomes 16777216.
    struct
    {
        const char* text;
        float expected;
    } cases[] = {
        {"  -12.5x", -12.5f},      {"+3", 0.0f},      {"1e5", 1.0f}, {"", 0.0f},   {"abc", 0.0f},
        {"\t\n7", 7.0f},           {"-0.25", -0.25f}, {".5", 0.5f},  {"3.", 3.0f}, {"- 1", 0.0f},
        {"16777217", 16777216.0f}, {"0.1", 0.1f},     {"\r5", 0.0f}, // only blanks, tabs and new lines skip
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(orv::ToFloat(c.text), c.expected) << '"' << c.text << '"';

    // Long digit strings neither overflow nor wrap; beyond the float range they are infinite.
    EXPECT_FLOAT_EQ(orv::ToFloat("12345678901234567890"), 1.2345679e19f);
    // 400 digits exceed even a double, while the 50 below exceed only a float.
    EXPECT_TRUE(std::isinf(orv::ToFloat(string(400, '9'))));
    EXPECT_TRUE(std::isinf(orv::ToFloat("-" + string(50, '9'))) && orv::ToFloat("-" + string(50, '9')) < 0);
    // The last digit stands for 10^-201. A float scale of 10^201 would be infinite and could spoil
    // the result, but it has to stay 1.
    EXPECT_FLOAT_EQ(orv::ToFloat("1." + string(200, '0') + "1"), 1.0f);
}

TEST(String, StrToIntAndIsDigits)
{
    EXPECT_EQ(orv::StrToInt(" 42abc"), 42);
    EXPECT_EQ(orv::StrToInt("-17"), -17);
    EXPECT_EQ(orv::StrToInt("x1"), 0);
    // Beyond the int range the low 32 bits stay: colour words above INT_MAX keep their bits.
    EXPECT_EQ(static_cast<uint32_t>(orv::StrToInt("4278190080")), 0xFF000000u);
    EXPECT_EQ(static_cast<uint32_t>(orv::StrToInt("4294967295")), 0xFFFFFFFFu);
    EXPECT_EQ(orv::StrToInt("4294967297"), 1);
    // 99999999999999 less 23283 times 2^32 leaves 276447231.
    EXPECT_EQ(orv::StrToInt("99999999999999"), 276447231);
    EXPECT_EQ(orv::StrToInt("-4294967295"), 1);
    // An empty text holds no character that is not a digit, so callers that need a number have to
    // check for empty themselves.
    EXPECT_TRUE(orv::IsDigits(""));
    EXPECT_TRUE(orv::IsDigits("0123456789"));
    EXPECT_FALSE(orv::IsDigits("12a"));
    EXPECT_FALSE(orv::IsDigits("-1"));
}

TEST(String, Trimming)
{
    struct
    {
        string text, left, right;
    } cases[] = {
        {" \t\n\v\f\rab c \t\n\v\f\r", "ab c \t\n\v\f\r", " \t\n\v\f\rab c"},
        {"", "", ""},
        {"   ", "", ""},
        {"x", "x", "x"},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"}, // bytes above 127 are not white space
    };
    for (const auto& c : cases)
    {
        // Both functions change their argument in place, so each gets its own copy.
        string left = c.text, right = c.text;
        orv::TrimLeft(left);
        orv::TrimRight(right);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

TEST(String, Squeeze)
{
    // Runs at either end vanish and runs inside shrink to one, so "//x//y/" becomes "x/y".
    struct
    {
        string text;
        char c;
        string expected;
    } cases[] = {
        {"   a    b   ", ' ', "a b"},
        {"a  b", ' ', "a b"},
        {"//x//y/", '/', "x/y"},
        {"     ", ' ', ""},
        {" ", ' ', ""},
        {"", ' ', ""},
        {"aaa", 'a', ""},
        {"abc", ' ', "abc"},
        {"\xFF\xFFz", '\xFF', "z"},
    };
    for (const auto& c : cases)
    {
        string s = c.text;
        orv::Squeeze(s, c.c);
        EXPECT_EQ(s, c.expected) << '"' << c.text << '"';
    }
}

TEST(String, SplitString)
{
    // Empty pieces are dropped, so the result can be empty. A separator of several characters
    // matches only as a whole: "a::b:c" keeps its single colon.
    struct
    {
        string text, separator;
        Pieces expected;
    } cases[] = {
        {",a,,b,", ",", {"a", "b"}},
        {"a", ",", {"a"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"a::b:c", "::", {"a", "b:c"}},
        {"a::::b", "::", {"a", "b"}},
        {"abc", "", {"abc"}}, // no separator: the whole text
        {"", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orv::SplitString(c.text, c.separator), c.expected) << '"' << c.text << '"';
}

TEST(String, SplitOnceAndJoin)
{
    using Pair = std::pair<string, string>;
    // Only the first separator splits; a later one stays in the second part.
    EXPECT_EQ(orv::SplitOnce("key=value=x", "="), Pair("key", "value=x"));
    EXPECT_EQ(orv::SplitOnce("novalue", "="), Pair("novalue", ""));
    EXPECT_EQ(orv::SplitOnce("=v", "="), Pair("", "v"));
    EXPECT_EQ(orv::SplitOnce("k=", "="), Pair("k", ""));
    EXPECT_EQ(orv::SplitOnce("a<=>b", "<=>"), Pair("a", "b"));
    EXPECT_EQ(orv::SplitOnce("abc", ""), Pair("abc", ""));

    EXPECT_EQ(orv::JoinStrings({}, ","), "");
    EXPECT_EQ(orv::JoinStrings({"a"}, ","), "a");
    // Joining keeps empty pieces, so splitting the result again would not give the same list.
    EXPECT_EQ(orv::JoinStrings({"a", "", "b"}, ", "), "a, , b");
}

class StringLocale : public ::testing::Test
{
protected:
    void TearDown() override { orv::SetLocale(""); }
};

TEST_F(StringLocale, ToLowerWithoutLocaleIsTheCLibrarys)
{
    // This relies on no locale being left over from an earlier test, which the fixture's TearDown
    // provides.
    EXPECT_EQ(orv::GetLocale(), "");
    string s = "MiXeD 123 \xC4\xD6\xFF";
    orv::ToLower(s);
    EXPECT_EQ(s, "mixed 123 \xC4\xD6\xFF"); // the process stays in the "C" locale
}

TEST_F(StringLocale, KnownAndUnknownLocales)
{
    orv::SetLocale("C");
    EXPECT_EQ(orv::GetLocale(), "C");
    string s = "ABC\x80Z";
    orv::ToLower(s);
    EXPECT_EQ(s, "abc\x80z");

    // An unknown name keeps the setting but lower-cases as without one; nothing escapes.
    orv::SetLocale("xx_NOWHERE.bogus");
    EXPECT_EQ(orv::GetLocale(), "xx_NOWHERE.bogus");
    s = "HeLLo\xC9";
    orv::ToLower(s);
    EXPECT_EQ(s, "hello\xC9");

    // Lower-casing never changes how numbers are read.
    orv::SetLocale("C.UTF-8");
    EXPECT_FLOAT_EQ(orv::ToFloat("1.5"), 1.5f);
    s = "QRS";
    orv::ToLower(s);
    EXPECT_EQ(s, "qrs");
}

} // namespace
