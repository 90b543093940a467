#include "effects/sprite_shape.h"

#include <algorithm>
#include <cmath>

#include "graphics/image.h"
#include "graphics/render.h"
#include "graphics/texture.h"

const cCellShape cSpriteShape::c_Whole = {0.0f, 0.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f};

namespace
{

// A cell where nothing shows: a quad and texture rectangle of no size.
constexpr cCellShape c_Nothing = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
// The widening of a level starts from an empty rectangle.
constexpr cSpriteShape::cBounds c_Empty = {1.0f, 1.0f, 0.0f, 0.0f};
constexpr cSpriteShape::cBounds c_All = {0.0f, 0.0f, 1.0f, 1.0f};

// The byte of a texel that holds its alpha, for the formats that keep it in one; -1 for the others.
int AlphaOffset(const orv::cImage::cFormatInfo& format)
{
    switch (format.code)
    {
    case orv::cImage::e_RGBA:
        return 3;
    case orv::cImage::e_L8A8:
        return 1;
    default:
        return -1;
    }
}

} // namespace

void cSpriteShape::SetGrid(int columns, int rows)
{
    m_nColumns = columns > 1 ? columns : 1;
    m_nRows = rows > 1 ? rows : 1;
    m_nCells = static_cast<unsigned>(m_nColumns * m_nRows);
    m_Bounds.assign(m_nCells, c_All);
    m_Cells.assign(m_nCells, c_Whole);
    m_Frames.assign(m_nCells, c_Whole);
    m_bRead = false;
    m_pSource = nullptr;
    m_pSourceDevice = nullptr;
}

void cSpriteShape::Fit(const orv::cTexture* texture, float alphaRef)
{
    const orv::cDeviceTexture* device = texture ? texture->GetDeviceTexture() : nullptr;
    if (texture == m_pSource && device == m_pSourceDevice) return;
    m_pSource = texture;
    m_pSourceDevice = device;
    GiveUp();
    if (!device || !device->m_pTexture) return;
    if (!device->m_Format.alpha)
    {
        m_bRead = true; // opaque everywhere: every cell shows whole
        return;
    }
    const int offset = AlphaOffset(device->m_Format);
    if (offset < 0) return;
    const unsigned bytes = static_cast<unsigned>(device->m_Format.bytes);
    d3d8gl::Texture8* t = device->m_pTexture;
    // Every level the filter may sample: a mip level can hold alpha where the top one has none.
    Begin();
    std::vector<uint8_t> alpha;
    for (unsigned level = 0; level < t->GetLevelCount(); ++level)
    {
        d3d8gl::D3DSURFACE_DESC desc{};
        d3d8gl::D3DLOCKED_RECT locked{};
        if (d3d8gl::FAILED(t->GetLevelDesc(level, &desc)) ||
            d3d8gl::FAILED(t->LockRect(level, &locked, nullptr, d3d8gl::D3DLOCK_READONLY)))
        {
            GiveUp();
            return;
        }
        const unsigned w = desc.Width, h = desc.Height;
        const bool whole = locked.pBits && w && h && locked.Pitch >= static_cast<int>(w * bytes);
        if (whole)
        {
            alpha.resize(static_cast<size_t>(w) * h);
            const uint8_t* bits = static_cast<const uint8_t*>(locked.pBits);
            for (unsigned y = 0; y < h; ++y)
                for (unsigned x = 0; x < w; ++x)
                    alpha[static_cast<size_t>(y) * w + x] =
                        bits[static_cast<size_t>(y) * static_cast<size_t>(locked.Pitch) + x * bytes +
                             static_cast<unsigned>(offset)];
        }
        t->UnlockRect(level);
        if (!whole)
        {
            GiveUp();
            return;
        }
        AddLevel(alpha.data(), w, h, w, alphaRef);
    }
    Finish();
    m_bRead = true;
}

void cSpriteShape::GiveUp()
{
    m_Bounds.assign(m_nCells, c_All);
    Finish();
    m_bRead = false;
}

void cSpriteShape::Begin()
{
    m_Bounds.assign(m_nCells, c_Empty);
    Finish();
    m_bRead = true;
}

void cSpriteShape::AddLevel(const uint8_t* alpha, unsigned width, unsigned height, size_t stride,
                            float alphaRef)
{
    if (!alpha || !width || !height) return;
    // A texel can pass when the filter could make more than the reference of it; a step below keeps
    // the rounding of the test on the safe side.
    const int threshold = static_cast<int>(std::floor(alphaRef * 255.0f)) - 1;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The bilinear filter reaches half a texel past the one a fragment falls in, across the repeat: a
    // texel next to one above the test may show too.
    m_Reach.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (alpha[static_cast<size_t>(y) * stride + static_cast<size_t>(x)] <= threshold) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    m_Reach[static_cast<size_t>((y + dy + h) % h) * width +
                            static_cast<size_t>((x + dx + w) % w)] = 1;
        }
    // Each reached texel widens the cells its square overlaps (at a small level one texel spans cells).
    const double cw = static_cast<double>(m_nColumns) / w, ch = static_cast<double>(m_nRows) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (!m_Reach[static_cast<size_t>(y) * width + static_cast<size_t>(x)]) continue;
            const double s0 = x * cw, s1 = (x + 1) * cw, t0 = y * ch, t1 = (y + 1) * ch;
            const int c0 = static_cast<int>(std::floor(s0)),
                      c1 = std::min(m_nColumns - 1, static_cast<int>(std::ceil(s1)) - 1);
            const int r0 = static_cast<int>(std::floor(t0)),
                      r1 = std::min(m_nRows - 1, static_cast<int>(std::ceil(t1)) - 1);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                {
                    cBounds& cell = m_Bounds[static_cast<size_t>(r * m_nColumns + c)];
                    cell.a0 = std::min(cell.a0, static_cast<float>(std::max(0.0, s0 - c)));
                    cell.a1 = std::max(cell.a1, static_cast<float>(std::min(1.0, s1 - c)));
                    cell.b0 = std::min(cell.b0, static_cast<float>(std::max(0.0, t0 - r)));
                    cell.b1 = std::max(cell.b1, static_cast<float>(std::min(1.0, t1 - r)));
                }
        }
    Finish();
}

void cSpriteShape::Finish()
{
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nColumns; ++c)
        {
            const size_t i = static_cast<size_t>(r * m_nColumns + c);
            const cBounds& b = m_Bounds[i];
            cCellShape& cell = m_Cells[i];
            if (b.a0 >= b.a1 || b.b0 >= b.b1)
                cell = c_Nothing;
            else
                cell = {b.a0,
                        b.b0,
                        b.a1,
                        b.b1,
                        b.a0 * 2.0f - 1.0f,
                        b.b0 * 2.0f - 1.0f,
                        b.a1 * 2.0f - 1.0f,
                        b.b1 * 2.0f - 1.0f};
            // Frames count rows from the top of the picture, where v is near 1.
            m_Frames[static_cast<size_t>((m_nRows - 1 - r) * m_nColumns + c)] = cell;
        }
}

const cCellShape& cSpriteShape::Cell(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_nColumns || row >= m_nRows) return c_Whole;
    return m_Cells[static_cast<size_t>(row * m_nColumns + column)];
}
