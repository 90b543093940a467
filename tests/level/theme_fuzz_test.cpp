// Bounded random and mutated theme texts through the reader, the level feed, the preview feed and a
// few steps of play; the sanitizer build turns any undefined behaviour they reach into a failure.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "fixtures/level_fixtures.h"
#include "fixtures/seeded_random.h"
#include "level/theme.h"
#include "level/theme_feed.h"

namespace
{

using orv_test::cEmptyLevelTest;

// Pieces a theme is made of, so that random texts reach deep into the grammar.
const char* const c_Pieces[] = {
    "level{",
    "}",
    "bricks{",
    "group{",
    "splines{",
    "meshes{",
    "textures{",
    "scenes{",
    "system{",
    "floors{",
    "anim=",
    "time=",
    "reserved=",
    "points=",
    "indices=",
    "wall=",
    "scene=",
    "boss=",
    "tip=",
    "type=",
    "scroller",
    "bottom=",
    "name=",
    "version=",
    "delta=",
    "\n",
    "\r\n",
    " ",
    "\t",
    ",",
    ";",
    "=",
    "0",
    "1",
    "2",
    "3",
    "-1",
    "8",
    "12",
    "99",
    "1e38",
    "-1e38",
    "nan",
    "inf",
    "0.0001",
    "2147483647",
    "-2147483648",
    "{",
    "\\n",
    "brick01",
    "red",
    "01",
    "021",
    "0,0,0",
    "1,2",
    "{1,2,3,4}",
    "-30,-40 -30,34 30,34 30,-40",
    "1,2,0,0,0,16777215,0,1,0",
    "0,0,0 5,5,0 10,0,0",
};
// Taken from the array itself, so a piece can be added above without a change here. The highest
// valid index is one less.
constexpr int c_PieceCount = static_cast<int>(sizeof(c_Pieces) / sizeof(c_Pieces[0]));

class ThemeFuzzTest : public cEmptyLevelTest
{
protected:
    // Takes a text through reading, feeding, play and preview. The reader's answer is not looked
    // at: whatever levels it left in the theme are played, even when it refused the text.
    void Feed(const std::string& text)
    {
        cTheme theme;
        ReadThemeText(theme, text);
        cLevelFeed feed;
        feed.bat = "bat";
        feed.bats = {"bat"};
        feed.showTip = true;
        // At most four levels are played, which bounds the time of a text that opens many.
        for (size_t i = 0; i < theme.levels.size() && i < 4; ++i)
        {
            feed.index = static_cast<int>(i);
            FeedLevel(*m_pLevel, theme.levels[i], feed);
            m_pLevel->SetState(e_lvlPlaying);
            for (int step = 0; step < 3; ++step)
            {
                m_pLevel->Tick();
                m_pLevel->Update(1.0f / 30.0f);
            }
            // Fed over the level just played, with no Clear between, so the preview also has to
            // replace a live level.
            FeedLevelPreview(*m_pLevel, theme.levels[i], "back01");
            m_pLevel->Tick();
            m_pLevel->Update(1.0f / 30.0f);
        }
        // The same level serves every round of a test, so anything left here would carry over into
        // the next text.
        m_pLevel->Clear();
        EXPECT_EQ(m_pLevel->CountObjects(0), 0);
    }

    // The fixed seed makes a failing round come back on the next run. Each test has a fixture of
    // its own and so starts from the same point of the sequence.
    std::mt19937 m_Random{20261227u};
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Random); }
};

TEST_F(ThemeFuzzTest, RandomTextsOfThemePieces)
{
    orv_test::cSeededRandom seed(7u);
    for (int round = 0; round < 1000; ++round)
    {
        std::string text;
        const int pieces = Int(1, 120);
        // Pieces are joined with nothing between them, so neighbours can merge: "1" and "2" become
        // "12".
        for (int i = 0; i < pieces; ++i)
            text += c_Pieces[Int(0, c_PieceCount - 1)];
        Feed(text);
    }
}

TEST_F(ThemeFuzzTest, MutatedShippedThemes)
{
    orv_test::cSeededRandom seed(11u);
    std::vector<std::string> texts;
    for (const char* name : {"azure", "ember", "jungle"})
    {
        // Binary mode keeps the line ends as they are stored.
        std::ifstream in(ORV_TEST_SOURCE_DIR "/data/theme/" + std::string(name) + ".lvs", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty text would leave no position to edit.
        ASSERT_FALSE(text.empty()) << name;
        texts.push_back(text);
    }
    for (int round = 0; round < 200; ++round)
    {
        // Each round edits a fresh copy, taking the themes in turn: rounds 0, 1 and 2 use azure,
        // ember and jungle, and round 3 is azure again.
        std::string text = texts[static_cast<size_t>(round) % texts.size()];
        const int edits = Int(1, 12);
        for (int e = 0; e < edits; ++e)
        {
            // Drawn from the current length, because the edits before this one have changed it.
            const size_t at = static_cast<size_t>(Int(0, static_cast<int>(text.size()) - 1));
            switch (Int(0, 3))
            {
            case 0:
                // A length that runs past the end is cut off there by erase.
                text.erase(at, static_cast<size_t>(Int(1, 40)));
                break;
            case 1:
                text.insert(at, c_Pieces[Int(0, c_PieceCount - 1)]);
                break;
            case 2:
                text[at] = static_cast<char>(Int(1, 255));
                break;
            default:
                // Repeats up to 30 characters from this position or earlier, which can double
                // braces and keys. substr makes a copy, so the insertion does not read from the
                // text it is changing.
                text.insert(at, text.substr(static_cast<size_t>(Int(0, static_cast<int>(at))), 30));
                break;
            }
        }
        Feed(text);
    }
}

} // namespace
