#pragma once
// The game's one pseudo-random sequence: a 32-bit linear congruential generator whose draws are its low
// 15 bits. Every draw anywhere advances the same state, so the order of draws is part of the behaviour.
#include <cstdint>

// The generator state. The game application seeds it at start and refers to it as its own.
extern uint32_t g_RandomSeed;

// Steps the state once and gives the draw, 0..32767.
inline int RandomDraw()
{
    g_RandomSeed = g_RandomSeed * 69069u + 1u;
    return static_cast<int>(g_RandomSeed & 0x7FFFu);
}

// low + draw mod (high - low + 1); the empty range high = low - 1 gives low without a step.
int RandomInt(int low, int high);
// draw / 32768, in [0, 1).
float RandomUnit();
// a + (b - a) * draw / 32768, in [a, b) for a < b.
float RandomFloat(float a, float b);
