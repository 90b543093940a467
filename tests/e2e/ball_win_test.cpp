// A level won by the ball, with no developer key: the scripted player clicks through the menus with
// the pointer and launches the ball at the level's only brick; the brick's points reach the
// high-score table.
#include <sys/stat.h>

#include "program_test_util.h"

namespace
{

using namespace orv_e2e;

// One brick on the ball's way: it is held a little right of the bat's middle and leaves along the line
// from below the bat's middle through itself, up and to the right.
const char* const c_Theme = "; Ball: one brick to break\n"
                            "system{\nversion=1.0\ndelta=0\n}\n"
                            "meshes{\nbrick01\n}\n"
                            "textures{\nred\n}\n"
                            "scenes{\nlevel01\n}\n"
                            "level{\n"
                            "name=One Brick\n"
                            "type=normal\n"
                            "scene=0\n"
                            "wall=-30,-40 -30,34 30,34 30,-40\n"
                            "bricks{\n"
                            "\t17,24,0,0,0,16777215,0,1,0\n"
                            "}\n"
                            "}\n";

// Steps from the end of loading; an await holds the count until its screen is open. Pointer moves
// come a couple of steps before the click that is to land where they went.
const char* const c_Script = "1 await profile_rename\n"
                             "20 point profile_rename ok\n"
                             "22 click left\n"
                             "23 await main\n"
                             "42 point main btStart\n"
                             "44 click left\n" // one theme of one level: it starts at once
                             "45 await impact\n"
                             "77 click left\n" // the ball goes, and the level ends with its brick
                             "78 await statistics\n"
                             "117 point statistics btOk\n"
                             "119 click left\n" // the count at once
                             "130 click left\n" // and on
                             "131 await messagebox\n" // the theme is done
                             "150 point messagebox ok\n"
                             "152 click left\n"
                             "153 await highscores\n"
                             "160 console print('score ' .. theGame:GetScore() .. '\\n')\n"
                             "175 console dump_orv15('gui')\n"
                             "200 key 1\n"
                             "201 await main\n"
                             "220 quit\n";

class cBallWinTest : public cProgramTest
{
protected:
    void SetUp() override
    {
        cProgramTest::SetUp();
        WithoutLeakCheck();
    }
};

TEST_F(cBallWinTest, TheScriptedPlayerWinsALevelByTheBallAndTheTableHoldsItsScore)
{
    ORV_SKIP_UNLESS(HasDisplay(), "no X display");
    UseBundledData("theEngine:EnableConsole(true)\n");
    WriteWindowedSettings();
    std::system(("rm -rf '" + m_Root + "/work/data/theme'").c_str());
    mkdir((m_Root + "/work/data/theme").c_str(), 0700);
    std::ofstream(m_Root + "/work/data/theme/ball.lvs") << c_Theme;
    std::ofstream(m_Root + "/work/drive.txt") << c_Script;
    m_Env["KELVARO_INPUT_SCRIPT"] = m_Root + "/work/drive.txt";

    ASSERT_EQ(Wait(Start()), 0) << Output() << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find("gave up waiting"), std::string::npos) << log;
    EXPECT_EQ(log.find("not understood"), std::string::npos);
    EXPECT_EQ(log.find("no control"), std::string::npos) << log;
    ExpectInOrder(log, {"Open window &#39;main&#39;", "Start level &#39;One Brick&#39;(0) from theme &#39;ball&#39;",
                        "window &#39;statistics&#39; shown", "window &#39;highscores&#39; shown", "score 10<br />"});
    EXPECT_TRUE(IsShownInDump(log, "highscores")) << log;
    // The table: the player, the brick's points, on the theme's only level.
    const std::string table = ReadFile(AppPath() + "/conf/highscore.dat");
    ASSERT_GE(table.size(), 6u) << log;
    const size_t name = static_cast<unsigned char>(table[0]) | static_cast<unsigned char>(table[1]) << 8;
    ASSERT_GE(table.size(), 2 + name + 4);
    int score = 0;
    for (int i = 0; i < 4; ++i)
        score |= static_cast<unsigned char>(table[2 + name + i]) << (8 * i);
    EXPECT_EQ(score, 10) << "one brick of 10 points";
}

} // namespace
