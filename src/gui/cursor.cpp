#include "gui/cursor.h"

#include "core/align.h"
#include "core/scalar.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"

namespace orv
{

namespace
{
constexpr float c_fFramePeriod = 1.0f / 30.0f;
// Each side of the grid stays small enough that rows x columns fits an int.
constexpr int c_nMaxGridSide = 32767;
} // namespace

cCursor::cCursor(cGUI* gui) : m_pGUI(gui)
{
    m_Frames.m_nMode = cFrameCounter::e_fcLoop;
    m_Frames.m_nFrameCount = 1;
    m_Frames.m_fFramePeriod = c_fFramePeriod;
    m_Frames.Reset(cFrameCounter::e_fcLoop, true);
}

void cCursor::Set(const string& texture, const vec2& size, int align, int rows, int columns)
{
    m_nTexture = FindTexture(texture);
    m_fWidth = size.x;
    m_fHeight = size.y;
    m_nAlign = align;
    // A grid of 0 rows or columns has no cell to draw and would divide by zero.
    m_nRows = Clamp(rows, 1, c_nMaxGridSide);
    m_nColumns = Clamp(columns, 1, c_nMaxGridSide);
    m_Frames.m_nFrameCount = m_nRows * m_nColumns;
    m_Frames.m_nFrame = 0;
    m_Frames.m_fElapsed = 0.0f;
    m_Frames.m_fFramePeriod = c_fFramePeriod;
    m_Frames.m_nStep = 1;
    m_Frames.m_nMode = cFrameCounter::e_fcLoop;
    m_Frames.Reset(cFrameCounter::e_fcLoop, true);
}

void cCursor::Update(float dt)
{
    m_Frames.Update(dt);
}

rectf cCursor::GetRect() const
{
    rectf r(m_fX, m_fY, m_fWidth, m_fHeight);
    if (m_nAlign & cAlign::e_Center) r.x = m_fX - m_fWidth * 0.5f;
    if (m_nAlign & cAlign::e_Right) r.x = m_fX - m_fWidth;
    if (m_nAlign & cAlign::e_Middle) r.y = m_fY - m_fHeight * 0.5f;
    if (m_nAlign & cAlign::e_Top) r.y = m_fY - m_fHeight;
    return r;
}

rectf cCursor::GetUVRect() const
{
    if (m_nRows <= 1 && m_nColumns <= 1) return rectf(0.0f, 0.0f, 1.0f, 1.0f);
    const int frame = m_Frames.m_nFrame > 0 ? m_Frames.m_nFrame : 0;
    const int column = frame % m_nColumns;
    const int row = frame / m_nColumns;
    const float columns = static_cast<float>(m_nColumns);
    const float rows = static_cast<float>(m_nRows);
    // Row 0 is the top row of the texture, whose v counts from the bottom.
    return rectf(static_cast<float>(column) / columns, 1.0f - static_cast<float>(row + 1) / rows,
                 1.0f / columns, 1.0f / rows);
}

void cCursor::Draw()
{
    cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr;
    if (!batch) return;
    batch->Reset();
    batch->AddQuad(GUIBatchTexture(m_nTexture), GetRect(), 0xFFFFFFFFu, GetUVRect());
    batch->Flush();
}

} // namespace orv
