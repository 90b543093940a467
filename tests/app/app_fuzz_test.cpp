// Bounded random and mutated inputs for the readers of player.dat, the theme progress files and
// highscore.dat; the sanitizer build turns any undefined behaviour they reach into a failure.
#include <gtest/gtest.h>

#include <random>

#include "app/saves/highscore_table.h"
#include "app/saves/player.h"
#include "core/bit_stream.h"

namespace
{

using orv::cBitStream;
using orv::string;

// Valid files to mutate: a profile, a theme file of three records and a table of three entries.
std::vector<string> Seeds()
{
    cBitStream profile;
    cPlayer ann("plr001", nullptr);
    ann.strName = "Ann";
    ann.strBat = "bat01";
    ann.strTheme = "forest";
    ann.WriteProfile(profile);

    cBitStream theme;
    cPlayer::cLevelProgress level;
    level.strBat = "bat02";
    level.arrRpg = {1, 2, 3, 4};
    for (int i = 0; i < 3; ++i)
        cPlayer::WriteLevel(theme, level);

    cBitStream table;
    for (int i = 0; i < 3; ++i)
    {
        cHighscoreNode node;
        node.strName = "P" + std::to_string(i);
        node.strTheme = "sea";
        node.nScore = 100 * i;
        node.Write(table);
    }
    std::vector<string> seeds;
    for (const cBitStream* s : {&profile, &theme, &table})
        seeds.emplace_back(s->GetData().begin(), s->GetData().begin() + static_cast<long>(s->GetByteCount()));
    return seeds;
}

string Mutate(std::mt19937& rng, string bytes)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int edits = pick(1, 6);
    for (int e = 0; e < edits; ++e)
    {
        const size_t at = bytes.empty() ? 0 : static_cast<size_t>(pick(0, static_cast<int>(bytes.size()) - 1));
        switch (pick(0, 4))
        {
        case 0: // a random byte
            if (!bytes.empty()) bytes[at] = static_cast<char>(pick(0, 255));
            break;
        case 1: // a length or count byte with the high bit set
            if (!bytes.empty()) bytes[at] = static_cast<char>(0x80 | pick(0, 127));
            break;
        case 2: // cut short
            bytes.resize(at);
            break;
        case 3: // an int of an edge value
        {
            const uint32_t edges[] = {0u, 2u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0x8000u};
            const uint32_t v = edges[pick(0, 5)];
            bytes.insert(at, string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                                    static_cast<char>(v >> 24)});
            break;
        }
        default: // a duplicated stretch
            bytes.insert(at, bytes.substr(at, static_cast<size_t>(pick(0, 40))));
            break;
        }
    }
    return bytes;
}

TEST(AppFuzz, TheThreeReadersTakeAnyBytes)
{
    std::mt19937 rng(20261227);
    const std::vector<string> seeds = Seeds();
    for (int i = 0; i < 3000; ++i)
    {
        string bytes;
        if (i % 4 == 0)
        {
            bytes.resize(std::uniform_int_distribution<size_t>(0, 300)(rng));
            for (char& c : bytes)
                c = static_cast<char>(rng());
        }
        else
            bytes = Mutate(rng, seeds[static_cast<size_t>(i) % seeds.size()]);

        cBitStream stream;
        stream.SetData(bytes.data(), bytes.size());
        cPlayer player("plr001", nullptr);
        player.ReadProfile(stream);
        // Every string read is the file's own bytes: none is longer than the file, nor are all three.
        EXPECT_LE(player.strName.size() + player.strBat.size() + player.strTheme.size(), bytes.size());

        stream.SetData(bytes.data(), bytes.size());
        std::vector<cPlayer::cLevelProgress> levels;
        cPlayer::ReadLevels(stream, levels);
        // Every record takes at least its four ints.
        ASSERT_LE(levels.size(), bytes.size() / 16 + 1);
        for (const auto& level : levels)
            ASSERT_EQ(level.arrRpg.size(), 4u);
        player.arrThemes.push_back({"forest", levels});
        player.RestoreLevelState(0, "forest");
        player.GetRpgTotal();

        stream.SetData(bytes.data(), bytes.size());
        cHighscoreTable table;
        const size_t rows = table.Read(stream, nullptr);
        ASSERT_LE(rows, bytes.size() / 16 + 1);
        table.AddHighscore(new cHighscoreNode());
        ASSERT_LE(table.GetCount(), cHighscoreTable::kMaxEntries);
        for (const string& text : table.GetHighscores())
            EXPECT_NE(text.find('\t'), string::npos);
        string exchange = table.FormatText();
        cHighscoreNode parsed;
        while (parsed.Parse(exchange))
            parsed.GetText();
    }
}

} // namespace
