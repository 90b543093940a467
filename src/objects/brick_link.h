#pragma once
// The link field of the linked brick kinds (lock, key, transmitter, receiver): a tenth field "{id}"
// after the kind code. Bricks of one link id belong together.
#include "core/string.h"

// The link id of a line of exactly ten fields whose tenth is "{digits}"; false otherwise, `link` left
// as it was.
bool ReadBrickLink(const orv::string& line, int& link);
// The plain brick line with ",{id}" appended; an empty line stays empty.
orv::string WriteBrickLink(const orv::string& brickLine, int link);
