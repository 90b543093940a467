/*
 * Checks the engine's Lua bindings from the script side. Each test runs short chunks in the host
 * behind orv::g_pScript; a chunk leaves its answer in the global `r`, and the answer is compared
 * as text, so several results are often joined into one string. Globals outlive a chunk within a
 * test, which lets a later chunk look at a list that an earlier one made. Misuse has to come back
 * as a logged Lua error, so the failing cases read the log, which is emptied before each of them.
 */
#include "core/engine_api.h"

#include <gtest/gtest.h>

#include "core/filename.h"
#include "core/locale.h"
#include "script_test_util.h"

namespace
{

using orv::string;

// Fixture for a host with the engine API registered. The base SetUp goes first, because the
// registration is made into the host that orv::g_pScript points at.
class EngineApiTest : public orv_test::cScriptTest
{
protected:
    void SetUp() override
    {
        cScriptTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs against a
        // half-registered API.
        ASSERT_TRUE(orv::RegisterEngineAPI(orv::g_pScript));
        m_Log.entries.clear();
    }
    // Runs a chunk that must fail with a Lua error, not stop the host, and mention `text`.
    void ExpectError(const string& chunk, const string& text)
    {
        // Emptied first, so that the text found below comes from this chunk and not from an
        // earlier failure. An empty `text` is found in any log, so such a call checks only that
        // the chunk fails.
        m_Log.entries.clear();
        EXPECT_FALSE(Run(chunk)) << chunk;
        EXPECT_NE(m_Log.All().find(text), string::npos) << chunk << "\n" << m_Log.All();
    }
};

TEST_F(EngineApiTest, StringLists)
{
    EXPECT_EQ(Eval("local l = strlist() r = l:size() .. tostring(l:empty())"), "0true");
    // `l` is a global here, unlike the local above: the chunks below go on using this two-element
    // list. Resizing fills with empty strings, hence nothing between the bars in "a||2".
    EXPECT_EQ(
        Eval("l = strlist() l:resize(2) l:set(0, 'a') r = l:at(0) .. '|' .. l:at(1) .. '|' .. l:size()"),
        "a||2");
    // Outside the list: set changes nothing, at raises.
    EXPECT_EQ(Eval("l:set(2, 'x') l:set(-1, 'y') r = l:size() .. l:at(0) .. l:at(1) .. tostring(l:empty())"),
              "2afalse");
    ExpectError("l:at(2)", "strlist:at: index 2 out of range (size 2)");
    ExpectError("l:at(-1)", "out of range");
    ExpectError("l:resize(-1)", "strlist:resize: size -1 out of range");
    // The refused resize and the two failed reads have left the list at its old size.
    EXPECT_EQ(Eval("r = l:size()"), "2");
}

TEST_F(EngineApiTest, NumberLists)
{
    // The text is the size followed by the elements: 3, then three zeros.
    EXPECT_EQ(Eval("local v = vectori(3) r = v:size() .. v:at(0) .. v:at(1) .. v:at(2)"), "3000");
    // The write to index 9 is dropped without an error, so "205" reads as size 2, element 0 and
    // element 5.
    EXPECT_EQ(
        Eval("local v = vectori() v:resize(2) v:set(1, 5) v:set(9, 1) r = v:size() .. v:at(0) .. v:at(1)"),
        "205");
    EXPECT_EQ(Eval("local v = vectorf(2) v:set(1, 2.5) r = v:at(0) .. ' ' .. v:at(1) .. ' ' .. v:size()"),
              "0 2.5 2");
    ExpectError("vectori(-1)", "out of range");
    ExpectError("vectorf(1e300)", "out of range");
    ExpectError("vectorf(2):at(2)", "vectorf:at: index 2 out of range (size 2)");
    // 1e9 would fit an int, so the limit on a list's size lies below the range of the type.
    ExpectError("vectori(1):resize(1e9)", "vectori:resize: size 1000000000 out of range");
}

// Worked examples: 4294967296 is 2^32 and wraps to 0 in 32 bits, 4294967297 wraps to 1, 0.5 and
// -0.5 truncate to 0, and 1.5 truncates to 1. A check made after such a conversion would accept
// them all, so the range has to be tested on the Lua number itself.
TEST_F(EngineApiTest, ListIndicesThatAliasAnElementAreOutside)
{
    // Numbers an int or unsigned parameter would wrap or truncate onto element 0 or 1.
    const char* const indices[] = {"-1",  "2",     "4294967296", "4294967297", "0.5",  "-0.5",     "1.5",
                                   "0/0", "1e300", "-1e300",     "math.huge",  "2^63", "-2^31 - 1"};
    for (const char* list : {"strlist", "vectorf", "vectori"})
    {
        // A string list needs a quoted Lua literal. The values written later, 'y' and 9, differ
        // from these, so a stray write would show.
        const string value = string(list) == "strlist" ? "'x'" : "7";
        // Put in front of a chunk, this builds a fresh list, so one index cannot affect the test
        // of the next.
        const string make =
            string("l = ") + list + "() l:resize(2) l:set(0, " + value + ") l:set(1, " + value + ") ";
        for (const char* index : indices)
        {
            const string what = string(list) + " " + index;
            ExpectError(make + "l:at(" + index + ")", "out of range");
            // set outside changes nothing, and neither does a refused resize.
            EXPECT_EQ(Eval(make + "l:set(" + index + ", " + (string(list) == "strlist" ? "'y'" : "9") +
                           ") r = l:size() .. l:at(0) .. l:at(1)"),
                      string("2") + (string(list) == "strlist" ? "xx" : "77"))
                << what;
            // 2 is outside a list of two elements but is a valid new size, so it is the one index
            // that resize must not refuse.
            if (string(index) != "2")
            {
                ExpectError(make + "l:resize(" + index + ")", "out of range");
                // Leaves out `make` on purpose: it reads the global list on which the resize was
                // just refused.
                EXPECT_EQ(Eval("r = l:size()"), "2") << what;
            }
        }
    }
    // The same conversions on a constructor's count: 2^32 and 2^40 both wrap to 0 in 32 bits and
    // would quietly give an empty list.
    for (const char* count : {"4294967296", "0.5", "-0.5", "0/0", "math.huge", "2^40"})
    {
        ExpectError(string("vectori(") + count + ")", "out of range");
        ExpectError(string("vectorf(") + count + ")", "out of range");
    }
}

TEST_F(EngineApiTest, RegistrationUnderAGuardOnTheGlobalsKeepsTheGuard)
{
    // A script that guards _G before classes are registered: registration goes through, the guard
    // stays for scripts.
    Restart();
    ASSERT_TRUE(Run("setmetatable(_G, {__newindex = function(_, k) error('new global ' .. k) end,\n"
                    "                  __index = function(_, k) error('no global ' .. k) end})"));
    ASSERT_TRUE(orv::RegisterEngineAPI(orv::g_pScript));
    // A plain `r = ...` would run into the guard, since `r` does not exist yet after the restart;
    // rawset goes past __newindex.
    EXPECT_TRUE(Run("local l = strlist() l:resize(3) rawset(_G, 'r', l:size())")) << m_Log.All();
    EXPECT_EQ(Global("r"), "3");
    ExpectError("fresh = 1", "new global fresh");
    ExpectError("local x = missing", "no global missing");
}

TEST_F(EngineApiTest, AlignmentFlagsAndRectangles)
{
    // The flags are separate bits, so adding two different ones combines them: 1 + 8 = 9.
    EXPECT_EQ(Eval("r = cAlign.Left + cAlign.Top"), "9");
    EXPECT_EQ(Eval("r = table.concat({cAlign.None, cAlign.Left, cAlign.Center, cAlign.Right, cAlign.Top, "
                   "cAlign.Middle, cAlign.Bottom}, ' ')"),
              "0 1 2 4 8 16 32");
    EXPECT_EQ(Eval("r = type(recti(1, 2, 3, 4)) .. type(rectf(0.5, 0, 1, 1))"), "userdatauserdata");
    ExpectError("recti(1, 2)", "No matching overload");
}

TEST_F(EngineApiTest, FileNames)
{
    // Built in C++, so the binding is held against the class itself.
    const orv::filename expected("{StaticPath}/conf/system.lua");
    EXPECT_EQ(Eval("r = filename('{StaticPath}/conf/system.lua'):path()"), expected.path());
    EXPECT_EQ(Eval("local f = filename('{StaticPath}/Conf/System.Lua') r = f:c_str()"), expected.path());
    EXPECT_EQ(
        Eval("local f = filename('data/Conf/System.Lua') r = f:name() .. ' ' .. f:ext() .. ' ' .. f:file()"),
        "system lua system.lua");
    EXPECT_EQ(Eval("local f = filename('data/conf/system.lua') r = f:dir()"),
              orv::filename("data/conf/system.lua").dir());
    EXPECT_EQ(Eval("local f = filename('data/t/wood.png') f:replace_ext('dds') r = f:file()"), "wood.dds");
    EXPECT_EQ(Eval("r = tostring(filename():empty()) .. tostring(filename('a'):empty())"), "truefalse");
    ExpectError("filename(nil)", "No matching overload");
}

TEST_F(EngineApiTest, FilesAndFolders)
{
    WriteFile(At("a.txt"), "abc");
    MakeDirs(At("dir"));
    // The test folder as a quoted Lua string; the chunks join file names to it with `..`.
    const string root = "'" + m_Root + "'";
    // Reads as Open 0, open, Close 0, not open.
    EXPECT_EQ(Eval("local f = cFile() r = f:Open(filename(" + root +
                   " .. '/a.txt'), 'rb') .. tostring(f:IsOpen()) "
                   ".. f:Close() .. tostring(f:IsOpen())"),
              "0true0false");
    EXPECT_EQ(Eval("r = cFile():Open(filename(" + root + " .. '/none.txt'), 'rb')"), "1");
    EXPECT_EQ(Eval("local fs = cFileSystem() r = tostring(fs:Exist(filename(" + root +
                   " .. '/a.txt'))) .. tostring(fs:IsFolder(filename(" + root +
                   " .. '/dir'))) .. tostring(fs:FullAccess(filename(" + root + " .. '/a.txt')))"),
              "truetruetrue");
    EXPECT_EQ(Eval("local fs = cFileSystem() r = tostring(fs:CreateFolder(filename(" + root +
                   " .. '/new'))) .. tostring(fs:CreateFolder(filename(" + root + " .. '/new')))"),
              "truefalse");
    EXPECT_TRUE(PathExists(At("new")));
    EXPECT_EQ(Eval("local fs = cFileSystem() local f = fs:GetFirst(filename(" + root +
                   " .. '/dir')) r = tostring(f:empty())"),
              "true");
    WriteFile(At("dir/only.txt"), "x");
    // The running listing lives in the cFileSystem object, so both calls must use the same `fs`.
    EXPECT_EQ(Eval("local fs = cFileSystem() r = fs:GetFirst(filename(" + root +
                   " .. '/dir')):file() .. tostring(fs:GetNext():empty())"),
              "only.txttrue");
    // A plain Lua string is not converted to a filename.
    ExpectError("cFile():Open('" + m_Root + "/a.txt', 'rb')", "No matching overload");
}

TEST_F(EngineApiTest, ScriptHostFromLua)
{
    WriteFile(At("inner.lua"), "inner = 'ran'");
    // LoadFile runs the file before `inner` is read, so the global it sets is already there.
    EXPECT_EQ(Eval("r = tostring(GetScript():LoadFile(filename('" + m_Root + "/inner.lua'))) .. inner"),
              "trueran");
    EXPECT_EQ(Eval("r = tostring(GetScript():LoadFile(filename('" + m_Root + "/missing.lua')))"), "false");
    // Scripts cannot make a second host.
    ExpectError("cScript()", "cScript");
}

TEST_F(EngineApiTest, EngineTextsAreReadAndWrittenByName)
{
    // The texts are shared by the whole process, so they are put back at the end for other tests.
    const orv::cLocale saved = orv::g_Locale;
    // Registered by address: what a script assigns lands in g_Locale itself, as the C++ checks
    // below rely on.
    orv::g_pScript->RegisterVar("orv_locale", &orv::g_Locale);
    // Each entry pairs a script name with a member pointer, so the loop notices a name bound to
    // another field's text.
    const orv::cLocale::cField* fields = orv::cLocale::Fields();
    for (int i = 0; i < orv::cLocale::e_FieldCount; ++i)
        EXPECT_EQ(Eval(string("r = orv_locale.") + fields[i].name), orv::g_Locale.*fields[i].member)
            << fields[i].name;
    EXPECT_EQ(Eval("r = orv_locale.Player .. '|' .. orv_locale.TransferWait"), "Player|Please wait...");

    ASSERT_TRUE(Run("orv_locale.Ok = 'Fine' orv_locale.MouseWheelDown = 'Wheel down'"));
    EXPECT_EQ(orv::g_Locale.Ok, "Fine");
    EXPECT_EQ(orv::g_Locale.MouseWheelDown, "Wheel down");
    // The message is left open; what counts is the failure and that Ok keeps its text.
    ExpectError("orv_locale.Ok = {}", "");
    EXPECT_EQ(orv::g_Locale.Ok, "Fine");
    orv::g_Locale = saved;
}

TEST_F(EngineApiTest, MisusedBindingsAreLuaErrors)
{
    // Wrong argument types, a missing method, nil passed as the object through a dot call, an
    // assignment over a method, and a call of a number.
    const char* const chunks[] = {
        "GetScript():LoadFile(5)",
        "GetScript():NoSuchMethod()",
        "GetScript().LoadFile(nil, filename('x'))",
        "strlist():at('x')",
        "strlist.at(nil, 0)",
        "filename(1, 2, 3)",
        "local l = strlist() l.size = 5 l:size()",
        "cAlign.Left()",
        "vectori(2):set(0, 'x')",
        "local f = filename('a') f:replace_ext(f)",
    };
    for (const char* chunk : chunks)
    {
        m_Log.entries.clear();
        EXPECT_FALSE(Run(chunk)) << chunk;
        EXPECT_FALSE(Warnings().empty()) << chunk;
        // A further chunk must still run, which shows that the error did not take the host down.
        EXPECT_TRUE(Run("r = 'alive'")) << chunk;
    }
}

} // namespace
