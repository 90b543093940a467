/*
 * Adds sources into a float stereo accumulator and converts the sum to 16 bits. For each block the
 * caller advances the ramps, turns the values before and after into gains with PanGains, and
 * passes both to MixVoice or MixStereo. ToS16 comes last, so sums above full scale are cut only
 * once, after everything is added.
 */
#include "platform/audio_mix.h"

#include <cmath>

#include "platform/audio_decode.h"

namespace audio
{

void cRamp::Slide(float to, std::uint64_t frames)
{
    target = to;
    left = frames;
    if (frames == 0) value = to;
}

float cRamp::Advance(std::uint64_t frames)
{
    if (left == 0) return value;
    if (frames >= left)
    {
        value = target;
        left = 0;
        return value;
    }
    // Covers the share of the remaining distance that matches the share of the remaining frames,
    // which keeps the line straight: 0 to 1 over 512 frames is at 0.5 after 256.
    value += (target - value) * static_cast<float>(static_cast<double>(frames) / static_cast<double>(left));
    left -= frames;
    return value;
}

void PanGains(float volume, float pan, float& left, float& right)
{
    left = volume * (pan > 0.0f ? 1.0f - pan : 1.0f);
    right = volume * (pan < 0.0f ? 1.0f + pan : 1.0f);
}

bool cVoice::AtEnd() const
{
    return !pcm || Frame() >= pcm->frames;
}

void cVoice::SetRates(int sourceRate, int outputRate)
{
    // 22050 Hz into 44100 Hz gives 0x80000000, half a source frame per output frame. A step of 0
    // would hold the voice in place for good, hence the minimum of 1.
    step = (static_cast<std::uint64_t>(sourceRate) << 32) / static_cast<std::uint64_t>(outputRate);
    if (step == 0) step = 1;
}

bool MixVoice(cVoice& voice, float* acc, int frames, float l0, float r0, float l1, float r1)
{
    const cPcm* pcm = voice.pcm;
    if (!pcm || pcm->frames == 0) return false;
    const std::uint32_t count = pcm->frames;
    const std::int16_t* data = pcm->data.data();
    const int chans = pcm->chans;
    const int right = chans > 1 ? 1 : 0;
    constexpr float kScale = 1.0f / 32768.0f;
    // The last frame stays one step short of l1, where the next block begins.
    const float dl = frames > 1 ? (l1 - l0) / static_cast<float>(frames) : 0.0f;
    const float dr = frames > 1 ? (r1 - r0) / static_cast<float>(frames) : 0.0f;
    const std::uint64_t length = static_cast<std::uint64_t>(count) << 32;
    for (int i = 0; i < frames; ++i)
    {
        if (voice.position >= length)
        {
            if (!voice.loop)
            {
                voice.position = length;
                return false;
            }
            // The remainder keeps the fraction past the end, so a loop has no timing jump: 100.5
            // in 100 frames becomes 0.5.
            voice.position %= length;
        }
        const std::uint32_t index = static_cast<std::uint32_t>(voice.position >> 32);
        const float frac =
            static_cast<float>(static_cast<std::uint32_t>(voice.position)) * (1.0f / 4294967296.0f);
        std::uint32_t next = index + 1;
        // The last frame blends into the first when looping, else into itself.
        if (next >= count) next = voice.loop ? 0 : index;
        const std::int16_t* a = data + static_cast<size_t>(index) * static_cast<size_t>(chans);
        const std::int16_t* b = data + static_cast<size_t>(next) * static_cast<size_t>(chans);
        const float sl = (a[0] + (b[0] - a[0]) * frac) * kScale;
        const float sr = (a[right] + (b[right] - a[right]) * frac) * kScale;
        acc[2 * i] += sl * (l0 + dl * static_cast<float>(i));
        acc[2 * i + 1] += sr * (r0 + dr * static_cast<float>(i));
        voice.position += voice.step;
    }
    // Reports a voice that ends exactly on the block's border now, not one block later.
    if (voice.position >= length && !voice.loop)
    {
        voice.position = length;
        return false;
    }
    return true;
}

void MixStereo(const float* source, float* acc, int frames, float l0, float r0, float l1, float r1)
{
    const float dl = frames > 1 ? (l1 - l0) / static_cast<float>(frames) : 0.0f;
    const float dr = frames > 1 ? (r1 - r0) / static_cast<float>(frames) : 0.0f;
    for (int i = 0; i < frames; ++i)
    {
        acc[2 * i] += source[2 * i] * (l0 + dl * static_cast<float>(i));
        acc[2 * i + 1] += source[2 * i + 1] * (r0 + dr * static_cast<float>(i));
    }
}

void ToS16(const float* acc, std::int16_t* out, int frames)
{
    for (int i = 0; i < 2 * frames; ++i)
    {
        const float v = acc[i] * 32768.0f;
        // NaN fails both tests and becomes silence.
        out[i] = v >= 32767.0f    ? 32767
                 : v <= -32768.0f ? -32768
                 : v == v         ? static_cast<std::int16_t>(std::lrint(v))
                                  : 0;
    }
}

} // namespace audio
