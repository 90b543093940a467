#pragma once
// Sizes and layouts of the device's pixel and vertex formats, and the block decoder that stands in
// when the GL driver cannot take block-compressed textures.
#include "platform/d3d8.h"

namespace d3d8gl
{

struct cFormatInfo
{
    UINT bytes = 0;     // per pixel, or per 4 x 4 block
    bool block = false; // stored in 4 x 4 blocks
    bool depth = false;
    bool stencil = false;
    bool alpha = false;
};

// Null for a format the device does not know.
const cFormatInfo* GetFormatInfo(D3DFORMAT format);
inline bool IsDepthFormat(D3DFORMAT format)
{
    const cFormatInfo* info = GetFormatInfo(format);
    return info && info->depth;
}
// Colour formats a texture can have, and the subset a render target can have.
bool IsTextureFormat(D3DFORMAT format);
bool IsRenderTargetFormat(D3DFORMAT format);

inline UINT LevelExtent(UINT size, UINT level)
{
    const UINT s = level < 32 ? size >> level : 0;
    return s ? s : 1;
}
// Length of the full mip chain of a w x h picture.
UINT FullLevelCount(UINT width, UINT height);
// Bytes of one row (one row of blocks for block formats), rows of a level, and bytes of a level.
UINT GetPitch(D3DFORMAT format, UINT width);
UINT GetRowCount(D3DFORMAT format, UINT height);
inline UINT GetLevelSize(D3DFORMAT format, UINT width, UINT height)
{
    return GetPitch(format, width) * GetRowCount(format, height);
}

// Where each part of a vertex of a flexible vertex format lies; -1 when absent.
struct cVertexLayout
{
    UINT size = 0;
    int position = -1;
    int normal = -1;
    int diffuse = -1;
    int specular = -1;
    UINT texSets = 0;
    int texOffset[8] = {};
    UINT texFloats[8] = {};
};
// False for codes this device cannot draw (no XYZ position, blend weights, unknown bits).
bool GetVertexLayout(DWORD fvf, cVertexLayout* layout);

// Vertices or indices that primitiveCount primitives of the type use; 0 for an unknown type.
UINT GetElementCount(D3DPRIMITIVETYPE type, UINT primitiveCount);

// Decodes one level of DXT1, DXT3 or DXT5 blocks into width x height pixels of bytes B, G, R, A,
// rows in block order (row 0 first). DXT1's transparent colour decodes as black with alpha 0.
void DecodeBlocks(D3DFORMAT format, const BYTE* blocks, UINT width, UINT height, BYTE* bgra);

} // namespace d3d8gl
