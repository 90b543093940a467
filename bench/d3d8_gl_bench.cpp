// Frames of 1,000 small indexed meshes through the GL device, each with its own world matrix, texture,
// material and cull mode, from shared pool buffers as the mesh drawing does. Needs a display (Xvfb in
// CI). Reports frames per second and the C++ allocations made per draw once the frame has been warmed
// up (expected: 0); first with the C library's own heap trimming, then with the program's threshold.
#include "platform/d3d8_gl.h"
#include "platform/heap.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "../tests/fixtures/alloc_counter.h"

namespace
{

using namespace d3d8gl;

constexpr int kMeshes = 1000;
// Each of the 6 faces has 4 corners of its own, because a corner shared by three faces could hold
// only one normal: 6 * 4 = 24 vertices and 6 * 6 = 36 indices.
constexpr int kVerticesPerMesh = 24, kIndicesPerMesh = 36; // a box with its own face normals

// The field order must match the vertex format set in the frame (position, normal, one texture
// coordinate pair), and sizeof(cVertex), 32 bytes, is the stream's stride.
struct cVertex
{
    float x, y, z, nx, ny, nz, u, v;
};

// Appends a unit box centred on the origin. The indices count from 0, so both vectors must come in
// empty.
void BuildBox(std::vector<cVertex>& vertices, std::vector<std::uint16_t>& indices)
{
    static const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
    {
        const float* d = n[f];
        // Two axes across the face.
        const float a[3] = {d[1] != 0 || d[2] != 0 ? 1.0f : 0.0f, d[0] != 0 ? 1.0f : 0.0f, 0};
        // The cross product of d and a. With it a x b equals d on each face, so all six wind the
        // same way seen from outside: d = (1, 0, 0) gives a = (0, 1, 0) and b = (0, 0, 1).
        const float b[3] = {d[1] * a[2] - d[2] * a[1], d[2] * a[0] - d[0] * a[2], d[0] * a[1] - d[1] * a[0]};
        for (int k = 0; k < 4; ++k)
        {
            // Bit 0 of k picks the side along a and bit 1 the side along b; adding 0.5 turns the
            // same offsets into texture coordinates from 0 to 1.
            const float s = (k & 1) ? 0.5f : -0.5f, t = (k & 2) ? 0.5f : -0.5f;
            vertices.push_back({0.5f * d[0] + s * a[0] + t * b[0], 0.5f * d[1] + s * a[1] + t * b[1],
                                0.5f * d[2] + s * a[2] + t * b[2], d[0], d[1], d[2], s + 0.5f, t + 0.5f});
        }
        const std::uint16_t base = std::uint16_t(4 * f);
        // Two triangles over the shared edge 1-2, both counter-clockwise from outside.
        for (std::uint16_t i : {0, 1, 2, 2, 1, 3})
            indices.push_back(std::uint16_t(base + i));
    }
}

// Fills the matrix row by row from at most 16 values; those left out stay zero. Vectors are rows
// here, so a translation goes in values 12 to 14, the fourth row.
D3DMATRIX Matrix(std::initializer_list<float> v)
{
    D3DMATRIX m{};
    int i = 0;
    for (float x : v)
    {
        m.m[i / 4][i % 4] = x;
        ++i;
    }
    return m;
}

void BM_ThousandMeshes(benchmark::State& state)
{
    // The threshold cannot be taken back, so the run without it comes first.
    if (state.range(0) && !platform::SetHeapTrimThreshold())
    {
        // SkipWithError only marks the run, so the function must still return before the timed
        // loop.
        state.SkipWithError("the C library has no trim threshold");
        return;
    }
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError("no display");
        return;
    }
    Direct3D8* d3d = GLDirect3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    p.Windowed = TRUE;
    // Has the device make the depth buffer that the frame's clear and depth test use.
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    Device8* dev = nullptr;
    if (!d3d || d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &dev) != D3D_OK)
    {
        state.SkipWithError("no GL device");
        if (d3d) d3d->Release();
        return;
    }

    // One pool of vertices and one of indices for all meshes, as the buffer pools pack them.
    std::vector<cVertex> box;
    std::vector<std::uint16_t> boxIndices;
    BuildBox(box, boxIndices);
    // 32768 / 24 = 1365 copies, more than the 1,000 meshes, so each mesh of a frame reads its own
    // copy of the box.
    const int perPool = 32768 / kVerticesPerMesh;
    VertexBuffer8* vb = nullptr;
    IndexBuffer8* ib = nullptr;
    dev->CreateVertexBuffer(UINT(perPool * kVerticesPerMesh * sizeof(cVertex)), 0, 0, D3DPOOL_MANAGED, &vb);
    dev->CreateIndexBuffer(UINT(kIndicesPerMesh * 2), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib);
    BYTE* data = nullptr;
    vb->Lock(0, 0, &data, 0);
    for (int m = 0; m < perPool; ++m)
        std::memcpy(data + m * box.size() * sizeof(cVertex), box.data(), box.size() * sizeof(cVertex));
    vb->Unlock();
    ib->Lock(0, 0, &data, 0);
    std::memcpy(data, boxIndices.data(), boxIndices.size() * 2);
    ib->Unlock();
    Texture8* textures[4] = {};
    for (int t = 0; t < 4; ++t)
    {
        dev->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[t]);
        D3DLOCKED_RECT r{};
        textures[t]->LockRect(0, &r, nullptr, 0);
        // Pitch is the length of a row in bytes, so Pitch * 64 covers the whole top level.
        std::memset(r.pBits, 0x40 * (t + 1), size_t(r.Pitch) * 64);
        textures[t]->UnlockRect(0);
    }

    // Looks down negative z, with w = -z. A mesh at world z 0 lies at view z -40, so w is 40 and
    // its depth (20 - 1) / 40 = 0.475.
    const D3DMATRIX proj = Matrix({1.3f, 0, 0, 0, 0, 1.7f, 0, 0, 0, 0, -0.5f, -1, 0, 0, -1.0f, 0});
    const D3DMATRIX view = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -40, 1});
    std::vector<D3DMATRIX> worlds(kMeshes);
    // A grid of 40 columns by 25 rows, at seven depths: mesh 45 stands at (-15, -11, 3).
    for (int m = 0; m < kMeshes; ++m)
        worlds[m] = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, float(m % 40) - 20.0f, float(m / 40) - 12.0f,
                            float(m % 7), 1});
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = light.Specular = {1, 1, 1, 1};
    light.Direction = {0.3f, -0.5f, -0.8f};
    D3DMATERIAL8 mat{};

    auto frame = [&]()
    {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
        dev->BeginScene();
        dev->SetTransform(D3DTS_PROJECTION, &proj);
        dev->SetTransform(D3DTS_VIEW, &view);
        dev->SetLight(0, &light);
        dev->LightEnable(0, TRUE);
        dev->SetRenderState(D3DRS_ZENABLE, TRUE);
        dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
        dev->SetStreamSource(0, vb, sizeof(cVertex));
        dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        dev->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
        for (int m = 0; m < kMeshes; ++m)
        {
            // World matrix, texture, cull mode and diffuse colour all differ from those of the
            // mesh before, so no draw can simply keep its predecessor's state.
            dev->SetTransform(D3DTS_WORLD, &worlds[m]);
            dev->SetTexture(0, textures[m % 4]);
            // Outward faces are counter-clockwise on screen, so odd meshes drop their back faces
            // and even ones draw both sides.
            dev->SetRenderState(D3DRS_CULLMODE, (m & 1) ? D3DCULL_CW : D3DCULL_NONE);
            mat.Diffuse = {float(m % 3) / 2, float(m % 5) / 4, 1, 1};
            dev->SetMaterial(&mat);
            // The base vertex selects the mesh's copy, which lets one 36-entry index buffer serve
            // them all: mesh 10 starts at vertex 240.
            dev->SetIndices(ib, UINT((m % perPool) * kVerticesPerMesh));
            dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, kVerticesPerMesh, 0, kIndicesPerMesh / 3);
        }
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    };
    for (int i = 0; i < 3; ++i) // shaders and buffers settle
        frame();

    long allocations = 0, frames = 0;
    for (auto _ : state)
    {
        // The counter is shared by the whole program; taking the difference around each frame
        // leaves out set-up and warm-up.
        const long before = orv_bench::g_nAllocations.load();
        frame();
        allocations += orv_bench::g_nAllocations.load() - before;
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    // A single allocation in each frame would show as 0.001.
    state.counters["allocs_per_draw"] = double(allocations) / double(frames * kMeshes);

    // Each run makes its own device, so all is released here, resources before the device and the
    // device before its factory.
    for (Texture8* t : textures)
        t->Release();
    vb->Release();
    ib->Release();
    dev->Release();
    d3d->Release();
}
// The arguments must stay in this order, since the threshold set by the second run would carry
// over into the first. Real time makes the fps rate count time spent waiting as well as processor
// time.
BENCHMARK(BM_ThousandMeshes)
    ->ArgName("trim_threshold_32MiB")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
