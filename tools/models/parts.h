#pragma once
// Shapes and keyframe tracks the model catalogue assembles its models from. Points are written where
// they are drawn (the objects keep the identity as their local system); a part that animates gets a
// keyframer node whose pivot is its joint.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/vec.h"
#include "graphics/file3ds_writer.h"

namespace parts
{

using file3ds::cMeshDesc;

// (x along the axis, radius) pairs of a turned profile.
using cProfile = std::vector<std::pair<float, float>>;
// Where a shape built along +x is turned to: maps a point of the x-built shape to the model.
using cPlace = std::function<vec3(const vec3&)>;

cPlace AlongX(const vec3& at);
cPlace AlongY(const vec3& at);
cPlace AlongZ(const vec3& at);

// A box whose twelve edges are cut at 45 degrees by `bevel`; its top (+z) face holds the whole texture
// and the other faces take the texture projected from above.
cMeshDesc BevelBox(const std::string& name, const vec3& centre, const vec3& size, float bevel);
// The profile turned around its axis in `segments` steps; u runs along the profile, v around.
cMeshDesc Lathe(const std::string& name, const cProfile& profile, unsigned segments, const cPlace& place);
// A cylinder with a rim at each end (bevel 0: sharp) of the given length, centred on its axis origin.
cMeshDesc Cylinder(const std::string& name, float radius, float length, float bevel, unsigned segments,
                   const cPlace& place);
// A cylinder with half-sphere ends; `length` is the whole length; each end's quarter profile takes
// `steps` rows.
cMeshDesc Capsule(const std::string& name, float radius, float length, unsigned segments, const cPlace& place,
                  unsigned steps = 4);
cMeshDesc Cone(const std::string& name, float radius, float length, unsigned segments, const cPlace& place);
// A flat rectangle facing +z (the effect pass draws such sheets), u along x.
cMeshDesc Sheet(const std::string& name, const vec3& centre, float width, float height);
// A flat ring facing +z.
cMeshDesc Ring(const std::string& name, const vec3& centre, float inner, float outer, unsigned segments);
// Pieces of rock: a sphere of `radius` (`rings` from pole to pole, `segments` around) whose points are
// pushed in and out by a repeatable jitter.
cMeshDesc Rock(const std::string& name, const vec3& centre, float radius, unsigned seed, unsigned rings = 6,
               unsigned segments = 9);

// Appends the points and faces of `part` to `into` (the name and tracks of `into` stay).
void Append(cMeshDesc& into, const cMeshDesc& part);
cMeshDesc Named(const std::string& name, std::vector<cMeshDesc> pieces);
// Leaves out the points no face uses (the doubled rims of sharp ends, spare pole copies): the renderer
// transforms every point of a surface's range, drawn or not. Faces keep their corners.
void DropUnusedPoints(cMeshDesc& mesh);
void Move(cMeshDesc& mesh, const vec3& offset);
// Scales the points, the pivot and the position keys about the origin by k (turns stay as they are).
void Scale(cMeshDesc& mesh, float k);

// Keyframe tracks. Rotation keys add up: each one turns on from where the one before ended.
// A node that keeps the part still (one frame).
void Still(cMeshDesc& mesh, const vec3& pivot);
// Swings by +angle and back through -angle to rest about the axis through the pivot: `frames` in all,
// from frame `first` on.
void Swing(cMeshDesc& mesh, const vec3& pivot, const vec3& axis, float angle, int frames, int first = 0);
// A full turn about the axis through the pivot over `frames`, from `first` on.
void Spin(cMeshDesc& mesh, const vec3& pivot, const vec3& axis, int frames, int first = 0);
// Moves by `offset` between frames `first` and `first + frames`, ending there.
void Slide(cMeshDesc& mesh, const vec3& pivot, const vec3& offset, int frames, int first = 0);
// Adds a turn of `angle` reached at `frame` after the keys already there.
void TurnTo(cMeshDesc& mesh, const vec3& axis, float angle, int frame);
// Holds the position reached until `frame` (a key that repeats the last position).
void HoldUntil(cMeshDesc& mesh, int frame);

} // namespace parts
