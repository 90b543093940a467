#pragma once
// The global container of the models' meshes; a failed lookup yields the default mesh "unnamed".
#include "core/container.h"
#include "graphics/mesh.h"

class cMeshManager : public orv::cContainerPtr<cMesh>
{
public:
    cMeshManager() : orv::cContainerPtr<cMesh>(50) {}

    // Writes the table of every mesh but the default to the log; always true.
    bool Dump() const;
};

// The one manager with its default mesh "unnamed"; a second creation warns and changes nothing.
void CreateMeshManager();
void DestroyMeshManager();
// Null before CreateMeshManager.
cMeshManager* GetMeshes();
