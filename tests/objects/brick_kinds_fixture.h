#pragma once
// The brick kinds' level: a four-stage brick mesh "brick" with its 4 x 2 x 2 box body, the skin "stone",
// the fragments "break00", the ball "ball" with its "normal" surface of radius 0.5 and its body, and
// helpers that make bricks of a kind from their lines and balls flying a given way.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/level_fixtures.h"
#include "fixtures/test_assets.h"
#include "graphics/mesh.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/brick.h"

namespace orv_test
{

class cBrickKindsTest : public cEmptyLevelTest
{
protected:
    void SetUp() override
    {
        cEmptyLevelTest::SetUp();
        cBrick::ResetDeathSoundForTests();
        for (const char* name : {"brick", "brick_1", "brick_2", "brick_3"})
            m_Assets.AddMesh(name, {"a"});
        m_Assets.AddMesh("break00", {"a", "b"});
        cMesh* ball = m_Assets.AddMesh("ball", {"normal"});
        ball->m_Surfaces[0].m_fRadius = 0.5f;
        m_Assets.AddMaterial("stone");
        m_Assets.AddMaterial("ball");
        m_Assets.AddBoxBody("brick", vec3(4, 2, 2));
        m_Assets.AddSphereBody("ball", 0.5f);
        m_Assets.FillBrickResources(m_Services.bricks);
        m_Log.entries.clear();
    }
    void TearDown() override { cBrick::ResetDeathSoundForTests(); }

    // A brick of the kind code at (x, y) with the strength and, for the linked kinds, the link field;
    // born and alive.
    template <class T = cBrick>
    T* MakeKind(int kind, float x, float y, float strength, const std::string& extra = "",
                cLevel* level = nullptr)
    {
        cLevel* in = level ? level : m_pLevel;
        const std::string line = std::to_string(x) + "," + std::to_string(y) + ",0,brick,stone,16777215,0," +
                                 std::to_string(strength) + "," + std::to_string(kind) + extra;
        const int id = in->AddBrick(line);
        EXPECT_NE(id, 0) << line;
        cObject* brick = in->GetObject(static_cast<unsigned>(id));
        brick->Tick();
        brick->Tick();
        return static_cast<T*>(brick);
    }
    // A living ball at `pos` flying along `direction` (normalised), coming from where it stands.
    cBall* MakeBall(const vec3& pos, const vec3& direction, bool defence = false, cLevel* level = nullptr)
    {
        cBall* ball = new cBall(level ? level : m_pLevel);
        ball->SetPos(pos);
        ball->SetDirection(vec3(direction).Normalize());
        ball->SetDefence(defence);
        ball->Tick();
        return ball;
    }

    cTestAssetPack m_Assets{m_Log};
};

} // namespace orv_test
