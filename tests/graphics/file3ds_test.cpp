// Opening .3ds files: object lists in file order, sections that are missing or empty, and broken chunk
// trees refused before lib3ds reads them.
#include <random>

#include "graphics/file3ds_format.h"
#include "graphics/file3ds_index.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "model_test_util.h"

using namespace orv_test;
using file3ds::cChunkWriter;

namespace
{

// A file of every kind of object, keyframes included, two of each in reverse name order.
file3ds::cFileDesc Everything()
{
    // Each kind of object holds two entries with the later name first, so a reader that sorted by
    // name would return them in the opposite order and fail the tests that use this file.
    file3ds::cFileDesc d;
    d.Materials = {{"mb", "b.png", "b_refl.png"}, {"ma", "a.png", ""}};
    // The meshes differ in vertex count as well as name, 4 against 5, so a test can tell whether
    // the geometry went with the right name.
    d.Meshes = {SmallMesh("b", 4), SmallMesh("a", 5)};
    for (auto& m : d.Meshes)
    {
        m.bNode = true;
        file3ds::cVectorKey p;
        p.nFrame = 10;
        p.v = vec3(1, 2, 3);
        // Position gets two keys, the second at frame 10, while rotation and scale get one each,
        // so the tracks of one node differ in length.
        m.Position = {file3ds::cVectorKey(), p};
        m.Rotation = {file3ds::cRotationKey()};
        m.Scale = {file3ds::cVectorKey()};
        m.Scale[0].v = vec3(1, 1, 1);
    }
    file3ds::cCameraDesc cam;
    cam.strName = "cb";
    cam.vTarget = vec3(0, 10, 0);
    cam.bNode = true;
    cam.Position = {file3ds::cVectorKey()};
    cam.Target = {file3ds::cVectorKey()};
    // Both entries are copies of the same camera, keys included; just the name of the second is
    // changed on the next line.
    d.Cameras = {cam, cam};
    d.Cameras[1].strName = "ca";
    file3ds::cLightDesc omni, spot;
    omni.strName = "ob";
    spot.strName = "sb";
    spot.bSpot = true;
    // Omni and spot lights alternate here, so the index has to split one run of lights into two
    // lists and still keep the file order in each: sb, sa for the spots and ob, oa for the omnis.
    d.Lights = {omni, spot, omni, spot};
    d.Lights[2].strName = "oa";
    d.Lights[3].strName = "sa";
    return d;
}

} // namespace

// Adds nothing to its base; it gives the tests below a suite name of their own.
class File3DSTest : public cModelTest
{
};

// Checks the order twice: in the index built when the file is opened, and again in what the
// readers return, as they walk the file's objects one after another.
TEST_F(File3DSTest, ListsObjectsInFileOrderNotByName)
{
    cOpen3DS f(Put("all.3ds", Everything()));
    // Has to be an ASSERT, since the lines below go through the pointer; the captured log is
    // printed to show why the open failed.
    ASSERT_NE(f.p, nullptr) << m_Log.All();
    const cFile3DSIndex& index = f.p->m_Index;
    EXPECT_EQ(index.Materials, (std::vector<orv::string>{"mb", "ma"}));
    ASSERT_EQ(index.Meshes.size(), 2u);
    EXPECT_EQ(index.Meshes[0].strName, "b");
    EXPECT_EQ(index.Meshes[1].strName, "a");
    EXPECT_EQ(index.Cameras, (std::vector<orv::string>{"cb", "ca"}));
    ASSERT_EQ(index.SpotLights.size(), 2u);
    EXPECT_EQ(index.SpotLights[0].strName, "sb");
    EXPECT_EQ(index.OmniLights[1].strName, "oa");

    cMesh mesh;
    // One call reads the whole mesh list: each of the two objects becomes a surface of the same
    // mesh, in file order.
    ASSERT_EQ(cDataManagerMiddle::ReadMesh3DS(&mesh, f.p), 0);
    ASSERT_EQ(mesh.GetSurfaceCount(), 2u);
    EXPECT_EQ(mesh.m_Surfaces[0].m_strName, "b");
    EXPECT_EQ(mesh.m_Surfaces[0].m_Vertices.size(), 4u);
    EXPECT_EQ(mesh.m_Surfaces[1].m_Vertices.size(), 5u);

    cMaterial material;
    // Unlike the mesh reader, this one returns a single material per call and the open file
    // remembers the position. The same call therefore gives mb, then ma, then 1 for the end of the
    // list.
    ASSERT_EQ(cDataManagerMiddle::ReadMaterial3DS(f.p, &material), 0);
    EXPECT_EQ(material.m_strName, "mb");
    EXPECT_EQ(material.m_strDiffuse, "b.png");
    EXPECT_EQ(material.m_strReflection, "b_refl.png");
    ASSERT_EQ(cDataManagerMiddle::ReadMaterial3DS(f.p, &material), 0);
    EXPECT_EQ(material.m_strName, "ma");
    // The same object was filled with b_refl.png by the call before, so an empty name here shows
    // that the reader overwrites the old value when a material has no reflection picture.
    EXPECT_EQ(material.m_strReflection, "");
    EXPECT_EQ(cDataManagerMiddle::ReadMaterial3DS(f.p, &material), 1);
    // Running off the end of the material list is a normal result, so it must not leave a warning.
    EXPECT_FALSE(LoggedLevel("warning")) << m_Log.All();
    EXPECT_FALSE(LoggedLevel("error")) << m_Log.All();
}

// Tells two results apart: 4 with a log entry when the file has no editor section at all, and a
// silent 1 when the section is there but its lists have nothing to give.
TEST_F(File3DSTest, MissingEditorSectionMeansNoListsEmptyListsMeanNothingLeft)
{
    file3ds::cFileDesc none;
    none.bEditor = false;
    {
        cOpen3DS f(Put("none.3ds", none));
        ASSERT_NE(f.p, nullptr);
        cMesh mesh;
        cMaterial material;
        cCamera camera;
        cScene::cLight light;
        EXPECT_EQ(cDataManagerMiddle::ReadMesh3DS(&mesh, f.p), 4);
        EXPECT_EQ(cDataManagerMiddle::ReadMaterial3DS(f.p, &material), 4);
        EXPECT_EQ(cDataManagerMiddle::ReadCamera3DS(&camera, f.p), 4);
        EXPECT_EQ(cDataManagerMiddle::ReadLight3DS(f.p, &light), 4);
        EXPECT_EQ(Logged("[ReadMesh3DS] Meshes not found in file"), 1u);
        EXPECT_EQ(Logged("[ReadMaterial3DS] Materials not found in file"), 1u);
        EXPECT_EQ(Logged("[ReadCamera3DS] Cameras not found in file"), 1u);
        EXPECT_EQ(Logged("[ReadLight3DS] Omni lights not found in file"), 1u);
    }
    // The first half has filled the log on purpose; without this the check for an empty log at the
    // end of the second half would fail.
    m_Log.entries.clear();
    {
        cOpen3DS f(Put("empty.3ds", file3ds::cFileDesc()));
        ASSERT_NE(f.p, nullptr);
        cMesh mesh;
        // The name is set beforehand to show that a read which finds nothing leaves the caller's
        // material as it was.
        cMaterial material("kept");
        cCamera camera;
        cScene::cLight light;
        EXPECT_EQ(cDataManagerMiddle::ReadMesh3DS(&mesh, f.p), 1);
        EXPECT_EQ(cDataManagerMiddle::ReadMaterial3DS(f.p, &material), 1);
        EXPECT_EQ(material.m_strName, "kept");
        EXPECT_EQ(cDataManagerMiddle::ReadCamera3DS(&camera, f.p), 1);
        EXPECT_EQ(cDataManagerMiddle::ReadLight3DS(f.p, &light), 1);
        EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();
    }
}

TEST_F(File3DSTest, NullAndMissingFilesAreReported)
{
    cMesh mesh;
    EXPECT_EQ(cDataManagerMiddle::ReadMesh3DS(&mesh, nullptr), 2);
    // Both arguments are null, so the reader has to return 2 without touching the material either.
    EXPECT_EQ(cDataManagerMiddle::ReadMaterial3DS(nullptr, nullptr), 2);
    EXPECT_EQ(Logged("[ReadMesh3DS] File not found"), 1u);
    cDataManagerMiddle::CloseFile3DS(nullptr);
    EXPECT_EQ(Logged("[CloseFile3DS] Try to close uncreated 3ds-file"), 1u);
    m_Log.entries.clear();

    // No file is put in place first in this test. The failed open logs two entries, its own and
    // one from CloseFile3DS, and both are checked.
    EXPECT_EQ(cDataManagerMiddle::OpenFile3DS("{StaticPath}/none.3ds"), nullptr);
    EXPECT_EQ(Logged("[OpenFile3DS] File not found: "), 1u);
    EXPECT_EQ(Logged("[CloseFile3DS] Database sections not exist in file"), 1u);
}

// Every broken tree: an error naming the reason, the open's warning, no record, and no crash or leak
// in the sanitizer build.
TEST_F(File3DSTest, BrokenChunkTreesAreRefused)
{
    // One broken file: its whole contents, and a label that is printed when a check on it fails.
    struct cCase
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<cCase> cases;
    // A file of the chunks in `path`, one inside the other, with `inner` written into the innermost.
    const auto add = [&](const char* what, std::initializer_list<uint16_t> path, auto inner)
    {
        cChunkWriter w;
        for (uint16_t id : path)
            w.Begin(id);
        // The inner content is written while every chunk of the path is still open, which is what
        // places it in the innermost one.
        inner(w);
        for (size_t i = 0; i < path.size(); ++i)
            w.End();
        // The bytes are taken after each Begin has had its End, so the outer chunks are well
        // formed and the fault lies in what `inner` wrote.
        cases.push_back({what, w.Bytes()});
    };
    using namespace file3ds;
    // A sub-chunk of size 0, which lib3ds would read for ever.
    add("zero size", {e_Main, e_Editor}, [](cChunkWriter& w) { w.Header(e_Material, 0); });
    // The object claims 40 bytes but has 24: a header of 6, the name with its end byte 2, and four
    // dwords 16. The chunk around it ends there too, so the child reaches past its parent.
    add("past parent", {e_Main, e_Editor},
        [](cChunkWriter& w)
        {
            w.Header(e_Object, 40);
            w.String("x");
            for (int i = 0; i < 4; ++i)
                w.Dword(0);
        });
    // The path is empty because the root itself must lie: it claims 1000 bytes in a file of two
    // bare headers, 12 bytes in all.
    add("past file", {},
        [](cChunkWriter& w)
        {
            w.Header(e_Main, 1000);
            w.Header(e_Editor, 6);
        });
    // Wraps the content in a named object holding a triangle mesh, for faults inside mesh data.
    // The name has to come before the sub-chunk, as an object chunk starts with it. Capturing by
    // reference works because `add` runs the lambda before it returns.
    const auto inMesh = [&](const char* what, auto inner)
    {
        add(what, {e_Main, e_Editor},
            [&](cChunkWriter& w)
            {
                w.Begin(e_Object);
                w.String("m");
                w.Begin(e_TriMesh);
                inner(w);
                w.End();
                w.End();
            });
    };
    // 65535 vertices of 12 bytes would need 786420 bytes, but a single vertex follows the count.
    inMesh("huge vertex count",
           [](cChunkWriter& w)
           {
               w.Begin(e_Points);
               w.Word(65535);
               w.Vector(vec3());
               w.End();
           });
    // The count promises 100 faces and the chunk ends right after it.
    inMesh("face count",
           [](cChunkWriter& w)
           {
               w.Begin(e_Faces);
               w.Word(100);
               w.End();
           });
    // Key counts beyond the chunk, negative, and keys cut off.
    for (uint32_t keys : {0x7fffffffu, 0xffffffffu, 3u})
        add("key count", {e_Main, e_Keyframer, e_ObjectNode, e_PositionTrack},
            [&](cChunkWriter& w)
            {
                w.Word(0);
                w.Dword(0);
                w.Dword(0);
                // The count is the one value that changes between the three cases. What follows is
                // one whole key of 4 + 2 + 12 = 18 bytes and the frame number of a second, so even
                // the modest count of 3 asks for more than is there.
                w.Dword(keys);
                w.Dword(0);
                w.Word(0);
                w.Vector(vec3());
                w.Dword(5);
            });
    // The name is written byte by byte, because String would end it; no zero byte comes before the
    // end of the chunk.
    add("name without end", {e_Main, e_Editor, e_Object},
        [](cChunkWriter& w)
        {
            for (int i = 0; i < 80; ++i)
                w.Byte('n');
        });
    // Two bytes are left where a sub-chunk header needs six.
    add("cut header", {e_Main, e_Editor}, [](cChunkWriter& w) { w.Word(1); });
    // The chunk is well formed, so the refusal has to come from its id, which is not that of a
    // main chunk.
    add("not a 3ds file", {0x1234}, [](cChunkWriter&) {});
    cases.push_back({"empty file", {}});
    // The root id and three of the four size bytes: one byte short of a complete header.
    cases.push_back({"five bytes", {0x4d, 0x4d, 6, 0, 0}});

    for (const cCase& c : cases)
    {
        m_Log.entries.clear();
        EXPECT_EQ(cDataManagerMiddle::OpenFile3DS(Put("broken.3ds", c.bytes)), nullptr) << c.what;
        // The expected text stops at the bracket before the reason, so the same check fits every
        // case.
        EXPECT_EQ(Logged("[OpenFile3DS] Broken chunk tree ("), 1u) << c.what << m_Log.All();
        EXPECT_EQ(Logged("[OpenFile3DS] CreateDatabase3ds failed. File: "), 1u) << c.what;
    }
}

// Any cut of a good file, with its root size made to match so the walk meets the cut inside, is
// refused with the chunk-tree error unless it ends where a chunk does; random damage either reads
// or is refused; each reader stops at the end of its list; nothing crashes.
TEST_F(File3DSTest, TruncatedAndDamagedFilesAreRefusedOrReadWithinTheirLists)
{
    const std::vector<unsigned char> good = file3ds::Write(Everything());
    // Counts the refused cuts for the check after the loop, which wants more than nine tenths of
    // all lengths refused.
    size_t refused = 0;
    for (size_t length = 0; length < good.size(); ++length)
    {
        std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<long>(length));
        // Bytes 2 to 5 hold the root size, lowest byte first: a cut of 300 bytes gets 44, 1, 0, 0.
        // Shorter cuts have no complete size field to change. Without the new size each cut would
        // already be refused at the root, and the walk would never reach the chunk that was cut.
        if (length >= 6)
            for (int i = 0; i < 4; ++i)
                cut[2 + i] = static_cast<unsigned char>(length >> (8 * i));
        m_Log.entries.clear();
        cOpen3DS f(cut);
        if (!f.p)
        {
            ++refused;
            EXPECT_EQ(Logged("error cDataManagerMiddle: [OpenFile3DS] Broken chunk tree ("), 1u)
                << length << "\n"
                << m_Log.All();
            EXPECT_EQ(Logged("[OpenFile3DS] CreateDatabase3ds failed. File: "), 1u) << length;
            continue;
        }
        // A cut that opens must do so without an error. The result of the mesh read below is left
        // unchecked, as such a file may have lost its meshes or its whole editor section.
        EXPECT_FALSE(LoggedLevel("error")) << length << "\n" << m_Log.All();
        cMesh mesh;
        cDataManagerMiddle::ReadMesh3DS(&mesh, f.p);
    }
    // Only cuts at the end of a chunk can be whole files.
    EXPECT_GT(refused, good.size() * 9 / 10);

    // Reads an open file to the end of its lists. The limits 2, 2 and 4 are the numbers of meshes,
    // cameras and lights that Everything() writes.
    const auto readAll = [](cOpen3DS& f)
    {
        cMesh mesh;
        cDataManagerMiddle::ReadMesh3DS(&mesh, f.p);
        EXPECT_LE(mesh.GetSurfaceCount(), 2u);
        int cameras = 0, lights = 0;
        cCamera camera;
        // The loop may go one past the limit and then stops, so a reader that never reports the
        // end gives a count of 3 and a failed check, not a test that hangs.
        while (cameras <= 2 && cDataManagerMiddle::ReadCamera3DS(&camera, f.p) == 0)
            ++cameras;
        EXPECT_LE(cameras, 2);
        cScene::cLight light;
        while (lights <= 4 && cDataManagerMiddle::ReadLight3DS(f.p, &light) == 0)
            ++lights;
        EXPECT_LE(lights, 4);
    };
    // The fixed seed gives the same damage on every run, so a failing round number is enough to
    // reproduce it.
    std::mt19937 random(15);
    for (int round = 0; round < 400; ++round)
    {
        std::vector<unsigned char> damaged = good;
        // Positions may repeat and a byte may be replaced by its own value, so a round can change
        // fewer than four bytes, or none. That is why both outcomes are accepted.
        for (int k = 0; k < 4; ++k)
            damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
        m_Log.entries.clear();
        cOpen3DS f(damaged);
        if (f.p)
            readAll(f);
        else
            EXPECT_EQ(Logged("[OpenFile3DS] CreateDatabase3ds failed. File: "), 1u) << round << m_Log.All();
    }
    {
        // The undamaged file goes through the same reads, which shows that the limits hold for the
        // full content as well.
        cOpen3DS f(good);
        ASSERT_NE(f.p, nullptr);
        readAll(f);
    }
    std::vector<unsigned char> noise(300);
    for (int round = 0; round < 100; ++round)
    {
        for (unsigned char& b : noise)
            b = static_cast<unsigned char>(random());
        // With a matching root header, 44 + 1 * 256 = 300, the walk gets past the first check and
        // on into the random bytes.
        const unsigned char root[6] = {0x4d, 0x4d, 44, 1, 0, 0}; // a root chunk of 300 bytes
        std::copy(root, root + 6, noise.begin());
        m_Log.entries.clear();
        cOpen3DS f(noise);
        if (!f.p)
        {
            EXPECT_EQ(Logged("[OpenFile3DS] CreateDatabase3ds failed. File: "), 1u) << round;
        }
    }
}

TEST_F(File3DSTest, FacesPastTheVerticesAreDroppedAndLoggedOncePerObject)
{
    file3ds::cFileDesc d;
    d.Meshes = {SmallMesh("bad", 4), SmallMesh("none", 0)};
    // With 4 vertices the valid indices are 0 to 3. The second face fails on its last index alone,
    // and the third starts at 4, the first index out of range; both are dropped whole.
    d.Meshes[0].Faces = {{0, 1, 2}, {1, 2, 9}, {4, 5, 6}, {1, 2, 3}};
    // This object has no vertices, so even index 0 is out of range and its surface ends up without
    // faces.
    d.Meshes[1].Faces = {{0, 1, 2}};
    cOpen3DS f(Put("faces.3ds", d));
    ASSERT_NE(f.p, nullptr) << m_Log.All();
    cMesh mesh;
    ASSERT_EQ(cDataManagerMiddle::ReadMesh3DS(&mesh, f.p), 0);
    EXPECT_EQ(mesh.m_Surfaces[0].m_Indices, (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));
    EXPECT_TRUE(mesh.m_Surfaces[1].m_Indices.empty());
    // Two faces were dropped from this object but they share one entry, which carries the count.
    EXPECT_EQ(Logged("[ReadMesh3DS] 2 faces of bad refer to vertices it does not have, dropped: "), 1u)
        << m_Log.All();
    EXPECT_EQ(Logged("[ReadMesh3DS] 1 faces of none refer to vertices it does not have, dropped: "), 1u);
}

TEST_F(File3DSTest, NodeParentLinksThatFormCyclesAreCut)
{
    // Two nodes naming each other as parents and one itself, and a first node without a header (lib3ds
    // gives it the parent id 0, its own id): lib3ds would link them into cycles and recurse for ever.
    cChunkWriter w;
    w.Begin(file3ds::e_Main);
    w.Begin(file3ds::e_Keyframer);
    w.Begin(file3ds::e_ObjectNode);
    w.End();
    for (uint16_t id = 0; id < 3; ++id)
    {
        w.Begin(file3ds::e_ObjectNode);
        w.Begin(file3ds::e_NodeId);
        w.Word(id);
        w.End();
        w.Begin(file3ds::e_NodeHeader);
        w.String("n");
        w.Word(0);
        w.Word(0);
        // The parent id: node 0 names 1, node 1 names 0, and node 2 names itself.
        w.Word(id == 2 ? uint16_t(2) : uint16_t(1 - id));
        w.End();
        w.End();
    }
    w.End();
    w.End();
    // Returning from the open at all is half of the test; the other half is that the file is still
    // accepted, as bad links are cut and not a reason to refuse it.
    cOpen3DS f(Put("cycle.3ds", w.Bytes()));
    EXPECT_NE(f.p, nullptr) << m_Log.All();
}

TEST_F(File3DSTest, AttenuationComesFromTheFlagChunk)
{
    file3ds::cFileDesc d;
    // Neither light is marked as a spot, so both land in the omni list, in file order. They differ
    // in the attenuation flag, so the value must be read for each light separately.
    file3ds::cLightDesc on, off;
    on.strName = "on";
    on.bAttenuate = true;
    off.strName = "off";
    d.Lights = {on, off};
    cOpen3DS f(Put("lights.3ds", d));
    ASSERT_NE(f.p, nullptr);
    ASSERT_EQ(f.p->m_Index.OmniLights.size(), 2u);
    EXPECT_TRUE(f.p->m_Index.OmniLights[0].bAttenuate);
    EXPECT_FALSE(f.p->m_Index.OmniLights[1].bAttenuate);
}
