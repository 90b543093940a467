#pragma once
// The ball-and-bat arena for weapon tests: a level that records the bonuses it is told have ended,
// the laser's "fire" track, bricks of the plain kind, stand-ins that move and frames at 60 per second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/animation.h"
#include "objects/ball_bat_fixture.h"
#include "objects/brick.h"

namespace orv_test
{

class cWeaponsLevel : public cLevel
{
public:
    cWeaponsLevel() : cLevel("impact") {}
    bool OnBonusEnd(int kind) override
    {
        bonusEnds.push_back(kind);
        return cLevel::OnBonusEnd(kind);
    }
    std::vector<int> bonusEnds;
};

class cWeaponsTest : public cBallBatTest
{
protected:
    // Frames of the "fire" track: a shot lasts this many ticks.
    static constexpr int c_nFireFrames = 6;

    void SetUp() override
    {
        delete m_pLevel;
        m_pLevel = m_pWeapons = new cWeaponsLevel;
        cBallBatTest::SetUp();
        cAnimations* laser = new cAnimations("laser", false);
        laser->Create("fire", c_nFireFrames);
        m_pAssets->AddMesh("brick", {"a"});
        m_pAssets->AddMesh("break00", {"a"});
        m_pAssets->AddMaterial("stone");
        m_pAssets->AddBoxBody("brick", vec3(4, 2, 2));
        m_pAssets->FillBrickResources(m_Services.bricks);
        cBrick::ResetDeathSoundForTests();
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        cBallBatTest::TearDown();
        cBrick::ResetDeathSoundForTests();
    }

    // A plain brick of the box 4 x 2 at (x, y) with that strength, in the static list.
    cBrick* AddBrick(float x, float y, int strength)
    {
        const int id = m_pLevel->AddBrick(std::to_string(x) + "," + std::to_string(y) +
                                          ",0,brick,stone,16777215,0," + std::to_string(strength) + ",0");
        return static_cast<cBrick*>(m_pLevel->GetObject(static_cast<unsigned>(id)));
    }
    // A stand-in of the type with a sphere of that radius in a collision list.
    cStandIn* AddListed(unsigned type, const vec3& pos, int listKind, float radius = 1.0f)
    {
        cStandIn* object = new cStandIn(m_pLevel, type, radius, listKind);
        object->SetPos(pos);
        return object;
    }
    // Frames at 60 per second, the fixed tick on every second one, as the game loop runs them.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (m_nFrame++ % 2 == 0) m_pLevel->Tick();
            m_pLevel->Update(1.0f / 60.0f);
        }
    }
    int Count(unsigned type) { return m_pLevel->CountObjects(type); }

    cWeaponsLevel* m_pWeapons = nullptr;
    int m_nFrame = 0;
};

} // namespace orv_test
