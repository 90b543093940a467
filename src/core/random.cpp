#include "core/random.h"

uint32_t g_RandomSeed = 0;

int RandomInt(int low, int high)
{
    // 64-bit, so neither the range nor the sum can overflow for any pair of ints.
    const int64_t range = static_cast<int64_t>(high) - low + 1;
    if (range == 0) return low;
    const int64_t value = low + RandomDraw() % range;
    return static_cast<int>(static_cast<uint32_t>(value));
}

float RandomUnit()
{
    return RandomDraw() / 32768.0f;
}

float RandomFloat(float a, float b)
{
    return a + (b - a) * static_cast<float>(RandomDraw()) / 32768.0f;
}
