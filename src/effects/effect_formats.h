#pragma once
// The vertex layouts of the level's effects, the one the effect passes hand back to the meshes, and
// the texture lookup every effect makes when it is built.
#include <cstdint>

#include "graphics/render.h"
#include "graphics/texture.h"

namespace orv
{

// A quad corner of the sprite effects: position and one texture pair (20 bytes).
struct cSpriteVertex
{
    float x, y, z;
    float u, v;
};
static_assert(sizeof(cSpriteVertex) == 20, "position and one coordinate pair");

// A particle corner: position, ARGB colour and one texture pair (24 bytes).
struct cParticleVertex
{
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(cParticleVertex) == 24, "position, colour and one coordinate pair");

inline cVertexFormat SpriteVertexFormat()
{
    cVertexFormat f;
    f.bPosition = true;
    f.nTexCoords = 2;
    return f;
}

inline cVertexFormat ParticleVertexFormat()
{
    cVertexFormat f;
    f.bPosition = true;
    f.bDiffuse = true;
    f.nTexCoords = 2;
    return f;
}

// The layout of the mesh pools (cMesh::cVertex): position, normal, one texture pair.
inline cVertexFormat MeshVertexFormat()
{
    cVertexFormat f;
    f.bPosition = true;
    f.bNormal = true;
    f.nTexCoords = 2;
    return f;
}

// An effect's texture by name: the manager's stand-in for an unknown name, null without a manager.
inline cTexture* FindEffectTexture(const char* name)
{
    return g_pTextureManager ? g_pTextureManager->GetByName(name) : nullptr;
}

} // namespace orv
