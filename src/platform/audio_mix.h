#pragma once
// The mixing core of the audio layer: attribute slides on the output clock, sample voices resampled
// to the output rate, and the float accumulator's conversion to 16-bit output. No locking here; the
// layer (platform/bass.cpp) calls it under its own lock.
#include <cstdint>

namespace audio
{

struct cPcm;

// Frames mixed at a time: slides and voice ends are resolved per block.
constexpr int kMixBlock = 256;

// A value that may slide linearly to a target over a number of output frames.
struct cRamp
{
    float value = 0.0f;
    float target = 0.0f;
    std::uint64_t left = 0; // frames until the target is reached; 0 = not sliding

    void Set(float v)
    {
        value = target = v;
        left = 0;
    }
    // A slide of 0 frames jumps to the target.
    void Slide(float to, std::uint64_t frames);
    // Moves the value on by `frames` and returns it.
    float Advance(std::uint64_t frames);
    bool Sliding() const { return left != 0; }
};

// Left and right gains of a volume with a balance from -1 (left only) to 1 (right only).
void PanGains(float volume, float pan, float& left, float& right);

// The playback state of a sample: position in source frames as 32.32 fixed point.
struct cVoice
{
    const cPcm* pcm = nullptr;
    std::uint64_t position = 0;
    std::uint64_t step = 0; // source frames per output frame, 32.32
    bool loop = false;

    std::uint32_t Frame() const { return static_cast<std::uint32_t>(position >> 32); }
    bool AtEnd() const;
    void SetRates(int sourceRate, int outputRate);
};

// Adds `frames` stereo output frames of the voice to `acc`, the gains moving linearly from
// (l0, r0) to (l1, r1) across the block. False when a voice without loop reached its end; the
// frames after the end are left as they were.
bool MixVoice(cVoice& voice, float* acc, int frames, float l0, float r0, float l1, float r1);

// Adds interleaved stereo float frames with gains moving as above.
void MixStereo(const float* source, float* acc, int frames, float l0, float r0, float l1, float r1);

// Converts the accumulator (1.0 = full scale) to 16-bit output, saturating.
void ToS16(const float* acc, std::int16_t* out, int frames);

} // namespace audio
