// What reaches the disk how: model cache files are written without syncs (they can always be made
// again), saves of what cannot be rebuilt keep theirs. The program's calls to fsync are counted here.
#include <atomic>
#include <dlfcn.h>
#include <unistd.h>

#include "core/bit_stream.h"
#include "core/file.h"
#include "core/file_system.h"
#include "graphics/mesh.h"
#include "graphics/model_shapes.h"
#include "model_test_util.h"

namespace
{

std::atomic<int> g_nSyncs{0};

} // namespace

// Every fsync of this test program comes here first and then goes on to the C library's.
extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    ++g_nSyncs;
    return real ? real(fd) : 0;
}

using namespace orv_test;

class ModelCacheSyncTest : public cModelTest
{
};

TEST_F(ModelCacheSyncTest, ColdModelReadsWriteTheCacheWithoutSyncingSavesStillSync)
{
    file3ds::cFileDesc model;
    model.Meshes = {shapes::MakeBox("box", vec3(), vec3(1, 1, 1))};
    const orv::filename file = Put("mesh/model.3ds", model);

    g_nSyncs = 0;
    cMesh mesh;
    ASSERT_EQ(cDataManagerMiddle::ReadModel(file, &mesh, nullptr), 0) << m_Log.All();
    EXPECT_EQ(g_nSyncs, 0);
    orv::cFileSystem fs;
    const orv::filename cached = fs.GetFirst("{AppPath}/cache/mesh");
    ASSERT_FALSE(cached.empty()) << "no cache file written";
    EXPECT_FALSE(fs.IsFolder(cached));

    // A save of the kind players' files get: the file and then its folder.
    orv::cBitStream stream;
    stream.WriteByte(7);
    g_nSyncs = 0;
    ASSERT_EQ(orv::SaveBitStream(&stream, orv::filename(At("player.dat"))), 0);
    EXPECT_EQ(g_nSyncs, 2);
}
