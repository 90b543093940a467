// The level's camera mode: the play mode of the current scene's camera counter, prepared for the
// mode where the frame stands (never rewound), and only stored beyond the counter's modes.
#include <gtest/gtest.h>

#include "fixtures/level_fixtures.h"
#include "graphics/scene.h"

namespace
{

class LevelCameraTest : public orv_test::cEmptyLevelTest
{
protected:
    void SetUp() override
    {
        cEmptyLevelTest::SetUp();
        CreateSceneManager();
        m_pScene = new cScene("level01", false);
        ASSERT_NE(m_pLevel->SetScene("level01"), 0);
    }
    void TearDown() override { DestroySceneManager(); }
    // The counter midway along a camera flight of 30 frames, going backwards.
    cFrameCounter& Midway()
    {
        cFrameCounter& c = m_pScene->m_CameraCounter;
        c.m_nFrameCount = 30;
        c.m_nFrame = 12;
        c.m_fElapsed = 0.02f;
        c.m_nStep = -1;
        return c;
    }

    cScene* m_pScene = nullptr;
};

TEST_F(LevelCameraTest, TheModeIsSetWhereTheFlightStands)
{
    struct cCase
    {
        int mode;
        int step;
        float elapsed;
    };
    // Forward modes go forward and reverse ones backward; "none" drops the gathered time; the
    // ping-pong and every value beyond the modes keep the direction it had.
    const cCase cases[] = {{0, -1, 0.0f},  {1, 1, 0.02f},  {2, -1, 0.02f}, {3, 1, 0.02f},
                           {4, -1, 0.02f}, {5, -1, 0.02f}, {6, -1, 0.02f}, {42, -1, 0.02f}};
    for (const cCase& c : cases)
    {
        cFrameCounter& counter = Midway();
        m_pLevel->SetCameraMode(c.mode);
        EXPECT_EQ(counter.m_nMode, c.mode) << c.mode;
        EXPECT_EQ(counter.m_nFrame, 12) << c.mode << ": never rewound";
        EXPECT_EQ(counter.m_nStep, c.step) << c.mode;
        EXPECT_FLOAT_EQ(counter.m_fElapsed, c.elapsed) << c.mode;
    }
}

TEST_F(LevelCameraTest, WithoutASceneManagerThereIsNothingToSet)
{
    DestroySceneManager();
    m_pLevel->SetCameraMode(3);
    EXPECT_EQ(m_pLevel->GetCurrentCamera(), nullptr);
    CreateSceneManager();
}

} // namespace
