#pragma once
// What object kinds share: meshes, materials and bodies by name (the manager's default when the name
// is missing; null only while the manager does not exist), the texture animation of a material's
// atlas, and small vector helpers.
#include "core/frame_counter.h"
#include "core/mat4.h"
#include "core/string.h"
#include "core/vec.h"

class cAnimations;
class cBody;
class cMaterial;
class cMesh;

cMesh* FindMesh(const orv::string& name);
cMaterial* FindMaterial(const orv::string& name);
const cBody* FindBody(const orv::string& name);
// Whether the element is the manager's default (or there is no manager): the name was not found.
bool IsDefaultMesh(const cMesh* mesh);
bool IsDefaultMaterial(const cMaterial* material);
bool IsDefaultBody(const cBody* body);

// Frames of the first node of the material's texture info; 0 without a material or texture info.
int GetTextureFrameCount(const cMaterial* material);
// The counter loops over `frames` frames at 1/30 s each from frame 0, or is off (mode none, no
// frames) when `frames` is below `minFrames`.
void StartTextureFrames(cFrameCounter& counter, int frames, int minFrames);

// `to` becomes a copy of the animation manager's set of that name (its default set when there is none;
// unchanged without a manager), and the copy's "base" animation, when it has one, loops.
void CopyAnimationSet(cAnimations& to, const orv::string& name);

// The unit vector, or (0, 0, 0) for one too short to have a direction.
inline vec3 Unit(vec3 v)
{
    return v.Normalize();
}

// v turned by the rotation part of m: sizes and offsets, which the translation must not move.
inline vec3 TurnVector(const vec3& v, const mat4& m)
{
    return vec3(m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z, m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z,
                m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z);
}
