// Reading 200 models cold (no model cache: normals and bounds computed and the cache written) and warm
// (normals and bounds read from the cache). Reported per 200 models, with the cache's speed-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench_util.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/paths.h"
#include "graphics/data_manager_middle.h"
#include "graphics/file3ds_writer.h"
#include "graphics/mesh.h"
#include "graphics/model_shapes.h"

namespace
{

// Compares reading a set of generated models without and with the model cache. A folder object
// builds a temporary home, writes the models into it and removes it all when destroyed. Each
// benchmark pass deletes the cache and then reads every model twice, so the first read fills the
// cache that the second one uses. The two reads are timed separately by the code's own clock and
// reported as counters.
constexpr int kModels = 200;

// A temporary home with 200 models of a few thousand vertices each under {StaticPath}.
class cModelFolder
{
public:
    cModelFolder()
    {
        char templ[] = "/tmp/orv_model_bench_XXXXXX";
        m_strRoot = mkdtemp(templ);
        setenv("XDG_DATA_HOME", (m_strRoot + "/share").c_str(), 1);
        orv::SetDefaultPathVars();
        // Set after the defaults, so that this value is the one that stands.
        orv::SetPathVar(orv::e_StaticPath, m_strRoot + "/data");
        orv::cFileSystem().CreateFolder(orv::filename(m_strRoot + "/data/"));
        for (int i = 0; i < kModels; ++i)
        {
            file3ds::cFileDesc d;
            d.Materials = {{"m", "m.png", ""}};
            // The index goes into the sphere's position, so the files differ in content and not
            // just in name.
            d.Meshes = {shapes::MakeSphere("ball", vec3(0, 0, static_cast<float>(i)), 1.0f, 32, 64),
                        shapes::MakeBox("box", vec3(), vec3(1, 2, 3))};
            const std::vector<unsigned char> bytes = file3ds::Write(d);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement.
            std::ofstream(Model(i), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
    }
    ~cModelFolder()
    {
        if (std::system(("rm -rf '" + m_strRoot + "'").c_str()) != 0) std::abort();
    }
    std::string Model(int i) const { return m_strRoot + "/data/model" + std::to_string(i) + ".3ds"; }
    void ClearCache() const { orv::cFileSystem().DeleteFolder("{AppPath}/cache"); }

    // Seconds to read every model once.
    double ReadAll() const
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kModels; ++i)
        {
            // A new mesh for each model, so that no read finds data left by the one before.
            cMesh mesh;
            cDataManagerMiddle::ReadModel(Model(i), &mesh, nullptr);
            benchmark::DoNotOptimize(mesh.m_fRadius);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::string m_strRoot;
};

void ColdAndWarm(benchmark::State& state)
{
    orv_bench::cSilentSink quiet;
    orv::cLogSink* old = orv::SetLogSink(&quiet);
    {
        const cModelFolder folder;
        double cold = 0.0, warm = 0.0;
        for (auto _ : state)
        {
            folder.ClearCache();
            cold += folder.ReadAll();
            warm += folder.ReadAll();
        }
        const double n = static_cast<double>(state.iterations());
        // The sums are in seconds over all passes: 1.5 s over 3 passes gives 500 ms.
        state.counters["cold ms/200"] = 1000.0 * cold / n;
        state.counters["warm ms/200"] = 1000.0 * warm / n;
        state.counters["speed-up"] = warm > 0.0 ? cold / warm : 0.0;
    }
    orv::SetLogSink(old);
}

} // namespace

// The framework's own time covers the cache deletion and both reads together, so the cold and warm
// figures come only from the counters.
BENCHMARK(ColdAndWarm)->Unit(benchmark::kMillisecond)->Iterations(3);
