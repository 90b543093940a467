/*
 * Checks how the buffer manager packs vertex and index data into shared buffers of one mebibyte,
 * and when it opens another one. The fixture gives each test a new renderer and manager; the tests
 * add data through AddVertices or AddIndices and compare the results with the pool lists, the
 * renderer's lists and the bytes in memory. Returned start positions count elements, while nUsed
 * and m_nSize count bytes. The log is captured too, because the refusal message and the dump are
 * checked as text.
 */
#include "graphics/buffer_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/file_test_util.h"

namespace
{

using orv::cBufferManager;
using orv::cRender;

// Vertices whose bytes tell their index.
std::vector<uint8_t> Vertices(unsigned count, uint8_t seed)
{
    std::vector<uint8_t> v(count * cBufferManager::e_VertexSize);
    // The cast wraps at 256, so with 32-byte vertices the pattern repeats after 8 of them; another
    // seed shifts it, which tells two meshes apart.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<uint8_t>(seed + i);
    return v;
}

// Pools over a renderer without a device: the buffers keep their bytes in memory until a device comes.
class BufferPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink goes in before anything is created, so start-up messages land in m_Log, where
        // the clear below drops them. The previous sink is kept for TearDown.
        m_pOldSink = orv::SetLogSink(&m_Log);
        orv::CreateRender();
        ASSERT_TRUE(orv::CreateBufferManager());
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        // The manager goes before the renderer, since its buffers are listed there. After
        // DestructionUnlistsTheBuffers this is the second destroy call in a row, so it has to work
        // with no manager left.
        orv::DestroyBufferManager();
        orv::DestroyRender();
        // m_Log dies with the fixture, so the old sink must be back before then.
        orv::SetLogSink(m_pOldSink);
    }
    static cBufferManager& Pools() { return *orv::g_pBufferManager; }

    orv_test::cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
};

TEST_F(BufferPoolTest, SmallMeshesShareAPool)
{
    const std::vector<uint8_t> a = Vertices(100, 1), b = Vertices(50, 7);
    cRender::cBuffer* bufA = nullptr;
    cRender::cBuffer* bufB = nullptr;
    // Starting at 99 proves that the calls write the position: an untouched variable could not
    // pass for 0.
    unsigned firstA = 99, firstB = 99;
    ASSERT_TRUE(Pools().AddVertices(100, a.data(), &bufA, &firstA));
    ASSERT_TRUE(Pools().AddVertices(50, b.data(), &bufB, &firstB));
    ASSERT_NE(bufA, nullptr);
    EXPECT_EQ(bufA, bufB);
    EXPECT_EQ(firstA, 0u);
    EXPECT_EQ(firstB, 100u);
    ASSERT_EQ(Pools().GetVertexPools().size(), 1u);
    // Bytes, not vertices: 100 + 50 vertices of 32 bytes make 4800.
    EXPECT_EQ(Pools().GetVertexPools()[0]->nUsed, 150u * 32);
    EXPECT_EQ(bufA->m_nSize, 0x100000u);
    // Both copies land where their first vertex says.
    ASSERT_NE(bufA->m_pCopy, nullptr);
    EXPECT_EQ(std::memcmp(bufA->m_pCopy.get(), a.data(), a.size()), 0);
    EXPECT_EQ(std::memcmp(bufA->m_pCopy.get() + 100 * 32, b.data(), b.size()), 0);
    // The renderer lists the pool's buffer as a vertex buffer.
    ASSERT_EQ(orv::g_pRender->GetVertexBuffers().size(), 1u);
    EXPECT_EQ(orv::g_pRender->GetVertexBuffers()[0], bufA);
}

TEST_F(BufferPoolTest, ARequestThatDoesNotFitStartsANewPoolAndSmallOnesStillFillTheFirst)
{
    cRender::cBuffer* buf[3] = {};
    unsigned first[3] = {};
    // A pool of 0x100000 bytes holds 32768 vertices of 32 bytes.
    ASSERT_TRUE(Pools().AddVertices(30000, nullptr, &buf[0], &first[0])); // 2768 vertices of room left
    ASSERT_TRUE(Pools().AddVertices(3000, nullptr, &buf[1], &first[1]));  // does not fit: a new pool
    ASSERT_TRUE(Pools().AddVertices(2000, nullptr, &buf[2], &first[2]));  // fits the first again
    EXPECT_NE(buf[0], buf[1]);
    EXPECT_EQ(first[1], 0u);
    EXPECT_EQ(buf[2], buf[0]);
    EXPECT_EQ(first[2], 30000u);
    ASSERT_EQ(Pools().GetVertexPools().size(), 2u);
    // 30000 + 2000 vertices: the refused 3000 must not have been counted here.
    EXPECT_EQ(Pools().GetVertexPools()[0]->nUsed, 32000u * 32);
    EXPECT_EQ(Pools().GetVertexPools()[1]->nUsed, 3000u * 32);
}

TEST_F(BufferPoolTest, NullDataOnlyReservesRoom)
{
    cRender::cBuffer* buf = nullptr;
    unsigned first = 0;
    const std::vector<uint8_t> a = Vertices(4, 3);
    ASSERT_TRUE(Pools().AddVertices(4, a.data(), &buf, &first));
    // The snapshot covers all 64 vertices, the 4 written and the 60 about to be reserved, so a
    // write to either range would show.
    std::vector<uint8_t> before(buf->m_pCopy.get(), buf->m_pCopy.get() + 64 * 32);
    ASSERT_TRUE(Pools().AddVertices(60, nullptr, &buf, &first));
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(Pools().GetVertexPools()[0]->nUsed, 64u * 32);
    EXPECT_EQ(std::memcmp(buf->m_pCopy.get(), before.data(), before.size()), 0);
}

TEST_F(BufferPoolTest, IndicesUseTwoByteElements)
{
    const uint16_t a[] = {0, 1, 2, 2, 1, 3};
    const uint16_t b[] = {7, 8, 9};
    cRender::cBuffer* buf = nullptr;
    unsigned start = 99;
    ASSERT_TRUE(Pools().AddIndices(6, a, &buf, &start));
    EXPECT_EQ(start, 0u);
    ASSERT_TRUE(Pools().AddIndices(3, b, &buf, &start));
    // The start counts indices: 6, although the second run begins at byte 12.
    EXPECT_EQ(start, 6u);
    ASSERT_NE(buf, nullptr);
    EXPECT_TRUE(buf->IsIndex());
    EXPECT_EQ(Pools().GetIndexPools()[0]->nElementSize, 2);
    EXPECT_EQ(std::memcmp(buf->m_pCopy.get() + 12, b, sizeof b), 0);
    EXPECT_EQ(orv::g_pRender->GetIndexBuffers().size(), 1u);
    EXPECT_TRUE(orv::g_pRender->GetVertexBuffers().empty());
}

TEST_F(BufferPoolTest, AnOversizedRequestGetsABufferOfItsOwnSize)
{
    // 40000 vertices are more than a pool holds but still addressable by 16-bit indices.
    const std::vector<uint8_t> big = Vertices(40000, 5);
    cRender::cBuffer* buf = nullptr;
    unsigned first = 99;
    ASSERT_TRUE(Pools().AddVertices(40000, big.data(), &buf, &first));
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(first, 0u);
    // 1280000 bytes, against the 1048576 of a normal pool: the buffer is sized to the request, not
    // rounded up to a multiple of the pool size.
    EXPECT_EQ(buf->m_nSize, 40000u * 32);
    // Every byte arrived (the sanitizer build catches a write past the buffer).
    EXPECT_EQ(std::memcmp(buf->m_pCopy.get(), big.data(), big.size()), 0);

    // The dedicated pool is full: a small request goes to a normal pool.
    cRender::cBuffer* small = nullptr;
    ASSERT_TRUE(Pools().AddVertices(10, nullptr, &small, &first));
    EXPECT_NE(small, buf);
    EXPECT_EQ(small->m_nSize, 0x100000u);

    // Exactly what 16-bit indices address is accepted; one more is refused.
    ASSERT_TRUE(Pools().AddVertices(65536, nullptr, &buf, &first));
    EXPECT_EQ(buf->m_nSize, 65536u * 32);
    m_Log.entries.clear();
    // A refused request must leave no trace but the warning: the pool count stays the same, and
    // the buffer pointer, still set from the accepted call, is reset to null.
    const size_t pools = Pools().GetVertexPools().size();
    EXPECT_FALSE(Pools().AddVertices(65537, nullptr, &buf, &first));
    EXPECT_EQ(buf, nullptr);
    EXPECT_EQ(Pools().GetVertexPools().size(), pools);
    ASSERT_EQ(m_Log.entries.size(), 1u);
    EXPECT_EQ(m_Log.entries[0],
              "warning cBufferManager: AddVertices. 65537 vertices do not fit in a buffer\n");

    // Indices beyond one pool get their own buffer too.
    std::vector<uint16_t> many(600000, 3);
    cRender::cBuffer* ib = nullptr;
    ASSERT_TRUE(Pools().AddIndices(600000, many.data(), &ib, &first));
    EXPECT_EQ(ib->m_nSize, 1200000u);
    // 600000 indices take 1200000 bytes, so the last one sits at byte 1199998; checking it shows
    // that the copy ran to the end.
    EXPECT_EQ(std::memcmp(ib->m_pCopy.get() + 1199998, &many.back(), 2), 0);
}

TEST_F(BufferPoolTest, DumpListsEveryPool)
{
    cRender::cBuffer* buf = nullptr;
    unsigned first = 0;
    // 2048 vertices of 32 bytes fill 64 kb and 1024 indices of 2 bytes fill 2 kb, the values
    // expected in the offset column below.
    Pools().AddVertices(2048, nullptr, &buf, &first);
    Pools().AddIndices(1024, nullptr, &buf, &first);
    m_Log.entries.clear();
    EXPECT_TRUE(Pools().Dump());
    const std::vector<orv::string>& e = m_Log.entries;
    // Two tables of seven lines each: the index table repeats the layout of the vertex table seven
    // entries later, with its row at 11 and its total at 13.
    ASSERT_EQ(e.size(), 14u);
    EXPECT_EQ(e[0], "Vertex Buffer Objects.\n");
    EXPECT_EQ(e[1], "  +-----+-----------+---------+----------+-------+------------+\n");
    EXPECT_EQ(e[2], "  |  N  |   address |   usage | size(kb) | vf(b) | offset(kb) |\n");
    // The address differs from run to run, so the row is matched in two pieces around it.
    EXPECT_NE(e[4].find("|   1 | 0x"), orv::string::npos);
    EXPECT_NE(e[4].find("|  static |     1024 |    32 |         64 |\n"), orv::string::npos);
    EXPECT_EQ(e[6], "  Total size: 1024 kb\n");
    EXPECT_EQ(e[7], "Index Buffer Objects.\n");
    EXPECT_NE(e[11].find("|  static |     1024 |     2 |          2 |\n"), orv::string::npos);
    EXPECT_EQ(e[13], "  Total size: 1024 kb\n");
}

TEST_F(BufferPoolTest, DestructionUnlistsTheBuffers)
{
    cRender::cBuffer* buf = nullptr;
    unsigned first = 0;
    Pools().AddVertices(10, nullptr, &buf, &first);
    Pools().AddIndices(10, nullptr, &buf, &first);
    // Destroyed here and not in TearDown, while the renderer still exists and its lists can be
    // read.
    orv::DestroyBufferManager();
    EXPECT_TRUE(orv::g_pRender->GetVertexBuffers().empty());
    EXPECT_TRUE(orv::g_pRender->GetIndexBuffers().empty());
}

} // namespace
