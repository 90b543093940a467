// The console: its lines, history, editing keys, slide, scroll bar and the quads it draws.
#include <gtest/gtest.h>

#include <SDL.h>
#include <lua.hpp>

#include "core/console.h"
#include "core/engine_managers.h"
#include "core/format.h"
#include "core/game.h"
#include "core/input.h"
#include "core/script.h"
#include "file_test_util.h"
#include "game_test_util.h"
#include "graphics/render.h"
#include "graphics/sprite_batch.h"
#include "platform/dinput8.h"
#include "platform/window.h"

namespace
{

using orv::cConsole;
using orv::cInput;
using orv::string;

// Keeps the quads of every flush: texture, colour and the lower left corner of each.
class cSnapshotBatch : public orv::cSpriteBatch
{
public:
    // The position is the lower left corner; the size is taken from the opposite corner.
    struct cQuad
    {
        unsigned texture;
        std::uint32_t color;
        float x, y, w, h;
    };
    // The quads are copied before the base Flush runs, so the snapshot does not depend on what
    // that leaves in the batch. A flush without quads still adds an entry, which lets the tests
    // count flushes by the size of the list.
    void Flush() override
    {
        std::vector<cQuad> quads;
        for (unsigned r = 0; r < GetRunCount(); ++r)
        {
            const cRun& run = GetRun(r);
            // Six vertices make a quad, and the condition admits complete groups alone: a run of
            // 12 from 0 gives v = 0 and 6, and a leftover of fewer than six is skipped.
            for (int v = run.first; v + 5 < run.first + run.count; v += 6)
            {
                const cVertex* q = GetVertices() + v;
                // Corners 0 and 5 of a quad are its lower left and upper right.
                quads.push_back({run.texture, q[0].color, q[0].x, q[0].y, q[5].x - q[0].x, q[5].y - q[0].y});
            }
        }
        flushes.push_back(quads);
        cSpriteBatch::Flush();
    }
    std::vector<std::vector<cQuad>> flushes;
};

// Gives each test a temporary static folder for the history file, and clears the message queue and
// the input test settings, which are shared by the whole process. Input and script managers are
// created by the tests that need them and destroyed here.
class cConsoleTest : public orv_test::cTempHomeTest
{
protected:
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        // The folder must exist before WriteHistory puts a file into it.
        MakeDirs(At("static/conf"));
        orv::SetPathVar(orv::e_StaticPath, At("static"));
        wnd::ResetMessageQueue();
        dinput8::ResetTestConfig();
    }
    void TearDown() override
    {
        // Few tests create these managers, hence the checks. They go before the base fixture is
        // taken down.
        if (orv::g_pInput) orv::DestroyInput();
        if (orv::g_pScript) orv::DestroyScript();
        wnd::ResetMessageQueue();
        cTempHomeTest::TearDown();
    }

    // Call it before the console is constructed, since the history is already there right after
    // construction.
    void WriteHistory(const string& text) { WriteFile(At("static/conf/concom.txt"), text); }

    // Print takes a format and eight argument pointers; g_ArgNone fills the unused places. The
    // text itself is the format, so a percent sign in it would not be plain text.
    static void Print(cConsole& console, const char* text)
    {
        console.Print(text, &orv::g_ArgNone, &orv::g_ArgNone, &orv::g_ArgNone, &orv::g_ArgNone,
                      &orv::g_ArgNone, &orv::g_ArgNone, &orv::g_ArgNone, &orv::g_ArgNone);
    }
    static void Type(cConsole& console, const string& text)
    {
        for (char c : text)
            console.OnChar(static_cast<unsigned char>(c));
    }
    // Toggled out and slid all the way.
    static void SlideOut(cConsole& console)
    {
        console.OnKeyDown(cConsole::e_KeyGrave);
        console.Draw(0, 0, 0, 1.0f);
        ASSERT_EQ(console.GetSlide(), 300.0f);
    }
    // Holds a key on the real input manager, as if it were pressed on the keyboard.
    static void Hold(SDL_Scancode code, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        wnd::InjectEvent(e);
        wnd::cMessage msg;
        wnd::PeekMessage(&msg, false);
        orv::g_pInput->Poll(nullptr);
    }
};

// Text without a line end stays open and the next print continues it, as "abc" and "def\n" show.
// Both \r and \n end a line, so "\r\n" leaves an empty line between "a" and "b". An open last line
// such as "three" already counts, while an empty print adds nothing.
TEST_F(cConsoleTest, PrintsBecomeLines)
{
    const struct
    {
        std::vector<const char*> prints;
        std::vector<string> lines;
    } cases[] = {
        {{"abc", "def\n"}, {"abcdef"}},
        {{"a\r\nb\n"}, {"a", "", "b"}},
        {{"one\ntw", "o\nthree"}, {"one", "two", "three"}},
        {{"\n\n"}, {"", ""}},
        {{""}, {}},
    };
    for (const auto& c : cases)
    {
        cConsole console(800, 600, 300);
        for (const char* p : c.prints)
            Print(console, p);
        EXPECT_EQ(console.GetLines(), c.lines) << c.prints[0];
        // After printing, the scroll position equals the number of lines, which means the view is
        // at the newest.
        EXPECT_EQ(console.GetScroll(), static_cast<int>(c.lines.size()));
    }
    // The format is filled with the arguments.
    cConsole console(800, 600, 300);
    // The arguments are passed by address, so they need names and must live until Print returns.
    const orv::cFormatArg n(7), s("x");
    console.Print("%d-%s\n", &n, &s, &orv::g_ArgNone, &orv::g_ArgNone, &orv::g_ArgNone, &orv::g_ArgNone,
                  &orv::g_ArgNone, &orv::g_ArgNone);
    EXPECT_EQ(console.GetLines(), std::vector<string>{"7-x"});
}

// Loading drops the carriage returns and the empty line, which leaves three entries. Tab then
// searches them from the newest to the oldest for one that begins with the typed text.
TEST_F(cConsoleTest, HistoryFromTheFileAndTabCompletesFromTheNewest)
{
    WriteHistory("print(1)\r\n\r\nprint(2)\nreturn\n");
    cConsole console(800, 600, 300);
    EXPECT_EQ(console.GetHistory(), (std::vector<string>{"print(1)", "print(2)", "return"}));
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
    // Hidden: characters and keys other than the toggles go on.
    EXPECT_FALSE(console.OnChar('p'));
    EXPECT_FALSE(console.OnKeyDown(cConsole::e_KeyUp));
    SlideOut(console);

    // "pr" fits both print lines and takes the newer, print(2); "print(1" has to go back to the
    // oldest entry. With no match, or with more text than an entry holds, the input stays as it
    // is.
    const struct
    {
        const char* typed;
        const char* completed;
    } cases[] = {
        {"", "return"}, {"pr", "print(2)"}, {"print(1", "print(1)"}, {"x", "x"}, {"print(1)+", "print(1)+"}};
    for (const auto& c : cases)
    {
        // Character 8 is backspace and deletes before the cursor. The loop ends because typing and
        // completing leave the cursor at the end; with the cursor at 0 and text behind it, it
        // would run forever.
        while (!console.GetInput().empty())
            console.OnChar(8);
        Type(console, c.typed);
        EXPECT_TRUE(console.OnChar(9));
        EXPECT_EQ(console.GetInput(), c.completed) << c.typed;
        EXPECT_EQ(console.GetCursor(), static_cast<int>(console.GetInput().size()));
    }
}

// The walk has one place more than the history: below the newest entry lies an empty line.
TEST_F(cConsoleTest, UpAndDownWalkTheHistory)
{
    WriteHistory("a\nb\n");
    cConsole console(800, 600, 300);
    SlideOut(console);
    console.OnKeyDown(cConsole::e_KeyUp);
    EXPECT_EQ(console.GetInput(), "b");
    console.OnKeyDown(cConsole::e_KeyUp);
    console.OnKeyDown(cConsole::e_KeyUp); // stays at the oldest
    EXPECT_EQ(console.GetInput(), "a");
    EXPECT_EQ(console.GetCursor(), 1);
    console.OnKeyDown(cConsole::e_KeyDown);
    EXPECT_EQ(console.GetInput(), "b");
    console.OnKeyDown(cConsole::e_KeyDown); // past the newest: empty
    EXPECT_EQ(console.GetInput(), "");
    // A second Down on the empty line must not move further, or the single Up after it would not
    // reach "b".
    console.OnKeyDown(cConsole::e_KeyDown);
    EXPECT_EQ(console.GetInput(), "");
    console.OnKeyDown(cConsole::e_KeyUp);
    EXPECT_EQ(console.GetInput(), "b");
}

// The steps run on one console, so each starts from the input and cursor that the step before it
// left. Delete removes the character at the cursor, backspace the one before it, and neither does
// anything at its end of the line.
TEST_F(cConsoleTest, EditingKeysAndCharacters)
{
    cConsole console(800, 600, 300);
    SlideOut(console);
    Type(console, "abcd");
    // A negative number goes to OnChar with its sign removed, so -8 is backspace. The characters
    // `, ~, 1 and 200 are taken but not inserted. With the cursor at 1 in "cd", x goes between the
    // letters, giving "cxd" and cursor 2.
    const struct
    {
        int key; // a key, or -character
        const char* input;
        int cursor;
    } steps[] = {
        {cConsole::e_KeyHome, "abcd", 0},
        {cConsole::e_KeyLeft, "abcd", 0},
        {cConsole::e_KeyDelete, "bcd", 0},
        {cConsole::e_KeyRight, "bcd", 1},
        {-8, "cd", 0},
        {-8, "cd", 0},
        {cConsole::e_KeyEnd, "cd", 2},
        {cConsole::e_KeyDelete, "cd", 2},
        {cConsole::e_KeyRight, "cd", 2},
        {-'`', "cd", 2},
        {-'~', "cd", 2},
        {-1, "cd", 2},
        {-200, "cd", 2},
        {cConsole::e_KeyLeft, "cd", 1},
        {-'x', "cxd", 2},
        {30, "cxd", 2}, // a key the console has no use for: taken all the same
    };
    for (const auto& s : steps)
    {
        EXPECT_TRUE(s.key < 0 ? console.OnChar(-s.key) : console.OnKeyDown(s.key)) << s.key;
        EXPECT_EQ(console.GetInput(), s.input) << s.key;
        EXPECT_EQ(console.GetCursor(), s.cursor) << s.key;
    }
}

TEST_F(cConsoleTest, EnterRunsTheLineAndKeepsItOnce)
{
    // Entered lines are run by the script manager, so it has to exist before Enter is sent.
    ASSERT_TRUE(orv::CreateScript());
    cConsole console(800, 600, 300);
    SlideOut(console);
    // The line counts its own runs in the global n: nil becomes 1, then 2. The result of 2
    // together with a single history entry shows that a repeated line runs again but is not stored
    // again.
    for (int i = 0; i < 2; ++i)
    {
        Type(console, "n = (n or 0) + 1");
        console.OnChar(13);
    }
    console.OnChar(13); // an empty line runs too, and is not kept
    Type(console, "error('boom')");
    console.OnChar(10); // a failing one still enters the history
    EXPECT_EQ(console.GetHistory(), (std::vector<string>{"n = (n or 0) + 1", "error('boom')"}));
    EXPECT_EQ(console.GetInput(), "");
    EXPECT_EQ(console.GetCursor(), 0);
    lua_State* L = orv::g_pScript->GetState();
    lua_getglobal(L, "n");
    EXPECT_EQ(lua_tointeger(L, -1), 2);
    // Takes the value that lua_getglobal pushed off the stack again, leaving the shared Lua state
    // balanced.
    lua_pop(L, 1);
    // The error of the failed line ends up in the log instead of stopping the test.
    EXPECT_NE(m_Log.All().find("boom"), string::npos) << m_Log.All();
    // Up after running recalls the newest.
    console.OnKeyDown(cConsole::e_KeyUp);
    EXPECT_EQ(console.GetInput(), "error('boom')");
}

TEST_F(cConsoleTest, ToggleSlidesAndReversesWhileSliding)
{
    cConsole console(800, 600, 300);
    EXPECT_FALSE(console.Draw(0, 0, 0, 0.1f));
    EXPECT_TRUE(console.OnKeyDown(cConsole::e_KeyKanji));
    EXPECT_EQ(console.GetSlideSpeed(), 600.0f);
    EXPECT_TRUE(console.Draw(0, 0, 0, 0.25f));
    EXPECT_EQ(console.GetSlide(), 150.0f);
    // A line is 12 pixels high, and 150 / 12 is rounded down to 12.
    EXPECT_EQ(console.GetVisibleLines(), 12);
    EXPECT_TRUE(console.OnKeyDown(cConsole::e_KeyGrave)); // back in from where it is
    EXPECT_EQ(console.GetSlideSpeed(), -600.0f);
    console.Draw(0, 0, 0, 0.1f);
    // From 150 the console moves back 600 * 0.1 = 60 pixels.
    EXPECT_EQ(console.GetSlide(), 90.0f);
    console.OnKeyDown(cConsole::e_KeyGrave); // and out again
    console.Draw(0, 0, 0, 2.0f);
    EXPECT_EQ(console.GetSlide(), 300.0f);
    EXPECT_EQ(console.GetSlideSpeed(), 0.0f);
    console.OnKeyDown(cConsole::e_KeyGrave);
    EXPECT_EQ(console.GetSlideSpeed(), -600.0f);
    // Draw tells whether the console is still out, so the call that slides it in completely
    // already returns false.
    EXPECT_FALSE(console.Draw(0, 0, 0, 1.0f));
    EXPECT_TRUE(console.IsHidden());
    EXPECT_EQ(console.GetSlideSpeed(), 0.0f);
}

TEST_F(cConsoleTest, PageKeysWithAndWithoutCtrl)
{
    ASSERT_TRUE(orv::CreateInput());
    cConsole console(800, 600, 300);
    for (int i = 0; i < 40; ++i)
        Print(console, "line\n");
    SlideOut(console);
    ASSERT_EQ(console.GetVisibleLines(), 25);
    console.OnKeyDown(cConsole::e_KeyPageUp);
    EXPECT_EQ(console.GetScroll(), 39);
    // Twenty more presses would lead from 39 to 19, so the stop at 24 is really reached.
    for (int i = 0; i < 20; ++i)
        console.OnKeyDown(cConsole::e_KeyPageUp);
    EXPECT_EQ(console.GetScroll(), 24); // the oldest page is the last it goes to
    console.OnKeyDown(cConsole::e_KeyPageDown);
    EXPECT_EQ(console.GetScroll(), 25);
    // With Ctrl held, one press covers the whole way from 25 to the newest line, and another goes
    // back to the oldest page.
    Hold(SDL_SCANCODE_RCTRL, true);
    console.OnKeyDown(cConsole::e_KeyPageDown);
    EXPECT_EQ(console.GetScroll(), 40);
    console.OnKeyDown(cConsole::e_KeyPageUp);
    EXPECT_EQ(console.GetScroll(), 24);
    Hold(SDL_SCANCODE_RCTRL, false);
    // A print jumps to the newest line.
    Print(console, "new\n");
    EXPECT_EQ(console.GetScroll(), 41);
}

// A repeat needs both halves: OnKeyDown tells the console which key was pressed, and the input
// manager tells it that the key is still down. With the cursor at 0, each Delete removes the first
// letter, so the input shows how many repeats have taken place.
TEST_F(cConsoleTest, HeldKeysRepeatAfterHalfASecond)
{
    ASSERT_TRUE(orv::CreateInput());
    cConsole console(800, 600, 300);
    SlideOut(console);
    Type(console, "abcdefgh");
    console.OnKeyDown(cConsole::e_KeyHome);
    Hold(SDL_SCANCODE_DELETE, true);
    console.OnKeyDown(cConsole::e_KeyDelete);
    EXPECT_EQ(console.GetInput(), "bcdefgh");
    console.Draw(0, 0, 0, 0.3f);
    EXPECT_EQ(console.GetInput(), "bcdefgh");
    console.Draw(0, 0, 0, 0.25f); // 0.55 s after the press
    EXPECT_EQ(console.GetInput(), "cdefgh");
    // Only 0.01 s after the last repeat, which is too soon; the next Draw makes it 0.025 s and
    // brings another one.
    console.Draw(0, 0, 0, 0.01f);
    EXPECT_EQ(console.GetInput(), "cdefgh");
    console.Draw(0, 0, 0, 0.015f);
    EXPECT_EQ(console.GetInput(), "defgh");
    Hold(SDL_SCANCODE_DELETE, false);
    // Half a second would be long enough for a repeat, but the key has been released.
    console.Draw(0, 0, 0, 0.5f);
    EXPECT_EQ(console.GetInput(), "defgh");
}

// The bar's height is the share of the lines that the view holds, and its position rises with the
// number of lines below the view. The y axis points up and the window is 600 high, so the
// console's lower edge lies at 300.
TEST_F(cConsoleTest, ScrollBarOnlyWithLinesAndRoomForThem)
{
    cConsole console(800, 600, 300);
    rectf bar;
    console.OnKeyDown(cConsole::e_KeyGrave);
    console.Draw(0, 0, 0, 1.0f);
    EXPECT_FALSE(console.GetScrollBar(&bar)); // no lines
    for (int i = 0; i < 50; ++i)
        Print(console, "x\n");
    ASSERT_TRUE(console.GetScrollBar(&bar));
    EXPECT_FLOAT_EQ(bar.x, 798.0f);
    EXPECT_FLOAT_EQ(bar.w, 2.0f);
    // 24 of the 50 lines fit above the prompt, so the bar is 144 pixels high.
    EXPECT_FLOAT_EQ(bar.h, 300.0f * 24.0f / 50.0f);
    EXPECT_FLOAT_EQ(bar.y, 300.0f);
    // 25 presses take the scroll position from 50 to 25, just above its lowest value of 24. Half
    // of the lines are then below the view, and the bar moves up by 150 to 450.
    for (int i = 0; i < 25; ++i)
        console.OnKeyDown(cConsole::e_KeyPageUp);
    EXPECT_FLOAT_EQ(bar.y, 300.0f); // the rectangle is a copy
    ASSERT_TRUE(console.GetScrollBar(&bar));
    EXPECT_FLOAT_EQ(bar.y, 300.0f + 300.0f * 25.0f / 50.0f);

    // Hardly out: not one line fits, so no bar (its height would be negative).
    console.OnKeyDown(cConsole::e_KeyGrave);
    // 600 * 0.49 = 294 pixels back leaves 6, less than the 12 of one line.
    console.Draw(0, 0, 0, 0.49f);
    ASSERT_EQ(console.GetVisibleLines(), 0);
    EXPECT_FALSE(console.GetScrollBar(&bar));
    // Few lines: the bar is the whole height at most.
    cConsole few(800, 600, 300);
    Print(few, "one\n");
    few.OnKeyDown(cConsole::e_KeyGrave);
    few.Draw(0, 0, 0, 1.0f);
    ASSERT_TRUE(few.GetScrollBar(&bar));
    // 24 rows for a single line would give 24 times the height, so the height is limited to 300.
    EXPECT_FLOAT_EQ(bar.h, 300.0f);
}

// Draws into a recording batch and checks flushes, positions and colours. The textures 5, 6 and 7
// are arbitrary numbers that tell the two backgrounds and the font apart. A colour code takes up
// no column and applies to the text after it; each line starts in yellow again.
TEST_F(cConsoleTest, DrawsBackgroundsPromptAndLinesSplitAtColourCodes)
{
    cConsole console(800, 600, 300);
    cSnapshotBatch batch;
    console.SetBatch(&batch);
    Print(console, "ab^4cd^\n");
    Print(console, "^7w^0k\n");
    Print(console, "plain\n");
    console.OnKeyDown(cConsole::e_KeyGrave);
    // Brings the console 60 pixels out before the letter is typed. The flushes of this call are
    // thrown away, so the checks below see the second Draw alone.
    console.Draw(5, 6, 7, 0.1f);
    Type(console, "q");
    batch.flushes.clear();
    console.Draw(5, 6, 7, 0.1f); // 120 pixels out: ten lines fit
    ASSERT_EQ(batch.flushes.size(), 4u);
    // The window is 600 high and the console 120 pixels out, so its lower edge is at 600 - 120.
    const float y0 = 480.0f;
    // The two backgrounds over the console's area, then the yellow edge and the bar.
    ASSERT_EQ(batch.flushes[0].size(), 1u);
    EXPECT_EQ(batch.flushes[0][0].texture, 5u);
    EXPECT_EQ(batch.flushes[0][0].y, y0);
    ASSERT_EQ(batch.flushes[1].size(), 1u);
    EXPECT_EQ(batch.flushes[1][0].texture, 6u);
    ASSERT_EQ(batch.flushes[2].size(), 2u);
    EXPECT_EQ(batch.flushes[2][0].color, 0xFFFFFF00u);
    // The edge lies one pixel below the console's area, not inside it.
    EXPECT_EQ(batch.flushes[2][0].y, y0 - 1.0f);
    EXPECT_EQ(batch.flushes[2][1].x, 798.0f);

    // Text: the prompt ">q", the cursor after it, then the lines newest first, upwards.
    const auto& text = batch.flushes[3];
    // Columns are 8 pixels apart and rows 12. The prompt is on the bottom row, so the newest line,
    // "plain", starts at y0 + 12 and the first one printed is at y0 + 36.
    struct
    {
        float x, y;
        std::uint32_t color;
    } expected[] = {
        {0, y0, 0xFFFFFFFF},       {8, y0, 0xFFFFFFFF}, // ">q"
        {16, y0, 0xFFFFFFFF},                           // cursor at position 1
        {0, y0 + 12, 0xFFFFFF00},  {8, y0 + 12, 0xFFFFFF00},  {16, y0 + 12, 0xFFFFFF00}, // "pla"
        {24, y0 + 12, 0xFFFFFF00}, {32, y0 + 12, 0xFFFFFF00},                            // "in"
        {0, y0 + 24, 0xFFFFFFFF},  {8, y0 + 24, 0xFF000000},                             // "w", "k"
        {0, y0 + 36, 0xFFFFFF00},  {8, y0 + 36, 0xFFFFFF00},                             // "ab" yellow
        {16, y0 + 36, 0xFFFF0000}, {24, y0 + 36, 0xFFFF0000},                            // "cd" red
        {32, y0 + 36, 0xFFFF0000}, // the trailing "^" is text
    };
    // Must stop the test on a mismatch, because the loop indexes the expected quads with the size
    // of the drawn ones.
    ASSERT_EQ(text.size(), std::size(expected));
    for (size_t i = 0; i < text.size(); ++i)
    {
        EXPECT_EQ(text[i].texture, 7u) << i;
        EXPECT_EQ(text[i].x, expected[i].x) << i;
        EXPECT_EQ(text[i].y, expected[i].y) << i;
        EXPECT_EQ(text[i].color, expected[i].color) << i;
        // A glyph quad is 12 wide although the columns advance by 8, so neighbouring quads
        // overlap.
        EXPECT_EQ(text[i].w, 12.0f) << i;
    }

    // Hidden again: nothing is drawn.
    console.OnKeyDown(cConsole::e_KeyGrave);
    batch.flushes.clear();
    EXPECT_FALSE(console.Draw(5, 6, 7, 1.0f));
    EXPECT_TRUE(batch.flushes.empty());
    // Barely out: backgrounds and edge, no text yet and no bar.
    console.OnKeyDown(cConsole::e_KeyGrave);
    console.Draw(5, 6, 7, 0.01f);
    ASSERT_EQ(batch.flushes.size(), 3u);
    // The single quad is the edge; the bar would have been the second one in this flush.
    EXPECT_EQ(batch.flushes[2].size(), 1u);
}

// The application object's console in the frame routine, drawn on a recording device.
class cGameConsoleTest : public orv_test::cGameRecordingTest
{
protected:
    void SetUp() override
    {
        cGameRecordingTest::SetUp();
        InitDevice();
    }
};

// Runs input through the game object's frame with a widget in focus, so that the order of the
// receivers is tested and not just the console.
TEST_F(cGameConsoleTest, WhileOutPressesAreSwallowedAndReleasesPass)
{
    ASSERT_TRUE(orv::HasConsole());
    auto* widget = new orv_test::cRecordingWidget("level");
    m_pGame->SetFocusWidget("level");
    m_pGame->EnableConsole(true);
    m_Input.queued = {{cInput::e_KeyDown, cConsole::e_KeyGrave}};
    RunFrame(0.1);
    RunFrame(0.1); // drawn 60 pixels out
    // The log holds the console through a more general pointer, and the cast gives null if another
    // kind of console is attached.
    auto* console = dynamic_cast<cConsole*>(orv::g_pLog->m_pConsole);
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->IsHidden());
    EXPECT_GT(d3d8gl::RecordLog().Count("DrawPrimitiveUP("), 0u);
    // A press and a release of an ordinary key, followed by a press of Print Screen.
    m_Input.queued = {{cInput::e_KeyDown, 30}, {cInput::e_KeyUp, 30}, {cInput::e_KeyDown, 183}};
    RunFrame(0.1);
    m_pGame->OnChar('z');
    // Of all the events so far, the toggle press included, one release reached the widget. A key
    // that went down before the console came out can therefore still be released in the widget.
    ASSERT_EQ(widget->inputs.size(), 1u);
    EXPECT_EQ(widget->inputs[0].kind, cInput::e_KeyUp);
    EXPECT_EQ(console->GetInput(), "z");
    // Print Screen is the engine's before the console's.
    EXPECT_NE(m_Log.All().find("COM: Creating Screen Shot orv00.png"), string::npos) << m_Log.All();
}

} // namespace
