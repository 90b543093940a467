// The weapons in play, headless: the bonuses switch them on, the fire button drives them through the
// level's input, and the level's own passes carry the shots to the bricks.
#include <gtest/gtest.h>

#include <vector>

#include "core/input.h"
#include "objects/bullets.h"
#include "objects/weapons_fixture.h"

namespace
{

constexpr int c_nKeySpace = 57;

class WeaponsPlayTest : public orv_test::cWeaponsTest
{
protected:
    // A row of strength-1 bricks at height y, from x0 every 5 units.
    std::vector<unsigned> Row(float x0, float y, int count)
    {
        std::vector<unsigned> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(AddBrick(x0 + 5.0f * static_cast<float>(i), y, 1)->GetId());
        return ids;
    }
    int Standing(const std::vector<unsigned>& ids)
    {
        int n = 0;
        for (unsigned id : ids)
            n += Alive(id) && m_pLevel->GetObject(id)->GetState() != cObject::e_Death;
        return n;
    }
};

TEST_F(WeaponsPlayTest, TheGunHeldDownBreaksTheBricksAboveTheBatUntilItsShotsRunOut)
{
    cBat* bat = AddBat();
    const std::vector<unsigned> above = {AddBrick(0, 0, 1)->GetId(), AddBrick(0, 10, 1)->GetId()};
    const std::vector<unsigned> aside = Row(20, 0, 2); // out of the line of fire
    ASSERT_TRUE(m_pLevel->OnBonus(5));
    EXPECT_GT(bat->GetGunShots(), 0.0f);
    m_pLevel->OnInput(orv::cInput::e_KeyDown, c_nKeySpace);
    Frames(60);
    EXPECT_EQ(Standing(above), 0);
    EXPECT_EQ(Standing(aside), 2);
    m_pLevel->OnInput(orv::cInput::e_KeyUp, c_nKeySpace);
    const float left = bat->GetGunShots();
    Frames(30);
    EXPECT_EQ(bat->GetGunShots(), left) << "letting go stops the fire";

    m_pLevel->OnInput(orv::cInput::e_KeyDown, c_nKeySpace);
    Frames(60 * 10);
    EXPECT_EQ(bat->GetGunShots(), 0.0f);
    EXPECT_EQ(m_pWeapons->bonusEnds, std::vector<int>{5});
    Frames(60);
    EXPECT_EQ(Count(cObject::e_Bullets), 1) << "the gun's object stays with the bat";
    EXPECT_TRUE(static_cast<cBullets*>(m_pLevel->GetObject(bat->GetBulletsId()))->GetBullets().empty())
        << "every bullet ended on a brick or the wall";
}

TEST_F(WeaponsPlayTest, TheLaserAndTheCannonBreakBricksThroughTheLevel)
{
    cBat* bat = AddBat();
    const std::vector<unsigned> column = {AddBrick(0, -10, 1)->GetId(), AddBrick(0, 10, 1)->GetId()};
    ASSERT_TRUE(m_pLevel->OnBonus(7));
    m_pLevel->OnInput(orv::cInput::e_MouseButtonDown, 0);
    Frames(10);
    EXPECT_EQ(Standing(column), 0) << "the beam reaches both";
    EXPECT_EQ(bat->GetLaserShots(), static_cast<float>(gb().nLaser - 1));

    // A column of bricks up the middle of the playfield: wherever the ball lands, one is in the blast.
    std::vector<unsigned> middle;
    for (float y = -18.0f; y <= 18.0f; y += 3.0f)
        middle.push_back(AddBrick(30, y, 1)->GetId());
    bat->SetPosXYZ(30, bat->GetPos().y, 0);
    m_pLevel->OnBonusEnd(7); // no beam up the column
    ASSERT_TRUE(m_pLevel->OnBonus(19));
    m_pLevel->OnInput(orv::cInput::e_KeyDown, c_nKeySpace);
    Frames(60 * 3);
    EXPECT_LT(Standing(middle), static_cast<int>(middle.size()));
    EXPECT_EQ(bat->GetCannonShots(), static_cast<float>(gb().nCannons - 1));
}

} // namespace
