#pragma once
// The simple shapes our model generator writes: boxes and UV spheres to draw, and the box and sphere
// objects of bound files, built so that the bound-file reader fits them as meant.
#include "core/string.h"
#include "core/vec.h"
#include "graphics/file3ds_writer.h"

namespace shapes
{

// Four vertices per face, so that every face keeps its own normal; texture coordinates 0..1 on each
// face; faces wound counter-clockwise seen from outside.
file3ds::cMeshDesc MakeBox(const orv::string& name, const vec3& centre, const vec3& size);
// Rings from pole to pole and segments around z, with the seam and pole vertices doubled so the
// texture wraps once around (u) and from bottom to top (v).
file3ds::cMeshDesc MakeSphere(const orv::string& name, const vec3& centre, float radius, unsigned rings,
                              unsigned segments);

// The 26 vertices the box fitting reads: a corner, the end of the shortest edge, the face diagonal
// before the two other edge neighbours (the fitting takes the last vertex perpendicular to the shortest
// edge as the second edge), the remaining corners, then copies of the far corner.
file3ds::cMeshDesc MakeBoundBox(const orv::string& name, const vec3& centre, const vec3& size);
// Vertices without doubles, symmetric about the centre, so their mean is the centre and the first (a
// pole) lies on the surface; never 26 of them, which would be fitted as a box.
file3ds::cMeshDesc MakeBoundSphere(const orv::string& name, const vec3& centre, float radius);

} // namespace shapes
