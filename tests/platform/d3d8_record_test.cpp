// The device protocol shared by both devices, through the recording device: defaults, checks, loss and
// reset, references, and the call log renderer tests read.
#include "platform/d3d8_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace d3d8gl;

namespace
{

// Builds the presentation parameters the tests share: a windowed device with one back buffer. The
// depth argument only switches the automatic depth buffer; the D24S8 format is filled in either
// way. Width and height stay zero from the value initialisation, yet the back buffer comes out as
// 800 x 600, which later tests read back.
D3DPRESENT_PARAMETERS Params(bool depth = true)
{
    D3DPRESENT_PARAMETERS p{};
    p.Windowed = TRUE;
    p.BackBufferCount = 1;
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_COPY;
    p.EnableAutoDepthStencil = depth;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    return p;
}

// Gives each test a fresh recording, an interface and a device with an automatic D24S8 depth
// buffer, and checks afterwards that the device is really gone. Tests own what the Make helpers
// and the device's getters hand them and must release it themselves; a device reference left over
// shows up in TearDown.
class RecordDevice : public testing::Test
{
protected:
    // The recording is reset before anything is created, since tests such as BufferLocks change
    // the configuration and do not put it back. If an ASSERT fails here, the test body is skipped
    // but TearDown still runs.
    void SetUp() override
    {
        ResetRecording();
        m_pD3D = RecordDirect3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(nullptr, m_pD3D);
        D3DPRESENT_PARAMETERS p = Params();
        ASSERT_EQ(D3D_OK, m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                                               D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_pDev));
    }
    // The null checks cover a SetUp that stopped halfway. The device goes before the interface
    // that made it, and the last-device pointer must then be null, so a test that leaves an extra
    // device reference fails here.
    void TearDown() override
    {
        if (m_pDev) m_pDev->Release();
        if (m_pD3D) m_pD3D->Release();
        EXPECT_EQ(nullptr, LastRecordDevice()) << "the device outlived its last reference";
    }

    // Returns a buffer with one reference that the caller must release. EXPECT is used because the
    // ASSERT macros return without a value and so do not compile in a function that returns a
    // pointer; a failed creation is reported and the pointer is still returned.
    VertexBuffer8* MakeVertexBuffer(UINT size, DWORD usage = 0, D3DPOOL pool = D3DPOOL_MANAGED)
    {
        VertexBuffer8* vb = nullptr;
        EXPECT_EQ(D3D_OK, m_pDev->CreateVertexBuffer(size, usage, 0, pool, &vb));
        return vb;
    }
    // Creates a managed 16-bit index buffer and fills it through a lock of its whole length, as a
    // lock size of 0 runs to the end. Six indices take 6 * 2 = 12 bytes. The caller releases the
    // result.
    IndexBuffer8* MakeIndexBuffer(const std::vector<std::uint16_t>& indices)
    {
        IndexBuffer8* ib = nullptr;
        EXPECT_EQ(D3D_OK, m_pDev->CreateIndexBuffer(UINT(indices.size() * 2), 0, D3DFMT_INDEX16,
                                                    D3DPOOL_MANAGED, &ib));
        BYTE* p = nullptr;
        EXPECT_EQ(D3D_OK, ib->Lock(0, 0, &p, 0));
        std::memcpy(p, indices.data(), indices.size() * 2);
        ib->Unlock();
        return ib;
    }
    // Makes a one-level 64 x 64 target in the default pool, the pool render targets need. It has
    // to be released before any Reset, and tests recognise it by its width of 64.
    Texture8* MakeRenderTarget()
    {
        Texture8* t = nullptr;
        EXPECT_EQ(D3D_OK, m_pDev->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                D3DPOOL_DEFAULT, &t));
        return t;
    }

    // Both start as null so that TearDown can tell what SetUp managed to create.
    Direct3D8* m_pD3D = nullptr;
    Device8* m_pDev = nullptr;
};

TEST_F(RecordDevice, StartsFromTheDefaultStates)
{
    struct cState
    {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } states[] = {
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_ALPHATESTENABLE, FALSE},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_AMBIENT, 0},
        {D3DRS_COLORVERTEX, TRUE},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_SPECULARENABLE, FALSE},
        {D3DRS_FOGENABLE, FALSE},
        {D3DRS_STENCILENABLE, FALSE},
        {D3DRS_DITHERENABLE, FALSE},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
    };
    // The 12345 put in v beforehand matches no expected value, so a getter that reports success
    // without writing its output fails too.
    for (const cState& s : states)
    {
        DWORD v = 12345;
        EXPECT_EQ(D3D_OK, m_pDev->GetRenderState(s.state, &v));
        EXPECT_EQ(s.value, v) << "render state " << s.state;
    }
    DWORD v = 0;
    // Only stage 0 starts active, modulating colour and taking alpha from its first argument. The
    // later stages start disabled, each with its own number as texture coordinate index.
    m_pDev->GetTextureStageState(0, D3DTSS_COLOROP, &v);
    EXPECT_EQ(DWORD(D3DTOP_MODULATE), v);
    m_pDev->GetTextureStageState(0, D3DTSS_ALPHAOP, &v);
    EXPECT_EQ(DWORD(D3DTOP_SELECTARG1), v);
    for (DWORD stage = 1; stage < D3D_MAX_STAGES; ++stage)
    {
        m_pDev->GetTextureStageState(stage, D3DTSS_COLOROP, &v);
        EXPECT_EQ(DWORD(D3DTOP_DISABLE), v);
        m_pDev->GetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, &v);
        EXPECT_EQ(stage, v);
        m_pDev->GetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, &v);
        EXPECT_EQ(DWORD(D3DTTFF_DISABLE), v);
    }

    // Without an automatic depth buffer the depth test starts off and depth clears are refused.
    D3DPRESENT_PARAMETERS p = Params(false);
    // A second device lives beside the fixture's own, so the test releases it itself before
    // TearDown checks for survivors.
    Device8* flat = nullptr;
    ASSERT_EQ(D3D_OK, m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &flat));
    flat->GetRenderState(D3DRS_ZENABLE, &v);
    EXPECT_EQ(DWORD(D3DZB_FALSE), v);
    EXPECT_EQ(D3DERR_INVALIDCALL, flat->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0));
    // The bogus non-null pointer is never dereferenced. It shows that a failing getter writes null
    // to its output instead of leaving the caller's old value there.
    Surface8* s = reinterpret_cast<Surface8*>(1);
    EXPECT_EQ(D3DERR_NOTFOUND, flat->GetDepthStencilSurface(&s));
    EXPECT_EQ(nullptr, s);
    flat->Release();
}

TEST_F(RecordDevice, LossThenResetOnceTheDefaultPoolIsFree)
{
    EXPECT_EQ(D3D_OK, m_pDev->Present(nullptr, nullptr, nullptr, nullptr));
    // The argument is how many TestCooperativeLevel calls still answer "lost" before the device
    // may be reset. With 2, the calls below give lost, lost, then not-reset. The Present in
    // between also fails but does not use up one of the two.
    m_pDev->SimulateLoss(2);
    EXPECT_EQ(D3DERR_DEVICELOST, m_pDev->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(D3DERR_DEVICELOST, m_pDev->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICELOST, m_pDev->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICENOTRESET, m_pDev->TestCooperativeLevel());
    // Asked again, the answer stays the same: only a Reset ends this state, not the number of
    // calls.
    EXPECT_EQ(D3DERR_DEVICENOTRESET, m_pDev->TestCooperativeLevel());
    // Drawing while lost is silently dropped.
    ASSERT_EQ(D3D_OK, m_pDev->BeginScene());
    EXPECT_EQ(D3D_OK, m_pDev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));
    ASSERT_EQ(D3D_OK, m_pDev->EndScene());

    D3DPRESENT_PARAMETERS p = Params();
    // The test holds no default-pool object, so the first Reset succeeds, and presenting works
    // again straight after it.
    ASSERT_EQ(D3D_OK, m_pDev->Reset(&p));
    EXPECT_EQ(D3D_OK, m_pDev->TestCooperativeLevel());
    EXPECT_EQ(D3D_OK, m_pDev->Present(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(RecordDevice, ResetRefusesWhileDefaultPoolObjectsAreHeld)
{
    // Each case holds one object across a Reset, which must fail until it is released.
    struct cCase
    {
        const char* what;
        // Each maker is a lambda without captures, so it converts to a plain function pointer. It
        // returns exactly one reference, through the common base type, and the loop below releases
        // it.
        Unknown8* (*make)(Device8*);
    } cases[] = {
        {"render-target texture",
         [](Device8* d) -> Unknown8*
         {
             Texture8* t = nullptr;
             d->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t);
             return t;
         }},
        {"dynamic vertex buffer",
         [](Device8* d) -> Unknown8*
         {
             VertexBuffer8* b = nullptr;
             d->CreateVertexBuffer(256, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &b);
             return b;
         }},
        {"dynamic index buffer",
         [](Device8* d) -> Unknown8*
         {
             IndexBuffer8* b = nullptr;
             d->CreateIndexBuffer(256, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &b);
             return b;
         }},
        {"depth-stencil surface",
         [](Device8* d) -> Unknown8*
         {
             Surface8* s = nullptr;
             d->CreateDepthStencilSurface(32, 32, D3DFMT_D16, D3DMULTISAMPLE_NONE, &s);
             return s;
         }},
        {"surface of a render-target texture",
         [](Device8* d) -> Unknown8*
         {
             Texture8* t = nullptr;
             d->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t);
             Surface8* s = nullptr;
             // The level surface is taken before the texture is released, so the only thing the
             // test still holds is a surface. That must block the Reset as surely as the texture
             // would.
             t->GetSurfaceLevel(0, &s);
             t->Release(); // the surface keeps it
             return s;
         }},
        {"the device's depth surface",
         [](Device8* d) -> Unknown8*
         {
             Surface8* s = nullptr;
             // The getter adds a reference for the caller. The surface belongs to the device, but
             // this outside reference is enough to make Reset refuse.
             d->GetDepthStencilSurface(&s);
             return s;
         }},
        {"the back buffer",
         [](Device8* d) -> Unknown8*
         {
             Surface8* s = nullptr;
             d->GetRenderTarget(&s);
             return s;
         }},
    };
    D3DPRESENT_PARAMETERS p = Params();
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Unknown8* held = c.make(m_pDev);
        ASSERT_NE(nullptr, held);
        // A count of 0 skips the "lost" answers, so the device is ready for a Reset at once and a
        // refusal can only come from the held object.
        m_pDev->SimulateLoss(0);
        EXPECT_EQ(D3DERR_DEVICENOTRESET, m_pDev->TestCooperativeLevel());
        // A refused Reset must leave the device as it was: still waiting for a reset and still
        // unable to present. Once the object is released the same call succeeds, which also hands
        // the next case a working device.
        EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->Reset(&p));
        EXPECT_EQ(D3DERR_DEVICENOTRESET, m_pDev->TestCooperativeLevel());
        EXPECT_EQ(D3DERR_DEVICELOST, m_pDev->Present(nullptr, nullptr, nullptr, nullptr));
        held->Release();
        EXPECT_EQ(D3D_OK, m_pDev->Reset(&p));
        EXPECT_EQ(D3D_OK, m_pDev->TestCooperativeLevel());
    }
}

// Resets a device that was never lost while managed objects are both held and bound. Neither the
// references nor the bindings may block the Reset.
TEST_F(RecordDevice, ManagedObjectsSurviveAReset)
{
    VertexBuffer8* vb = MakeVertexBuffer(64);
    Texture8* tex = nullptr;
    ASSERT_EQ(D3D_OK, m_pDev->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex));
    Surface8* level = nullptr;
    // A surface of a managed texture is held as well, in contrast to the render-target surface in
    // the previous test, which does block a Reset.
    tex->GetSurfaceLevel(0, &level);
    BYTE* data = nullptr;
    vb->Lock(0, 0, &data, 0);
    // One marked byte is enough to tell whether the buffer's memory came through the Reset.
    data[5] = 77;
    vb->Unlock();
    m_pDev->SetTexture(0, tex);
    m_pDev->SetStreamSource(0, vb, 16);

    D3DPRESENT_PARAMETERS p = Params();
    ASSERT_EQ(D3D_OK, m_pDev->Reset(&p));
    // The bindings are gone, the contents are not.
    Texture8* bound = reinterpret_cast<Texture8*>(1);
    // The output variables start out non-null here and for the stream below, so reading back null
    // proves that the Reset removed the binding and the getter wrote it.
    m_pDev->GetTexture(0, &bound);
    EXPECT_EQ(nullptr, bound);
    VertexBuffer8* stream = reinterpret_cast<VertexBuffer8*>(1);
    UINT stride = 1;
    m_pDev->GetStreamSource(0, &stream, &stride);
    EXPECT_EQ(nullptr, stream);
    ASSERT_EQ(D3D_OK, vb->Lock(0, 0, &data, D3DLOCK_READONLY));
    EXPECT_EQ(77, data[5]);
    vb->Unlock();
    level->Release();
    tex->Release();
    vb->Release();
}

TEST_F(RecordDevice, ResetRestoresTheDefaults)
{
    m_pDev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    // Enabling a light that was never set creates it. After the Reset the light is unknown again,
    // so asking about it is an error and not merely "off".
    m_pDev->LightEnable(2, TRUE);
    D3DPRESENT_PARAMETERS p = Params();
    ASSERT_EQ(D3D_OK, m_pDev->Reset(&p));
    DWORD v = 0;
    m_pDev->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(DWORD(D3DCULL_CCW), v);
    m_pDev->GetTextureStageState(1, D3DTSS_COLOROP, &v);
    EXPECT_EQ(DWORD(D3DTOP_DISABLE), v);
    BOOL on = TRUE;
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->GetLightEnable(2, &on)); // never set since the reset
}

TEST_F(RecordDevice, SceneBracketsMustMatch)
{
    // A new device is outside a scene, so ending one is refused. The refused second BeginScene
    // below leaves the first scene open, which is why the EndScene after it still succeeds.
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->EndScene());
    EXPECT_EQ(D3D_OK, m_pDev->BeginScene());
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->BeginScene());
    EXPECT_EQ(D3D_OK, m_pDev->EndScene());
    // The scene is closed by now, so the refusal comes from the fourth argument, which must be
    // null. The address of m_pDev is just a handy non-null pointer.
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->Present(nullptr, nullptr, nullptr, &m_pDev));
}

// Runs a table of draws against an 8-vertex buffer and a 6-index buffer, each refused case
// breaking one rule, then checks changed indices, locked buffers, a missing vertex format and
// drawing outside a scene.
TEST_F(RecordDevice, RefusesDrawsThatWouldReadOutsideTheirBuffers)
{
    const DWORD fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE; // 16 bytes
    VertexBuffer8* vb = MakeVertexBuffer(16 * 8);  // 8 vertices
    IndexBuffer8* ib = MakeIndexBuffer({0, 1, 2, 2, 1, 3});
    // Index 9 lies outside even the full 8-vertex buffer, so no permitted vertex range can cover
    // it.
    IndexBuffer8* wild = MakeIndexBuffer({0, 1, 9});
    ASSERT_EQ(D3D_OK, m_pDev->BeginScene());
    m_pDev->SetVertexShader(fvf);

    struct cCase
    {
        const char* what;
        VertexBuffer8* stream;
        UINT stride;
        IndexBuffer8* indices;
        UINT base;
        bool indexed;
        // For a plain draw start is the first vertex and numVertices is unused. For an indexed
        // draw start is the first index and numVertices is the size of the vertex range, counted
        // from the base vertex. In both, count is in triangles.
        UINT start, numVertices, count;
        HRESULT result;
    } cases[] = {
        {"plain draw within the buffer", vb, 16, nullptr, 0, false, 2, 0, 2, D3D_OK},
        {"no stream", nullptr, 16, nullptr, 0, false, 0, 0, 1, D3DERR_INVALIDCALL},
        {"stride below the vertex size", vb, 12, nullptr, 0, false, 0, 0, 1, D3DERR_INVALIDCALL},
        {"vertices past the end", vb, 16, nullptr, 0, false, 6, 0, 1, D3DERR_INVALIDCALL},
        {"zero primitives", vb, 16, nullptr, 0, false, 0, 0, 0, D3DERR_INVALIDCALL},
        {"indexed draw within both", vb, 16, ib, 4, true, 0, 4, 2, D3D_OK},
        {"no index buffer", vb, 16, nullptr, 0, true, 0, 4, 2, D3DERR_INVALIDCALL},
        {"indices past the end", vb, 16, ib, 0, true, 3, 4, 2, D3DERR_INVALIDCALL},
        {"base vertex plus count past the end", vb, 16, ib, 5, true, 0, 4, 2, D3DERR_INVALIDCALL},
        {"an index beyond the vertex range", vb, 16, wild, 0, true, 0, 8, 1, D3DERR_INVALIDCALL},
    };
    // Worked limits: a plain draw from vertex 2 with 2 triangles uses vertices 2 to 7 and just
    // fits, while one triangle from 6 needs vertex 8. Two triangles from index 3 need 3 + 6 = 9 of
    // the 6 indices. Base 4 plus 4 vertices ends exactly at 8; base 5 ends at 9.
    for (const cCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_pDev->SetStreamSource(0, c.stream, c.stride);
        m_pDev->SetIndices(c.indices, c.base);
        const HRESULT hr =
            c.indexed ? m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, c.numVertices, c.start, c.count)
                      : m_pDev->DrawPrimitive(D3DPT_TRIANGLELIST, c.start, c.count);
        EXPECT_EQ(c.result, hr);
    }
    // Indices that passed are read again for a narrower vertex range, and after a lock rewrote them.
    m_pDev->SetStreamSource(0, vb, 16);
    m_pDev->SetIndices(ib, 0);
    EXPECT_EQ(D3D_OK, m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
    // The buffer contains index 3, which a range of 3 vertices (0 to 2) does not cover. The same
    // draw with 4 vertices passed just before and passes again after, so a result remembered for
    // one range must not be applied to another.
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 2));
    EXPECT_EQ(D3D_OK, m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
    BYTE* indexData = nullptr;
    // Byte offset 10 is the sixth index, 10 / 2 = 5, which held 3. It becomes 7, outside the range
    // 0 to 3, so the draw that just passed must now be refused.
    ASSERT_EQ(D3D_OK, ib->Lock(10, 2, &indexData, 0));
    const std::uint16_t beyond = 7;
    std::memcpy(indexData, &beyond, sizeof(beyond));
    ib->Unlock();
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
    // A locked buffer is not drawn from.
    BYTE* data = nullptr;
    m_pDev->SetStreamSource(0, vb, 16);
    // Stream, stride and scene are all valid here, so the open lock is the only reason for the
    // refusal.
    vb->Lock(0, 0, &data, 0);
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    vb->Unlock();
    // No vertex format, or one the device cannot draw.
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetVertexShader(D3DFVF_XYZRHW));
    // Format 0 leaves the device without a vertex layout. The scene is still open and the buffer
    // unlocked again, so the draw fails for that reason alone.
    m_pDev->SetVertexShader(0);
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    m_pDev->EndScene();
    // Outside a scene nothing is drawn.
    m_pDev->SetVertexShader(fvf);
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    // The device's bindings are dropped first, so that the releases below give up the last
    // references.
    m_pDev->SetStreamSource(0, nullptr, 0);
    m_pDev->SetIndices(nullptr, 0);
    vb->Release();
    ib->Release();
    wild->Release();
}

// Draws from caller memory replace the bound stream and indices, so code that mixes both kinds of
// draw has to bind its buffers again afterwards.
TEST_F(RecordDevice, DrawsFromMemoryUnsetStreamAndIndices)
{
    VertexBuffer8* vb = MakeVertexBuffer(16 * 4);
    IndexBuffer8* ib = MakeIndexBuffer({0, 1, 2});
    const float verts[3][4] = {};
    const std::uint16_t idx[3] = {0, 1, 2};
    // With three vertices the valid indices are 0 to 2, so the 3 is the first one outside.
    const std::uint16_t bad[3] = {0, 1, 3};
    m_pDev->BeginScene();
    m_pDev->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // The first pass draws without indices, the second with them. The buffers are bound again each
    // time because the previous draw removed them. Even the plain draw is expected to clear the
    // index buffer and its base vertex.
    for (int indexed = 0; indexed < 2; ++indexed)
    {
        m_pDev->SetStreamSource(0, vb, 16);
        m_pDev->SetIndices(ib, 3);
        const HRESULT hr = indexed ? m_pDev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, idx,
                                                                    D3DFMT_INDEX16, verts, 16)
                                   : m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, verts, 16);
        EXPECT_EQ(D3D_OK, hr);
        VertexBuffer8* s = vb;
        UINT stride = 99;
        m_pDev->GetStreamSource(0, &s, &stride);
        EXPECT_EQ(nullptr, s);
        IndexBuffer8* i = ib;
        // Starts at 99 so that the 0 checked below must have been written by the getter.
        UINT base = 99;
        m_pDev->GetIndices(&i, &base);
        EXPECT_EQ(nullptr, i);
        EXPECT_EQ(0u, base);
    }
    // Indices beyond the given vertex range would read past the caller's memory.
    EXPECT_EQ(D3DERR_INVALIDCALL,
              m_pDev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, bad, D3DFMT_INDEX16, verts, 16));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, 16));
    m_pDev->EndScene();
    vb->Release();
    ib->Release();
}

TEST_F(RecordDevice, BufferLocks)
{
    VertexBuffer8* vb = MakeVertexBuffer(100);
    BYTE* p = nullptr;
    // 90 + 20 = 110 runs past the 100 bytes. The refused lock counts for nothing, so the Unlock
    // after it has nothing to undo and fails as well.
    EXPECT_EQ(D3DERR_INVALIDCALL, vb->Lock(90, 20, &p, 0));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(D3DERR_INVALIDCALL, vb->Unlock());
    ASSERT_EQ(D3D_OK, vb->Lock(40, 0, &p, 0)); // size 0: to the end
    // From offset 40 to the end of 100 bytes leaves exactly 60 to write.
    std::memset(p, 9, 60);
    BYTE* q = nullptr;
    ASSERT_EQ(D3D_OK, vb->Lock(0, 10, &q, D3DLOCK_READONLY)); // nested locks are counted
    // Both locks point into the same memory: q at offset 0 and p at offset 40. Two locks then take
    // two unlocks, and a third is refused.
    EXPECT_EQ(q + 40, p);
    EXPECT_EQ(D3D_OK, vb->Unlock());
    EXPECT_EQ(D3D_OK, vb->Unlock());
    EXPECT_EQ(D3DERR_INVALIDCALL, vb->Unlock());
    D3DVERTEXBUFFER_DESC desc{};
    vb->GetDesc(&desc);
    EXPECT_EQ(100u, desc.Size);
    EXPECT_EQ(D3DPOOL_MANAGED, desc.Pool);
    vb->Release();

    VertexBuffer8* none = reinterpret_cast<VertexBuffer8*>(1);
    // A buffer of zero bytes is refused and the output is set to null. The next calls are refused
    // for a dynamic buffer in the managed pool and for an index buffer with a colour format.
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, &none));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(D3DERR_INVALIDCALL,
              m_pDev->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_MANAGED, &none));
    IndexBuffer8* ib = nullptr;
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->CreateIndexBuffer(64, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &ib));
    // From here on buffer creation fails even with valid arguments, which lets callers test
    // running out of memory. The setting is left on; the next SetUp starts with a reset of the
    // recording.
    RecordConfig().bFailBuffers = true;
    EXPECT_EQ(D3DERR_OUTOFVIDEOMEMORY, m_pDev->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(RecordDevice, TextureLevelsAndLocks)
{
    Texture8* t = nullptr;
    // A level count of 0 asks for the whole chain down to 1 x 1. The longer side decides: 256,
    // 128, 64 and so on to 1 makes 9 levels, numbered 0 to 8.
    ASSERT_EQ(D3D_OK, m_pDev->CreateTexture(256, 16, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &t));
    EXPECT_EQ(9u, t->GetLevelCount());
    D3DLOCKED_RECT r{};
    ASSERT_EQ(D3D_OK, t->LockRect(0, &r, nullptr, 0));
    // DXT1 stores 4 x 4 blocks of 8 bytes, so the pitch is that of a row of blocks: 256 / 4 = 64
    // blocks, 512 bytes.
    EXPECT_EQ(64 * 8, r.Pitch);
    EXPECT_EQ(D3DERR_INVALIDCALL, t->LockRect(0, &r, nullptr, 0)); // already locked
    EXPECT_EQ(D3D_OK, t->UnlockRect(0));
    EXPECT_EQ(D3DERR_INVALIDCALL, t->UnlockRect(0));
    ASSERT_EQ(D3D_OK, t->LockRect(8, &r, nullptr, D3DLOCK_READONLY)); // 1 x 1 still one block
    EXPECT_EQ(8, r.Pitch);
    t->UnlockRect(8);
    EXPECT_EQ(D3DERR_INVALIDCALL, t->LockRect(9, &r, nullptr, 0));
    t->Release();

    Texture8* odd = nullptr;
    ASSERT_EQ(D3D_OK, m_pDev->CreateTexture(3, 3, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, &odd));
    ASSERT_EQ(D3D_OK, odd->LockRect(0, &r, nullptr, 0));
    EXPECT_EQ(3, r.Pitch); // rows are not padded
    odd->UnlockRect(0);
    odd->Release();

    // Render targets live on the device only; the managed pool cannot hold them.
    Texture8* rt = MakeRenderTarget();
    EXPECT_EQ(D3DERR_INVALIDCALL, rt->LockRect(0, &r, nullptr, D3DLOCK_READONLY));
    rt->Release();
    Texture8* none = nullptr;
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                        D3DPOOL_MANAGED, &none));
    // The size 4096 x 4 is refused. So are 4 levels for a 4 x 4 texture, which has only 3 (4, 2
    // and 1), and a depth format for an ordinary texture.
    EXPECT_EQ(D3DERR_INVALIDCALL,
              m_pDev->CreateTexture(4096, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &none));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->CreateTexture(4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &none));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->CreateTexture(4, 4, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &none));
}

TEST_F(RecordDevice, SurfaceReferencesKeepTheirTexture)
{
    Texture8* rt = MakeRenderTarget();
    Surface8* s = nullptr;
    ASSERT_EQ(D3D_OK, rt->GetSurfaceLevel(0, &s));
    // Release reports 0 because the texture's own count is gone, yet the object lives on through
    // its surface. A return of 0 therefore does not mean the memory was freed.
    EXPECT_EQ(0u, rt->Release());
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(D3D_OK, s->GetDesc(&desc)); // still there
    EXPECT_EQ(64u, desc.Width);
    EXPECT_EQ(DWORD(D3DUSAGE_RENDERTARGET), desc.Usage);
    // As the target, the device holds it too.
    Surface8* depth = nullptr;
    m_pDev->GetDepthStencilSurface(&depth);
    // The device's depth surface is larger than the 64 x 64 target, which is allowed. The device
    // now keeps the target alive, so the test can drop its last reference and still read the width
    // back.
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(s, depth));
    EXPECT_EQ(0u, s->Release());
    Surface8* current = nullptr;
    ASSERT_EQ(D3D_OK, m_pDev->GetRenderTarget(&current));
    current->GetDesc(&desc);
    EXPECT_EQ(64u, desc.Width);
    current->Release();
    Surface8* back = nullptr;
    // The back buffer remains reachable while another target is set, and its size tells it apart
    // from the texture.
    m_pDev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    back->GetDesc(&desc);
    EXPECT_EQ(800u, desc.Width);
    EXPECT_EQ(600u, desc.Height);
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(back, depth)); // the texture goes now
    back->Release();
    depth->Release();
}

TEST_F(RecordDevice, RenderTargetRules)
{
    Texture8* rt = MakeRenderTarget();
    Surface8* level = nullptr;
    rt->GetSurfaceLevel(0, &level);
    Surface8* small = nullptr;
    ASSERT_EQ(D3D_OK, m_pDev->CreateDepthStencilSurface(32, 32, D3DFMT_D16, D3DMULTISAMPLE_NONE, &small));
    Surface8* own = nullptr;
    // Matches the window in size and format, so when it is refused together with the back buffer,
    // the reason is that it is not the window's own depth surface.
    ASSERT_EQ(D3D_OK, m_pDev->CreateDepthStencilSurface(800, 600, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &own));
    Surface8* back = nullptr;
    m_pDev->GetRenderTarget(&back);
    Texture8* managed = nullptr;
    m_pDev->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed);
    // A surface of an ordinary managed texture, made without the render-target usage, to be
    // refused as a target.
    Surface8* plain = nullptr;
    managed->GetSurfaceLevel(0, &plain);

    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetRenderTarget(level, small));   // depth smaller than the target
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetRenderTarget(plain, nullptr)); // not a render target
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetRenderTarget(back, own));      // the window keeps its own depth
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetRenderTarget(level, level));   // not a depth surface
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(level, own));
    // A null colour keeps the target, a null depth detaches depth.
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(nullptr, nullptr));
    Surface8* s = nullptr;
    m_pDev->GetRenderTarget(&s);
    // Compares pointers: the getter returns the very surface that was set, not a new wrapper, and
    // adds a reference that is released next.
    EXPECT_EQ(level, s);
    s->Release();
    EXPECT_EQ(D3DERR_NOTFOUND, m_pDev->GetDepthStencilSurface(&s));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0));
    // The depth value must lie within 0 to 1 even when only colour is cleared.
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.5f, 0));
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(level, own));
    // Clearing the stencil as well works because the attached surface is D24S8, which has stencil
    // bits.
    EXPECT_EQ(D3D_OK,
              m_pDev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0));
    // The back buffer may also be used without any depth. Switching to it makes the device let go
    // of the texture level and own before the test releases its references.
    ASSERT_EQ(D3D_OK, m_pDev->SetRenderTarget(back, nullptr));
    for (Surface8* x : {level, small, own, back, plain})
        x->Release();
    rt->Release();
    managed->Release();
}

TEST_F(RecordDevice, ChecksStageAndLightArguments)
{
    // Specular and temporary arguments are refused, as are operation 27, one past the last one
    // Direct3D 8 defines, and stage 8, since stages run from 0 to 7. A complement modifier on a
    // supported argument is accepted.
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_SPECULAR));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEMP));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetTextureStageState(0, D3DTSS_COLOROP, 27));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_ADD));
    EXPECT_EQ(D3D_OK, m_pDev->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT));
    EXPECT_EQ(D3D_OK, m_pDev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0x40000));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetRenderState(D3DRENDERSTATETYPE(300), 1));

    D3DLIGHT8 l{};
    l.Type = D3DLIGHT_POINT;
    // Negative attenuation makes the light invalid; the same light with 0.25 is accepted. Index 8
    // is then refused with that valid light, so the index alone is at fault.
    l.Attenuation1 = -1.0f;
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetLight(0, &l));
    l.Attenuation1 = 0.25f;
    EXPECT_EQ(D3D_OK, m_pDev->SetLight(0, &l));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetLight(8, &l));
    // Enabling a light never set gives the default white directional light.
    ASSERT_EQ(D3D_OK, m_pDev->LightEnable(3, TRUE));
    D3DLIGHT8 got{};
    ASSERT_EQ(D3D_OK, m_pDev->GetLight(3, &got));
    EXPECT_EQ(D3DLIGHT_DIRECTIONAL, got.Type);
    EXPECT_EQ(1.0f, got.Diffuse.r);
    EXPECT_EQ(1.0f, got.Direction.z);
    const D3DMATRIX m{};
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->SetTransform(D3DTRANSFORMSTATETYPE(1), &m));
}

TEST_F(RecordDevice, LogsCallsAsText)
{
    // Drops what SetUp logged, so the comparison below can be with the complete list of calls.
    RecordLog().Clear();
    Texture8* t = nullptr;
    m_pDev->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t);
    m_pDev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    m_pDev->SetTexture(0, t);
    m_pDev->SetTexture(1, nullptr);
    m_pDev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    D3DMATRIX m{};
    m.m[0][0] = 2.0f;
    m.m[3][3] = 0.5f;
    m_pDev->SetTransform(D3DTS_WORLD, &m);
    // Enumerations are logged as their numeric values, for example 21 for A8R8G8B8 and 1 for the
    // managed pool. Objects appear as a kind and a number, and matrices row by row, so m[0][0]
    // comes first and m[3][3] last. Renderer tests match this text, so changing the format breaks
    // them.
    const std::vector<std::string> expected = {
        "CreateTexture(8, 8, 1, 0, 21, 1)",
        "SetRenderState(22, 2)",
        "SetTexture(0, tex#1)",
        "SetTexture(1, null)",
        "SetTextureStageState(0, 17, 2)",
        "SetTransform(256, [2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0.5])",
    };
    EXPECT_EQ(expected, RecordLog().Calls()) << RecordLog().Dump();
    // The opening bracket in the search text keeps SetTextureStageState out of the count. Find
    // takes the position to start from and returns a position in the log: from 1, the first match
    // is entry 2. Without a match it returns -1.
    EXPECT_EQ(2u, RecordLog().Count("SetTexture("));
    EXPECT_EQ(2, RecordLog().Find("SetTexture(", 1));
    EXPECT_EQ(-1, RecordLog().Find("Present"));
    m_pDev->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(RecordDevice, GetFrontBufferFillsADisplaySizedImage)
{
    Surface8* image = nullptr;
    // The image has to be as large as the display, not the window, which is why the 100 x 100 one
    // is refused.
    ASSERT_EQ(D3D_OK, m_pDev->CreateImageSurface(1024, 768, D3DFMT_A8R8G8B8, &image));
    Surface8* small = nullptr;
    ASSERT_EQ(D3D_OK, m_pDev->CreateImageSurface(100, 100, D3DFMT_A8R8G8B8, &small));
    EXPECT_EQ(D3DERR_INVALIDCALL, m_pDev->GetFrontBuffer(small));
    // The colour is cleared with alpha 0 but is read back with alpha 0xFF. No Present is needed
    // before the copy.
    m_pDev->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00336699, 1.0f, 0);
    ASSERT_EQ(D3D_OK, m_pDev->GetFrontBuffer(image));
    D3DLOCKED_RECT r{};
    ASSERT_EQ(D3D_OK, image->LockRect(&r, nullptr, D3DLOCK_READONLY));
    EXPECT_EQ(1024 * 4, r.Pitch);
    std::uint32_t px;
    std::memcpy(&px, r.pBits, 4);
    EXPECT_EQ(0xFF336699u, px);
    // Pixel 900 of the first row is inside the 1024-pixel display but to the right of the window,
    // and comes back as zero.
    std::memcpy(&px, static_cast<BYTE*>(r.pBits) + 900 * 4, 4); // beyond the 800-pixel window
    EXPECT_EQ(0u, px);
    image->UnlockRect();
    image->Release();
    small->Release();
}

// Works without the fixture because it has to choose the configuration itself and make
// CreateDevice fail.
TEST(RecordInterface, AnswersFromItsConfiguration)
{
    ResetRecording();
    RecordConfig().bD24S8 = false;
    RecordConfig().maxSamples = 2;
    RecordConfig().desktopFormat = D3DFMT_R5G6B5;
    Direct3D8* d3d = RecordDirect3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, d3d);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(D3D_OK, d3d->GetAdapterDisplayMode(0, &mode));
    EXPECT_EQ(D3DFMT_R5G6B5, mode.Format);
    // Turning off D24S8 affects that format only; D16 is still offered for a caller to fall back
    // on. Likewise a maximum of 2 samples accepts 2 and refuses 4.
    EXPECT_EQ(D3DERR_NOTAVAILABLE,
              d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                     D3DFMT_D24S8));
    EXPECT_EQ(D3D_OK, d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_DEPTHSTENCIL,
                                             D3DRTYPE_SURFACE, D3DFMT_D16));
    EXPECT_EQ(D3D_OK, d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, TRUE,
                                                      D3DMULTISAMPLE_2_SAMPLES));
    EXPECT_EQ(D3DERR_NOTAVAILABLE, d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, TRUE,
                                                                   D3DMULTISAMPLE_4_SAMPLES));
    // The next two CreateDevice calls fail and the third succeeds, as a caller trying one vertex
    // processing mode after another would see. Failed attempts are logged too, hence the count of
    // 3. The parameters ask for no depth buffer, as D24S8 is turned off.
    RecordConfig().nFailCreateDevice = 2;
    D3DPRESENT_PARAMETERS p = Params(false);
    Device8* dev = nullptr;
    EXPECT_EQ(D3DERR_NOTAVAILABLE, d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x40, &p, &dev));
    EXPECT_EQ(D3DERR_NOTAVAILABLE, d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x80, &p, &dev));
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x20, &p, &dev));
    EXPECT_EQ(3u, RecordLog().Count("CreateDevice("));
    EXPECT_EQ(dev, LastRecordDevice());
    dev->Release();
    d3d->Release();
}

TEST(RecordInterface, IsReachedThroughTheFactorySeam)
{
    ResetRecording();
    // The factory is global to the process, so the old one is kept and put back at the end;
    // otherwise later callers of Direct3DCreate8 would still get the recording interface.
    const Direct3DFactory old = SetDirect3DFactory(&RecordDirect3DCreate8);
    // A wrong SDK version yields null. The log count further down looks for version 220 and so
    // does not include this attempt.
    EXPECT_EQ(nullptr, Direct3DCreate8(219));
    Direct3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, d3d);
    EXPECT_EQ(1u, RecordLog().Count("Direct3DCreate8(220)"));
    d3d->Release();
    RecordConfig().bNoInterface = true;
    EXPECT_EQ(nullptr, Direct3DCreate8(D3D_SDK_VERSION));
    SetDirect3DFactory(old);
}

} // namespace

// Checks that the device compares state at draw time and passes on only what differs from the last
// draw, by counting sends over a series of steps.
TEST_F(RecordDevice, DrawsSendOnlyMaterialsAndTextureTransformsThatChanged)
{
    const float verts[3][3] = {};
    D3DMATERIAL8 white{}, red{};
    white.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
    red.Diffuse = D3DCOLORVALUE{1, 0, 0, 1};
    D3DMATRIX identity{}, shift{};
    for (int k = 0; k < 4; ++k)
        identity.m[k][k] = shift.m[k][k] = 1.0f;
    shift.m[2][1] = 0.25f;
    m_pDev->BeginScene();
    m_pDev->SetVertexShader(D3DFVF_XYZ);
    // The ASSERT inside the lambda leaves only the lambda, so a failed draw is reported and the
    // test goes on. The stride of 12 is three floats, position only.
    auto draw = [&] { ASSERT_EQ(D3D_OK, m_pDev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, verts, 12)); };
    draw(); // the first draw sends everything
    // Zeroes the counters after the first draw, so the steps measure changes alone.
    RecordSends() = cRecordSends();
    // Each step: the material and the stage 1 transform set before a draw, and whether they changed.
    struct
    {
        const D3DMATERIAL8* material;
        const D3DMATRIX* transform;
        bool materialSent, transformSent;
    } steps[] = {
        {&white, &identity, true, false}, // the default material is all zero; the transform is the default
        {&white, &identity, false, false}, {&red, &identity, true, false},
        {&red, &shift, false, true},       {&red, &shift, false, false},
        {&white, &identity, true, true},
    };
    // The totals add up over the steps as the device's counters do. Expected materials run 1, 1,
    // 2, 2, 2, 3 and transforms 0, 0, 0, 1, 1, 2. Steps 2 and 5 set equal values again and must
    // send nothing.
    unsigned materials = 0, transforms = 0;
    for (const auto& step : steps)
    {
        m_pDev->SetMaterial(step.material);
        m_pDev->SetTransform(D3DTS_TEXTURE1, step.transform);
        draw();
        materials += step.materialSent;
        transforms += step.transformSent;
        EXPECT_EQ(materials, RecordSends().materials) << "after step " << (&step - steps);
        EXPECT_EQ(transforms, RecordSends().textureTransforms[1]) << "after step " << (&step - steps);
    }
    // Stage 0 was never given a transform, so changes to stage 1 must not cause sends for it.
    EXPECT_EQ(0u, RecordSends().textureTransforms[0]);
    // What the device reports back is what was set, sent or not.
    D3DMATERIAL8 got{};
    m_pDev->GetMaterial(&got);
    EXPECT_EQ(0, std::memcmp(&white, &got, sizeof(got)));
    m_pDev->EndScene();
}
