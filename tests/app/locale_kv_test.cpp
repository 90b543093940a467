// The game texts: every field's default in the record's order, the bonus captions by kind, and a
// locale script replacing texts that every later reader sees.
#include "app/locale_kv.h"

#include <gtest/gtest.h>

#include "core/script_test_util.h"

namespace
{

using orv::string;

// Checks the record of game texts from two sides: as built in C++ and as changed from a Lua
// script. The first two tests build their own cLocaleKV, so they see the defaults whatever has
// happened to the global record. The script tests work on g_LocaleKV itself, because that is the
// record a script's "locale" writes to and C++ code reads from; their fixture saves it before
// binding and puts it back afterwards.
TEST(LocaleKVTest, EveryFieldHasItsNameAndDefaultInOrder)
{
    const struct
    {
        const char* name;
        const char* text;
    } expected[] = {
        {"Easy", "Easy"},
        {"Medium", "Medium"},
        {"Hard", "Hard"},
        {"CongratulationsHeader", "A winner!"},
        {"CongratulationsText",
         "Congratulations!\nYou have beat KV2!\n \nWe hope you\nenjoyed KV2. Try play one\nof the level packs!"},
        {"GameOverHeader", "Oops!"},
        {"GameOverText", " \nGame over!\nTry again."},
        {"GameSaved", " \nGame has been\nsaved."},
        {"ErrorEmptyPlayerName", " \nCan't create a user\nwith no name!"},
        {"ErrorPlayerExist", " \nA user with this\nname already\nexists!"},
        {"ErrorOnePlayer", " \nCan't delete the\nonly player!"},
        {"ConfirmDeletePlayer", "Are you sure you\nwant to delete\nplayer '%s'?"},
        {"ConfirmExitGame", "Are you sure you\nwant to exit\nthe game?"},
        {"BonusSpeedDown", "SPEED DOWN"},
        {"BonusMagnet", "MAGNET"},
        {"BonusTriple", "TRIPLE BALL"},
        {"BonusEnlargeBat", "ENLARGE PADDLE"},
        {"BonusGun", "MACHINE GUN"},
        {"BonusDestroyRobots", "HOMING MISSILES"},
        {"BonusLaser", "LASER"},
        {"BonusDefence", "POWER BALL"},
        {"BonusBigBall", "ENLARGE BALL"},
        {"BonusScore", "POINTS"},
        {"BonusLife", "EXTRA LIFE"},
        {"BonusRobotScore", "ROBOT POINTS"},
        {"BonusBricks", "BONUS BRICKS"},
        {"BonusExplosiveBall", "EXPLOSIVE BALL"},
        {"BonusReflector", "REFLECTOR"},
        {"BonusFlamer", "FLAMETHROWER"},
        {"BonusBatAttraction", "ATTRACTION"},
        {"BonusCannon", "CANNON"},
        {"BonusSpeedUp", "SPEED UP"},
        {"BonusEvilGuard", "DANGERBOTS"},
        {"BonusSmallBall", "SMALL BALL"},
        {"BonusRepairBricks", "REPAIR"},
        {"BonusBombing", "BOMBARDMENT"},
        {"BonusCrazyBall", "CRAZY BALL"},
        {"BonusInvisibleBricks", "INVISIBLE BRICKS"},
        {"BonusBlinkBall", "BLINKING BALL"},
        {"BonusDrunkBall", "DRUNK BALL"},
        {"BonusFreezeRobots", "FREEZE ROBOTS"},
        {"BonusBrickLightning", "LIGHTNING"},
        {"BonusMeteor", "METEOR SHOWER"},
        {"BonusHelp", "FRIENDLY FIRE"},
        {"BonusFlaksOff", "DISABLE CANNONS"},
        {"BonusJumpingBricks", "JUMPING BRICKS"},
    };
    // Keeps the loop below inside both arrays, since it runs to e_FieldCount. A field added to the
    // record without a row here stops the build.
    static_assert(sizeof(expected) / sizeof(expected[0]) == cLocaleKV::e_FieldCount, "one row per field");
    const cLocaleKV texts;
    const cLocaleKV::cField* fields = cLocaleKV::Fields();
    for (int i = 0; i < cLocaleKV::e_FieldCount; ++i)
    {
        EXPECT_STREQ(fields[i].name, expected[i].name) << i;
        // The member pointer from the table reads the text out of this record, so a table entry
        // that pairs a name with the wrong member fails here even when the name itself is right.
        EXPECT_EQ(texts.*fields[i].member, expected[i].text) << expected[i].name;
    }
    // The difficulty names are the players' and the high scores' words.
    EXPECT_EQ(DifficultyText(&texts, 1), "Medium");
}

TEST(LocaleKVTest, BonusCaptionsFollowTheKindsAndSkipTheGaps)
{
    const cLocaleKV texts;
    // Each gap moves the later kinds one further from the order of the captions: ROBOT POINTS is
    // the twelfth caption but kind 13, and JUMPING BRICKS is the thirty-third but kind 36, after
    // the gaps at 12, 28 and 34.
    const struct
    {
        int kind;
        const char* caption; // null: no kind
    } cases[] = {
        {1, "SPEED DOWN"},    {11, "EXTRA LIFE"},        {12, nullptr},           {13, "ROBOT POINTS"},
        {27, "BLINKING BALL"}, {28, nullptr},            {29, "DRUNK BALL"},      {33, "FRIENDLY FIRE"},
        {34, nullptr},        {35, "DISABLE CANNONS"},   {36, "JUMPING BRICKS"},  {0, nullptr},
        {37, nullptr},        {-1, nullptr},
    };
    for (const auto& c : cases)
    {
        const string* caption = texts.GetBonusCaption(c.kind);
        EXPECT_EQ(caption ? *caption : string("<none>"), c.caption ? c.caption : "<none>") << c.kind;
    }
}

class LocaleKVScriptTest : public orv_test::cScriptTest
{
protected:
    void SetUp() override
    {
        cScriptTest::SetUp();
        // A full copy, taken before any script can write to the global record.
        m_Saved = g_LocaleKV;
        BindLocaleKVLua(L);
        RegisterLocaleKV();
    }
    void TearDown() override
    {
        // Without this, texts replaced by one test would still be there for the next one in the
        // same process.
        g_LocaleKV = m_Saved;
        cScriptTest::TearDown();
    }
    cLocaleKV m_Saved;
};

TEST_F(LocaleKVScriptTest, AScriptReplacingTextsIsSeenByLaterReaders)
{
    EXPECT_EQ(Eval("r = locale.Hard .. '|' .. locale.BonusJumpingBricks"), "Hard|JUMPING BRICKS");
    // Taken before the script runs: the later check through this pointer passes only if the texts
    // are replaced inside the same record.
    const cDifficultyTexts* words = &g_LocaleKV; // what players and high scores keep
    // The doubled backslash leaves \n for Lua to turn into the line break.
    ASSERT_TRUE(Run("locale.Hard = 'Schwer' locale.BonusMagnet = 'MAGNET!' locale.GameSaved = ' \\nSaved.'"));
    EXPECT_EQ(DifficultyText(words, 2), "Schwer");
    EXPECT_EQ(*g_LocaleKV.GetBonusCaption(2), "MAGNET!");
    EXPECT_EQ(g_LocaleKV.GameSaved, " \nSaved.");
    EXPECT_EQ(g_LocaleKV.Medium, "Medium") << "the others stay";
    EXPECT_TRUE(Warnings().empty());
}

} // namespace
