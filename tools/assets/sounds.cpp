/*
 * Synthesises the sound effects and the music from formulas, with no recorded input. Effects are
 * float vectors at kRate: Render, Noise and the helpers built on them make voices, Mix and Delay
 * combine them, Normalise sets the level and WriteWAV stores 16-bit files. For the music,
 * Instruments turns the same kind of voices into 8-bit samples, Compose fills two patterns for
 * each tune, and WriteMusic packs all tunes into one module. Random choices come from fixed seeds,
 * so a rerun makes the same notes and noise.
 */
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
    // An empty vector counts as success and leaves an empty file. A short write fails, but the
    // file is still closed below.
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file) ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

// Appends the lowest byte first and drops what lies above `bytes`: 22050 (0x5622) in four bytes
// becomes 22 56 00 00 in hex.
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
    // The RIFF size leaves out its own 8 leading bytes, so of the 44-byte header 36 count, plus
    // the samples.
    PutLE(out, 36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, 1, 2); // mono
    PutLE(out, kRate, 4);
    // Bytes per second, then below it the bytes per sample frame and the bits per sample. All
    // three follow from 16-bit mono and must change together with the sample loop.
    PutLE(out, kRate * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, data, 4);
    // Full scale is 32000, a little under the 16-bit limit. Going through int16_t keeps the two's
    // complement bits of negative values: -1 becomes -32000, stored as 0x8300.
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
    // The length is cut to whole samples: 0.25 s gives 5512, not 5512.5.
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        // Rises linearly over `attack` seconds while falling to about 0.37 of its level every
        // `decay` seconds. It is 0 at the first sample, so the sound starts without a click. Both
        // times must be above zero, as they are divisors.
        const double envelope = std::min(1.0, t / attack) * std::exp(-t / decay);
        out[i] = static_cast<float>(voice(t) * envelope);
    }
    return out;
}

// A tone whose frequency slides exponentially from `from` to `to` Hz over `seconds`.
std::function<float(double)> Sweep(double from, double to, double seconds, double harmonic)
{
    // The returned function copies its parameters, so it can outlive this call. Both frequencies
    // must be above zero for the logarithm. Past `seconds` the slide goes on at the same rate and
    // does not stop at `to`.
    return [=](double t)
    {
        const double k = std::log(to / from) / seconds;
        // The phase is the integral of the changing frequency; multiplying the current frequency
        // by t would bend the pitch wrongly. With from equal to to, k is 0 and the division would
        // fail, so a steady tone uses t itself.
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
        // Each step moves the state by the share `cut` towards a new random value in -1..1. Near 1
        // it follows the noise and sounds bright, near 0 it lags and sounds dull. The cut-off may
        // also rise, as in ball_explosive from 0.3 to 0.6.
        state += cut * (random.Unit() * 2.0f - 1.0f - state);
        // The factor 1.6 makes up some of the loudness the filter takes, and the 2 ms rise avoids
        // a click at the start.
        out[i] = static_cast<float>(state * 1.6 * std::exp(-t / decay) * std::min(1.0, t / 0.002));
    }
    return out;
}

// The result is as long as the longer input, with silence added to the shorter one. Sums may pass
// 1, so they need Normalise before they are stored, or the clamp there flattens the peaks.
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
    // Silence is returned unchanged, which avoids dividing by zero. A top of 1.8 with peak 0.9
    // halves every sample.
    if (top > 0.0f)
        for (float& v : s)
            v *= peak / top;
    return s;
}

// --- the music ---

std::vector<int8_t> Cycle(int length, const std::function<double(double)>& wave, double amplitude)
{
    // One period of the wave, sampled at x from 0 up to but not including 1, so that repeating it
    // doesn't double the end point. The wave times the amplitude must stay within -128..127 to fit
    // a signed byte.
    std::vector<int8_t> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        out[static_cast<size_t>(i)] =
            static_cast<int8_t>(std::lround(wave(static_cast<double>(i) / length) * amplitude));
    return out;
}

std::vector<int8_t> ToSample(const std::vector<float>& s)
{
    // Module sample lengths are counted in two-byte words, so an odd last sample is dropped: the
    // hat's 0.06 s ends up as 1322 bytes.
    std::vector<int8_t> out(s.size() & ~size_t(1));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int8_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 120.0f));
    if (out.size() >= 2) out[0] = out[1] = 0; // players skip the first word of a one-shot sample
    return out;
}

// Instrument numbers in pattern cells start at 1, because 0 means no instrument. The order must
// match Instruments: e_Kick is 3 and its data is in samples[2].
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
    // The two waves hold a single period, so they loop over all 64 bytes to sustain a note. The
    // drums keep the default loop fields and play once.
    for (int i : {0, 1})
    {
        samples[static_cast<size_t>(i)].loopStart = 0;
        samples[static_cast<size_t>(i)].loopLength = 64;
    }
    samples[2].name = "kick";
    samples[2].data = ToSample(Render(0.25, Sweep(150.0, 40.0, 0.25, 0.0), 0.001, 0.08));
    samples[3].name = "snare";
    // Normalised before the conversion because noise and tone are added; the kick is a lone sine
    // of at most 0.8 and needs no scaling.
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
    // Fixes the lead's random choices, so a tune keeps its melody from run to run.
    uint32_t seed;
};

int ScaleNote(const cTune& tune, int degree)
{
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    // Rounds down for negative degrees too, where plain division would round towards zero: degree
    // -1 gives octave -1 and step 6, the seventh note below the root. In A minor (root 9) degree 9
    // gives octave 1, step 2 and note 9 + 12 + 3 = 24.
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int step = degree - octave * 7;
    return tune.root + 12 * octave + (tune.minor ? minor : major)[step];
}

// Fills patterns[0] and patterns[1], which must both exist. firstOrder is the place of the first
// one in the module's order list, the target of the jump at the end.
void Compose(const cTune& tune, int firstOrder, cModPattern* patterns)
{
    cRandom random(tune.seed);
    // Declared outside the pattern loop so that the lead carries on from the first pattern into
    // the second.
    int melody = 7; // scale degree of the lead, an octave above the root
    for (int p = 0; p < 2; ++p)
    {
        cModPattern& pattern = patterns[p];
        // Clears the pattern, so cells not set below stay empty.
        pattern = cModPattern{};
        for (int row = 0; row < kModRows; ++row)
        {
            // Each pattern covers four chords: row 40 of the second one uses chords[4 + 2].
            const int chord = tune.chords[p * 4 + row / 16];
            auto& cells = pattern[static_cast<size_t>(row)];
            // Bass: the chord's root on every fourth row, the octave on the off-beats.
            if (row % 4 == 0)
                cells[0] = {std::clamp(ScaleNote(tune, chord) + ((row / 4) % 2 ? 12 : 0), 0, 35), e_Square, 0,
                            0};
            // Lead: chord tones and passing notes on even rows, rests now and then.
            if (row % 2 == 0 && random.Unit() > 0.3f)
            {
                // Every eighth row the lead lands on the chord's root, third or fifth an octave
                // up, which ties it to the harmony. In between it moves one scale degree up or
                // down.
                if (row % 8 == 0)
                    melody = chord + 7 + (random.Unit() < 0.5f ? 2 : 4) * (random.Unit() < 0.3f ? 0 : 1);
                else
                    melody += random.Unit() < 0.5f ? -1 : 1;
                // Keeps the walk from drifting away. The note itself is then held to 12..35, so in
                // a high key the top degrees all end on 35.
                melody = std::clamp(melody, 7, 18);
                cells[1] = {std::clamp(ScaleNote(tune, melody), 12, 35), e_Triangle, 0, 0};
            }
            // Arpeggio of the chord on a third channel, quieter.
            if (row % 2 == 1)
            {
                // Scale degrees of root, third and fifth. Rows 1, 3 and 5 play them in turn and
                // row 7 starts again.
                const int tones[3] = {0, 2, 4};
                // Effect 0xC sets the volume, here 24 in place of the square's own 40.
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
        // Added after the rows so that the drum cells don't overwrite the effects. Effect 0xF sets
        // the tune's speed on its first row, since tunes in one module differ. Effect 0xB on the
        // last row jumps back to firstOrder, so the tune repeats and doesn't run into the next
        // one.
        if (p == 0)
            pattern[0][3].effect = 0xF, pattern[0][3].param = tune.speed;
        else
            pattern[kModRows - 1][3].effect = 0xB, pattern[kModRows - 1][3].param = firstOrder;
    }
}


// Notes one after another, each `step` seconds long (frequencies in Hz).
std::vector<float> Arpeggio(const std::vector<double>& notes, double step, double harmonic)
{
    std::vector<float> out;
    for (double f : notes)
    {
        // Each note has its own attack and slides up by 1 percent. It has faded to about 0.14 when
        // the next begins. Sweep needs a frequency above zero, so a rest is written as 0.0001 Hz,
        // which stays practically silent.
        const std::vector<float> note = Render(step, Sweep(f, f * 1.01, step, harmonic), 0.003, step * 0.5);
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}

// A tone whose loudness wobbles `rate` times a second (hums and sirens).
std::vector<float> Wobble(double seconds, double from, double to, double rate, double decay)
{
    std::vector<float> tone = Render(seconds, Sweep(from, to, seconds, 0.35), 0.01, decay);
    // The factor swings between 0.2 and 1, so the tone never drops out fully.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] *= static_cast<float>(0.6 + 0.4 * std::sin(2.0 * kPi * rate * static_cast<double>(i) / kRate));
    return tone;
}

// A sound that loops without a seam (the ball's attraction, the magnet brick, the diving kamikaze):
// one second of a tone and its octave, both whole numbers of cycles, whose loudness wobbles a whole
// number of times; no fade at either end.
std::vector<float> Loop(int frequency, int wobbles, double octave)
{
    // Exactly one second of samples. At t = 1 every sine is back where it was at t = 0, so the
    // first sample follows the last smoothly. The integer parameters guarantee this; a fraction of
    // a cycle would click on each repeat.
    std::vector<float> out(kRate);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double tone = std::sin(2.0 * kPi * frequency * t) + octave * std::sin(4.0 * kPi * frequency * t);
        out[i] = static_cast<float>(tone * (0.65 + 0.35 * std::sin(2.0 * kPi * wobbles * t)));
    }
    return out;
}

std::vector<float> Delay(std::vector<float> s, double seconds)
{
    // Puts silence in front, so that Mix starts this part later: 0.25 s adds 5512 zero samples.
    s.insert(s.begin(), static_cast<size_t>(seconds * kRate), 0.0f);
    return s;
}

} // namespace

// The names WriteSounds must cover. The list is built on the first call and lives until the
// program ends, so the reference stays valid.
const std::vector<std::string>& GameSoundNames()
{
    static const std::vector<std::string> names{
        "ball_bat", "ball_wall", "ball_brick_death0", "ball_brick_death1", "ball_brick_death2",
        "ball_brick_death3", "ball_brick_death4", "ball_brick", "ball_brick_lock", "ball_robot0",
        "ball_robot1", "ball_magnet", "ball_reflector", "ball_speed_down", "ball_triple", "ball_defence",
        "ball_explosive", "ball_speed_up", "ball_blinking", "weapon", "gun", "laser", "attraction",
        "cannon", "brick_prize", "brick_invisible", "brick_jump", "magnetto", "teleport", "robot_evil",
        "robot_death", "kamikaze_start", "kamikaze", "gate", "explosion0", "explosion1", "explosion2",
        "s300", "jetfly", "bonus_good", "bonus_bad", "breakage", "big", "small", "score", "life",
        "life_dec", "bomb", "drunk", "crazy", "freeze", "lighting", "meteor", "repair0", "repair1",
        "level_success", "level_fail", "number_add", "score_add"};
    return names;
}

bool WriteSounds(const std::string& folder)
{
    struct cSound
    {
        const char* name;
        std::vector<float> samples;
    };
    // Each brick death a little lower and longer than the one before.
    const auto death = [](int i)
    {
        // The fifth one starts at 260 Hz and lasts 0.51 s. Its slide is timed for 0.35 s like the
        // others, so it passes 90 Hz and ends near 55.
        return Normalise(Mix(Noise(0.35 + 0.04 * i, 0.8f - 0.08f * i, 0.1f, 0.1 + 0.01 * i, 5u + i),
                             Render(0.35 + 0.04 * i, Sweep(420.0 - 40.0 * i, 90.0, 0.35, 0.2), 0.002, 0.1)));
    };
    // All sounds are made in memory before the first file is opened. Normalise's second argument
    // sets how loud a sound is next to the others, 0.9 when left out; the looping ones use 0.5.
    const cSound sounds[] = {
        {"ball_bat", Normalise(Render(0.14, Sweep(520.0, 500.0, 0.14, 0.3), 0.002, 0.04))},
        {"ball_wall", Normalise(Render(0.09, Sweep(880.0, 860.0, 0.09, 0.1), 0.001, 0.025), 0.7f)},
        {"ball_brick_death0", death(0)},
        {"ball_brick_death1", death(1)},
        {"ball_brick_death2", death(2)},
        {"ball_brick_death3", death(3)},
        {"ball_brick_death4", death(4)},
        {"ball_brick", Normalise(Mix(Render(0.16, Sweep(1250.0, 700.0, 0.16, 0.2), 0.001, 0.04),
                                     Noise(0.05, 0.7f, 0.5f, 0.01, 3u)))},
        {"ball_brick_lock", Normalise(Mix(Render(0.2, Sweep(2400.0, 2300.0, 0.2, 0.5), 0.001, 0.05),
                                          Render(0.2, Sweep(3100.0, 3000.0, 0.2, 0.0), 0.001, 0.03)), 0.7f)},
        {"ball_robot0", Normalise(Render(0.18, Sweep(300.0, 220.0, 0.18, 0.6), 0.002, 0.05))},
        {"ball_robot1", Normalise(Render(0.18, Sweep(360.0, 260.0, 0.18, 0.6), 0.002, 0.05))},
        {"ball_magnet", Normalise(Wobble(0.3, 180.0, 240.0, 30.0, 0.12), 0.7f)},
        {"ball_reflector", Normalise(Render(0.2, Sweep(1500.0, 1800.0, 0.2, 0.2), 0.001, 0.06), 0.7f)},
        {"ball_speed_down", Normalise(Render(0.5, Sweep(900.0, 250.0, 0.5, 0.3), 0.005, 0.3))},
        {"ball_triple", Normalise(Arpeggio({660.0, 660.0, 660.0}, 0.08, 0.2))},
        {"ball_defence", Normalise(Wobble(0.6, 220.0, 440.0, 12.0, 0.4))},
        {"ball_explosive", Normalise(Mix(Noise(0.5, 0.3f, 0.6f, 0.3, 31u), Render(0.5, Sweep(80.0, 400.0, 0.5, 0.4), 0.01, 0.3)))},
        {"ball_speed_up", Normalise(Render(0.5, Sweep(250.0, 1100.0, 0.5, 0.3), 0.005, 0.3))},
        {"ball_blinking", Normalise(Arpeggio({1200.0, 0.0001, 1200.0, 0.0001}, 0.06, 0.0), 0.6f)},
        {"weapon", Normalise(Arpeggio({330.0, 440.0, 554.0, 660.0}, 0.07, 0.3))},
        {"gun", Normalise(Noise(0.12, 0.9f, 0.4f, 0.03, 9u), 0.8f)},
        {"laser", Normalise(Render(0.45, Sweep(2200.0, 260.0, 0.45, 0.25), 0.002, 0.2), 0.7f)},
        {"attraction", Normalise(Loop(140, 6, 0.3), 0.5f)},
        {"cannon", Normalise(Mix(Noise(0.4, 0.5f, 0.05f, 0.12, 13u), Render(0.4, Sweep(120.0, 45.0, 0.4, 0.0), 0.001, 0.12)))},
        {"brick_prize", Normalise(Arpeggio({784.0, 988.0, 1175.0, 1568.0}, 0.06, 0.15))},
        {"brick_invisible", Normalise(Render(0.5, Sweep(1600.0, 400.0, 0.5, 0.05), 0.05, 0.2), 0.5f)},
        {"brick_jump", Normalise(Render(0.25, Sweep(200.0, 700.0, 0.25, 0.3), 0.003, 0.1))},
        {"magnetto", Normalise(Loop(90, 14, 0.5), 0.5f)},
        {"teleport", Normalise(Mix(Render(0.6, Sweep(300.0, 2400.0, 0.6, 0.2), 0.02, 0.3), Wobble(0.6, 600.0, 1200.0, 25.0, 0.3)))},
        {"robot_evil", Normalise(Arpeggio({220.0, 208.0, 196.0, 185.0}, 0.12, 0.6))},
        {"robot_death", Normalise(Mix(Noise(0.6, 0.6f, 0.05f, 0.2, 17u), Render(0.6, Sweep(600.0, 60.0, 0.6, 0.5), 0.002, 0.2)))},
        {"kamikaze_start", Normalise(Render(0.6, Sweep(200.0, 1500.0, 0.6, 0.5), 0.01, 0.4))},
        {"kamikaze", Normalise(Loop(700, 8, 0.2), 0.5f)},
        {"gate", Normalise(Mix(Noise(0.5, 0.2f, 0.1f, 0.3, 19u), Render(0.5, Sweep(110.0, 130.0, 0.5, 0.4), 0.05, 0.3)))},
        {"explosion0", Normalise(Noise(1.0, 0.35f, 0.03f, 0.3, 7u))},
        {"explosion1", Normalise(Mix(Noise(1.2, 0.5f, 0.02f, 0.35, 27u), Render(1.2, Sweep(90.0, 30.0, 1.2, 0.0), 0.002, 0.3)))},
        {"explosion2", Normalise(Mix(Noise(1.6, 0.25f, 0.02f, 0.5, 29u), Delay(Noise(1.0, 0.4f, 0.02f, 0.3, 37u), 0.25)))},
        {"s300", Normalise(Mix(Noise(0.7, 0.15f, 0.4f, 0.4, 41u), Render(0.7, Sweep(400.0, 900.0, 0.7, 0.1), 0.05, 0.4)), 0.7f)},
        {"jetfly", Normalise(Mix(Noise(1.2, 0.1f, 0.25f, 0.8, 43u), Wobble(1.2, 150.0, 250.0, 3.0, 0.8)), 0.7f)},
        {"bonus_good", Normalise(Arpeggio({523.0, 659.0, 784.0, 1047.0}, 0.07, 0.2))},
        {"bonus_bad", Normalise(Arpeggio({466.0, 370.0, 311.0}, 0.11, 0.5))},
        {"breakage", Normalise(Mix(Noise(0.5, 0.9f, 0.3f, 0.15, 47u), Render(0.5, Sweep(2500.0, 1800.0, 0.5, 0.0), 0.001, 0.08)))},
        {"big", Normalise(Render(0.5, Sweep(150.0, 450.0, 0.5, 0.5), 0.01, 0.3))},
        {"small", Normalise(Render(0.5, Sweep(450.0, 150.0, 0.5, 0.5), 0.01, 0.3))},
        {"score", Normalise(Arpeggio({1047.0, 1319.0}, 0.07, 0.1))},
        {"life", Normalise(Arpeggio({523.0, 659.0, 784.0, 659.0, 784.0, 1047.0}, 0.09, 0.25))},
        {"life_dec", Normalise(Arpeggio({392.0, 330.0, 262.0, 196.0}, 0.14, 0.4))},
        {"bomb", Normalise(Mix(Render(0.5, Sweep(1800.0, 300.0, 0.5, 0.0), 0.001, 0.4), Delay(Noise(0.8, 0.4f, 0.02f, 0.25, 53u), 0.45)))},
        {"drunk", Normalise(Wobble(0.8, 400.0, 300.0, 4.0, 0.5))},
        {"crazy", Normalise(Arpeggio({880.0, 440.0, 1320.0, 660.0, 990.0}, 0.06, 0.3))},
        {"freeze", Normalise(Mix(Render(0.7, Sweep(3000.0, 2000.0, 0.7, 0.0), 0.01, 0.4), Noise(0.7, 0.95f, 0.8f, 0.3, 59u)), 0.6f)},
        {"lighting", Normalise(Mix(Noise(0.8, 0.95f, 0.2f, 0.2, 61u), Noise(0.8, 0.1f, 0.02f, 0.4, 67u)))},
        {"meteor", Normalise(Mix(Noise(1.0, 0.1f, 0.4f, 0.6, 71u), Render(1.0, Sweep(600.0, 100.0, 1.0, 0.2), 0.1, 0.5)))},
        {"repair0", Normalise(Arpeggio({700.0, 900.0}, 0.08, 0.6), 0.7f)},
        {"repair1", Normalise(Arpeggio({900.0, 700.0}, 0.08, 0.6), 0.7f)},
        {"level_success", Normalise(Arpeggio({523.0, 659.0, 784.0, 1047.0, 784.0, 1047.0, 1319.0}, 0.12, 0.3))},
        {"level_fail", Normalise(Arpeggio({392.0, 370.0, 349.0, 330.0, 262.0}, 0.2, 0.5))},
        {"number_add", Normalise(Render(0.05, Sweep(1800.0, 1800.0, 0.05, 0.0), 0.001, 0.015), 0.6f)},
        {"score_add", Normalise(Render(0.08, Sweep(1400.0, 2100.0, 0.08, 0.1), 0.001, 0.03), 0.6f)},
        // The GUI's own.
        {"click", Normalise(Mix(Render(0.04, Sweep(2000.0, 1200.0, 0.04, 0.0), 0.0005, 0.008),
                                Noise(0.02, 0.9f, 0.9f, 0.004, 73u)), 0.6f)},
        {"typing", Normalise(Noise(0.03, 0.8f, 0.6f, 0.006, 79u), 0.5f)},
    };
    // A name added to GameSoundNames without an entry in the table stops the run here, before any
    // file is written. The table may hold more names, such as click and typing.
    for (const std::string& name : GameSoundNames())
        if (std::none_of(std::begin(sounds), std::end(sounds), [&](const cSound& s) { return name == s.name; }))
        {
            std::fprintf(stderr, "no sound made for the game sound %s\n", name.c_str());
            return false;
        }
    // Stops at the first failure; files written before it stay.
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
    // Two patterns for each of the five tunes. The size is set before the loop because Compose
    // gets pointers into this vector.
    module.patterns.resize(10);
    for (int n = 0; n < 5; ++n)
    {
        // Patterns are listed in order, so 2 * n is both the pattern's index and its place in the
        // order list: tune 3 owns 6 and 7 and jumps back to 6. Another order of the pushes would
        // break the jump.
        Compose(tunes[n], 2 * n, &module.patterns[static_cast<size_t>(2 * n)]);
        module.orders.push_back(2 * n);
        module.orders.push_back(2 * n + 1);
    }
    const std::vector<uint8_t> bytes = WriteModule(module);
    // An empty result counts as failure and leaves the file on disk untouched.
    return !bytes.empty() && WriteBytes(path, bytes);
}

} // namespace assets
