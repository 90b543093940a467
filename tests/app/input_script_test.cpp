// The scripted input of whole-program runs: its lines, the steps that deliver them, and lines it
// cannot read, which are logged and skipped.
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "core/engine_managers.h"
#include "core/game.h"
#include "core/game_test_util.h"
#include "gui/gui.h"
#include "gui/window.h"

namespace
{

using orv::cInput;

// The base fixture supplies the game object m_pGame and the captured log m_Log. The tests drive
// scripts by calling DeliverStep or Append themselves, so no frame has to run and each step can be
// checked alone.
class InputScriptTest : public orv_test::cGameTest
{
protected:
    // The events each of `steps` steps delivers, as "kind:value" words.
    static std::vector<std::string> Run(cInputScript& script, int steps)
    {
        std::vector<std::string> out;
        for (int i = 0; i < steps; ++i)
        {
            // A fresh list for each step keeps the words of one step apart from those of the step
            // before.
            cInput::cEventList events;
            script.DeliverStep(events);
            std::string words;
            for (const cInput::cEvent& e : events)
                words += (words.empty() ? "" : " ") + std::to_string(e.kind) + ":" + std::to_string(e.value);
            // A step without events still adds an empty string, so the result has one entry per
            // step and its index tells which call delivered what.
            out.push_back(words);
        }
        return out;
    }
};

TEST_F(InputScriptTest, RecordsComeAtTheirStepsInOrderAndBadLinesAreSkipped)
{
    // The lines are out of step order on purpose, and one ends in \r\n. Comments and blank lines
    // count in the line numbers of the log, so "2 key 999" is reported as 6.
    cInputScript script("# a comment\n"
                        "3 key 28\n"
                        "1 down 57\r\n"
                        "  \n"
                        "3 up 57\n"
                        "2 key 999\n"
                        "x key 1\n"
                        "2 jump 1\n"
                        "2 quit now\n"
                        "4 key\n");
    // Kind 1 is a key going down and kind 2 a key going up, and "key" gives both in one step. Step
    // 3 has two lines, which keep their order in the text: 28 down, 28 up, then 57 up.
    EXPECT_EQ(Run(script, 4), (std::vector<std::string>{"1:57", "", "1:28 2:28 2:57", ""}));
    EXPECT_TRUE(script.IsDone());
    const std::string log = m_Log.All();
    for (const char* bad : {"line 6 not understood: 2 key 999", "line 7 not understood", "line 8 not understood",
                            "line 9 not understood", "line 10 not understood"})
        EXPECT_NE(log.find(bad), std::string::npos) << bad << "\n" << log;
    // The good second line must not be reported. The space after the number keeps the search from
    // matching a longer number that starts with 2.
    EXPECT_EQ(log.find("line 2 "), std::string::npos);
}

TEST_F(InputScriptTest, PointerRecordsReadPointsControlsButtonsAndTheWheel)
{
    cInputScript script("1 point 400 300\n"
                        "2 point main btStart\n"
                        "3 press right\n"
                        "3 release middle\n"
                        "4 click left\n"
                        "6 wheel -2\n"
                        "7 point 400\n"
                        "7 press thumb\n"
                        "7 wheel 0\n"
                        "7 point main btStart extra\n");
    // The buttons left, right and middle are the codes 0, 1 and 2. "4 click left" becomes two
    // records, a press at step 4 and a release at step 5, so the button stays down across a step.
    // A point given by names keeps both coordinates at 0.
    struct
    {
        unsigned step;
        int kind, code, y;
        const char* text;
        const char* control;
    } const expected[] = {
        {1, cInputScript::e_recPoint, 400, 300, "", ""},  {2, cInputScript::e_recPoint, 0, 0, "main", "btStart"},
        {3, cInputScript::e_recPress, 1, 0, "", ""},      {3, cInputScript::e_recRelease, 2, 0, "", ""},
        {4, cInputScript::e_recPress, 0, 0, "", ""},      {5, cInputScript::e_recRelease, 0, 0, "", ""},
        {6, cInputScript::e_recWheel, -2, 0, "", ""},
    };
    const auto& records = script.GetRecords();
    // This has to stop the test on a mismatch, because the loop uses the record index on the
    // expected table and would read past its end.
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].step, expected[i].step) << i;
        EXPECT_EQ(records[i].kind, expected[i].kind) << i;
        EXPECT_EQ(records[i].code, expected[i].code) << i;
        EXPECT_EQ(records[i].y, expected[i].y) << i;
        EXPECT_EQ(records[i].text, expected[i].text) << i;
        EXPECT_EQ(records[i].control, expected[i].control) << i;
    }
    const std::string log = m_Log.All();
    // The four refused lines are a point with one coordinate, an unknown button, a wheel turn of
    // zero and a named point with a word too many.
    for (const char* bad : {"line 7 not understood", "line 8 not understood", "line 9 not understood",
                            "line 10 not understood"})
        EXPECT_NE(log.find(bad), std::string::npos) << bad << "\n" << log;
    // Without a window the moves go nowhere, and nothing reaches the event list by itself.
    EXPECT_EQ(Run(script, 7), (std::vector<std::string>(7, "")));
    EXPECT_TRUE(script.IsDone());
}

TEST_F(InputScriptTest, AConsoleLineOpensTypesRunsClosesAndAwaitsTheConsole)
{
    // One console line becomes four records, spaced five steps apart: the console key at step 2,
    // the text at 7, the key again at 12 and, also at 12, the wait.
    cInputScript script("2 console e2e.click('main', 'btStart')\n");
    const auto& records = script.GetRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].step, 2u);
    EXPECT_EQ(records[0].code, 41);
    EXPECT_EQ(records[1].step, 7u);
    EXPECT_EQ(records[1].kind, cInputScript::e_recText);
    EXPECT_EQ(records[1].text, "e2e.click('main', 'btStart')\r") << "the carriage return runs the line";
    EXPECT_EQ(records[2].step, 12u);
    EXPECT_EQ(records[2].code, 41);
    // Keys after it wait for the console to slide in: it takes them while it shows.
    EXPECT_EQ(records[3].step, 12u);
    EXPECT_EQ(records[3].kind, cInputScript::e_recAwaitConsole);
}

TEST_F(InputScriptTest, AnAwaitHoldsTheCountUntilItsWindowIsShownAndGivesUpAtItsLimit)
{
    // The window is made hidden and belongs to the GUI, so the script can find it by name but does
    // not yet see it shown.
    orv::cGUI& gui = *m_pGame->m_pGUI;
    (new orv::cWindow(nullptr, &gui))->SetName("stats");
    cInputScript script("1 key 1\n2 await stats\n2 key 2\n4 key 4\n5 await never\n6 key 6\n");
    // Steps 1 and 2, then held at 2 for as long as the window is hidden.
    EXPECT_EQ(Run(script, 5), (std::vector<std::string>{"1:1 2:1", "", "", "", ""}));
    // Three more calls came after the wait began, yet the count still reads 2. Later records
    // therefore keep their distance from the awaited window.
    EXPECT_EQ(script.GetStep(), 2u);
    ASSERT_EQ(gui.ShowWindow("stats"), 0);
    // Shown: the rest of step 2 at once, and the count goes on from there.
    EXPECT_EQ(Run(script, 3), (std::vector<std::string>{"1:2 2:2", "", "1:4 2:4"}));
    EXPECT_NE(m_Log.All().find("window 'stats' shown at step 2"), std::string::npos) << m_Log.All();

    // A window that never comes holds the count for the limit, then the script goes on.
    Run(script, static_cast<int>(cInputScript::c_nAwaitLimit) + 1);
    // The first of these calls goes from step 4 to step 5 and meets the wait, and the others use
    // up the limit. Giving up does not itself advance the count.
    EXPECT_EQ(script.GetStep(), 5u);
    EXPECT_EQ(Run(script, 2), (std::vector<std::string>{"1:6 2:6", ""}));
    EXPECT_NE(m_Log.All().find("gave up waiting for window 'never' at step 5"), std::string::npos);
    EXPECT_TRUE(script.IsDone());
}

TEST_F(InputScriptTest, AfterAConsoleLineTheCountHoldsWhileTheConsoleShows)
{
    ASSERT_TRUE(orv::HasConsole());
    // The console line at step 1 puts its closing key and its wait at step 11, so the key at step
    // 12 is the first record the wait can hold back.
    cInputScript script("1 console x\n12 key 5\n");
    // The opening key lands in a list that Run drops, so the console stays closed until the test
    // opens it.
    Run(script, 1);
    // The frames would open it; here it is opened by hand and has slid part of the way.
    ASSERT_TRUE(orv::ConsoleKeyDown(41));
    orv::DrawConsole(0, 0, 0, 0.1f);
    ASSERT_TRUE(orv::IsConsoleOut());
    // Without the hold, twenty calls from step 1 would run well past step 12.
    Run(script, 20);
    EXPECT_EQ(script.GetStep(), 11u) << "held at the closing step";
    ASSERT_TRUE(orv::ConsoleKeyDown(41));
    orv::DrawConsole(0, 0, 0, 1.0f);
    ASSERT_FALSE(orv::IsConsoleOut());
    // The first call ends the wait at step 11 with no events, and the second delivers step 12.
    EXPECT_EQ(Run(script, 2), (std::vector<std::string>{"", "1:5 2:5"}));
}

TEST_F(InputScriptTest, OnlyAFrameThatRunsAStepAfterArmingDeliversIt)
{
    cInputScript script("1 key 1\n2 key 2\n");
    // The frame time plus the accumulator decides whether a frame runs a step. Here the sum is
    // 0.04, the same as in the last part of the test, so arming is the one thing lacking.
    m_pGame->m_fFrameTime = 0.04f;
    orv::g_fStepAccumulator = 0.0f;
    cInput::cEventList events;
    script.Append(events);
    EXPECT_TRUE(events.empty()) << "not armed: loading is still running";
    script.Arm();
    m_pGame->m_fFrameTime = 0.01f;
    script.Append(events);
    EXPECT_TRUE(events.empty()) << "this frame runs no step";
    EXPECT_EQ(script.GetStep(), 0u);
    // The frame is still 0.01 long, but with 0.03 left over the sum reaches 0.04 and a step runs.
    orv::g_fStepAccumulator = 0.03f;
    script.Append(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value, 1);
    EXPECT_EQ(script.GetStep(), 1u);
    // The accumulator is a global, so it is put back to zero for the tests that follow.
    orv::g_fStepAccumulator = 0.0f;
}

} // namespace
