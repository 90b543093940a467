#pragma once
// The ball-and-bat arena with boss models: meshes "boss01" .. "boss05" and "tboss" of the thirteen
// parts, each part's surface a box of its own along x, and bodies of the same names with a hull
// sphere first and then one sphere per part, so that bound and part indices differ.
#include <initializer_list>
#include <utility>

#include "ball_bat_fixture.h"
#include "objects/boss.h"
#include "objects/boss_kinds.h"

namespace orv_test
{

// A boss with the phases a test chooses, on the model "tboss", in the band 30 .. 60 above the bat.
class cTestBoss : public cBoss
{
public:
    cTestBoss(cLevel* level, std::initializer_list<std::pair<int, float>> periods) : cBoss(level)
    {
        for (const auto& period : periods)
            SetPeriod(period.first, period.second);
        SetBase("tboss", "tboss");
        SetYRange(30.0f, 60.0f);
    }
};

class cBossTest : public cBallBatTest
{
protected:
    static constexpr float c_fBossRadius = 5.0f;

    void SetUp() override
    {
        cBallBatTest::SetUp();
        cBoss::ResetHitSoundForTests();
        const char* models[] = {"tboss", "boss01", "boss02", "boss03", "boss04", "boss05"};
        for (const char* model : models)
            AddBossModel(model);
        m_pAssets->AddMesh("s300", {"a"});
        m_pAssets->AddMesh("break01", {"a", "b"});
        AddBat();
        m_Log.entries.clear();
    }

    void AddBossModel(const char* name)
    {
        cMesh* mesh =
            m_pAssets->AddMesh(name, {"base", "l_hand", "r_hand", "gun00", "gun01", "gun02", "laser00",
                                      "laser01", "laser02", "shell00", "shell01", "shell02", "shell03"});
        for (size_t i = 0; i < mesh->m_Surfaces.size(); ++i)
        {
            const float x = 2.0f * static_cast<float>(i) - 12.0f;
            mesh->m_Surfaces[i].m_vMin = vec3(x - 0.5f, -1.0f, -1.0f);
            mesh->m_Surfaces[i].m_vMax = vec3(x + 0.5f, 1.0f, 1.0f);
        }
        mesh->m_fRadius = c_fBossRadius;
        m_pAssets->AddMaterial(name);
        cBody* body = new cBody(name, false);
        new cSphere(body, "hull", 4.0f);
        for (int i = 0; i < e_bpCount; ++i)
            new cSphere(body, GetBossPartName(i), 1.0f);
    }

    // A test boss placed and through its first tick (Birth ends at once).
    cTestBoss* MakeBoss(const vec3& pos, std::initializer_list<std::pair<int, float>> periods)
    {
        cTestBoss* boss = new cTestBoss(m_pLevel, periods);
        boss->SetPos(pos);
        boss->Tick();
        return boss;
    }

    // Objects of a type now registered and not dying.
    int CountLive(unsigned type)
    {
        int n = 0;
        for (cLevel::iterator it = m_pLevel->Begin(); it != m_pLevel->End(); ++it)
            n += (*it)->GetType() == type && (*it)->GetState() != cObject::e_Death;
        return n;
    }

    // Ticks and frames of the boss alone until the predicate holds; the steps taken, -1 past `limit`.
    template <class F> int StepBossUntil(cBoss* boss, F done, int limit = 600)
    {
        for (int i = 1; i <= limit; ++i)
        {
            boss->Tick();
            boss->Update(c_fStep);
            if (done()) return i;
        }
        return -1;
    }
};

} // namespace orv_test
