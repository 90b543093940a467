// Ownership of objects between the engine and Lua: references handed to scripts and objects that
// scripts construct, through garbage collection and the closing of the state.
#include "core/lua_holder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <luabind/luabind.hpp>

#include "script_test_util.h"

namespace holder_test
{

int g_Live = 0;

struct cThing
{
    explicit cThing(int v = 7) : value(v) { ++g_Live; }
    virtual ~cThing() { --g_Live; }
    int Get() const { return value; }
    int value;
};

// Script-made, then owned by the engine (as a loader is by its queue).
std::vector<std::unique_ptr<cThing>> g_Owner;
struct cKept : cThing
{
    cKept() : cThing(1) { g_Owner.emplace_back(this); }
    int Twice() const { return value * 2; }
};
struct cKeptDerived : cKept
{
    int Thrice() const { return value * 3; }
};

// Script-made and script-owned (as a filename or a list).
struct cOwned : cThing
{
    cOwned() : cThing(2) {}
};

} // namespace holder_test

namespace
{

using namespace holder_test;
using orv::string;

class LuaHolderTest : public orv_test::cScriptTest
{
protected:
    void SetUp() override
    {
        cScriptTest::SetUp();
        g_Live = 0;
        using namespace luabind;
        module(L)[class_<cThing>("cThing").def("Get", &cThing::Get),
                  class_<cKept, bases<cThing>, orv::lua_kept<cKept>>("cKept")
                      .def(constructor<>())
                      .def("Twice", &cKept::Twice),
                  class_<cKeptDerived, bases<cKept>, orv::lua_kept<cKeptDerived>>("cKeptDerived")
                      .def(constructor<>())
                      .def("Thrice", &cKeptDerived::Thrice),
                  class_<cOwned, bases<cThing>>("cOwned").def(constructor<>())];
    }
    void TearDown() override
    {
        cScriptTest::TearDown();
        g_Owner.clear();
    }
    void Collect() { ASSERT_TRUE(Run("collectgarbage() collectgarbage()")); }
};

TEST_F(LuaHolderTest, ScriptMadeObjectsOfKeptClassesSurviveCollectionAndClose)
{
    EXPECT_EQ(
        Eval(
            "local k = cKept() local d = cKeptDerived() r = k:Get() .. k:Twice() .. d:Twice() .. d:Thrice()"),
        "1223");
    ASSERT_EQ(g_Owner.size(), 2u);
    Collect();
    EXPECT_EQ(g_Live, 2);
    // The engine deletes them; closing the state must not.
    ASSERT_TRUE(Run("k = cKept()"));
    ASSERT_TRUE(orv::DestroyScript());
    EXPECT_EQ(g_Live, 3);
    g_Owner.clear();
    EXPECT_EQ(g_Live, 0);
}

TEST_F(LuaHolderTest, ScriptMadeObjectsOfOtherClassesBelongToLua)
{
    ASSERT_TRUE(Run("local o = cOwned() kept = cOwned()"));
    EXPECT_EQ(g_Live, 2);
    Collect();
    EXPECT_EQ(g_Live, 1);
    ASSERT_TRUE(orv::DestroyScript());
    EXPECT_EQ(g_Live, 0);
}

TEST_F(LuaHolderTest, EngineObjectsHandedToLuaAreReferencesOnly)
{
    {
        cThing thing(42); // on the stack: a delete by Lua would be caught by the sanitizer
        cKeptDerived derived;
        g_Owner.back().release(); // owned by this scope here
        orv::g_pScript->RegisterVar("thing", &thing);
        orv::g_pScript->RegisterVar("derived", &derived);
        EXPECT_EQ(Eval("r = thing:Get() .. derived:Thrice() .. derived:Get()"), "4231");

        // Through push_pointer, as the GUI and the game call Lua functions with objects.
        ASSERT_TRUE(Run("function take(o) r = o and o:Get() or 'none' end"));
        for (cThing* p : {&thing, static_cast<cThing*>(nullptr)})
        {
            lua_getglobal(L, "take");
            orv::push_pointer(L, p);
            ASSERT_EQ(orv::ProtectedCall(L, 1, 0), LUA_OK) << m_Log.All();
            EXPECT_EQ(Global("r"), p ? "42" : "none");
        }

        ASSERT_TRUE(Run("thing = nil derived = nil"));
        Collect();
        EXPECT_EQ(g_Live, 2);
        orv::g_pScript->RegisterVar("thing", &thing);
        ASSERT_TRUE(orv::DestroyScript());
        EXPECT_EQ(g_Live, 2);
        EXPECT_EQ(thing.Get(), 42);
    }
    EXPECT_EQ(g_Live, 0);
    g_Owner.clear();
}

TEST_F(LuaHolderTest, LuabindCallsReportErrorsLikeTheHost)
{
    ASSERT_TRUE(
        Run("function fails() error('from luabind call') end function twice(o) return o:Twice() end"));
    EXPECT_THROW(luabind::call_function<void>(L, "fails"), luabind::error);
    lua_settop(L, 0);
    ASSERT_EQ(Warnings().size(), 1u) << m_Log.All();
    EXPECT_NE(Warnings()[0].find("from luabind call"), string::npos);

    cKept* kept = new cKept; // owned by g_Owner
    const int twice = luabind::call_function<int>(L, "twice", kept);
    EXPECT_EQ(twice, 2);
}

TEST_F(LuaHolderTest, ClassesAreFoundByTheirNativeName)
{
    bool noRegistry = true;
    EXPECT_NE(orv::FindClassByName(L, "holder_test::cKept", &noRegistry), nullptr);
    EXPECT_FALSE(noRegistry);
    EXPECT_EQ(orv::FindClassByName(L, "cKept", &noRegistry), nullptr);
    EXPECT_EQ(orv::FindClassByName(L, "holder_test::cKep"), nullptr);
    EXPECT_FALSE(noRegistry);

    // A bare state without luabind has no registry.
    lua_State* bare = luaL_newstate();
    EXPECT_EQ(orv::FindClassByName(bare, "holder_test::cKept", &noRegistry), nullptr);
    EXPECT_TRUE(noRegistry);
    lua_close(bare);
}

} // namespace
