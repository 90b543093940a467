/*
 * Tests the host that runs Lua for the engine: the print path, loading of files, error reporting,
 * interruption by a close signal, and creation and destruction of the host itself. Most tests run
 * a chunk through the fixture, then compare the globals it left behind and the entries gathered in
 * m_Log. The expected number of warnings matters as much as their text, since one error can pass
 * through more than one reporting hook. The log is shared by everything a test does, so entries
 * are cleared between steps that are counted separately. Chunks that replace hooks or globals are
 * separated by Restart.
 */
#include "core/script.h"

#include <gtest/gtest.h>

#include "core/filename.h"
#include "core/log.h"
#include "core/native_path.h"
#include "platform/window.h"
#include "script_test_util.h"

#include <csignal>

namespace script_test
{
// Not registered with luabind anywhere in these tests, so a lookup of its class has to fail. The
// warnings quote its name with the namespace, so moving or renaming it changes the expected texts.
struct cUnbound
{
    int value = 0;
};
} // namespace script_test

namespace
{

using orv::string;
using ScriptTest = orv_test::cScriptTest;

TEST_F(ScriptTest, PrintJoinsArgumentsWithTabsAndKeepsTheTextIntact)
{
    // The same 6000 characters that string.rep('ab', 3000) makes in the last case, built here
    // without Lua.
    string pairs;
    for (int i = 0; i < 3000; ++i)
        pairs += "ab";
    const struct
    {
        const char* chunk;
        string line;
    } cases[] = {
        {"print(1, nil, 'x')", "1\tnil\tx"},
        {"print()", ""},
        {"print('100%')", "100%"},
        {"print('%d %s %')", "%d %s %"},
        {"print('^4red^7white')", "^4red^7white"}, // colour codes are read by the console and the log
        {"print(true, 2.5, 'a\\n')", "true\t2.5\ta\n"},
        {"print(setmetatable({}, {__tostring = function() return 'obj' end}))", "obj"},
        {"print(string.rep('ab', 3000), 'end')", pairs + "\tend"}, // past any fixed buffer
    };
    for (const auto& c : cases)
    {
        m_Log.entries.clear();
        ASSERT_TRUE(Run(c.chunk)) << c.chunk << m_Log.All();
        // One print call makes one log entry, however many arguments it has. For print() that is a
        // single empty entry, not an absent one.
        ASSERT_EQ(m_Log.entries.size(), 1u) << c.chunk;
        EXPECT_EQ(m_Log.entries[0], c.line) << c.chunk;
    }
}

TEST_F(ScriptTest, PrintGoesThroughTheScriptsPrintFunction)
{
    // A script may take the output over, or drop it.
    EXPECT_EQ(Eval("_ORV_PRINT = function(s) r = '[' .. s .. ']' end print('a', 1)"), "[a\t1]");
    // The replacement only stores the joined line in r, so nothing may reach the log by another
    // way.
    EXPECT_TRUE(m_Log.entries.empty());
    // With the hook set to nil, print drops the line without raising an error, so the chunk still
    // succeeds.
    ASSERT_TRUE(Run("_ORV_PRINT = nil print('gone')"));
    EXPECT_TRUE(m_Log.entries.empty());

    // tostring must give text.
    EXPECT_FALSE(Run("tostring = function() return {} end print(1)"));
    ASSERT_FALSE(Warnings().empty());
    EXPECT_NE(Warnings()[0].find("'tostring' must return a string to 'print'"), string::npos) << m_Log.All();
}

// The console and the HTML log both receive the printed line.
struct cLinesConsole final : public orv::cLogConsole
{
    // Static because the test has no pointer to the console that Make creates, and it reads the
    // lines after DestroyLog.
    static std::vector<string> s_Lines;
    void Print(const char* format, const orv::cFormatArg* a1, const orv::cFormatArg* a2,
               const orv::cFormatArg* a3, const orv::cFormatArg* a4, const orv::cFormatArg* a5,
               const orv::cFormatArg* a6, const orv::cFormatArg* a7, const orv::cFormatArg* a8) override
    {
        string line;
        // Expands the format with its arguments, so the stored line is what a console would show.
        // A printed text wrongly used as a format would come out altered here, which is why the
        // test prints a percent sign.
        orv::FormatString(line, format, a1, a2, a3, a4, a5, a6, a7, a8);
        s_Lines.push_back(line);
    }
    static orv::cLogConsole* Make(float, float, float) { return new cLinesConsole; }
};
std::vector<string> cLinesConsole::s_Lines;

TEST_F(ScriptTest, PrintReachesTheConsoleAndTheHtmlLog)
{
    // The fixture's sink is taken out so that the lines go to the real log. The factory has to be
    // set before CreateLog for the log to get this console.
    orv::SetLogSink(nullptr);
    orv::SetConsoleFactory(&cLinesConsole::Make);
    orv::CreateLog();
    cLinesConsole::s_Lines.clear();
    // The result is kept and asserted only after the log, factory and sink are restored. A failing
    // ASSERT returns from the test at once and would skip that.
    const bool ok = Run("print(1, nil, 'x') print('100%\\n')");
    orv::DestroyLog();
    orv::SetConsoleFactory(nullptr);
    orv::SetLogSink(&m_Log);
    ASSERT_TRUE(ok);

    // Print adds no line end of its own: the first line has none, and the second has the one
    // written in the script. In the HTML the two therefore share a line, and the break comes only
    // after 100%.
    EXPECT_EQ(cLinesConsole::s_Lines, (std::vector<string>{"1\tnil\tx", "100%\n"}));
    const string html = ReadFile(At("Share/vantor/Kelvaro2/_log.html"));
    EXPECT_NE(html.find("1\tnil\tx100%<br />\n"), string::npos) << html;
}

TEST_F(ScriptTest, LoadFileReportsMissingBrokenAndFailingScripts)
{
    // Missing or empty: false, and nothing of the host's own (the file layer names a missing file).
    EXPECT_FALSE(orv::g_pScript->LoadFile(orv::filename(At("missing.lua"))));
    WriteFile(At("empty.lua"), "");
    EXPECT_FALSE(orv::g_pScript->LoadFile(orv::filename(At("empty.lua"))));
    // Other parts may log something about the missing file, so the test rules out only entries
    // that name cScript instead of asking for an empty log.
    EXPECT_EQ(m_Log.All().find("cScript"), string::npos) << m_Log.All();
    m_Log.entries.clear();

    // A compile error: Lua's message once, then the file.
    WriteFile(At("syntax.lua"), "x = = 1\n");
    const orv::filename syntax(At("syntax.lua"));
    EXPECT_FALSE(orv::g_pScript->LoadFile(syntax));
    auto w = Warnings();
    ASSERT_EQ(w.size(), 2u) << m_Log.All();
    // rfind with position 0 tests for a prefix. Lua names the chunk after the first line of its
    // source and adds dots where the text was cut, here at the line end.
    EXPECT_EQ(w[0].rfind("warning cScript: [string \"x = = 1...\"]:1: ", 0), 0u) << w[0];
    EXPECT_EQ(w[1], "warning cScript: LoadFile: error in file " + orv::ShownPath(syntax) + "\n");

    // A runtime error: raised (through _ERROR), reported by the run (through _ALERT), then the file.
    // What ran before the error stays.
    m_Log.entries.clear();
    WriteFile(At("runtime.lua"), "before = 1\nundefined_function()\nafter = 1\n");
    const orv::filename runtime(At("runtime.lua"));
    EXPECT_FALSE(orv::g_pScript->LoadFile(runtime));
    w = Warnings();
    ASSERT_EQ(w.size(), 3u) << m_Log.All();
    EXPECT_NE(w[0].find(":2: attempt to call global 'undefined_function'"), string::npos) << w[0];
    EXPECT_EQ(w[0], w[1]);
    EXPECT_EQ(w[2], "warning cScript: LoadFile: error in file " + orv::ShownPath(runtime) + "\n");
    EXPECT_EQ(Global("before"), "1");
    EXPECT_EQ(Global("after"), "nil");

    m_Log.entries.clear();
    WriteFile(At("good.lua"), "good = 'yes'");
    EXPECT_TRUE(orv::g_pScript->LoadFile(orv::filename(At("good.lua"))));
    EXPECT_EQ(Global("good"), "yes");
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
}

TEST_F(ScriptTest, LoadFileRefusesPrecompiledChunks)
{
    // Bytecode is not checked by Lua and could crash it: only text runs.
    ASSERT_TRUE(Run("local f = io.open('" + At("binary.lua") +
                    "', 'wb') f:write(string.dump(function() ran = true end)) f:close()"));
    EXPECT_FALSE(orv::g_pScript->LoadFile(orv::filename(At("binary.lua"))));
    // The dumped function would set ran, so nil shows that the bytecode was refused before any of
    // it ran.
    EXPECT_EQ(Global("ran"), "nil");
    const auto w = Warnings();
    ASSERT_EQ(w.size(), 2u) << m_Log.All();
    EXPECT_NE(w[0].find("binary chunk"), string::npos) << w[0];
}

TEST_F(ScriptTest, ErrorsAreReportedWhereTheyAreRaisedAlsoWhenCaught)
{
    // The last field counts warnings, not failures: a caught error still warns once, because
    // reporting happens at the raise. In the result with '#', pcall returns true, 1 and 2, which
    // makes 3. In the yield case the first co() gives 5 and the second 6, joined to 56.
    const struct
    {
        const char* chunk;
        const char* result;
        size_t warnings;
    } cases[] = {
        {"r = tostring(pcall(function() error('boom') end))", "false", 1},
        {"r = select(2, xpcall(function() error('boom', 0) end, function(e) return 'handled ' .. e end))",
         "handled boom", 1},
        {"r = tostring(coroutine.resume(coroutine.create(function() error('boom') end)))", "false", 1},
        // Refusals of resume are results, not errors.
        {"local co = coroutine.create(function() end) coroutine.resume(co) r = select(2, "
         "coroutine.resume(co))",
         "cannot resume dead coroutine", 0},
        {"r = select('#', pcall(function() return 1, 2 end))", "3", 0},
        // pcall stays yieldable.
        {"local co = coroutine.wrap(function() pcall(coroutine.yield, 5) return 6 end) r = co() .. co()",
         "56", 0},
        // The hooks are the script's to replace.
        {"_ERROR = function(m) seen = m end pcall(error, 'x') r = seen", "x", 0},
        {"_ERROR = function() error('again') end r = tostring(pcall(error, 'x'))", "false", 0},
    };
    for (const auto& c : cases)
    {
        // Some chunks replace _ERROR. Without a restart the replacement would still be in force
        // for the next case and spoil its count.
        Restart();
        EXPECT_EQ(Eval(c.chunk), c.result) << c.chunk;
        const auto w = Warnings();
        EXPECT_EQ(w.size(), c.warnings) << c.chunk << "\n" << m_Log.All();
        for (const string& e : w)
            EXPECT_NE(e.find("boom"), string::npos) << e;
    }
}

TEST_F(ScriptTest, ProtectedCallReportsOnceAndLeavesTheMessage)
{
    ASSERT_TRUE(Run("function fails(a) error('bad ' .. a) end function adds(a, b) return a + b end"));
    const int top = lua_gettop(L);
    lua_getglobal(L, "fails");
    lua_pushstring(L, "arg");
    EXPECT_NE(orv::ProtectedCall(L, 1, 0), LUA_OK);
    // The call consumes the function and its argument and leaves only the message, one slot above
    // the old top. The caller has to pop it, or the stack grows with each failure.
    ASSERT_EQ(lua_gettop(L), top + 1);
    EXPECT_NE(string(lua_tostring(L, -1)).find("bad arg"), string::npos);
    lua_pop(L, 1);
    ASSERT_EQ(Warnings().size(), 1u) << m_Log.All();
    EXPECT_NE(Warnings()[0].find("bad arg"), string::npos);

    lua_getglobal(L, "adds");
    lua_pushinteger(L, 2);
    lua_pushinteger(L, 3);
    ASSERT_EQ(orv::ProtectedCall(L, 2, 1), LUA_OK);
    EXPECT_EQ(lua_tointeger(L, -1), 5);
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptTest, BrokenScriptsNeverStopTheHost)
{
    const char* const chunks[] = {
        "error()",
        "error({})",
        "error(setmetatable({}, {__tostring = function() error('no text') end}))",
        "local function f() return 1 + f() end f()",
        "coroutine.wrap(function() error('in wrap') end)()",
        "print(setmetatable({}, {__tostring = function() error('in tostring') end}))",
        "_ALERT = function() error('alert fails') end error('x')",
        "_ALERT = nil error('x')",
        "local t = {} t.x.y = 1",
        "string.rep('x', 1e10)", // refused by the host's allocator
        "setmetatable(_G, {__index = function(t, k) error('strict: ' .. k) end, __newindex = error})",
    };
    for (const char* chunk : chunks)
    {
        // Chunks here replace _ALERT or put a metatable on the globals, which must not leak into
        // the next one.
        Restart();
        // The result is ignored on purpose: the last chunk only installs a metatable and raises
        // nothing. What counts is that the host works afterwards.
        Run(chunk);
        // The host still runs code and reaches its globals.
        EXPECT_TRUE(Run("rawset(_G, 'r', 'alive')")) << chunk;
        EXPECT_EQ(Global("r"), "alive") << chunk;
    }
    // No restart follows the loop, so the strict metatable of the last chunk is still on the
    // globals. A plain assignment to a new global would call error through __newindex; rawset goes
    // past it.
    WriteFile(At("after.lua"), "rawset(_G, 'after', 1)");
    EXPECT_TRUE(orv::g_pScript->LoadFile(orv::filename(At("after.lua"))));
}

// Raises SIGTERM as a kill would, while the script runs.
int RaiseClose(lua_State*)
{
    // raise returns only after the handler has run, so the signal is already pending when the
    // script enters its loop.
    std::raise(SIGTERM);
    return 0;
}

TEST_F(ScriptTest, ACloseSignalEndsAnEndlessScriptThatCatchesEverything)
{
    // Has to come before the first raise: by default SIGTERM ends the process, and the test run
    // with it.
    wnd::InstallCloseSignals();
    lua_register(L, "raise_close", RaiseClose);
    // Lets the check after each chunk size its loop at three times this count, long enough for an
    // interruption that was still active to show.
    lua_pushinteger(L, orv::kInterruptCount);
    lua_setglobal(L, "orv_interrupt_count");
    const char* const chunks[] = {
        "raise_close() while true do end",
        "raise_close() while true do pcall(function() while true do end end) end",
        "raise_close() while true do xpcall(function() while true do end end, function(e) return e end) end",
        "raise_close() while true do local co = coroutine.create(function() while true do end end)\n"
        "  coroutine.resume(co) end",
        "raise_close() local function f() while true do end end for _ = 1, 10 do pcall(f) end r = 'caught'",
    };
    for (const char* chunk : chunks)
    {
        m_Log.entries.clear();
        EXPECT_FALSE(Run(chunk)) << chunk;
        EXPECT_NE(m_Log.All().find("interrupted"), string::npos) << chunk << "\n" << m_Log.All();
        // Ending the script does not use up the signal. It stays pending for the main loop until
        // ResetMessageQueue clears it.
        EXPECT_TRUE(wnd::CloseSignalPending()) << chunk;
        // Once the main loop has taken the signal, scripts run again.
        wnd::ResetMessageQueue();
        EXPECT_TRUE(Run("local n = 0 for i = 1, 3 * orv_interrupt_count do n = n + 1 end r = n > 0"))
            << chunk << "\n"
            << m_Log.All();
    }
    EXPECT_EQ(Global("r"), "nil");
}

TEST_F(ScriptTest, AFailedChunkGivesItsMemoryBack)
{
    const int before = lua_gc(L, LUA_GCCOUNT, 0);
    // About 20 MB held by the chunk when it fails, the way an endless allocation ends.
    EXPECT_FALSE(Run("local t = {} for i = 1, 200000 do t[i] = {i, i, i, i} end error('full')"));
    // LUA_GCCOUNT is in kilobytes, so the allowance is 1 MB against the roughly 20 MB the chunk
    // held. The test starts no collection itself; the memory has to be back when Run returns.
    EXPECT_LT(lua_gc(L, LUA_GCCOUNT, 0), before + 1024);
}

TEST_F(ScriptTest, CreateAndDestroyWarnWhenTheHostAlreadyExistsOrIsGone)
{
    orv::cScript* first = orv::g_pScript;
    EXPECT_FALSE(orv::CreateScript());
    // The refused call leaves the running host in place instead of replacing it.
    EXPECT_EQ(orv::g_pScript, first);
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning CreateScript: Script system already exists\n"}));

    m_Log.entries.clear();
    EXPECT_TRUE(orv::DestroyScript());
    EXPECT_EQ(orv::g_pScript, nullptr);
    EXPECT_FALSE(orv::DestroyScript());
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"text DestroyScript: Ok\n",
                                                  "warning DestroyScript: Script system does not exist\n"}));

    m_Log.entries.clear();
    EXPECT_TRUE(orv::CreateScript());
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"text cScript: CreateScript: Ok\n"}));
}

TEST_F(ScriptTest, StandardLibrariesOfTheEngine)
{
    EXPECT_EQ(
        Eval("r = type(coroutine) .. type(math) .. type(io) .. type(os) .. type(string) .. type(table)"),
        "tabletabletabletabletabletable");
    // The type of an absent global is nil, so the three joined names show that scripts get neither
    // module loading nor the debug library.
    EXPECT_EQ(Eval("r = type(package) .. type(require) .. type(debug)"), "nilnilnil");
}

TEST_F(ScriptTest, RegisterVarOfAnUnregisteredClassWarnsAndMakesNoGlobal)
{
    script_test::cUnbound object;
    orv::g_pScript->RegisterVar("unbound", &object);
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{
                  "warning cScript: RegisterVar: registry->find_class(...): script_test::cUnbound\n"}));
    EXPECT_EQ(Eval("r = type(unbound)"), "nil");

    m_Log.entries.clear();
    const int top = lua_gettop(L);
    orv::push_pointer(L, &object);
    // A failed push still leaves one value, a nil. Callers can therefore pass a fixed argument
    // count to the call that follows.
    EXPECT_EQ(lua_gettop(L), top + 1);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(
        m_Log.entries,
        (std::vector<string>{"warning push_pointer: registry->find_class(...): script_test::cUnbound\n"}));
}

// Needs no fixture, since the names come from typeid alone and no Lua state is involved. With GCC
// and Clang the raw name of int is just i, so the plain spelling shows that the name was
// converted.
TEST(ScriptNames, NativeTypeNamesAreDemangled)
{
    EXPECT_EQ(orv::NativeTypeName(typeid(orv::cScript)), "orv::cScript");
    EXPECT_EQ(orv::NativeTypeName(typeid(script_test::cUnbound)), "script_test::cUnbound");
    EXPECT_EQ(orv::NativeTypeName(typeid(int)), "int");
}

} // namespace
