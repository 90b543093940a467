#pragma once
// An environment variable set or removed for a while and then given back as it was, so that a test
// leaves the process's environment as it found it whatever order the tests run in.
#include <cstdlib>
#include <optional>
#include <string>

namespace orv_test
{

class cScopedEnv
{
public:
    // A null value removes the variable.
    cScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name)) m_Old = old;
        Set(value);
    }
    ~cScopedEnv() { Set(m_Old ? m_Old->c_str() : nullptr); }
    cScopedEnv(const cScopedEnv&) = delete;
    cScopedEnv& operator=(const cScopedEnv&) = delete;

    void Set(const char* value)
    {
        if (value)
            setenv(m_Name.c_str(), value, 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};

} // namespace orv_test
