// The themes the game ships in data/theme/: each one reads, and its levels are well formed for the
// level building operations. The asset half (meshes, skins and scenes loaded) runs with the bundled
// data's GL test.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

#include "core/filename.h"
#include "skip_or_fail.h"
#include "fixtures/shipped_themes.h"
#include "level/level.h"
#include "level/theme.h"

namespace
{

using orv_test::ReadShippedThemes;

// An empty name is refused explicitly, because all_of over no characters is true. The ranges are
// compared directly, so the answer does not depend on the locale.
bool IsLowerCaseName(const std::string& name)
{
    return !name.empty() &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Accepts an optional leading minus, digits and at most one point, with at least one digit
// somewhere. "-12", ".5" and "5." pass; "-", ".", "1.2.3", "+1" and "1e5" fail.
bool IsPlainNumber(const std::string& text)
{
    // Reading position 0 of an empty const string gives the null character, so empty text skips
    // the loop and fails for want of a digit.
    size_t i = text[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i)
    {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

TEST(ShippedThemes, EveryThemeReadsIntoWellFormedLevels)
{
    const std::vector<cTheme> themes = ReadShippedThemes();
    // Fatal, so that an empty or short list of themes cannot let the loops below pass without
    // checking anything.
    ASSERT_GE(themes.size(), 3u);
    size_t levels = 0;
    for (const cTheme& theme : themes)
    {
        SCOPED_TRACE(theme.name);
        EXPECT_TRUE(IsLowerCaseName(theme.name));
        ASSERT_FALSE(theme.levels.empty());
        levels += theme.levels.size();
        for (const cThemeLevel& level : theme.levels)
        {
            SCOPED_TRACE(level.name);
            EXPECT_FALSE(level.name.empty());
            EXPECT_FALSE(level.scene.empty()) << "a scene index in range";
            // An outline needs at least two points, and each must split into exactly an x and a y.
            EXPECT_GE(orv::SplitString(level.wall, " ").size(), 2u);
            for (const std::string& point : orv::SplitString(level.wall, " "))
                EXPECT_EQ(orv::SplitString(point, ",").size(), 2u) << point;
            EXPECT_FALSE(level.bricks.empty());
            for (const std::string& brick : level.bricks)
            {
                const std::vector<orv::string> fields = orv::SplitString(brick, ",");
                // Fatal because the checks below index up to field 8. Fields 3 and 4 are left out
                // of the number check: the reader has put the mesh and skin names there.
                ASSERT_GE(fields.size(), 9u) << brick;
                // Plain decimal numbers: no sign "+", no exponent.
                for (size_t i : {0, 1, 2, 5, 6, 7, 8})
                    EXPECT_TRUE(IsPlainNumber(fields[i])) << brick;
                // 16777215 is 2^24 - 1, the largest colour that fits in 24 bits.
                const long colour = std::stol(fields[5]);
                EXPECT_TRUE(colour >= 0 && colour <= 16777215) << brick;
            }
            for (const std::string& group : level.groups)
            {
                const std::vector<orv::string> tokens = orv::SplitString(group, " ");
                // The reader joins the five keys of a group into one line, so even the shortest
                // group gives five tokens. Stopping here keeps the accesses to tokens 0 and 3 in
                // range.
                ASSERT_GE(tokens.size(), 5u) << group;
                // The curve decides where the brick indices begin. Curve 1 has two points: in "1 2
                // 0 0,0,0 4,0,0 0 2" tokens 3 and 4 are points and the indices start at token 5.
                // The other curves have one token there, which for curve 3 is an index into the
                // level's splines.
                const int anim = orv::StrToInt(tokens[0]);
                // The scrolling level reads every token after the first three as a brick index.
                const size_t first = level.scroller ? 3 : (anim == 1 ? 5 : 4);
                if (anim == 3 && !level.scroller)
                {
                    EXPECT_LT(static_cast<size_t>(orv::StrToInt(tokens[3])), level.splines.size()) << group;
                }
                // Made anew for each group, so a brick listed twice in one group fails while one
                // shared by two groups is not noticed here.
                std::set<int> seen;
                for (size_t i = first; i < tokens.size(); ++i)
                {
                    const int index = orv::StrToInt(tokens[i]);
                    EXPECT_GE(index, 0) << group;
                    EXPECT_LT(static_cast<size_t>(index), level.bricks.size()) << group;
                    EXPECT_TRUE(seen.insert(index).second) << "brick " << index << " twice in " << group;
                }
            }
            for (const std::string& boss : level.bosses)
                EXPECT_NE(GetBossClass(boss), nullptr) << boss;
        }
    }
    EXPECT_GE(levels, 24u);
}

// Collects the codes used over all themes first and checks them afterwards, so a code needs to
// appear in only one level of one theme.
TEST(ShippedThemes, EveryKindCodeGroupCurveAndBossIsPlayedSomewhere)
{
    std::set<int> kinds, anims;
    std::set<std::string> bosses;
    int scrollers = 0;
    for (const cTheme& theme : ReadShippedThemes())
        for (const cThemeLevel& level : theme.levels)
        {
            scrollers += level.scroller ? 1 : 0;
            for (const std::string& brick : level.bricks)
            {
                const std::vector<orv::string> fields = orv::SplitString(brick, ",");
                const int kind = orv::StrToInt(fields[8]);
                kinds.insert(kind);
                // Gates list exactly four spawn periods; a scrolling level's gates send guards only.
                if (kind == 8)
                {
                    // The braces are not special to the split. "...,8,{10,0,12,0}" gives nine
                    // common fields and then "{10", "0", "12" and "0}", thirteen in all, with the
                    // braces still on fields 9 and 12.
                    ASSERT_EQ(fields.size(), 13u) << brick;
                    EXPECT_EQ(fields[9].front(), '{') << brick;
                    EXPECT_EQ(fields[12].back(), '}') << brick;
                    if (level.scroller)
                    {
                        // The opening brace is cut off before the conversion, since it stands in
                        // front of the number.
                        EXPECT_EQ(orv::ToFloat(fields[9].substr(1)), 0.0f) << brick;
                        EXPECT_EQ(orv::ToFloat(fields[10]), 0.0f) << brick;
                        EXPECT_GT(orv::ToFloat(fields[11]), 0.0f) << brick;
                        EXPECT_EQ(orv::ToFloat(fields[12]), 0.0f) << brick;
                    }
                }
            }
            for (const std::string& group : level.groups)
                anims.insert(orv::StrToInt(orv::SplitString(group, " ")[0]));
            bosses.insert(level.bosses.begin(), level.bosses.end());
        }
    for (int kind = 0; kind <= 12; ++kind)
        EXPECT_TRUE(kinds.count(kind)) << "kind code " << kind;
    for (int anim = 0; anim <= 3; ++anim)
        EXPECT_TRUE(anims.count(anim)) << "group curve " << anim;
    // The ids come from the game's own list, so a boss added there without a level that uses it
    // fails here.
    for (const orv::string& id : GetBossIds())
        EXPECT_TRUE(bosses.count(id)) << "boss " << id;
    EXPECT_GE(scrollers, 3) << "a scrolling level in each theme";
}

// Compares the raw text with what the reader made of it. A blank beside the equals sign makes a
// key unknown, and a group short of a key is dropped without a place in the level, so a lower
// count of groups read shows the loss.
TEST(ShippedThemes, KeysHaveNoBlanksAroundTheirEqualsSignAndEveryGroupIsKept)
{
    for (const cTheme& theme : ReadShippedThemes())
    {
        std::ifstream in(ORV_TEST_SOURCE_DIR "/data/theme/" + theme.name + ".lvs");
        std::string line;
        size_t groups = 0;
        while (std::getline(in, line))
        {
            EXPECT_EQ(line.find(" ="), std::string::npos) << theme.name << ": " << line;
            EXPECT_EQ(line.find("= "), std::string::npos) << theme.name << ": " << line;
            groups += line.find("group{") != std::string::npos ? 1 : 0;
        }
        size_t read = 0;
        for (const cThemeLevel& level : theme.levels)
            read += level.groups.size();
        EXPECT_EQ(read, groups) << theme.name << ": a group block lost one of its keys";
    }
}

TEST(ShippedThemes, EachThemeHasItsPicture)
{
    struct stat st;
    // One generated model stands as the sign that the data was generated at all; without it the
    // pictures cannot be expected either.
    ORV_SKIP_UNLESS(stat(ORV_TEST_BINARY_DIR "/data/model/bonus.3ds", &st) == 0, "no generated data");
    for (const cTheme& theme : ReadShippedThemes())
    {
        const std::string base = ORV_TEST_BINARY_DIR "/data/theme/" + theme.name;
        // Either format will do, so a theme fails only when both files are absent.
        EXPECT_TRUE(stat((base + ".jpg").c_str(), &st) == 0 || stat((base + ".png").c_str(), &st) == 0)
            << base;
    }
}

} // namespace
