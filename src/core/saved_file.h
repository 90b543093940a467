#pragma once
// The care around the files the game saves: a file read with damage is kept beside itself before
// it is replaced, and temporaries that an interrupted save left behind are cleared at start.
#include "core/filename.h"

namespace orv
{

// Keeps the file under "<name>.damaged" (then ".damaged2" .. ".damaged9", never replacing an
// earlier copy), logged. True when the copy is there or the file no longer exists; false, logged,
// when no copy could be made: the caller must then leave the file as it is.
bool KeepDamagedCopy(const filename& file);

// Removes the temporaries of SaveBitStream ("<name>.<pid>-<n>.tmp") from the folder, logged; a
// running save of this profile cannot own them, as only one instance runs per profile.
void RemoveInterruptedSaves(const filename& folder);

// A save's temporary beside the target: "<target>.<pid>-<attempt>.tmp" (native paths).
string SaveTempName(const string& target, int attempt);

} // namespace orv
