#pragma once
// The boundary between engine paths (lower case, backslashes) and the real files of a POSIX file
// system, whose names keep their case. Windows matched names without regard to case; so do we.
#include <vector>

#include "core/string.h"

namespace orv
{

class filename;

// Equality of two names without regard to ASCII letter case.
bool EqualNoCase(const char* a, size_t lengthA, const char* b, size_t lengthB);

// The real path of an engine path: a prefix that came from a path variable takes the variable's
// own spelling, '\' becomes '/', and each component that does not exist as
// written is matched against its folder's entries without regard to case (an exact spelling wins,
// then the first match in byte order). Components from the first missing one on stay as written,
// so a file or folder about to be created gets the engine's lower-case name.
string ResolvePath(const string& enginePath);
string ResolvePath(const filename& file);
// The path as this platform writes it, for what the program shows (the log): the variable's own
// spelling and '/' between folders. Touches no file; files are still found through ResolvePath.
string ShownPath(const string& enginePath);
string ShownPath(const filename& file);

// The entries of a folder other than "." and "..", sorted byte-wise by their lower-case names
// (the order the program was designed with). False when the folder cannot be read.
bool ListFolder(const string& nativeFolder, std::vector<string>& names);

} // namespace orv
