// A played level's frames (ticks, updates and drawing) allocate nothing, steady ones and those in
// which bricks break and capsules fall: this program counts every heap allocation
// (tests/fixtures/alloc_counter.h replaces the global allocation functions for the whole program, so
// it is a program of its own).
#include <gtest/gtest.h>

#include "fixtures/alloc_counter.h"
#include "fixtures/impact_level.h"
#include "graphics/render.h"
#include "level/brick_batches.h"
#include "platform/d3d8_core.h"
#include "platform/d3d8_record.h"

namespace
{

class SteadyLevelAllocTest : public orv_test::cImpactTest
{
protected:
    void SetUp() override
    {
        cImpactTest::SetUp();
        // Bricks with a second stage: hit, they move to the stage's material and its shared buffer.
        m_Assets.AddMaterial("stone_1");
        m_Assets.FillBrickResources(m_Services.bricks);
        // The recording device without its call log, which would allocate for every call.
        d3d8gl::ResetRecording();
        m_OldFactory = d3d8gl::SetDirect3DFactory(&d3d8gl::RecordDirect3DCreate8);
        orv::CreateRender();
        ASSERT_EQ(orv::g_pRender->Init(orv::cRender::cSettings()), 0);
        orv::g_pRender->m_Viewport = recti(0, 0, 800, 600);
        if (auto* device = dynamic_cast<d3d8gl::cDeviceCore*>(orv::g_pRender->GetDevice()))
            device->SetCallLog(nullptr);
        m_Services.sounds.reserve(1 << 16); // the stand-in's own log
        m_Balls.reserve(64);
    }
    void TearDown() override
    {
        m_pLevel.reset();
        if (orv::g_pRender) orv::g_pRender->Free();
        orv::DestroyRender();
        d3d8gl::SetDirect3DFactory(m_OldFactory);
        cImpactTest::TearDown();
    }
    // The bricks in a closed field, in play with the ball launched and two more added.
    void PlayWithThreeBalls(const std::vector<orv::string>& bricks)
    {
        cThemeLevel record = Record(bricks);
        record.wall = "-40,-40 -40,40 40,40 40,-40 -40,-40";
        Feed(record);
        for (int i = 0; i < 3 && m_pLevel->GetState() != e_lvlPlaying; ++i)
            Step();
        ASSERT_EQ(m_pLevel->GetState(), e_lvlPlaying);
        m_pLevel->OnInput(orv::cInput::e_KeyDown, 57);
        m_pLevel->OnBonus(3);
    }
    // A frame as the program runs it: the bat under the lowest ball, a tick, an update, the drawing.
    void Frame()
    {
        cObject* lowest = nullptr;
        for (cBall* ball : BallsInPlay())
            if (!lowest || ball->GetPos().y < lowest->GetPos().y) lowest = ball;
        if (lowest) Bat()->SetPosXYZ(lowest->GetPos().x, m_pLevel->GetBottom(), 0.0f);
        m_pLevel->Tick();
        m_pLevel->Update(c_fStep);
        orv::g_pRender->Begin();
        m_pLevel->Render();
        orv::g_pRender->End();
    }
    size_t ObjectCount() const
    {
        size_t n = 0;
        for (auto it = m_pLevel->Begin(); it != m_pLevel->End(); ++it)
            ++n;
        return n;
    }
    // The balls in play, into a list kept between frames.
    const std::vector<cBall*>& BallsInPlay()
    {
        m_Balls.clear();
        for (cObject* o = m_pLevel->FindFirst(cObject::e_Ball); o != m_pLevel->GetNullObject();
             o = m_pLevel->FindNext())
            m_Balls.push_back(static_cast<cBall*>(o));
        return m_Balls;
    }

    size_t Count(unsigned kind)
    {
        size_t n = 0;
        for (cObject* o = m_pLevel->FindFirst(kind); o != m_pLevel->GetNullObject(); o = m_pLevel->FindNext())
            ++n;
        return n;
    }

    d3d8gl::Direct3DFactory m_OldFactory = nullptr;
    std::vector<cBall*> m_Balls;
};

TEST_F(SteadyLevelAllocTest, FramesWithoutObjectsMadeOrRemovedAllocateNothing)
{
    // Three balls in a closed field among strong bricks set apart, so that the balls reach most of
    // them: a brick hit takes its next stage's material, and with it moves to another shared buffer,
    // all through the run.
    std::vector<orv::string> bricks;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 6; ++column)
            bricks.push_back(std::to_string(-30 + 12 * column + 6 * (row % 2)) + "," + std::to_string(-12 + 5 * row) +
                             ",0,brick,stone,16777215,0,1000,0");
    ASSERT_NO_FATAL_FAILURE(PlayWithThreeBalls(bricks));

    for (int i = 0; i < 300; ++i)
        Frame(); // warm-up: lists, pools and buffers reach their size
    ASSERT_GE(BallsInPlay().size(), 3u);

    long steady = 0, allocations = 0, hits = 0;
    int first = -1; // the first frame that allocated
    for (int i = 0; i < 1500; ++i)
    {
        const size_t objects = ObjectCount(), sounds = m_Services.sounds.size();
        const long before = orv_bench::g_nAllocations;
        Frame();
        const long made = orv_bench::g_nAllocations - before;
        hits += m_Services.sounds.size() != sounds;
        if (ObjectCount() != objects) continue; // an object made or removed
        ++steady;
        allocations += made;
        if (made && first < 0) first = i;
    }
    EXPECT_EQ(allocations, 0) << "the first in frame " << first << " of the count";
    EXPECT_GT(steady, 1000);
    EXPECT_GT(hits, 50) << "the balls kept hitting";
}

TEST_F(SteadyLevelAllocTest, FramesInWhichBricksBreakAndCapsulesFallAllocateNothing)
{
    // Rows of bricks that break at the first hit, each with a capsule: the balls break them all
    // through the run, their pieces fly and their capsules fall to the bat, which follows the lowest
    // ball and catches some. The run ends before the last bricks, whose end would finish the level.
    std::vector<orv::string> bricks;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column)
            bricks.push_back(std::to_string(-30 + 10 * column) + "," + std::to_string(-6 + 4 * row) +
                             ",0,brick,stone,16777215,10,1,0");
    ASSERT_NO_FATAL_FAILURE(PlayWithThreeBalls(bricks));

    m_pLevel->bonuses.reserve(1024); // the recording level's own log
    const size_t weak = 42;
    for (unsigned i = 0; i < cBrickBatches::e_SettleFrames + 4; ++i)
        Frame(); // the first frames size the collision pass and build the still bricks' buffers
    ASSERT_EQ(Count(cObject::e_Brick), weak) << "no brick broken yet";
    const long start = orv_bench::g_nAllocations;
    orv_bench::StartRecording();
    size_t pieces = 0, capsules = 0;
    for (int i = 0; i < 3000 && Count(cObject::e_Brick) > 4; ++i)
    {
        const size_t piecesBefore = Count(cObject::e_MeshBreak), capsulesBefore = Count(cObject::e_Bonus);
        Frame();
        pieces += Count(cObject::e_MeshBreak) > piecesBefore;
        capsules += Count(cObject::e_Bonus) > capsulesBefore;
    }
    orv_bench::StopRecording();
    const long allocations = orv_bench::g_nAllocations - start;
    if (allocations) orv_bench::PrintRecordedStacks();
    EXPECT_EQ(allocations, 0);
    EXPECT_LE(Count(cObject::e_Brick), weak / 2) << "most bricks broke";
    EXPECT_GT(pieces, 10u) << "frames that made pieces";
    EXPECT_GT(capsules, 10u) << "frames that made capsules";
    EXPECT_GT(m_pLevel->bonuses.size(), 1u) << "capsules caught";
}

} // namespace
