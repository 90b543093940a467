#pragma once
// The part of a particle texture that can show: for each cell of its grid, the rectangle that holds
// every fragment the filter can give alpha above the alpha test. The texture is read once; a particle
// quad is then drawn over that rectangle only, with its texture coordinates cut to match, so the
// same pixels pass the test and the fragments it would throw away are never made.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv
{
class cTexture;
class cDeviceTexture;
} // namespace orv

// One cell's visible rectangle, in fractions of the cell (a along u, b along v, 0..1), and the same
// rectangle as corner offsets in half-edges of a quad about the cell's centre (-1..1). A cell where
// nothing shows has every field 0: its quad has no area.
struct cCellShape
{
    float a0, b0, a1, b1;
    float x0, y0, x1, y1;
    bool IsEmpty() const { return !(a0 < a1 && b0 < b1); }
};

class cSpriteShape
{
public:
    cSpriteShape() { SetGrid(1, 1); }

    // Columns and rows of equal cells (below 1 taken as 1); every cell whole until a texture is read.
    void SetGrid(int columns, int rows);
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }

    // Reads the texture's levels (32-bit with alpha only) unless this device texture was read or tried
    // already; a texture it cannot read leaves every cell whole. `alphaRef` is the test's reference, 0..1.
    void Fit(const orv::cTexture* texture, float alphaRef);
    bool IsRead() const { return m_bRead; }

    // From alpha values: Begin empties every cell, each AddLevel widens them by what one level of the
    // texture (row by row from v = 0, `width` x `height`) can show, the texture repeating both ways.
    void Begin();
    void AddLevel(const uint8_t* alpha, unsigned width, unsigned height, size_t stride, float alphaRef);

    // The cell in `column` and `row` counted from u = 0 and v = 0.
    const cCellShape& Cell(int column, int row) const;
    // The cell of an atlas frame as particles number them: frame 0 is the left cell of the top row
    // (v near 1), then left to right and row by row downwards; a frame past the last cell is whole.
    const cCellShape& Frame(unsigned frame) const { return frame < m_nCells ? m_Frames[frame] : c_Whole; }

    static const cCellShape c_Whole;
    // A rectangle in fractions of a cell while it is widened.
    struct cBounds
    {
        float a0, b0, a1, b1;
    };

private:
    // The offsets and the frame order from the cells' rectangles.
    void Finish();
    // Every cell whole, as for a texture that cannot be read.
    void GiveUp();

    int m_nColumns = 1, m_nRows = 1;
    unsigned m_nCells = 1;
    std::vector<cBounds> m_Bounds;    // [row * columns + column], rows from v = 0
    std::vector<cCellShape> m_Cells;  // the same order
    std::vector<cCellShape> m_Frames; // the same cells in frame order
    std::vector<uint8_t> m_Reach;     // scratch of one level: texels the filter may bring above the test
    bool m_bRead = false;
    const orv::cTexture* m_pSource = nullptr;
    const orv::cDeviceTexture* m_pSourceDevice = nullptr;
};
