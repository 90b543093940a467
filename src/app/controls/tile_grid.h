#pragma once
// Frame sheets of the game's animated controls: a grid of columns x rows frames read row by row
// from the top left, the texture's v axis pointing up.
#include "core/frame_counter.h"
#include "core/rect.h"

// Columns and rows of a sheet from script numbers: at least 1 (so no frame size divides by zero)
// and at most 1024 (so their product stays an int and no conversion overflows).
constexpr int kMaxTileGridSide = 1024;
int TileGridSide(int n);
int TileGridSide(float n);

// The texture rectangle of frame `frame` of the grid.
rectf TileFrameUV(int frame, int columns, int rows);

// The counter loops over `frames` frames of `period` seconds from frame 0.
void StartTileLoop(cFrameCounter& counter, int frames, float period);
