#include <gtest/gtest.h>

#include <memory>

#include "app/game_resources.h"
#include "core/file_test_util.h"
#include "graphics/material.h"
#include "objects/name_info.h"

namespace
{

using orv_test::cCaptureSink;

// The stage maps over a set of named elements; element 0 is the manager's default.
class StagesTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pOldSink = orv::SetLogSink(&m_Log); }
    void TearDown() override { orv::SetLogSink(m_pOldSink); }

    // Elements for the names, which are also the list parsed; "-" names one the manager lacks.
    void Parse(const std::vector<std::string>& names)
    {
        m_Elements.clear();
        m_Elements.push_back(std::make_unique<cMaterial>("default"));
        for (const std::string& name : names)
            if (name[0] != '-') m_Elements.push_back(std::make_unique<cMaterial>(name));
        auto find = [this](const orv::string& name) -> cMaterial*
        {
            for (const auto& e : m_Elements)
                if (e->m_strName == name) return e.get();
            return m_Elements.front().get();
        };
        ParseStages<cMaterial>(names, find, None(), m_Stages, m_Effects);
    }
    cMaterial* None() const { return m_Elements.front().get(); }
    // The stage vector of a base name as element names.
    std::vector<std::string> Stages(const std::string& base) const
    {
        std::vector<std::string> names;
        auto it = m_Stages.find(base);
        if (it == m_Stages.end()) return names;
        for (const cMaterial* m : it->second)
            names.push_back(m->m_strName);
        return names;
    }

    std::vector<std::unique_ptr<cMaterial>> m_Elements;
    std::map<orv::string, std::vector<cMaterial*>> m_Stages;
    std::map<orv::string, cMaterial*> m_Effects;
    cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
};

TEST_F(StagesTest, StagesByIndexWithGapsFilledFromBelow)
{
    struct Case
    {
        std::vector<std::string> names;
        std::string base;
        std::vector<std::string> stages;
    };
    const Case cases[] = {
        {{"brick_0", "brick_2"}, "brick", {"brick_0", "brick_0", "brick_2"}},
        {{"brick_2"}, "brick", {"default", "default", "brick_2"}},
        {{"stone"}, "stone", {"stone"}},
        {{"brick"}, "brick", {"brick"}},
        // A negative index is stage 0.
        {{"brick_1", "brick_-3"}, "brick", {"brick_-3", "brick_1"}},
        // A later name of the same stage replaces the earlier one.
        {{"rock_1", "rock__1"}, "rock", {"default", "rock__1"}},
        // A name its manager does not know is skipped.
        {{"-brick_0", "brick_1"}, "brick", {"default", "brick_1"}},
    };
    for (const Case& c : cases)
    {
        Parse(c.names);
        EXPECT_EQ(Stages(c.base), c.stages) << c.names.front();
    }
}

TEST_F(StagesTest, EffectVariantsAndTheIndexCap)
{
    Parse({"brick_e_1", "brick_0", "brick_e"});
    ASSERT_EQ(m_Effects.count("brick"), 1u);
    EXPECT_EQ(m_Effects["brick"]->m_strName, "brick_e") << "the later name wins";
    EXPECT_EQ(Stages("brick"), (std::vector<std::string>{"brick_0"}));

    // A huge index would size the vector by it; it is held at the cap, with a warning.
    Parse({"brick_2000000000"});
    EXPECT_EQ(Stages("brick").size(), static_cast<size_t>(c_nNameIndexMax) + 1);
    EXPECT_NE(m_Log.All().find("warning"), std::string::npos) << m_Log.All();
}

TEST(GameResources, BatsAndBackgrounds)
{
    EXPECT_EQ(ListBats({"bat2", "bat1", "bat3_", "battery", "ba", "robot", "bat_x"}),
              (std::vector<std::string>{"bat1", "bat2", "bat_x", "battery"}));
    const std::vector<std::string> backgrounds =
        ListBackgrounds({"back01", "back00", "back001", "bac", "font"});
    EXPECT_EQ(backgrounds, (std::vector<std::string>{"back01", "back001"}));
    EXPECT_EQ(PickBackground({}, 3), "back");
    EXPECT_EQ(PickBackground({"a", "b", "c"}, 4), "b");
    EXPECT_EQ(PickBackground({"a", "b", "c"}, static_cast<unsigned>(-1)), "a") << "an unsigned modulo";
}

TEST(GameResources, SoundTable)
{
    cCaptureSink log;
    orv::cLogSink* old = orv::SetLogSink(&log);
    // Buffer 0 is the default; then the names by buffer index.
    std::vector<std::string> buffers(10, "click");
    buffers[0] = "ball_bat";
    buffers[7] = "ball_bat";
    buffers[3] = "score_add";
    buffers[4] = "typing";
    buffers[5] = "nonsense";
    buffers[8] = "score_add";
    const std::vector<int> table = BuildSoundTable(buffers);
    orv::SetLogSink(old);
    ASSERT_EQ(table.size(), static_cast<size_t>(c_nGameSounds));
    EXPECT_EQ(table[0], 7) << "the default buffer does not count";
    EXPECT_EQ(table[58], 8) << "the later buffer of a name wins";
    EXPECT_EQ(table[1], 0);
    const std::string text = log.All();
    EXPECT_NE(text.find("ParseResources: unusable sound found: nonsense"), std::string::npos) << text;
    EXPECT_EQ(text.find("unusable sound found: click"), std::string::npos);
    EXPECT_EQ(text.find("unusable sound found: typing"), std::string::npos);
    EXPECT_NE(text.find("ParseResources: sound not loaded: 1\n"), std::string::npos);
    EXPECT_EQ(text.find("sound not loaded: 0\n"), std::string::npos);
    EXPECT_EQ(text.find("sound not loaded: 58\n"), std::string::npos);

    // Every game sound has its name: a full set of buffers leaves nothing unloaded.
    std::vector<std::string> all = {"default"};
    for (int n = 0; n < c_nGameSounds; ++n)
        all.push_back(GetGameSoundName(n));
    const std::vector<int> full = BuildSoundTable(all);
    for (int n = 0; n < c_nGameSounds; ++n)
        EXPECT_EQ(full[static_cast<size_t>(n)], n + 1);
    EXPECT_STREQ(GetGameSoundName(0), "ball_bat");
    EXPECT_STREQ(GetGameSoundName(51), "lighting");
    EXPECT_STREQ(GetGameSoundName(58), "score_add");
    EXPECT_EQ(GetGameSoundName(59), nullptr);
}

} // namespace
