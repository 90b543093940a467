#pragma once
// The background overlay drawn only where its picture can show: its texture is read once into a grid of
// cells, a cell counting when any texel under it (or close enough for the bilinear filter to reach it)
// has alpha above the alpha test; the background fan is then cut to those cells. Each piece keeps the
// fan's own positions and texture coordinates, so the pixels that pass the test are the same ones, and
// the fragments the test would throw away are never made.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv
{
class cTexture;
}

class cOverlayCells
{
public:
    // A vertex of the sprite format: clip-space position, one texture coordinate pair.
    struct cVertex
    {
        float x, y, z, s, t;
    };
    // Cells along each side of the texture: the overlay is mostly thin lines and streaks, so small cells
    // leave most of the screen out (a 512-texel overlay: 8-texel cells, a quarter of its area drawn).
    static constexpr int e_Grid = 64;

    // Reads the texture's first level (32-bit with alpha only); false leaves no cells, and the caller
    // draws the whole fan. `alphaRef` is the alpha test's reference, 0..1.
    bool Read(const orv::cTexture* texture, float alphaRef);
    // The cells from alpha values (row by row, `width` x `height`), for tests and other sources.
    void Read(const uint8_t* alpha, unsigned width, unsigned height, size_t stride, float alphaRef);
    bool IsRead() const { return m_bRead; }
    const orv::cTexture* GetSource() const { return m_pSource; }
    bool IsCellShown(int column, int row) const;

    // The triangles of the fan that cover shown cells, as a triangle list: the fan of DrawBackgroundQuad
    // (centre, then the corners and the first corner again). Texture coordinates may run past 1, where
    // the texture repeats. The list is the object's own, kept until the next call.
    const std::vector<cVertex>& Cut(const cVertex (&fan)[6]);

private:
    bool m_bRead = false;
    const orv::cTexture* m_pSource = nullptr;
    bool m_Shown[e_Grid][e_Grid] = {}; // [row][column]
    std::vector<cVertex> m_Triangles;
};
