#pragma once
// Bound files: a model's collision shapes as the mesh objects of a .3ds file beside it (extension
// "phs"). Each object of 8 or more vertices becomes one bound of the model's body, a box when it has
// exactly 26 vertices and a sphere otherwise, with one placement per animation frame.
#include <vector>

#include "core/filename.h"
#include "core/vec.h"
#include "graphics/data_manager.h"

class cBody;

class cDataManagerKV : public orv::cDataManager
{
public:
    // Appends the file's bounds to the body, converting through the mesh "TempBoundMesh" of the mesh
    // manager. 4 without a body, 2 when the file cannot be opened, the conversion's result when it
    // finds no mesh objects; otherwise 0, also when some objects gave no bound.
    static int ReadBody(cBody* body, const orv::filename& file);
};

// A box's corner O and its three edges X, Y, Z from its vertices in order: the edge to the nearest
// vertex, then the last vertices perpendicular to it (and to each other) within 0.001, ordered so that
// X turned a quarter about Z gives Y. False when they cannot be found.
bool FindBoxBasis(const std::vector<vec3>& vertices, vec3& corner, vec3& x, vec3& y, vec3& z);
