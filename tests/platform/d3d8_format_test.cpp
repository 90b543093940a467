#include "platform/d3d8_format.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace d3d8gl;

namespace
{

TEST(D3D8Format, LevelSizesAndPitches)
{
    struct cCase
    {
        D3DFORMAT format;
        UINT width, height, pitch, size;
    } cases[] = {
        {D3DFMT_L8, 3, 3, 3, 9}, // rows of 3 bytes, no padding
        {D3DFMT_A8L8, 3, 2, 6, 12},    {D3DFMT_R5G6B5, 3, 3, 6, 18}, {D3DFMT_A8R8G8B8, 5, 2, 20, 40},
        {D3DFMT_X8R8G8B8, 1, 1, 4, 4}, {D3DFMT_DXT1, 8, 8, 16, 32}, // two blocks a row, two block rows
        {D3DFMT_DXT1, 1, 1, 8, 8}, // a level below 4 x 4 still takes a whole block
        {D3DFMT_DXT5, 2, 2, 16, 16},   {D3DFMT_DXT3, 12, 4, 48, 48},
    };
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " " << c.width << "x" << c.height);
        EXPECT_EQ(c.pitch, GetPitch(c.format, c.width));
        EXPECT_EQ(c.size, GetLevelSize(c.format, c.width, c.height));
    }
    EXPECT_EQ(nullptr, GetFormatInfo(D3DFORMAT(12345)));
    EXPECT_EQ(0u, GetPitch(D3DFORMAT(12345), 4));
}

TEST(D3D8Format, MipChains)
{
    EXPECT_EQ(1u, FullLevelCount(1, 1));
    EXPECT_EQ(9u, FullLevelCount(256, 16));
    EXPECT_EQ(10u, FullLevelCount(512, 512));
    EXPECT_EQ(7u, FullLevelCount(100, 64)); // NPOT sides round down
    EXPECT_EQ(1u, LevelExtent(16, 4));
    EXPECT_EQ(1u, LevelExtent(16, 9));
    EXPECT_EQ(4u, LevelExtent(16, 2));
}

TEST(D3D8Format, VertexLayouts)
{
    cVertexLayout l;
    // The 2D batch: position, diffuse, one 2-float set.
    ASSERT_TRUE(GetVertexLayout(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, &l));
    EXPECT_EQ(24u, l.size);
    EXPECT_EQ(12, l.diffuse);
    EXPECT_EQ(-1, l.normal);
    EXPECT_EQ(16, l.texOffset[0]);
    EXPECT_EQ(2u, l.texFloats[0]);
    // Meshes: position, normal, one 2-float set.
    ASSERT_TRUE(GetVertexLayout(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, &l));
    EXPECT_EQ(32u, l.size);
    EXPECT_EQ(12, l.normal);
    EXPECT_EQ(24, l.texOffset[0]);
    // Set sizes: 1, 3 and 4 floats.
    struct cSet
    {
        DWORD bits;
        UINT floats;
    } sets[] = {{D3DFVF_TEXCOORDSIZE1(0), 1}, {D3DFVF_TEXCOORDSIZE3(0), 3}, {D3DFVF_TEXCOORDSIZE4(0), 4}};
    for (const cSet& s : sets)
    {
        ASSERT_TRUE(GetVertexLayout(D3DFVF_XYZ | D3DFVF_TEX1 | s.bits, &l));
        EXPECT_EQ(s.floats, l.texFloats[0]);
        EXPECT_EQ(12 + 4 * s.floats, l.size);
    }
    // Not drawable here: no position, pre-transformed positions, size bits of a missing set.
    EXPECT_FALSE(GetVertexLayout(D3DFVF_DIFFUSE, &l));
    EXPECT_FALSE(GetVertexLayout(D3DFVF_XYZRHW | D3DFVF_DIFFUSE, &l));
    EXPECT_FALSE(GetVertexLayout(D3DFVF_XYZ | D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEX1, &l));
}

TEST(D3D8Format, ElementCounts)
{
    EXPECT_EQ(5u, GetElementCount(D3DPT_POINTLIST, 5));
    EXPECT_EQ(10u, GetElementCount(D3DPT_LINELIST, 5));
    EXPECT_EQ(6u, GetElementCount(D3DPT_LINESTRIP, 5));
    EXPECT_EQ(15u, GetElementCount(D3DPT_TRIANGLELIST, 5));
    EXPECT_EQ(7u, GetElementCount(D3DPT_TRIANGLESTRIP, 5));
    EXPECT_EQ(7u, GetElementCount(D3DPT_TRIANGLEFAN, 5));
    EXPECT_EQ(0u, GetElementCount(D3DPRIMITIVETYPE(9), 5));
}

// Texel (x, y) of a decoded level as B, G, R, A.
const BYTE* Texel(const std::vector<BYTE>& p, UINT w, UINT x, UINT y)
{
    return &p[(y * w + x) * 4];
}

TEST(D3D8Format, DecodesDXT1BothColourModes)
{
    // Four-colour block: red and blue ends, row 0 uses the indices 0, 1, 2, 3.
    const BYTE opaque[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    std::vector<BYTE> out(4 * 4 * 4);
    DecodeBlocks(D3DFMT_DXT1, opaque, 4, 4, out.data());
    const BYTE expected[4][4] = {{0, 0, 255, 255}, {255, 0, 0, 255}, {85, 0, 170, 255}, {170, 0, 85, 255}};
    for (UINT x = 0; x < 4; ++x)
        EXPECT_EQ(0, std::memcmp(expected[x], Texel(out, 4, x, 0), 4)) << "texel " << x;
    // Row 1 is index 0 throughout.
    EXPECT_EQ(0, std::memcmp(expected[0], Texel(out, 4, 3, 1), 4));

    // Three-colour block (colour 0 <= colour 1): index 3 is transparent black.
    const BYTE punch[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};
    DecodeBlocks(D3DFMT_DXT1, punch, 4, 4, out.data());
    const BYTE mid[4] = {127, 0, 127, 255};
    const BYTE clear[4] = {0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(mid, Texel(out, 4, 2, 0), 4));
    EXPECT_EQ(0, std::memcmp(clear, Texel(out, 4, 3, 0), 4));
}

TEST(D3D8Format, DecodesDXT3AndDXT5Alpha)
{
    BYTE block[16] = {};
    // DXT3: explicit 4-bit alpha, texel 0 = 0, texel 1 = 15, texel 2 = 8.
    block[0] = 0xF0;
    block[1] = 0x08;
    block[8] = 0xFF; // colour block: white
    block[9] = 0xFF;
    std::vector<BYTE> out(4 * 4 * 4);
    DecodeBlocks(D3DFMT_DXT3, block, 4, 4, out.data());
    EXPECT_EQ(255, Texel(out, 4, 0, 0)[2]);
    EXPECT_EQ(0, Texel(out, 4, 0, 0)[3]);
    EXPECT_EQ(255, Texel(out, 4, 1, 0)[3]);
    EXPECT_EQ(136, Texel(out, 4, 2, 0)[3]);

    // DXT5 with alpha 0 = 255 > alpha 1 = 0: eight steps, texels 0..7 take the indices 0..7.
    BYTE b5[16] = {255, 0};
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t(i) << (3 * i);
    for (int i = 0; i < 6; ++i)
        b5[2 + i] = BYTE(bits >> (8 * i));
    DecodeBlocks(D3DFMT_DXT5, b5, 4, 4, out.data());
    const int alphas[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(alphas[i], Texel(out, 4, i % 4, i / 4)[3]) << "texel " << i;

    // Alpha 0 <= alpha 1: six steps plus 0 and 255.
    b5[0] = 0;
    b5[1] = 255;
    DecodeBlocks(D3DFMT_DXT5, b5, 4, 4, out.data());
    const int six[8] = {0, 255, 51, 102, 153, 204, 0, 255};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(six[i], Texel(out, 4, i % 4, i / 4)[3]) << "texel " << i;

    // Colour 0 <= colour 1 keeps the four-colour interpolation outside DXT1: index 3 is not black.
    BYTE c[16] = {};
    c[8] = 0x1F; // blue
    c[10] = 0x00;
    c[11] = 0xF8; // red
    c[12] = 0xFF; // every texel index 3
    DecodeBlocks(D3DFMT_DXT5, c, 4, 4, out.data());
    EXPECT_EQ(170, Texel(out, 4, 0, 0)[2]); // a third of the way from blue to red
    EXPECT_EQ(85, Texel(out, 4, 0, 0)[0]);
}

TEST(D3D8Format, DecodesLevelsSmallerThanABlock)
{
    const BYTE block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}; // all red
    BYTE out[2 * 1 * 4 + 4];
    std::memset(out, 0xAB, sizeof(out));
    DecodeBlocks(D3DFMT_DXT1, block, 2, 1, out);
    EXPECT_EQ(255, out[2]);
    EXPECT_EQ(255, out[6]);
    EXPECT_EQ(0xAB, out[8]); // nothing beyond the 2 x 1 level is written
}

} // namespace
