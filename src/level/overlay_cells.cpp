#include "level/overlay_cells.h"

#include <algorithm>
#include <cmath>

#include "graphics/image.h"
#include "graphics/render.h"
#include "graphics/texture.h"

namespace
{

// The bilinear filter reads one texel beyond the one a fragment falls in; one more covers rounding.
constexpr int c_Margin = 2;

struct cPoint
{
    double s, t;
};

// Sutherland-Hodgman against one side of an axis-aligned box in texture space; `keepBelow` keeps the
// part where the coordinate is at most `limit`. Runs in doubles, so that a point two pieces share
// comes out as the same float in both.
int ClipSide(const cPoint* in, int n, cPoint* out, bool onT, double limit, bool keepBelow)
{
    int m = 0;
    for (int i = 0; i < n; ++i)
    {
        const cPoint& a = in[i];
        const cPoint& b = in[(i + 1) % n];
        const double va = onT ? a.t : a.s, vb = onT ? b.t : b.s;
        const bool ina = keepBelow ? va <= limit : va >= limit;
        const bool inb = keepBelow ? vb <= limit : vb >= limit;
        if (ina) out[m++] = a;
        if (ina != inb)
        {
            // From the lower end of the edge, whichever way it runs.
            const bool forward = va < vb;
            const cPoint& p = forward ? a : b;
            const cPoint& q = forward ? b : a;
            const double vp = forward ? va : vb, vq = forward ? vb : va;
            const double r = (limit - vp) / (vq - vp);
            cPoint x{p.s + (q.s - p.s) * r, p.t + (q.t - p.t) * r};
            (onT ? x.t : x.s) = limit;
            out[m++] = x;
        }
    }
    return m;
}

} // namespace

bool cOverlayCells::Read(const orv::cTexture* texture, float alphaRef)
{
    m_bRead = false;
    m_pSource = texture;
    const orv::cDeviceTexture* device = texture ? texture->GetDeviceTexture() : nullptr;
    if (!device || !device->m_pTexture || device->m_Format.code != orv::cImage::e_RGBA) return false;
    d3d8gl::D3DLOCKED_RECT locked{};
    if (d3d8gl::FAILED(device->m_pTexture->LockRect(0, &locked, nullptr, d3d8gl::D3DLOCK_READONLY))) return false;
    // Blue, green, red, alpha: the alpha of each texel is its fourth byte.
    const unsigned w = device->m_nWidth, h = device->m_nHeight;
    if (locked.pBits && w && h && locked.Pitch >= static_cast<int>(w * 4))
    {
        std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
        const uint8_t* bits = static_cast<const uint8_t*>(locked.pBits);
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
                alpha[static_cast<size_t>(y) * w + x] = bits[static_cast<size_t>(y) * locked.Pitch + x * 4 + 3];
        Read(alpha.data(), w, h, w, alphaRef);
    }
    device->m_pTexture->UnlockRect(0);
    return m_bRead;
}

void cOverlayCells::Read(const uint8_t* alpha, unsigned width, unsigned height, size_t stride, float alphaRef)
{
    // A texel can pass when the filter could make more than the reference of it; a step below keeps
    // the rounding of the test on the safe side.
    const int threshold = static_cast<int>(std::floor(alphaRef * 255.0f)) - 1;
    for (int row = 0; row < e_Grid; ++row)
        for (int col = 0; col < e_Grid; ++col)
            m_Shown[row][col] = false;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (alpha[static_cast<size_t>(y) * stride + static_cast<size_t>(x)] <= threshold) continue;
            // Every cell the texel's filter reach touches, the texture repeating both ways.
            for (int dy = -c_Margin; dy <= c_Margin; ++dy)
                for (int dx = -c_Margin; dx <= c_Margin; ++dx)
                {
                    const int tx = ((x + dx) % w + w) % w, ty = ((y + dy) % h + h) % h;
                    m_Shown[ty * e_Grid / h][tx * e_Grid / w] = true;
                }
        }
    m_bRead = true;
}

bool cOverlayCells::IsCellShown(int column, int row) const
{
    return m_bRead && column >= 0 && row >= 0 && column < e_Grid && row < e_Grid && m_Shown[row][column];
}

const std::vector<cOverlayCells::cVertex>& cOverlayCells::Cut(const cVertex (&fan)[6])
{
    std::vector<cVertex>& triangles = m_Triangles;
    triangles.clear();
    if (!m_bRead) return triangles;
    double tMin = fan[0].t, tMax = fan[0].t;
    for (const cVertex& v : fan)
    {
        tMin = std::min<double>(tMin, v.t);
        tMax = std::max<double>(tMax, v.t);
    }
    const int rowFirst = static_cast<int>(std::floor(tMin * e_Grid));
    const int rowLast = static_cast<int>(std::ceil(tMax * e_Grid)) - 1;
    for (int k = 1; k <= 4; ++k)
    {
        const cVertex& a = fan[0];
        const cVertex& b = fan[k];
        const cVertex& c = fan[k + 1];
        // The triangle's map from texture space to position, in doubles.
        const double d1s = b.s - a.s, d1t = b.t - a.t, d2s = c.s - a.s, d2t = c.t - a.t;
        const double det = d1s * d2t - d2s * d1t;
        if (det == 0.0) continue;
        auto place = [&](const cPoint& p) {
            const double ps = p.s - a.s, pt = p.t - a.t;
            const double u = (ps * d2t - d2s * pt) / det, v = (d1s * pt - ps * d1t) / det;
            cVertex out;
            out.x = static_cast<float>(a.x + u * (double(b.x) - a.x) + v * (double(c.x) - a.x));
            out.y = static_cast<float>(a.y + u * (double(b.y) - a.y) + v * (double(c.y) - a.y));
            out.z = static_cast<float>(a.z + u * (double(b.z) - a.z) + v * (double(c.z) - a.z));
            out.s = static_cast<float>(p.s);
            out.t = static_cast<float>(p.t);
            return out;
        };
        const cPoint tri[3] = {{a.s, a.t}, {b.s, b.t}, {c.s, c.t}};
        for (int row = rowFirst; row <= rowLast; ++row)
        {
            const int wrapped = ((row % e_Grid) + e_Grid) % e_Grid;
            const double t0 = double(row) / e_Grid, t1 = double(row + 1) / e_Grid;
            cPoint band[8], tmp[8];
            int n = ClipSide(tri, 3, tmp, true, t0, false);
            n = ClipSide(tmp, n, band, true, t1, true);
            if (n < 3) continue;
            // Runs of shown cells along the row, each cut out of the band.
            for (int col = 0; col < e_Grid;)
            {
                if (!m_Shown[wrapped][col])
                {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < e_Grid && m_Shown[wrapped][end])
                    ++end;
                cPoint piece[12], left[12];
                int m = n;
                // The fan spans s 0..1: a run reaching an edge is not cut there.
                const cPoint* src = band;
                if (col > 0)
                {
                    m = ClipSide(band, n, left, false, double(col) / e_Grid, false);
                    src = left;
                }
                if (end < e_Grid)
                    m = ClipSide(src, m, piece, false, double(end) / e_Grid, true);
                else
                    std::copy(src, src + m, piece);
                for (int i = 1; i + 1 < m; ++i)
                {
                    triangles.push_back(place(piece[0]));
                    triangles.push_back(place(piece[i]));
                    triangles.push_back(place(piece[i + 1]));
                }
                col = end;
            }
        }
    }
    return triangles;
}
