/*
 * Both controls run on the GUI's timer message, whose wparam carries the elapsed time, and hand
 * every message on to cImageCtrl. cAnimationCtrl turns the time into a frame number and the frame
 * into m_UV, while cRotateImageCtrl adds it to an angle that its own Draw uses.
 */
#include "app/controls/animation_ctrl.h"

#include "app/controls/tile_grid.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"

namespace
{
// The angle starts again from 0 past 64 pi, before float steps grow coarse.
constexpr float kAngleWrap = 201.06193f;
} // namespace

cAnimationCtrl::cAnimationCtrl(orv::cWindow* parent, const orv::string& name) : orv::cImageCtrl(parent, name)
{
    StartTileLoop(m_Counter, 1, 1.0f / 30.0f);
}

int cAnimationCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == orv::cGUI::e_wndTimer && m_Counter.Update(orv::cGUI::ParamToTime(wparam)) > 0)
        m_UV = TileFrameUV(m_Counter.m_nFrame, m_nColumns, m_nRows);
    return orv::cImageCtrl::OnMessage(msg, wparam, lparam);
}

const char* cAnimationCtrl::GetTypeName() const
{
    return "cAnimationCtrl";
}

void cAnimationCtrl::SetTileset(int columns, int rows, float fps)
{
    m_nColumns = TileGridSide(columns);
    m_nRows = TileGridSide(rows);
    // A 4 by 2 sheet at 10 fps loops over 8 frames of 0.1 seconds each. The frame count uses the
    // limited sides, not the raw arguments.
    StartTileLoop(m_Counter, m_nColumns * m_nRows, 1.0f / (fps > 0.0f ? fps : 30.0f));
}

cRotateImageCtrl::cRotateImageCtrl(orv::cWindow* parent, const orv::string& name) : orv::cImageCtrl(parent, name)
{
}

void cRotateImageCtrl::Draw()
{
    if (orv::cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr)
        batch->AddRotatedQuad(orv::GUIBatchTexture(m_nTexture), m_Rect, 0xFFFFFFFFu, m_UV, m_fAngle);
}

int cRotateImageCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == orv::cGUI::e_wndTimer)
    {
        m_fAngle += m_fSpeed * orv::cGUI::ParamToTime(wparam);
        // 64 pi is 32 whole turns, so restarting at 0 shows no visible jump. A NaN is reset too,
        // since adding to it would keep it NaN.
        if (m_fAngle > kAngleWrap || m_fAngle != m_fAngle) m_fAngle = 0.0f;
    }
    return orv::cImageCtrl::OnMessage(msg, wparam, lparam);
}

const char* cRotateImageCtrl::GetTypeName() const
{
    return "cRotateImageCtrl";
}

void cRotateImageCtrl::SetSpeed(float speed)
{
    m_fSpeed = speed;
}
