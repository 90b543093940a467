#pragma once
// The folder "fsdata" beside the data folder (the splash's and the logo button's pictures): under
// the working folder, else beside the program, as the data folder is found.
#include "core/filename.h"

orv::filename FsDataFile(const char* name);
