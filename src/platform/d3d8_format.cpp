/*
 * Answers size and layout questions about Direct3D 8 formats without calling GL. Pitch, row count,
 * texture support and block decoding rest on the table behind GetFormatInfo, and give 0, false or
 * no output when it returns null. DecodeBlocks walks a compressed level in 4 x 4 blocks, has the
 * helpers fill one 16-texel buffer, and copies out the part that lies inside the picture. Vertex
 * layouts and element counts are worked out apart from that table, from the bits and type passed
 * in. Nothing is remembered between calls.
 */
#include "platform/d3d8_format.h"

#include <cstring>

namespace d3d8gl
{

// The entries are static constants, so the returned pointer stays valid and must not be freed.
// DXT3 and DXT5 share one entry because they differ only in how alpha is encoded, not in size.
const cFormatInfo* GetFormatInfo(D3DFORMAT format)
{
    // bytes, block, depth, stencil, alpha
    static const cFormatInfo s_R8G8B8{3, false, false, false, false};
    static const cFormatInfo s_A8R8G8B8{4, false, false, false, true};
    static const cFormatInfo s_X8R8G8B8{4, false, false, false, false};
    static const cFormatInfo s_R5G6B5{2, false, false, false, false};
    static const cFormatInfo s_X1R5G5B5{2, false, false, false, false};
    static const cFormatInfo s_A1R5G5B5{2, false, false, false, true};
    static const cFormatInfo s_A4R4G4B4{2, false, false, false, true};
    static const cFormatInfo s_A8{1, false, false, false, true};
    static const cFormatInfo s_L8{1, false, false, false, false};
    static const cFormatInfo s_A8L8{2, false, false, false, true};
    static const cFormatInfo s_D16{2, false, true, false, false};
    static const cFormatInfo s_D24X8{4, false, true, false, false};
    static const cFormatInfo s_D24S8{4, false, true, true, false};
    static const cFormatInfo s_D32{4, false, true, false, false};
    static const cFormatInfo s_DXT1{8, true, false, false, true};
    static const cFormatInfo s_DXT35{16, true, false, false, true};
    switch (format)
    {
    case D3DFMT_R8G8B8:
        return &s_R8G8B8;
    case D3DFMT_A8R8G8B8:
        return &s_A8R8G8B8;
    case D3DFMT_X8R8G8B8:
        return &s_X8R8G8B8;
    case D3DFMT_R5G6B5:
        return &s_R5G6B5;
    case D3DFMT_X1R5G5B5:
        return &s_X1R5G5B5;
    case D3DFMT_A1R5G5B5:
        return &s_A1R5G5B5;
    case D3DFMT_A4R4G4B4:
        return &s_A4R4G4B4;
    case D3DFMT_A8:
        return &s_A8;
    case D3DFMT_L8:
        return &s_L8;
    case D3DFMT_A8L8:
        return &s_A8L8;
    case D3DFMT_D16:
        return &s_D16;
    case D3DFMT_D24X8:
        return &s_D24X8;
    case D3DFMT_D24S8:
        return &s_D24S8;
    case D3DFMT_D32:
        return &s_D32;
    case D3DFMT_DXT1:
        return &s_DXT1;
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return &s_DXT35;
    default:
        return nullptr;
    }
}

bool IsTextureFormat(D3DFORMAT format)
{
    const cFormatInfo* info = GetFormatInfo(format);
    // 24-bit packed pixels have no GL upload that keeps D3D's byte order in a lockable level.
    return info && !info->depth && format != D3DFMT_R8G8B8;
}

bool IsRenderTargetFormat(D3DFORMAT format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
}

// Halves the larger side until it reaches 1: 256 x 64 gives 9 levels, 256 down to 1. Sizes 0 and 1
// both give 1.
UINT FullLevelCount(UINT width, UINT height)
{
    UINT size = width > height ? width : height;
    UINT n = 1;
    while (size > 1)
    {
        size >>= 1;
        ++n;
    }
    return n;
}

// Block widths round up to whole blocks, so a DXT1 row of 5 pixels takes ((5 + 3) / 4) * 8 = 16
// bytes. Other rows have no padding.
UINT GetPitch(D3DFORMAT format, UINT width)
{
    const cFormatInfo* info = GetFormatInfo(format);
    if (!info) return 0;
    if (info->block) return ((width + 3) / 4) * info->bytes;
    return width * info->bytes;
}

UINT GetRowCount(D3DFORMAT format, UINT height)
{
    const cFormatInfo* info = GetFormatInfo(format);
    if (!info) return 0;
    return info->block ? (height + 3) / 4 : height;
}

// Parts lie in a fixed order, so the additions to offset must stay in this sequence. XYZ with
// normal, diffuse and one two-float texture set gives offsets 0, 12, 24 and 28 and a size of 36.
// On false, *layout is left untouched.
bool GetVertexLayout(DWORD fvf, cVertexLayout* layout)
{
    cVertexLayout l;
    const DWORD known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                        D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | 0xFFFF0000u;
    if ((fvf & ~known) != 0 || (fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ) return false;
    const UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (sets > 8) return false;
    // Size bits of sets that are not there must be zero.
    if (sets < 8 && (fvf >> (16 + 2 * sets)) != 0) return false;
    UINT offset = 0;
    l.position = 0;
    offset += 12;
    if (fvf & D3DFVF_NORMAL)
    {
        l.normal = int(offset);
        offset += 12;
    }
    // Point size has no field in the layout, but its 4 bytes must be skipped to keep the later
    // offsets right.
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE)
    {
        l.diffuse = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
    {
        l.specular = int(offset);
        offset += 4;
    }
    // The two-bit size code is not the float count: codes 0, 1, 2 and 3 mean 2, 3, 4 and 1 floats.
    static const UINT s_Floats[4] = {2, 3, 4, 1};
    l.texSets = sets;
    for (UINT i = 0; i < sets; ++i)
    {
        l.texOffset[i] = int(offset);
        l.texFloats[i] = s_Floats[(fvf >> (16 + 2 * i)) & 3];
        offset += 4 * l.texFloats[i];
    }
    l.size = offset;
    *layout = l;
    return true;
}

UINT GetElementCount(D3DPRIMITIVETYPE type, UINT n)
{
    switch (type)
    {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return 2 * n;
    case D3DPT_LINESTRIP:
        return n + 1;
    case D3DPT_TRIANGLELIST:
        return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return n + 2;
    default:
        return 0;
    }
}

namespace
{

unsigned Read16(const BYTE* p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

// Copies the top bits into the empty low bits, so that full intensity stays full: 31 becomes 248 |
// 7 = 255, and 0 stays 0.
void Expand565(unsigned c, int rgb[3])
{
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// The colour half of a block: 16 texels of B, G, R, A. Only DXT1 has the three-colour mode with a
// transparent fourth colour; the colours of DXT3 and DXT5 blocks always interpolate in thirds.
void DecodeColours(const BYTE* block, bool dxt1, BYTE out[16][4])
{
    // The raw 16-bit values are kept because their order, not that of the expanded colours,
    // selects the DXT1 mode.
    const unsigned c0 = Read16(block), c1 = Read16(block + 2);
    int p[4][4];
    Expand565(c0, p[0]);
    Expand565(c1, p[1]);
    p[0][3] = p[1][3] = p[2][3] = p[3][3] = 255;
    for (int k = 0; k < 3; ++k)
    {
        if (c0 > c1 || !dxt1)
        {
            p[2][k] = (2 * p[0][k] + p[1][k]) / 3;
            p[3][k] = (p[0][k] + 2 * p[1][k]) / 3;
        }
        else
        {
            p[2][k] = (p[0][k] + p[1][k]) / 2;
            p[3][k] = 0;
        }
    }
    if (c0 <= c1 && dxt1) p[3][3] = 0;
    const unsigned bits =
        unsigned(block[4]) | unsigned(block[5]) << 8 | unsigned(block[6]) << 16 | unsigned(block[7]) << 24;
    for (int i = 0; i < 16; ++i)
    {
        const int* c = p[(bits >> (2 * i)) & 3];
        out[i][0] = BYTE(c[2]);
        out[i][1] = BYTE(c[1]);
        out[i][2] = BYTE(c[0]);
        out[i][3] = BYTE(c[3]);
    }
}

// Two texels share a byte, the even one in the low half. Multiplying by 17 spreads 0..15 over
// 0..255, so 8 becomes 136.
void DecodeExplicitAlpha(const BYTE* block, BYTE out[16][4])
{
    for (int i = 0; i < 16; ++i)
    {
        const unsigned a = (block[i / 2] >> (4 * (i & 1))) & 15;
        out[i][3] = BYTE(a * 17);
    }
}

// The order of the two end values picks the ramp. For 200 and 60, a[2] is (6 * 200 + 60) / 7 =
// 180; otherwise there are four steps between them plus fixed 0 and 255.
void DecodeInterpolatedAlpha(const BYTE* block, BYTE out[16][4])
{
    const int a0 = block[0], a1 = block[1];
    int a[8] = {a0, a1};
    if (a0 > a1)
    {
        for (int i = 2; i < 8; ++i)
            a[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    }
    else
    {
        for (int i = 2; i < 6; ++i)
            a[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    // The 3-bit indices cross byte borders, so the six bytes are joined into one number first.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= std::uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i][3] = BYTE(a[(bits >> (3 * i)) & 7]);
}

} // namespace

// The output needs width * height * 4 bytes. A format that is unknown or not stored in blocks
// leaves it untouched.
void DecodeBlocks(D3DFORMAT format, const BYTE* blocks, UINT width, UINT height, BYTE* bgra)
{
    const cFormatInfo* info = GetFormatInfo(format);
    if (!info || !info->block) return;
    const UINT bw = (width + 3) / 4, bh = (height + 3) / 4;
    BYTE texels[16][4];
    for (UINT by = 0; by < bh; ++by)
    {
        for (UINT bx = 0; bx < bw; ++bx)
        {
            const BYTE* block = blocks + (by * bw + bx) * info->bytes;
            if (format == D3DFMT_DXT1)
                DecodeColours(block, true, texels);
            else
            {
                // Colours occupy the second 8 bytes. They are decoded first because that step
                // writes alpha 255, which the alpha decoder then replaces.
                DecodeColours(block + 8, false, texels);
                if (format == D3DFMT_DXT3)
                    DecodeExplicitAlpha(block, texels);
                else
                    DecodeInterpolatedAlpha(block, texels);
            }
            // Edge blocks can reach past the picture: at width 5, the second block of a row
            // supplies only column 4.
            for (UINT y = 0; y < 4 && by * 4 + y < height; ++y)
                for (UINT x = 0; x < 4 && bx * 4 + x < width; ++x)
                    std::memcpy(bgra + ((by * 4 + y) * width + bx * 4 + x) * 4, texels[y * 4 + x], 4);
        }
    }
}

} // namespace d3d8gl
