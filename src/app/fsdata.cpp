/*
 * Builds the path of a named file in the "fsdata" folder.
 */
#include "app/fsdata.h"

#include "core/paths.h"

orv::filename FsDataFile(const char* name)
{
    return orv::filename(orv::FindProgramFolder("fsdata") + "\\" + name);
}
