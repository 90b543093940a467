#pragma once
// Model-reader tests: a temporary home with {StaticPath} and {AppPath} inside it, the resource and
// scene managers made, and helpers that write generated .3ds files there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/file_test_util.h"
#include "graphics/data_manager_middle.h"
#include "graphics/file3ds.h"
#include "graphics/file3ds_writer.h"
#include "graphics/resource_test_util.h"
#include "graphics/scene.h"

namespace orv_test
{

class cModelTest : public cTempHomeTest
{
protected:
    void SetUp() override
    {
        cTempHomeTest::SetUp();
        MakeDirs(At("data"));
        orv::SetPathVar(orv::e_StaticPath, At("data"));
        m_pManagers.reset(new cResourceManagers(m_Log));
        CreateSceneManager();
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        DestroySceneManager();
        m_pManagers.reset();
        cTempHomeTest::TearDown();
    }

    // Writes the bytes to {StaticPath}/<relative> (folders made) and returns its file name.
    orv::filename Put(const string& relative, const std::vector<unsigned char>& bytes)
    {
        const string path = At("data/" + relative);
        MakeDirs(path.substr(0, path.find_last_of('/')));
        WriteFile(path, string(bytes.begin(), bytes.end()));
        return orv::filename("{StaticPath}/" + relative);
    }
    orv::filename Put(const string& relative, const file3ds::cFileDesc& desc)
    {
        return Put(relative, file3ds::Write(desc));
    }
    // Log entries that contain the text.
    size_t Logged(const string& text) const
    {
        return static_cast<size_t>(std::count_if(m_Log.entries.begin(), m_Log.entries.end(),
                                                 [&](const string& e)
                                                 { return e.find(text) != string::npos; }));
    }
    bool LoggedLevel(const char* level) const
    {
        for (const string& e : m_Log.entries)
            if (e.compare(0, std::char_traits<char>::length(level), level) == 0) return true;
        return false;
    }

    std::unique_ptr<cResourceManagers> m_pManagers;
};

// An open file that closes itself.
struct cOpen3DS
{
    explicit cOpen3DS(const orv::filename& file) : p(cDataManagerMiddle::OpenFile3DS(file)) {}
    // The bytes as if read from a file.
    explicit cOpen3DS(const std::vector<unsigned char>& bytes)
        : p(orv::OpenFile3DSBytes("{StaticPath}/memory.3ds", bytes))
    {
    }
    ~cOpen3DS()
    {
        if (p) cDataManagerMiddle::CloseFile3DS(p);
    }
    cOpen3DS(const cOpen3DS&) = delete;
    cOpen3DS& operator=(const cOpen3DS&) = delete;
    orv::cFile3DS* p;
};

// A mesh object of one triangle (or more vertices, spread along x) at height z.
inline file3ds::cMeshDesc SmallMesh(const string& name, unsigned vertices = 3, float z = 0.0f)
{
    file3ds::cMeshDesc m;
    m.strName = name;
    for (unsigned i = 0; i < vertices; ++i)
        m.Points.push_back(vec3(static_cast<float>(i), static_cast<float>(i % 2), z));
    for (unsigned i = 0; i + 2 < vertices; ++i)
        m.Faces.push_back(
            {static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2)});
    return m;
}

inline ::testing::AssertionResult Near(const vec3& a, const vec3& b, float eps = 1e-4f)
{
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult Near(const mat4& a, const mat4& b, float eps = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m[i] - b.m[i]) <= eps))
        {
            ::testing::AssertionResult r = ::testing::AssertionFailure();
            r << "element " << i << ": " << a.m[i] << " != " << b.m[i] << "\n";
            for (int k = 0; k < 16; ++k)
                r << a.m[k] << (k % 4 == 3 ? "\n" : " ");
            return r;
        }
    return ::testing::AssertionSuccess();
}

} // namespace orv_test
