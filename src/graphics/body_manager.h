#pragma once
// The global container of the models' bodies; a failed lookup yields the default body "unnamed".
#include "core/container.h"
#include "graphics/body.h"

class cBodyManager : public orv::cContainerPtr<cBody>
{
public:
    cBodyManager() : orv::cContainerPtr<cBody>(50) {}

    // Writes the table of every bound of every body but the default to the log; always true.
    bool Dump() const;
};

// Make and free the one manager with its default body; false (and a log line) when it already exists or
// does not exist.
bool CreateBodyManager();
bool DestroyBodyManager();
// Null before CreateBodyManager.
cBodyManager* GetBodies();
