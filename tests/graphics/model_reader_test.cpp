// Models through ReadModel: the first material, the meshes, and normals and bounds through the cache.
#include <zlib.h>

#include <cmath>
#include <cstring>

#include "core/bit_stream.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/native_path.h"
#include "graphics/data_manager.h"
#include "graphics/image.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "graphics/model_cache.h"
#include "graphics/model_shapes.h"
#include "model_test_util.h"

using namespace orv_test;

namespace
{

// The size changes the box's positions but no vertex counts, so models of different sizes have
// caches of equal length. The second material is there to show that ReadModel returns the first.
file3ds::cFileDesc Model(float size = 2.0f)
{
    file3ds::cFileDesc d;
    d.Materials = {{"first", "skin.png", "shine.png"}, {"second", "x.png", ""}};
    d.Meshes = {shapes::MakeBox("box", vec3(), vec3(size, size, size)),
                shapes::MakeSphere("ball", vec3(0, 0, 5), 1.0f, 6, 8)};
    return d;
}

// Flattened in surface and vertex order, so that two reads of a model can be compared exactly with
// ==.
std::vector<vec3> Normals(const cMesh& mesh)
{
    std::vector<vec3> out;
    for (const cMesh::cSurface& s : mesh.m_Surfaces)
        for (const cMesh::cVertex& v : s.m_Vertices)
            out.push_back(v.vNormal);
    return out;
}

} // namespace

class ModelReaderTest : public cModelTest
{
protected:
    // The one cache file of the models in that folder (its name carries the size and CRC), or "".
    static string CacheOf(const string& folder)
    {
        std::vector<string> files;
        orv::cFileSystem fs;
        for (orv::filename f = fs.GetFirst("{AppPath}/cache/" + folder); !f.empty(); f = fs.GetNext())
            if (!fs.IsFolder(f)) files.push_back(f.path());
        // EXPECT, since gtest's ASSERT macros need a function returning void. With several files
        // the test fails but goes on with the first.
        EXPECT_LE(files.size(), 1u);
        return files.empty() ? string() : files[0];
    }
    // Files through the file layer, which finds them whatever the letter case of their folders.
    static string Load(const string& path)
    {
        orv::cBitStream s;
        orv::LoadBitStream(&s, path);
        return string(s.GetData().begin(), s.GetData().begin() + static_cast<long>(s.GetByteCount()));
    }
    static void Save(const string& path, const string& bytes)
    {
        orv::cBitStream s;
        // The cast keeps bytes from 0x80 up from turning negative where char is signed.
        for (char c : bytes)
            s.WriteByte(static_cast<unsigned char>(c));
        ASSERT_EQ(orv::SaveBitStream(&s, path), 0);
    }
};

TEST_F(ModelReaderTest, FirstReadWritesTheCacheTheSecondReadsIt)
{
    const orv::filename file = Put("mesh/model.3ds", Model());
    cMesh first;
    cMaterial material;
    ASSERT_EQ(cDataManagerMiddle::ReadModel(file, &first, &material), 0) << m_Log.All();
    EXPECT_EQ(material.m_strName, "first");
    EXPECT_EQ(material.m_strDiffuse, "skin.png");
    EXPECT_EQ(material.m_strReflection, "shine.png");
    ASSERT_EQ(first.GetSurfaceCount(), 2u);

    const string cache = CacheOf("mesh");
    ASSERT_FALSE(cache.empty());
    const size_t vertices = first.m_Surfaces[0].m_Vertices.size() + first.m_Surfaces[1].m_Vertices.size();
    // Per surface, min, max and centre at 12 bytes and the radius at 4 make 40; each vertex adds a
    // 12-byte normal, and a checksum of 4 bytes closes the file. The vertex positions aren't
    // stored, as they come from the model.
    EXPECT_EQ(Load(cache).size(), 2 * 40 + 12 * vertices + 4);
    const std::vector<unsigned char> bytes = file3ds::Write(Model());
    // The cache path depends on the model's size and CRC-32, so the model is written again in
    // memory to get the same bytes. This needs Write to give equal output for equal input.
    EXPECT_EQ(orv::filename(cache),
              GetModelCachePath(file, bytes.size(), crc32(0, bytes.data(), static_cast<uInt>(bytes.size()))));
    EXPECT_NE(cache.find("model.3ds." + std::to_string(bytes.size()) + "."), string::npos) << cache;

    // Box normals point out of their faces; the sphere's bounds are around its centre.
    EXPECT_TRUE(Near(first.m_Surfaces[0].m_Vertices[0].vNormal, vec3(1, 0, 0)));
    EXPECT_TRUE(Near(first.m_Surfaces[1].m_vCentre, vec3(0, 0, 5)));

    cMesh second;
    m_Log.entries.clear();
    ASSERT_EQ(cDataManagerMiddle::ReadModel(file, &second, nullptr), 0);
    EXPECT_EQ(Normals(second), Normals(first));
    EXPECT_EQ(second.m_Surfaces[1].m_fRadius, first.m_Surfaces[1].m_fRadius);
    // The file has no room for the mesh's own box, so it has to be rebuilt from the surfaces'
    // bounds after reading.
    EXPECT_EQ(second.m_vMax, first.m_vMax);
    EXPECT_EQ(Logged("Unexpected size of cache"), 0u);
}

TEST_F(ModelReaderTest, ADamagedCacheIsRecomputedAndRewritten)
{
    const orv::filename file = Put("mesh/model.3ds", Model());
    cMesh mesh;
    ASSERT_EQ(cDataManagerMiddle::ReadModel(file, &mesh, nullptr), 0);
    const string cache = CacheOf("mesh");
    const string good = Load(cache);

    // One byte too long, with garbage in it: one warning, and the computed values written back.
    Save(cache, string(good.size(), '\x7f') + "x");
    cMesh again;
    m_Log.entries.clear();
    ASSERT_EQ(cDataManagerMiddle::ReadModel(file, &again, nullptr), 0);
    EXPECT_EQ(Logged("warning cDataManagerMiddle: ReadModel. Unexpected size of cache: " + orv::ShownPath(file)), 1u)
        << m_Log.All();
    EXPECT_EQ(Load(cache), good);
    EXPECT_EQ(Normals(again), Normals(mesh));

    // An empty cache is as good as none: no warning.
    Save(cache, "");
    m_Log.entries.clear();
    cMesh third;
    ASSERT_EQ(cDataManagerMiddle::ReadModel(file, &third, nullptr), 0);
    EXPECT_EQ(Logged("Unexpected size of cache"), 0u);
    // The empty file is filled again all the same, though silently.
    EXPECT_EQ(Load(cache), good);
}

TEST_F(ModelReaderTest, ACacheOfTheRightSizeWithDamagedContentsIsRebuilt)
{
    const orv::filename file = Put("mesh/model.3ds", Model());
    cMesh mesh;
    ASSERT_EQ(cDataManagerMiddle::ReadModel(file, &mesh, nullptr), 0);
    const string cache = CacheOf("mesh");
    const string good = Load(cache);
    ASSERT_GT(good.size(), 8u);

    // The checksum of the contents, as the cache's last four bytes (low byte first).
    auto sealed = [](string body)
    {
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        // Low byte first by shifting, whatever the machine's byte order: 0x12345678 is appended as
        // 78 56 34 12.
        for (int shift = 0; shift < 32; shift += 8)
            body += static_cast<char>((crc >> shift) & 0xFF);
        return body;
    };
    const string body = good.substr(0, good.size() - 4);
    string flipped = good;
    flipped[13] = static_cast<char>(flipped[13] ^ 0x10);
    string nan = body, infinite = body;
    const float qnan = std::nanf(""), inf = HUGE_VALF;
    std::memcpy(&nan[0], &qnan, 4);
    // The body ends four bytes before the file does, so this offset is its last float: the z of
    // the last normal.
    std::memcpy(&infinite[good.size() - 8], &inf, 4);
    const struct
    {
        const char* name;
        string bytes;
    } cases[] = {
        {"random bytes", string(good.size(), '\x5a')},
        {"one bit flipped", flipped},
        {"checksum alone damaged", body + "abcd"},
        {"a NaN under a valid checksum", sealed(nan)},
        {"an infinite normal under a valid checksum", sealed(infinite)},
    };
    // If sealing gave anything else, the last two cases would fail on their checksum and never
    // reach the check for finite values.
    ASSERT_EQ(sealed(body), good); // the checksum is what the test computes
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Equal length, so the size check passes and the contents themselves have to give the
        // damage away.
        ASSERT_EQ(c.bytes.size(), good.size());
        Save(cache, c.bytes);
        cMesh again;
        m_Log.entries.clear();
        ASSERT_EQ(cDataManagerMiddle::ReadModel(file, &again, nullptr), 0);
        EXPECT_EQ(Logged("warning cDataManagerMiddle: ReadModel. Damaged cache rebuilt: " + orv::ShownPath(file)), 1u)
            << m_Log.All();
        EXPECT_EQ(Normals(again), Normals(mesh));
        EXPECT_EQ(again.m_Surfaces[1].m_fRadius, mesh.m_Surfaces[1].m_fRadius);
        // Written back whole: the next read takes it without a word.
        EXPECT_EQ(Load(cache), good);
    }
    cMesh last;
    m_Log.entries.clear();
    ASSERT_EQ(cDataManagerMiddle::ReadModel(file, &last, nullptr), 0);
    EXPECT_EQ(Logged("cache"), 0u) << m_Log.All();
}

TEST_F(ModelReaderTest, EditedOrMovedModelsGetTheirOwnCache)
{
    // Same vertex counts, other positions: an old cache of the same length must not be taken.
    cMesh small, big;
    // The second Put replaces the file under the same path; just its contents, and with them the
    // CRC in the cache's name, differ.
    ASSERT_EQ(cDataManagerMiddle::ReadModel(Put("a/model.3ds", Model(2.0f)), &small, nullptr), 0);
    ASSERT_EQ(cDataManagerMiddle::ReadModel(Put("a/model.3ds", Model(6.0f)), &big, nullptr), 0);
    // Half the box's size around the origin: 6 / 2 = 3. The first model's cache would have given
    // 1.
    EXPECT_TRUE(Near(big.m_Surfaces[0].m_vMax, vec3(3, 3, 3)));
    // A model of the same name in another folder.
    cMesh other;
    ASSERT_EQ(cDataManagerMiddle::ReadModel(Put("b/model.3ds", Model(4.0f)), &other, nullptr), 0);
    EXPECT_TRUE(Near(other.m_Surfaces[0].m_vMax, vec3(2, 2, 2)));
    EXPECT_FALSE(CacheOf("b").empty());
    EXPECT_EQ(Logged("Unexpected size of cache"), 0u);
}

TEST_F(ModelReaderTest, MissingFilesAndMissingTargets)
{
    cMesh mesh;
    // Code 2 means the file wasn't found, and the mesh stays empty.
    EXPECT_EQ(cDataManagerMiddle::ReadModel("{StaticPath}/nothing.3ds", &mesh, nullptr), 2);
    EXPECT_EQ(mesh.GetSurfaceCount(), 0u);
    m_Log.entries.clear();
    EXPECT_EQ(cDataManagerMiddle::ReadModel(Put("m.3ds", Model()), nullptr, nullptr), 0);
    EXPECT_TRUE(CacheOf("").empty()); // nothing to cache without a mesh
    EXPECT_FALSE(LoggedLevel("warning")) << m_Log.All();
}

TEST_F(ModelReaderTest, ModelPathsOutsideTheStaticFolderStayInsideTheCache)
{
    const orv::string cache = orv::filename(orv::GetPathVar(orv::e_AppPath) + "/cache/").path();
    // A climbing absolute path, a drive letter with a dot folder, and a path climbing out of the
    // static folder.
    for (const char* path : {"/elsewhere/../../model.3ds", "c:/x/./y.3ds", "{StaticPath}/../z.3ds"})
    {
        const orv::string p = GetModelCachePath(path, 3, 0x12ab).path();
        // The prefix alone proves little, as a path can start with the cache folder and then climb
        // out of it; the next check rules out such steps. Paths come back with backslashes.
        EXPECT_EQ(p.compare(0, cache.size(), cache), 0) << p;
        EXPECT_EQ(p.find("\\..\\"), string::npos) << p;
    }
    // Below the static folder the relative path is kept, then come the size in decimal and the CRC
    // as eight hex digits: 0x12ab gives 000012ab.
    EXPECT_NE(GetModelCachePath("{StaticPath}/m/x.3ds", 3, 0x12ab).path().find("cache\\m\\x.3ds.3.000012ab"),
              string::npos);
}

TEST_F(ModelReaderTest, TexturesPreferPngAndNeedAnImageExtension)
{
    orv::cImage image;
    image.Create(1, 2, orv::cImage::e_RGB, 2);
    for (const char* name : {"data/tex/wood.png", "data/tex/wood.jpg"})
    {
        MakeDirs(At("data/tex"));
        ASSERT_EQ(orv::cDataManager::WritePNG(&image, At(name)), 0);
    }
    // Three files now share the base name, one of them not an image; a request without an
    // extension has to settle on an image and register it as wood.
    WriteFile(At("data/tex/wood.tex"), "woodScript = 1");
    EXPECT_EQ(cDataManagerMiddle::ReadTexture("{StaticPath}/tex/wood"), 0);
    ASSERT_NE(orv::g_pTextureManager->Find("wood"), 0u);
    // 2 means that no file fits; 3 below means that the file exists but its extension isn't an
    // image's, and then no texture is registered.
    EXPECT_EQ(cDataManagerMiddle::ReadTexture("{StaticPath}/tex/none"), 2);
    WriteFile(At("data/tex/notes.txt"), "text");
    EXPECT_EQ(cDataManagerMiddle::ReadTexture("{StaticPath}/tex/notes.txt"), 3);
    EXPECT_EQ(orv::g_pTextureManager->Find("notes"), 0u);
}
