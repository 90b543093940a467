// The level's sprite effects on their own: captions, beams, lightning frames and flying sprites.
#include <gtest/gtest.h>

#include <string>

#include "core/engine_managers.h"
#include "core/file_test_util.h"
#include "effects/beam_effects.h"
#include "effects/flying_sprites.h"
#include "effects/text_effect.h"
#include "graphics/font.h"
#include "graphics/sprite_batch.h"

namespace
{

using orv::cSpriteBuffer;
using orv::cSpriteVertex;

void Ticks(cTextEffect& e, int n)
{
    for (int i = 0; i < n; ++i)
        e.Tick();
}

TEST(TextEffectTest, AGlyphGrowsHoldsShrinksAndGoesWhileDrifting)
{
    cTextEffect text;
    text.Add("A", 10.0f, 20.0f);
    ASSERT_TRUE(text.IsUsed(0));
    for (int k = 0; k < 6; ++k)
    {
        const cSpriteVertex& v = text.GetQuad(0)[k];
        EXPECT_EQ(v.x, 10.0f);
        EXPECT_EQ(v.y, 20.0f);
        EXPECT_EQ(v.z, 0.0f);
    }
    // Vertex 0 (the lower left corner) and vertex 5 (upper right) after n ticks in all: growth of 29
    // steps, a hold to tick 60, 30 steps of shrinking, with 0.2 down and 0.3 up per tick throughout.
    struct Case
    {
        int tick;
        float half; // the corners' offset from the centre
    };
    const Case cases[] = {{1, 0.05f}, {29, 1.45f}, {30, 1.45f}, {60, 1.45f}, {61, 1.40f}, {90, -0.05f}};
    int done = 0;
    for (const Case& c : cases)
    {
        Ticks(text, c.tick - done);
        done = c.tick;
        ASSERT_TRUE(text.IsUsed(0)) << c.tick;
        const cSpriteVertex* q = text.GetQuad(0);
        const float dy = -0.2f * c.tick, dz = 0.3f * c.tick;
        EXPECT_NEAR(q[0].x, 10.0f - c.half, 1e-3f) << c.tick;
        EXPECT_NEAR(q[0].y, 20.0f - c.half + dy, 1e-3f) << c.tick;
        EXPECT_NEAR(q[0].z, dz, 1e-3f) << c.tick;
        EXPECT_NEAR(q[5].x, 10.0f + c.half, 1e-3f) << c.tick;
        EXPECT_NEAR(q[5].y, 20.0f + c.half + dy, 1e-3f) << c.tick;
        EXPECT_NEAR(text.GetAge(0), 0.033333335f * c.tick, 1e-4f) << c.tick;
    }
    text.Tick(); // tick 91
    EXPECT_FALSE(text.IsUsed(0));
    EXPECT_EQ(text.GetQuad(0)[0].x, 0.0f);
}

TEST(TextEffectTest, GlyphsAreCentredAndAdvanceByTheFontsWidths)
{
    orv::CreateFontManager();
    orv::cFont* font = new orv::cFont("game32x32a");
    font->SetWidth('b', 0.5f);
    cTextEffect text;
    text.Add("abc", 0.0f, 5.0f);
    // The pen starts at x - 0.75 n + 0.75 and moves by width x 1.8.
    EXPECT_FLOAT_EQ(text.GetQuad(0)[0].x, -1.5f);
    EXPECT_FLOAT_EQ(text.GetQuad(1)[0].x, -1.5f + 1.8f);
    EXPECT_FLOAT_EQ(text.GetQuad(2)[0].x, -1.5f + 1.8f + 0.9f);
    // The glyph's cell in the corner order.
    const orv::cSpriteBatch::cGlyph& g = orv::cSpriteBatch::GetGlyph('c');
    const cSpriteVertex* q = text.GetQuad(2);
    EXPECT_EQ(q[0].u, g.u);
    EXPECT_EQ(q[0].v, g.v);
    EXPECT_EQ(q[1].u, g.u + g.w);
    EXPECT_EQ(q[2].v, g.v + g.h);
    EXPECT_EQ(q[5].u, g.u + g.w);
    EXPECT_EQ(q[5].v, g.v + g.h);
    // Bytes above 127 index the table as unsigned.
    text.Add(std::string(1, static_cast<char>(0xE9)), 0.0f, 0.0f);
    EXPECT_EQ(text.GetQuad(3)[0].u, orv::cSpriteBatch::GetGlyph(0xE9).u);
    EXPECT_EQ(text.GetQuad(3)[0].v, orv::cSpriteBatch::GetGlyph(0xE9).v);
    orv::DestroyFontManager();
}

TEST(TextEffectTest, EmptyFullAndClear)
{
    cTextEffect text;
    text.Add("", 1.0f, 1.0f);
    EXPECT_EQ(text.GetUsedRange(), 0u);

    // More glyphs than quads: the rest are skipped, no quad is taken twice.
    text.Add(std::string(cTextEffect::e_Capacity + 40, 'x'), 0.0f, 0.0f);
    EXPECT_EQ(text.GetUsedRange(), cTextEffect::e_Capacity);
    const float last = text.GetQuad(cTextEffect::e_Capacity - 1)[0].x;
    text.Add("y", 100.0f, 100.0f);
    EXPECT_NE(text.GetQuad(0)[0].x, 100.0f);
    EXPECT_EQ(text.GetQuad(cTextEffect::e_Capacity - 1)[0].x, last);

    text.Clear();
    EXPECT_EQ(text.GetUsedRange(), 0u);
    EXPECT_FALSE(text.IsUsed(0));
    text.Add("z", 0.0f, 0.0f);
    EXPECT_EQ(text.GetUsedRange(), 1u);
}

TEST(BeamEffectsTest, PointerAndYoyoScrollTheirQuadsInUse)
{
    cPointerEffect pointer;
    cYoyoEffect yoyo;
    EXPECT_EQ(pointer.m_fBeamHalfWidth, 1.0f);
    const unsigned p = pointer.Alloc(), y = yoyo.Alloc();
    const float pointerUV[6][2] = {{0, 1}, {0, 0}, {2, 1}, {2, 1}, {0, 0}, {2, 0}};
    const float yoyoUV[6][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(pointer.GetQuad(p)[k].u, pointerUV[k][0]);
        EXPECT_EQ(pointer.GetQuad(p)[k].v, pointerUV[k][1]);
        EXPECT_EQ(yoyo.GetQuad(y)[k].u, yoyoUV[k][0]);
        EXPECT_EQ(yoyo.GetQuad(y)[k].v, yoyoUV[k][1]);
    }
    // A freed slot below the range is not scrolled.
    const unsigned spare = pointer.Alloc();
    pointer.Alloc();
    pointer.Free(spare);
    for (int i = 0; i < 100; ++i)
    {
        pointer.Tick();
        yoyo.Tick();
    }
    // Never wrapped back.
    EXPECT_NEAR(pointer.GetQuad(p)[0].u, -3.0f, 1e-3f);
    EXPECT_NEAR(pointer.GetQuad(p)[2].u, -1.0f, 1e-3f);
    EXPECT_EQ(pointer.GetQuad(p)[2].v, 1.0f);
    EXPECT_EQ(pointer.GetQuad(spare)[0].u, 0.0f);
    EXPECT_NEAR(yoyo.GetQuad(y)[0].u, 10.0f, 1e-3f);
    EXPECT_NEAR(yoyo.GetQuad(y)[5].u, 11.0f, 1e-3f);

    // Full: no slot, and the quads in use keep their coordinates.
    cYoyoEffect full;
    for (unsigned i = 0; i < cYoyoEffect::e_Capacity; ++i)
        full.Alloc();
    full.Tick();
    EXPECT_EQ(full.Alloc(), cSpriteBuffer::e_NoSlot);
    EXPECT_NEAR(full.GetQuad(0)[0].u, 0.1f, 1e-6f);
}

TEST(BeamEffectsTest, LightningShowsOneFrameFurtherEachTick)
{
    cLightningEffect lightning;
    EXPECT_EQ(lightning.m_fBeamHalfWidth, 3.0f);
    const unsigned a = lightning.Alloc();
    const unsigned b = lightning.Alloc();
    lightning.SetBeamTo(vec3(0, 0, 0), vec3(0, 50, 0), a);
    // The counter starts at 0 and advances before the coordinates are written.
    const int frames[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1};
    for (int want : frames)
    {
        lightning.Tick();
        EXPECT_EQ(lightning.GetFrame(), want);
        for (unsigned slot : {a, b})
        {
            const cSpriteVertex* q = lightning.GetQuad(slot);
            EXPECT_EQ(q[0].u, want / 16.0f) << want;
            EXPECT_EQ(q[0].v, 0.0f);
            EXPECT_EQ(q[5].u, want / 16.0f + 1.0f / 16.0f) << want;
            EXPECT_EQ(q[5].v, 1.0f);
        }
    }
    // The beam's positions are the user's and stay.
    EXPECT_NEAR(lightning.GetQuad(a)[5].y, 50.0f, 1e-4f);
}

class FlyingSpritesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CreateMenuParticles(&m_Holder)); }
    void TearDown() override { DestroyMenuParticles(&m_Holder); }
    cParticlePool& Smoke() { return m_Holder.m_pSystem->GetSmoke(); }

    cMenuParticleHolder m_Holder;
};

TEST_F(FlyingSpritesTest, ABossFliesWithItsSmokeAndGoesOnTheTickThatArrives)
{
    cBossesEffect bosses(&m_Holder);
    const unsigned slot = bosses.AddBoss(3, 2.0f, vec3(100, 20, 0), vec3(-100, 30, 10), 0.5f);
    ASSERT_EQ(slot, 0u);
    // Frame 3 of 2 x 2: the lower right cell.
    EXPECT_EQ(bosses.GetQuad(slot)[0].u, 0.5f);
    EXPECT_EQ(bosses.GetQuad(slot)[0].v, 0.0f);
    const cEmitterHandle* smoke = bosses.GetSmoke(slot);
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(smoke->GetRecord(), nullptr);
    EXPECT_EQ(Smoke().GetEmitterCount(), 1u);
    EXPECT_EQ(smoke->GetRecord()->m_fInterval, 1.0f / 20.0f);
    EXPECT_EQ(smoke->GetRecord()->m_fLifeMin, 6.0f);
    EXPECT_FALSE(smoke->GetRecord()->m_bFade);
    EXPECT_EQ(smoke->GetRecord()->m_StartColor, 0xC0FFFFFFu);
    EXPECT_EQ(smoke->GetRecord()->m_vPos, vec3(100, 20, 0));

    bosses.Tick();
    const float t = 0.5f * 0.033333335f;
    const vec3 p = vec3(100, 20, 0) * (1.0f - t) + vec3(-100, 30, 10) * t;
    EXPECT_EQ(smoke->GetRecord()->m_vPos, p);
    // Towards -x the picture is mirrored: vertex 0 lies at +x, upright along z.
    const cSpriteVertex& v0 = bosses.GetQuad(slot)[0];
    EXPECT_NEAR(v0.x, p.x + 2.0f, 1e-4f);
    EXPECT_NEAR(v0.y, p.y, 1e-4f);
    EXPECT_NEAR(v0.z, p.z - 2.0f, 1e-4f);

    for (int tick = 2; tick <= 60; ++tick)
        bosses.Tick();
    EXPECT_TRUE(bosses.IsUsed(slot));
    bosses.Tick(); // the 61st
    EXPECT_FALSE(bosses.IsUsed(slot));
    EXPECT_EQ(bosses.GetSmoke(slot), nullptr);
    // The released record goes with the next update of the menu particles.
    EXPECT_EQ(Smoke().GetEmitterCount(), 1u);
    m_Holder.m_pSystem->Update(0.0f);
    EXPECT_EQ(Smoke().GetEmitterCount(), 0u);
}

TEST_F(FlyingSpritesTest, AFullEffectMakesNoBossAndNoSmoke)
{
    cBossesEffect bosses(&m_Holder);
    for (unsigned i = 0; i < cFlyingSpriteEffect::e_Capacity; ++i)
        ASSERT_EQ(bosses.AddBoss(0, 1.0f, vec3(-100, 0, 0), vec3(100, 0, 0), 0.02f), i);
    EXPECT_EQ(bosses.AddBoss(1, 5.0f, vec3(100, 0, 0), vec3(-100, 0, 0), 0.02f), cSpriteBuffer::e_NoSlot);
    EXPECT_EQ(Smoke().GetEmitterCount(), cFlyingSpriteEffect::e_Capacity);
    EXPECT_EQ(bosses.GetProgress(0), 0.0f);

    // RemoveAll ends every boss; the range ends at 1.
    bosses.RemoveAll();
    EXPECT_EQ(bosses.GetUsedRange(), 1u);
    for (unsigned i = 0; i < cFlyingSpriteEffect::e_Capacity; ++i)
        EXPECT_EQ(bosses.GetSmoke(i), nullptr);
    m_Holder.m_pSystem->Update(0.0f);
    EXPECT_EQ(Smoke().GetEmitterCount(), 0u);
}

TEST_F(FlyingSpritesTest, BossesOutliveTheirParticleSystemHarmlessly)
{
    cBossesEffect bosses(&m_Holder);
    bosses.AddBoss(0, 1.0f, vec3(-100, 0, 0), vec3(100, 0, 0), 0.02f);
    DestroyMenuParticles(&m_Holder); // the system goes first; the handles are detached
    EXPECT_FALSE(bosses.GetSmoke(0)->IsAttached());
    bosses.Tick();
    bosses.RemoveAll();
    // Without a system a new boss still flies, with a detached emitter.
    EXPECT_EQ(bosses.AddBoss(0, 1.0f, vec3(-100, 0, 0), vec3(100, 0, 0), 0.02f), 0u);
    ASSERT_NE(bosses.GetSmoke(0), nullptr);
    EXPECT_FALSE(bosses.GetSmoke(0)->IsAttached());
}

TEST(RobotsEffectTest, RobotsFaceTheirFlightAndGoOnArrival)
{
    cRobotsEffect robots;
    const unsigned a = robots.Add(5, 1.0f, vec3(0, 0, 0), vec3(10, 0, 0), 1.0f);
    const unsigned b = robots.Add(0, 1.0f, vec3(4, 4, 4), vec3(4, 4, 4), 1.0f);
    // Frame 5 of 4 x 2: second cell of the lower row.
    EXPECT_EQ(robots.GetQuad(a)[0].u, 0.25f);
    EXPECT_EQ(robots.GetQuad(a)[0].v, 0.0f);
    robots.Tick();
    const float px = 10.0f * 0.033333335f;
    // u along the flight: vertex 0 behind and to the left (side axis d x z = (0, -1, 0)).
    const cSpriteVertex* q = robots.GetQuad(a);
    EXPECT_NEAR(q[0].x, px - 1.0f, 1e-5f);
    EXPECT_NEAR(q[0].y, 1.0f, 1e-5f);
    EXPECT_NEAR(q[5].x, px + 1.0f, 1e-5f);
    EXPECT_NEAR(q[5].y, -1.0f, 1e-5f);
    // Start equal to end: no direction, the quad collapses to the point.
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(robots.GetQuad(b)[k].x, 4.0f);
        EXPECT_EQ(robots.GetQuad(b)[k].z, 4.0f);
    }
    // Speed 1 takes 30 ticks of 0.033333335: the tick that reaches 1 removes it.
    int ticks = 1;
    while (robots.IsUsed(a) && ticks < 100)
    {
        robots.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 30);
    EXPECT_FALSE(robots.IsUsed(b));
}

} // namespace
