#pragma once
// The arena with what balls and bats are made of: the meshes, materials and bodies "ball" and "bat",
// the level's pointer and yoyo effects, services whose frame time and sound buffers a test chooses,
// and a level that plays, stepped one tick and one frame at a time. Also the vector checks the object
// tests share.
#include <gtest/gtest.h>

#include <memory>

#include "effects/beam_effects.h"
#include "effects/particle_emitter.h"
#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "graphics/body.h"
#include "graphics/bound.h"
#include "objects/ball.h"
#include "objects/bat.h"
#include "objects/brick.h"

namespace orv_test
{

inline vec3 Unit(vec3 v)
{
    return v.Normalize();
}

inline void ExpectNear(const vec3& actual, const vec3& expected, float eps = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Fake services with a frame time and the buffer of one game sound to give out.
class cBallServices : public cFakeGameServices
{
public:
    int GetSoundBuffer(int sound) const override { return sound == bufferSound ? buffer : 0; }
    float GetMeanFrameTime() const override { return frameTime; }

    float frameTime = 1.0f / 30.0f;
    int bufferSound = -1;
    int buffer = 0;
};

class cBallBatTest : public cArenaTest
{
protected:
    static constexpr float c_fStep = 1.0f / 30.0f;
    // The bat's box "bat": the width along x.
    static constexpr float c_fBatWidth = 20.0f;

    void SetUp() override
    {
        cArenaTest::SetUp();
        cBat::ResetRunCountersForTests();
        m_pAssets.reset(new cTestAssetPack(m_Log));
        m_pAssets->AddMesh("ball", {"normal", "explos"});
        m_pAssets->AddMesh("ball_", {"defence", "crazy"});
        m_pAssets->AddMaterial("ball");
        m_pAssets->AddMaterial("ball_");
        m_pAssets->AddMesh("bat", {"bat", "base", "gun01", "laser01", "cannon"});
        // The bat's laser beam.
        m_pAssets->AddMesh("laser", {"beam"});
        m_pAssets->AddMesh("bat_", {"base", "magnet", "attractor"});
        m_pAssets->AddMaterial("bat");
        m_pAssets->AddMaterial("bat_");
        cBody* bat = new cBody("bat", false);
        new cBox(bat, "bat", vec3(c_fBatWidth, 2.0f, 2.0f));
        new cBox(bat, "base", vec3(c_fBatWidth, 3.0f, 3.0f));
        m_pAssets->AddMesh("brick", {"a"});
        m_pAssets->AddMesh("brick_1", {"a"});
        m_pAssets->AddMaterial("stone");
        m_pAssets->AddBoxBody("brick", vec3(4, 2, 2));
        m_pAssets->FillBrickResources(m_Services.bricks);
        m_pLevel->SetState(e_lvlPlaying);
        m_Services.sounds.clear();
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        m_pLevel->Clear();
        m_pAssets.reset();
    }

    // The body "ball", a sphere of radius 1, made before the first ball unless a test made its own.
    cBall* MakeBall(const vec3& pos, const vec3& direction = vec3(0.0f, 1.0f, 0.0f))
    {
        if (!m_bBallBody) AddBallBody();
        cBall* ball = new cBall(m_pLevel);
        ball->SetPos(pos);
        ball->SetDirection(direction);
        return ball;
    }
    void AddBallBody()
    {
        m_pAssets->AddSphereBody("ball", 1.0f);
        m_bBallBody = true;
    }
    // A ball in e_Life.
    cBall* LiveBall(const vec3& pos, const vec3& direction)
    {
        cBall* ball = MakeBall(pos, direction);
        ball->SetState(cObject::e_Life);
        return ball;
    }
    // A plain brick 4 wide and 2 high at (x, y).
    cBrick* MakeBrick(float x, float y, float strength)
    {
        cBrick* brick = new cBrick(m_pLevel);
        EXPECT_TRUE(brick->SetParams(std::to_string(x) + "," + std::to_string(y) +
                                     ",0,brick,stone,16777215,0," + std::to_string(strength) + ",0"));
        return brick;
    }
    cBat* AddBat()
    {
        if (!m_bBallBody) AddBallBody();
        m_pLevel->AddBat("bat");
        return Bat();
    }
    cBat* Bat() const
    {
        return static_cast<cBat*>(m_pLevel->GetObject(static_cast<unsigned>(m_pLevel->m_BatId)));
    }
    // One tick and one frame of the level.
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            m_pLevel->Tick();
            m_pLevel->Update(c_fStep);
        }
    }
    cPointerEffect& Pointer() const { return *m_pLevel->GetPointerEffect(); }
    cYoyoEffect& Yoyo() const { return *m_pLevel->GetYoyoEffect(); }
    bool Alive(unsigned id) const { return m_pLevel->IsObject(id); }

    cBallServices m_Services; // installed over the harness's while the test runs
    std::unique_ptr<cTestAssetPack> m_pAssets;
    bool m_bBallBody = false;
};

} // namespace orv_test
