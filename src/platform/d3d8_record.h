#pragma once
// A device that draws nothing and writes down every call, for unit tests of the renderer. It has the
// interface, argument checks, state table, loss and reset protocol of the GL device; what its adapter
// reports and which creations fail is set in RecordConfig().
//
//   d3d8gl::ResetRecording();
//   d3d8gl::SetDirect3DFactory(&d3d8gl::RecordDirect3DCreate8);
//   ... code under test ...
//   EXPECT_EQ(1u, d3d8gl::RecordLog().Count("SetTextureStageState(0, 17, "));
#include "platform/d3d8.h"

#include <string>
#include <vector>

namespace d3d8gl
{

struct cRecordConfig
{
    D3DFORMAT desktopFormat = D3DFMT_X8R8G8B8;
    UINT displayWidth = 1024, displayHeight = 768, refreshRate = 60;
    UINT backBufferWidth = 800, backBufferHeight = 600; // used when the parameters give 0
    bool bD16 = true, bD24S8 = true;                    // depth formats of the adapter
    bool bD24S8Matches = true;                          // D24S8 goes with the desktop format
    UINT maxSamples = 0;                                // 2 or 4 allow multisampling
    bool bNoInterface = false;                          // the factory gives null
    int nFailCreateDevice = 0;                          // so many CreateDevice calls fail first
    bool bFailBuffers = false, bFailTextures = false, bFailDepthSurfaces = false;
    DWORD maxTextureSize = 2048, maxAnisotropy = 16;
};
cRecordConfig& RecordConfig();

// The calls of all recording objects, in order, as text: "SetRenderState(22, 2)". Resources appear
// as "tex#3", "vb#1", "surf#4", a texture's level as "tex#3/0", the window's surfaces as
// "backbuffer" and "autodepth", memory as "mem", absent pointers as "null".
class cCallLog
{
public:
    const std::vector<std::string>& Calls() const { return m_Calls; }
    void Clear() { m_Calls.clear(); }
    // Calls whose text starts with prefix.
    size_t Count(const std::string& prefix) const;
    std::vector<std::string> Matching(const std::string& prefix) const;
    // Index of the first call at or after from that starts with prefix, or -1.
    int Find(const std::string& prefix, size_t from = 0) const;
    // All calls, one a line, for failure messages.
    std::string Dump() const;

    std::vector<std::string> m_Calls;
};
cCallLog& RecordLog();

// What the draws since the last reset would have had to send to a backend, as the GL device reads the
// change marks: how many draws found the material or a stage's texture transform changed.
struct cRecordSends
{
    unsigned draws = 0, materials = 0;
    unsigned textureTransforms[8] = {};
};
cRecordSends& RecordSends();

// Default configuration, an empty log and no sends.
void ResetRecording();
// The factory for SetDirect3DFactory.
Direct3D8* RecordDirect3DCreate8(UINT sdkVersion);
// The last device made by a recording interface and not yet gone, to read its states.
Device8* LastRecordDevice();

} // namespace d3d8gl
