#pragma once
// What level objects draw with: mesh colours, materials and their frames, meshes at their animation
// frames, and for debugging bodies as wire shapes and labels as camera-facing text.
#include <cstdint>
#include <vector>

#include "core/vec.h"
#include "graphics/mesh.h"

class cMaterial;

// The colour of the following draws (alpha 1).
void SetMeshColor(float r, float g, float b);
// Apply of the material with the frame; null applies the default material at frame 0.
void ApplyMaterial(const cMaterial* material, int frame);
// ApplyTexture of the material; null unbinds the current stage's texture.
void ApplyMaterialTexture(int frame, const cMaterial* material);

// A wire box from min to max (line strip of 17 indices over the 8 corners); true.
bool BuildBoxSurface(const vec3& max, cMesh::cSurface& surface, const vec3& min);
// A wire sphere about the origin (six rings of eight and two poles, line strip of 105 indices); true.
bool BuildSphereSurface(cMesh::cSurface& surface, float radius);

// The rectangle (xa, ya)-(xb, yb) at z = 0 with the texture coordinates (ua, va)-(ub, vb). The caller
// sets the vertex format, the texture and the transforms.
void DrawQuad(float xa, float ya, float xb, float yb, float ua, float va, float ub, float vb);
// The text as camera-facing glyphs of the system font, `size` high, starting at `position`.
void DrawText3D(const char* text, float size, const vec3& position);

// The geometry of DrawText3D: four vertices and six indices per byte, along `right` with `up` as the
// camera's axes in the text's space. Texts longer than 16-bit indices reach are cut.
struct cTextVertex
{
    vec3 vPosition;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(cTextVertex) == 20, "position and one coordinate pair");
void BuildText3D(const char* text, float size, const vec3& right, const vec3& up,
                 std::vector<cTextVertex>& vertices, std::vector<uint16_t>& indices);
