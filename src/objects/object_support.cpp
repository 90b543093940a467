/*
 * Fetches meshes, materials, bodies and animation sets from the global managers for the object
 * kinds. Every lookup asks for its manager anew and copes with its absence: the Find functions
 * then give null, and the IsDefault functions answer true for it, so a caller can pass a Find
 * result straight on.
 */
#include "objects/object_support.h"

#include "graphics/animation.h"
#include "graphics/body_manager.h"
#include "graphics/material.h"
#include "graphics/mesh_manager.h"
#include "graphics/texture_info.h"

cMesh* FindMesh(const orv::string& name)
{
    cMeshManager* meshes = GetMeshes();
    return meshes ? meshes->GetByName(name) : nullptr;
}

cMaterial* FindMaterial(const orv::string& name)
{
    cMaterialManager* materials = GetMaterials();
    return materials ? materials->GetByName(name) : nullptr;
}

const cBody* FindBody(const orv::string& name)
{
    cBodyManager* bodies = GetBodies();
    return bodies ? bodies->GetByName(name) : nullptr;
}

bool IsDefaultMesh(const cMesh* mesh)
{
    cMeshManager* meshes = GetMeshes();
    return !mesh || !meshes || mesh == meshes->Default();
}

bool IsDefaultMaterial(const cMaterial* material)
{
    cMaterialManager* materials = GetMaterials();
    return !material || !materials || material == materials->Default();
}

bool IsDefaultBody(const cBody* body)
{
    cBodyManager* bodies = GetBodies();
    return !body || !bodies || body == bodies->Default();
}

int GetTextureFrameCount(const cMaterial* material)
{
    if (!material || !material->m_pTextureInfo) return 0;
    return static_cast<int>(material->m_pTextureInfo->GetNode().m_Frames.size());
}

void StartTextureFrames(cFrameCounter& counter, int frames, int minFrames)
{
    // With a minimum of 2, a texture of one frame stays still: 1 >= 2 fails and the counter is
    // off. The second test keeps zero frames from looping when the minimum is 0.
    const bool runs = frames >= minFrames && frames > 0;
    counter.m_nMode = runs ? cFrameCounter::e_fcLoop : cFrameCounter::e_fcNone;
    counter.m_nFrameCount = runs ? frames : 0;
    counter.m_fFramePeriod = 1.0f / 30.0f;
    counter.m_nFrame = 0;
    counter.m_fElapsed = 0.0f;
    counter.m_nStep = 1;
}

void CopyAnimationSet(cAnimations& to, const orv::string& name)
{
    if (cAnimationManager* animations = GetAnimations()) to = *animations->GetByName(name);
    // Play acts on the copy, so the manager's set keeps its own state.
    if (to.HasAnimation("base")) to.Play("base", cFrameCounter::e_fcLoop, false);
}
