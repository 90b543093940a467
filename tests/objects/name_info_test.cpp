/*
 * Checks how an object name is split at underscores into a base name, an effect mark and a stage
 * index. GetNameInfo starts from fresh values, ParseNameInfo updates a record it is given, and
 * AppendBaseName adds just the base to a string. Bad numbers must still give an index usable for a
 * vector, or -1 when the name has none.
 */
#include "objects/name_info.h"

#include <gtest/gtest.h>

#include "core/file_test_util.h"
#include "core/log.h"

namespace
{

struct cNameCase
{
    const char* name;
    const char* base;
    bool effect;
    // -1 means that the name carries no index, which differs from stage 0.
    int index;
};

TEST(NameInfo, PartsOfNames)
{
    const cNameCase cases[] = {
        {"brick_3", "brick", false, 3},
        {"brick_E_2", "brick", true, 2},
        {"brick_e", "brick", true, -1},
        {"bat", "bat", false, -1},
        {"bat_", "bat", false, -1},
        {"brick_x", "brick", false, 0},  // not a number reads 0
        {"brick_2_7", "brick", false, 2}, // without the effect mark later parts are ignored
        {"brick_e_x_y", "brick", true, 0},
        {"_brick__1", "brick", false, 1}, // empty parts do not count
        {"a_b_c_d_f", "", false, -1},     // five parts: nothing changes
        {"", "", false, -1},
        {"___", "", false, -1},
        {"brick_-1", "brick", false, 0},   // a negative index is stage 0, never before the vector
        {"brick_e_-7", "brick", true, 0},
        {"brick_255", "brick", false, 255},
    };
    for (const cNameCase& c : cases)
    {
        const cNameInfo info = GetNameInfo(c.name);
        EXPECT_EQ(info.name, c.base) << c.name;
        // The text already in the string shows that the base is appended and does not replace it.
        orv::string appended = "x,";
        AppendBaseName(c.name, appended);
        EXPECT_EQ(appended, orv::string("x,") + c.base) << c.name;
        EXPECT_EQ(info.effect, c.effect) << c.name;
        EXPECT_EQ(info.index, c.index) << c.name;
    }
}

TEST(NameInfo, FieldsTheNameDoesNotSetKeepTheirValues)
{
    cNameInfo info;
    info.name = "old";
    info.effect = true;
    info.index = 4;
    ParseNameInfo("bat", info);
    EXPECT_EQ(info.name, "bat");
    EXPECT_TRUE(info.effect);
    EXPECT_EQ(info.index, 4);

    ParseNameInfo("brick_2", info);
    EXPECT_TRUE(info.effect) << "a stage index does not clear the mark";
    EXPECT_EQ(info.index, 2);

    // Five parts are too many, so the record keeps the values of the call before.
    ParseNameInfo("a_b_c_d_e", info);
    EXPECT_EQ(info.name, "brick");
    EXPECT_EQ(info.index, 2);
}

TEST(NameInfo, LargeIndicesAreHeldToTheCapWithAWarning)
{
    orv_test::cCaptureSink log;
    // The capture sink is a local, so the old one must be put back before the test returns.
    orv::cLogSink* old = orv::SetLogSink(&log);
    const char* names[] = {"brick_2000000000", "brick_e_99999999999", "brick_256"};
    for (const char* name : names)
    {
        // Cleared for each name, so that exactly one warning per name can be required.
        log.entries.clear();
        EXPECT_EQ(GetNameInfo(name).index, c_nNameIndexMax) << name;
        ASSERT_EQ(log.entries.size(), 1u) << name;
        EXPECT_NE(log.entries[0].find("warning cNameInfo: ParseNameInfo: index"), std::string::npos)
            << log.entries[0];
        EXPECT_NE(log.entries[0].find(name), std::string::npos) << log.entries[0];
    }
    // Whatever the integer reading makes of a huge number, the result stays within 0..cap.
    for (const char* name : {"brick_4294967297", "brick_2147483648", "brick_-99999999999"})
    {
        // The first name is 2^32 + 1, which may wrap to 1 when read, so only the range is checked.
        const int index = GetNameInfo(name).index;
        EXPECT_GE(index, 0) << name;
        EXPECT_LE(index, c_nNameIndexMax) << name;
    }
    orv::SetLogSink(old);
}

} // namespace
