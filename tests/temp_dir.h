#pragma once
// A temporary folder a test works in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace orv_test
{

// A fresh folder under /tmp, removed with all it holds when the holder goes; Path() is empty when
// none could be made (the failure is reported).
class cTempDir
{
public:
    explicit cTempDir(const std::string& prefix = "orv_test")
    {
        std::string templ = "/tmp/" + prefix + "_XXXXXX";
        if (mkdtemp(&templ[0])) m_Path = templ;
        EXPECT_FALSE(m_Path.empty()) << "no temporary folder " << templ;
    }
    ~cTempDir()
    {
        if (!m_Path.empty())
        {
            EXPECT_EQ(std::system(("rm -rf '" + m_Path + "'").c_str()), 0);
        }
    }
    cTempDir(const cTempDir&) = delete;
    cTempDir& operator=(const cTempDir&) = delete;

    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

} // namespace orv_test
