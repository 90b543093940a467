#pragma once
// The device over OpenGL 2.1 (compatibility profile, fixed function) in an SDL2 window: what it adds
// to the device boundary of d3d8.h for screenshots, tests and the window code.
#include "platform/d3d8.h"

#include <vector>

namespace d3d8gl
{

// The OpenGL interface, as Direct3DCreate8 makes it by default.
Direct3D8* GLDirect3DCreate8(UINT sdkVersion);

// Switches for tests, read when a device is created.
struct cGLOptions
{
    bool bNoBlockCompression = false; // decode DXT levels in software even when GL takes them
    bool bFailBufferObjects = false;  // GL buffer objects cannot be made (vertex and index buffers fail)
};
void SetGLOptions(const cGLOptions& options);

// The back buffer of a GL device (the frame being drawn): width x height pixels of bytes B, G, R, A,
// top row first. False for any other device.
bool ReadBackBuffer(Device8* device, std::vector<BYTE>& pixels, UINT& width, UINT& height);
// Whether a GL device hands DXT levels to the driver (else it decodes them itself).
bool UsesBlockCompression(Device8* device);

} // namespace d3d8gl
