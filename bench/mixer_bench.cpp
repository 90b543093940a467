// The mixer's cost: 32 looping channels (mono and stereo, resampled and not, panned, sliding)
// mixed for 10 s of output. The "realtime" counter is seconds of audio mixed per second of wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sndfile.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/bass.h"

namespace
{

// A 2 s tone written with libsndfile to a temporary file; its path.
std::string WriteTone(int rate, int chans, double hz)
{
    // mkstemp overwrites the six X characters in place, so the path has to be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/orv_mixer_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    // Only the unique name is needed from here on: libsndfile opens the file again by its path.
    close(fd);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = chans;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path, SFM_WRITE, &info);
    if (!f) return {};
    std::vector<short> pcm(static_cast<size_t>(2 * rate * chans));
    // The integer division i / chans gives the samples of one stereo frame the same time, so left
    // and right carry the same tone.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] =
            static_cast<short>(8000.0 * std::sin(6.283185307 * hz * static_cast<double>(i / chans) / rate));
    // The count is in frames, not samples, so chans is left out here although the buffer size
    // includes it.
    sf_writef_short(f, pcm.data(), 2 * rate);
    sf_close(f);
    return path;
}

void BM_Mix32Channels10s(benchmark::State& state)
{
    // SDL picks its audio driver from this variable when its audio starts, so it is set before
    // BASS_Init.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio::SetMemoryOutput(true);
    if (!BASS_Init(1, 44100, 0, nullptr, nullptr))
    {
        state.SkipWithError("no audio layer");
        return;
    }
    const std::string files[] = {WriteTone(44100, 1, 440.0), WriteTone(22050, 1, 330.0),
                                 WriteTone(44100, 2, 220.0), WriteTone(48000, 2, 550.0)};
    std::vector<HCHANNEL> channels;
    for (const std::string& file : files)
    {
        const HSAMPLE sample =
            BASS_SampleLoad(false, file.c_str(), 0, 0, 8, BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP);
        unlink(file.c_str());
        // A failed load adds no channels, so the total falls short of 4 files x 8 = 32 and the
        // check below reports it.
        for (int i = 0; i < 8 && sample; ++i)
            channels.push_back(BASS_SampleGetChannel(sample, false));
    }
    for (size_t i = 0; i < channels.size(); ++i)
    {
        BASS_ChannelSetAttribute(channels[i], BASS_ATTRIB_VOL, 0.03f);
        // Pans cycle through -1, -0.5, 0, 0.5 and 1.
        BASS_ChannelSetAttribute(channels[i], BASS_ATTRIB_PAN, static_cast<float>(i % 5) / 2.0f - 1.0f);
        BASS_ChannelPlay(channels[i], false);
    }
    // No return here: after SkipWithError the timed loop doesn't run, and the clean-up below still
    // does.
    if (channels.size() != 32) state.SkipWithError("channels missing");

    constexpr int kFrames = 1024;
    constexpr int kTotal = 441000;
    std::vector<std::int16_t> out(2 * kFrames);
    for (auto _ : state)
    {
        // Every fourth channel slides: 0, 8, 16 and 24 towards 0.03, and 4, 12, 20 and 28 towards
        // silence.
        for (size_t i = 0; i < channels.size(); i += 4)
            BASS_ChannelSlideAttribute(channels[i], BASS_ATTRIB_VOL, (i % 8) ? 0.0f : 0.03f, 5000);
        // 441000 frames are 430 blocks of 1024 and a last one of 680, which std::min cuts to size.
        for (int done = 0; done < kTotal; done += kFrames)
            audio::RenderOutput(out.data(), std::min(kFrames, kTotal - done));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime"] = benchmark::Counter(10.0, benchmark::Counter::kIsIterationInvariantRate);
    BASS_Free();
    audio::SetMemoryOutput(false);
}
BENCHMARK(BM_Mix32Channels10s)->Unit(benchmark::kMillisecond);

} // namespace
