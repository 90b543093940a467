#pragma once
// What the GUI draws with: the operations of the 2D sprite batch that windows, controls and the
// cursor call, and the lookup of textures by name. The engine's sprite batch implements the batch;
// tests put a recording one in its place.
#include <cstdint>

#include "core/rect.h"
#include "core/string.h"

namespace orv
{

class cGUIBatch
{
public:
    virtual ~cGUIBatch() = default;

    // An empty batch (run count 0); users reset before they fill.
    virtual void Reset() = 0;
    // 2D drawing in the virtual space w x h, origin bottom left; End returns to 3D drawing.
    virtual bool Begin(float width, float height) = 0;
    virtual void End() = 0;
    // Draws what was added since the reset.
    virtual void Flush() = 0;
    // Kind 1 blends source alpha over inverse source alpha, any other kind blends nothing; an alpha
    // reference above 0 tests alpha greater than it, 0 switches the test off.
    virtual void SetBlendMode(int kind, float alphaRef) = 0;
    // One quad: corner (x, y) takes (u, v), corner (x + w, y + h) takes (u + w, v + h); the ARGB colour
    // multiplies the texture.
    virtual void AddQuad(unsigned texture, const rectf& r, std::uint32_t color, const rectf& uv) = 0;
};

// The index of a texture in the engine's texture container; 0, the default texture, for a name it
// does not hold. The texture manager installs its lookup; until then every name gives 0.
using TextureFinder = unsigned (*)(const string& name);
// Returns the lookup installed before; null uninstalls.
TextureFinder SetTextureFinder(TextureFinder finder);
unsigned FindTexture(const string& name);

} // namespace orv
