#pragma once
// Shared pieces of the file-layer tests: a temporary home with the path variables pointing into it,
// a sink that keeps the log entries, and small file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

#include "core/format.h"
#include "core/log.h"
#include "core/paths.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace orv_test
{

using orv::string;

struct cZipEntry
{
    string name;
    string data;
    int method = Z_DEFLATED;
};

// Archives are made with minizip's writer, so no binary fixture is needed.
inline void MakeZip(const string& path, const std::vector<cZipEntry>& entries)
{
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const cZipEntry& e : entries)
    {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                                        e.method ? Z_DEFAULT_COMPRESSION : 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// Every entry as "level sender: text".
class cCaptureSink final : public orv::cLogSink
{
public:
    void Message(const char*, const char* format, const char* level, const char* sender,
                 const orv::cFormatArg* a1, const orv::cFormatArg* a2, const orv::cFormatArg* a3,
                 const orv::cFormatArg* a4) override
    {
        string text;
        orv::FormatString(text, format, a1, a2, a3, a4);
        entries.push_back(string(level) + " " + sender + ": " + text);
    }
    void Print(const char* format, const orv::cFormatArg* const a[8]) override
    {
        string text;
        orv::FormatString(text, format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        entries.push_back(text);
    }
    // All entries joined, for substring checks.
    string All() const
    {
        string all;
        for (const string& e : entries)
            all += e;
        return all;
    }
    std::vector<string> entries;
};

// A fresh folder as HOME and its "Share" as XDG_DATA_HOME, the path variables set from them. When it
// goes, the variables and path variables are given back as they were and the folder is removed.
class cTempHome
{
public:
    explicit cTempHome(const string& prefix = "orv_test_home")
        : m_Dir(prefix), m_Home("HOME", m_Dir.Path().c_str()),
          m_DataHome("XDG_DATA_HOME", (m_Dir.Path() + "/Share").c_str())
    {
        for (int i = 0; i < orv::e_PathVarCount; ++i)
            m_SavedPaths[i] = orv::GetPathVar(i);
        // Without a folder the paths would fall back to the real home: they stay as they were.
        if (!Root().empty()) orv::SetDefaultPathVars();
    }
    ~cTempHome()
    {
        for (int i = 0; i < orv::e_PathVarCount; ++i)
            orv::SetPathVar(i, m_SavedPaths[i]);
    }

    const string& Root() const { return m_Dir.Path(); }

private:
    cTempDir m_Dir;
    cScopedEnv m_Home, m_DataHome;
    string m_SavedPaths[orv::e_PathVarCount];
};

// A temporary home (cTempHome) for each test, the log captured.
class cTempHomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_TempHome.emplace();
        m_Root = m_TempHome->Root();
        ASSERT_FALSE(m_Root.empty());
        m_pOldSink = orv::SetLogSink(&m_Log);
    }
    void TearDown() override
    {
        orv::SetLogSink(m_pOldSink);
        m_TempHome.reset();
    }

    // A path under the temporary root.
    string At(const string& relative) const { return m_Root + "/" + relative; }

    static void WriteFile(const string& path, const string& content)
    {
        std::ofstream out(path, std::ios::binary);
        out << content;
        ASSERT_TRUE(out.good()) << path;
    }
    static string ReadFile(const string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool PathExists(const string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    static void MakeDirs(const string& path)
    {
        ASSERT_EQ(std::system(("mkdir -p '" + path + "'").c_str()), 0);
    }

    string m_Root;
    std::optional<cTempHome> m_TempHome;
    cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
};

} // namespace orv_test
