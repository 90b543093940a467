// The generated sounds in the data folder: one short, distinct effect per name of the checklist, and
// the sounds the objects loop join their end to their start without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The samples of a 16-bit mono PCM file as the generator writes it (a 44-byte header); empty when the
// file is missing or not of that form.
std::vector<int16_t> ReadWAV(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                          static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
    return samples;
}

std::vector<std::string> ChecklistSounds()
{
    std::ifstream in(ORV_TEST_SOURCE_DIR "/tools/checklist.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream words(line);
        std::string kind, name;
        words >> kind >> name;
        if (kind == "sound") names.push_back(name);
    }
    return names;
}

TEST(GeneratedSounds, EachNameHasAShortDistinctSound)
{
    const std::vector<std::string> names = ChecklistSounds();
    ASSERT_EQ(names.size(), 61u);
    std::map<std::vector<int16_t>, std::string> seen;
    for (const std::string& name : names)
    {
        const std::vector<int16_t> s = ReadWAV(ORV_TEST_BINARY_DIR "/data/sound/" + name + ".wav");
        ASSERT_FALSE(s.empty()) << name;
        EXPECT_LE(s.size(), 22050u * 2) << name << ": more than two seconds";
        int peak = 0;
        for (int16_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        const auto twin = seen.emplace(s, name);
        EXPECT_TRUE(twin.second) << name << " sounds exactly like " << twin.first->second;
    }
}

TEST(GeneratedSounds, LoopedSoundsJoinWithoutAStep)
{
    for (const char* name : {"attraction", "magnetto", "kamikaze"})
    {
        const std::vector<int16_t> s = ReadWAV(std::string(ORV_TEST_BINARY_DIR "/data/sound/") + name + ".wav");
        ASSERT_GT(s.size(), 2u) << name;
        // The step from the last sample over to the first is no bigger than the largest step inside.
        int inside = 0;
        for (size_t i = 1; i < s.size(); ++i)
            inside = std::max(inside, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), inside) << name;
    }
}

} // namespace
