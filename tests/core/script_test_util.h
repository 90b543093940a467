#pragma once
// A script host on a temporary home with the log captured, for the script and Lua API tests.
#include <lua.hpp>

#include "core/script.h"
#include "file_test_util.h"

namespace orv_test
{

class cScriptTest : public cTempHomeTest
{
protected:
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        ASSERT_TRUE(orv::CreateScript());
        L = orv::g_pScript->GetState();
        ASSERT_NE(L, nullptr);
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        if (orv::g_pScript) orv::DestroyScript();
        cTempHomeTest::TearDown();
    }

    // A fresh host, as after start-up.
    void Restart()
    {
        ASSERT_TRUE(orv::DestroyScript());
        ASSERT_TRUE(orv::CreateScript());
        L = orv::g_pScript->GetState();
        m_Log.entries.clear();
    }
    bool Run(const string& chunk) { return orv::g_pScript->DoString(chunk); }
    // A global as text ("nil" when it is not a string or number).
    string Global(const char* name)
    {
        lua_getglobal(L, name);
        const char* s = lua_tostring(L, -1);
        string value = s ? s : "nil";
        lua_pop(L, 1);
        return value;
    }
    // Runs the chunk and returns the global "r" as text.
    string Eval(const string& chunk)
    {
        EXPECT_TRUE(Run(chunk)) << chunk << "\n" << m_Log.All();
        return Global("r");
    }
    // Entries that begin with "warning ".
    std::vector<string> Warnings() const
    {
        std::vector<string> out;
        for (const string& e : m_Log.entries)
            if (e.compare(0, 8, "warning ") == 0) out.push_back(e);
        return out;
    }

    lua_State* L = nullptr;
};

} // namespace orv_test
