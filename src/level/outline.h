#pragma once
// The play area's outline test in the play plane (x and y only).
#include <vector>

#include "core/vec.h"

// Whether the point lies inside the open chain of outline points: a crossing count over its segments
// without the closing one from the last point back to the first, so a point below the chain's lower
// ends but within its sides counts as inside. Fewer than three points enclose nothing.
bool IsPointInOutline(const std::vector<vec3>& points, const vec3& point);
