#pragma once
// The band of the playfield a boss patrols across: the wall's width, or its own half of it while
// another boss still fights.
class cLevel;

// Bosses of the level that are not in Death. A walk of its own, so that a search the caller has
// under way with FindFirst and FindNext stays where it is.
int CountLiveBosses(cLevel* level);

// The patrol limits of a boss at x with the mesh radius r: the x extents of the wall's bounds; with
// two or more live bosses, a boss at x <= 0 keeps left of -r and one at x > 0 right of r. False, the
// outputs untouched, when the level has no wall or its bounds cannot be had.
bool GetBossXRange(cLevel* level, float x, float radius, float* minX, float* maxX);
