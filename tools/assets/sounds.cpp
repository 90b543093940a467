#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "module.h"
#include "picture.h"

namespace assets
{

namespace
{

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file) ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 16-bit PCM mono file of the samples (-1..1).
bool WriteWAV(const std::string& path, const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLE(out, 36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, 1, 2); // mono
    PutLE(out, kRate, 4);
    PutLE(out, kRate * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, data, 4);
    for (float s : samples)
        PutLE(out,
              static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f))),
              2);
    return WriteBytes(path, out);
}

// `seconds` of a voice: f(t, phase-free time in seconds) gives the value before the envelope.
std::vector<float> Render(double seconds, const std::function<float(double)>& voice, double attack,
                          double decay)
{
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / attack) * std::exp(-t / decay);
        out[i] = static_cast<float>(voice(t) * envelope);
    }
    return out;
}

// A tone whose frequency slides exponentially from `from` to `to` Hz over `seconds`.
std::function<float(double)> Sweep(double from, double to, double seconds, double harmonic)
{
    return [=](double t)
    {
        const double k = std::log(to / from) / seconds;
        const double phase = 2.0 * kPi * from * (std::abs(k) < 1e-9 ? t : (std::exp(k * t) - 1.0) / k);
        return static_cast<float>(0.8 * std::sin(phase) + harmonic * std::sin(2.0 * phase));
    };
}

// White noise through a one-pole low-pass whose cut-off falls from `from` to `to` (0..1).
std::vector<float> Noise(double seconds, float from, float to, double decay, uint32_t seed)
{
    cRandom random(seed);
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    float state = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const float cut = from + (to - from) * static_cast<float>(t / seconds);
        state += cut * (random.Unit() * 2.0f - 1.0f - state);
        out[i] = static_cast<float>(state * 1.6 * std::exp(-t / decay) * std::min(1.0, t / 0.002));
    }
    return out;
}

std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b)
{
    if (a.size() < b.size()) a.resize(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        a[i] += b[i];
    return a;
}

// Scales the loudest sample to `peak`.
std::vector<float> Normalise(std::vector<float> s, float peak = 0.9f)
{
    float top = 0.0f;
    for (float v : s)
        top = std::max(top, std::abs(v));
    if (top > 0.0f)
        for (float& v : s)
            v *= peak / top;
    return s;
}

// --- the music ---

std::vector<int8_t> Cycle(int length, const std::function<double(double)>& wave, double amplitude)
{
    std::vector<int8_t> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        out[static_cast<size_t>(i)] =
            static_cast<int8_t>(std::lround(wave(static_cast<double>(i) / length) * amplitude));
    return out;
}

std::vector<int8_t> ToSample(const std::vector<float>& s)
{
    std::vector<int8_t> out(s.size() & ~size_t(1));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int8_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 120.0f));
    if (out.size() >= 2) out[0] = out[1] = 0; // players skip the first word of a one-shot sample
    return out;
}

enum
{
    e_Square = 1,
    e_Triangle,
    e_Kick,
    e_Snare,
    e_Hat,
};

std::vector<cModSample> Instruments()
{
    std::vector<cModSample> samples(5);
    samples[0].name = "square";
    samples[0].data = Cycle(
        64, [](double x) { return x < 0.5 ? 1.0 : -1.0; }, 90.0);
    samples[0].volume = 40;
    samples[1].name = "triangle";
    samples[1].data = Cycle(
        64, [](double x) { return x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x; }, 120.0);
    samples[1].volume = 56;
    for (int i : {0, 1})
    {
        samples[static_cast<size_t>(i)].loopStart = 0;
        samples[static_cast<size_t>(i)].loopLength = 64;
    }
    samples[2].name = "kick";
    samples[2].data = ToSample(Render(0.25, Sweep(150.0, 40.0, 0.25, 0.0), 0.001, 0.08));
    samples[3].name = "snare";
    samples[3].data = ToSample(Normalise(
        Mix(Noise(0.2, 0.6f, 0.3f, 0.06, 11u), Render(0.2, Sweep(220.0, 180.0, 0.2, 0.0), 0.001, 0.03))));
    samples[3].volume = 44;
    samples[4].name = "hat";
    samples[4].data = ToSample(Noise(0.06, 0.95f, 0.9f, 0.015, 23u));
    samples[4].volume = 28;
    return samples;
}

struct cTune
{
    int root;      // semitone of the key, 0 = C
    int chords[8]; // scale degrees (0..6) of the eight chords, one per 16 rows
    int speed;     // ticks per row
    bool minor;
    uint32_t seed;
};

int ScaleNote(const cTune& tune, int degree)
{
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int step = degree - octave * 7;
    return tune.root + 12 * octave + (tune.minor ? minor : major)[step];
}

void Compose(const cTune& tune, int firstOrder, cModPattern* patterns)
{
    cRandom random(tune.seed);
    int melody = 7; // scale degree of the lead, an octave above the root
    for (int p = 0; p < 2; ++p)
    {
        cModPattern& pattern = patterns[p];
        pattern = cModPattern{};
        for (int row = 0; row < kModRows; ++row)
        {
            const int chord = tune.chords[p * 4 + row / 16];
            auto& cells = pattern[static_cast<size_t>(row)];
            // Bass: the chord's root on every fourth row, the octave on the off-beats.
            if (row % 4 == 0)
                cells[0] = {std::clamp(ScaleNote(tune, chord) + ((row / 4) % 2 ? 12 : 0), 0, 35), e_Square, 0,
                            0};
            // Lead: chord tones and passing notes on even rows, rests now and then.
            if (row % 2 == 0 && random.Unit() > 0.3f)
            {
                if (row % 8 == 0)
                    melody = chord + 7 + (random.Unit() < 0.5f ? 2 : 4) * (random.Unit() < 0.3f ? 0 : 1);
                else
                    melody += random.Unit() < 0.5f ? -1 : 1;
                melody = std::clamp(melody, 7, 18);
                cells[1] = {std::clamp(ScaleNote(tune, melody), 12, 35), e_Triangle, 0, 0};
            }
            // Arpeggio of the chord on a third channel, quieter.
            if (row % 2 == 1)
            {
                const int tones[3] = {0, 2, 4};
                cells[2] = {std::clamp(ScaleNote(tune, chord + 7 + tones[(row / 2) % 3]), 12, 35), e_Square,
                            0xC, 24};
            }
            // Drums.
            if (row % 8 == 0)
                cells[3] = {24, e_Kick, 0, 0};
            else if (row % 8 == 4)
                cells[3] = {24, e_Snare, 0, 0};
            else if (row % 2 == 0)
                cells[3] = {24, e_Hat, 0, 0};
        }
        if (p == 0)
            pattern[0][3].effect = 0xF, pattern[0][3].param = tune.speed;
        else
            pattern[kModRows - 1][3].effect = 0xB, pattern[kModRows - 1][3].param = firstOrder;
    }
}

} // namespace

bool WriteSounds(const std::string& folder)
{
    struct cSound
    {
        const char* name;
        std::vector<float> samples;
    };
    const cSound sounds[] = {
        {"ball_bat", Normalise(Render(0.14, Sweep(520.0, 500.0, 0.14, 0.3), 0.002, 0.04))},
        {"ball_wall", Normalise(Render(0.09, Sweep(880.0, 860.0, 0.09, 0.1), 0.001, 0.025), 0.7f)},
        {"ball_brick", Normalise(Mix(Render(0.16, Sweep(1250.0, 700.0, 0.16, 0.2), 0.001, 0.04),
                                     Noise(0.05, 0.7f, 0.5f, 0.01, 3u)))},
        {"ball_brick_death0", Normalise(Mix(Noise(0.4, 0.8f, 0.1f, 0.12, 5u),
                                            Render(0.4, Sweep(400.0, 90.0, 0.4, 0.2), 0.002, 0.1)))},
        {"explosion0", Normalise(Noise(1.0, 0.35f, 0.03f, 0.3, 7u))},
        {"gun", Normalise(Noise(0.12, 0.9f, 0.4f, 0.03, 9u), 0.8f)},
        {"laser", Normalise(Render(0.45, Sweep(2200.0, 260.0, 0.45, 0.25), 0.002, 0.2), 0.7f)},
    };
    for (const cSound& sound : sounds)
        if (!WriteWAV(folder + "/" + sound.name + ".wav", sound.samples)) return false;
    return true;
}

bool WriteMusic(const std::string& path)
{
    // Menu, boss, two level tunes and the scrolling level's.
    const cTune tunes[5] = {
        {0, {0, 5, 3, 4, 0, 5, 3, 4}, 6, false, 101u}, {9, {0, 0, 5, 6, 0, 0, 3, 4}, 4, true, 202u},
        {7, {0, 3, 4, 0, 5, 3, 1, 4}, 5, false, 303u}, {2, {0, 6, 5, 6, 0, 6, 3, 4}, 5, true, 404u},
        {5, {0, 4, 5, 3, 0, 4, 3, 4}, 3, false, 505u},
    };
    cModule module;
    module.title = "kelvaro music";
    module.samples = Instruments();
    module.patterns.resize(10);
    for (int n = 0; n < 5; ++n)
    {
        Compose(tunes[n], 2 * n, &module.patterns[static_cast<size_t>(2 * n)]);
        module.orders.push_back(2 * n);
        module.orders.push_back(2 * n + 1);
    }
    const std::vector<uint8_t> bytes = WriteModule(module);
    return !bytes.empty() && WriteBytes(path, bytes);
}

} // namespace assets
