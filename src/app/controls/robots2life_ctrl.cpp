/*
 * Plays a timed effect whose clock is m_fTime: -1 while off, 0 at Start, then raised by timer
 * messages until it passes kDuration. Draw works out the flight from that clock and the stored
 * rectangles and changes no state of its own. The same timer messages step the frame counter,
 * which picks the part of the sheet shown at both ends.
 */
#include "app/controls/robots2life_ctrl.h"

#include <algorithm>
#include <cstdint>

#include "app/controls/tile_grid.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"

namespace
{

constexpr float kDuration = 2.0f;
constexpr float kFlightStart = 0.5f;
// The last copy arrives at 0.5 + 1 + 3 * 0.07 = 1.71 s, so all four have reached the finish before
// the flight stops being drawn.
constexpr float kFlightEnd = 1.78f;
constexpr float kTrailDelay = 0.07f;
constexpr float kEffectMargin = 24.0f;
constexpr std::uint32_t kTrailAlpha[4] = {255, 191, 127, 63};

rectf Lerp(const rectf& a, const rectf& b, float f)
{
    return rectf(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.w + (b.w - a.w) * f, a.h + (b.h - a.h) * f);
}

// The size grows by twice the margin to keep the centre in place: with 24, a width of 100 becomes
// 148.
rectf Grown(const rectf& r, float by)
{
    return rectf(r.x - by, r.y - by, r.w + 2.0f * by, r.h + 2.0f * by);
}

} // namespace

cRobots2LifeCtrl::cRobots2LifeCtrl(orv::cWindow* parent, const orv::string& name) : orv::cCtrl(parent, name)
{
    // The mode stays e_fcNone until SetUVSize gets e_effEffect and starts the loop.
    m_Counter.m_nMode = cFrameCounter::e_fcNone;
    m_Counter.m_nStep = 1;
}

void cRobots2LifeCtrl::Draw()
{
    orv::cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr;
    // The exact comparison works because -1 is assigned as a mark, not reached by adding up times.
    if (!batch || m_fTime == -1.0f) return;
    if (m_fTime > kFlightStart && m_fTime < kFlightEnd)
        for (int k = 0; k < 4; ++k)
        {
            // The flight takes one second, so the seconds elapsed serve as the fraction. At 1.0 s
            // the four copies stand at 0.5, 0.43, 0.36 and 0.29; the clamp holds a copy at the
            // start before its turn and at the finish afterwards.
            const float f = std::clamp(m_fTime - kFlightStart - kTrailDelay * static_cast<float>(k), 0.0f, 1.0f);
            batch->AddQuad(orv::GUIBatchTexture(m_nImage), Lerp(m_Start, m_Finish, f),
                           kTrailAlpha[k] << 24 | 0xFFFFFFu, m_ImageUV);
        }
    batch->AddQuad(orv::GUIBatchTexture(m_nEffect), Grown(m_Start, kEffectMargin), 0xFFFFFFFFu, m_EffectUV);
    batch->AddQuad(orv::GUIBatchTexture(m_nEffect), Grown(m_Finish, kEffectMargin), 0xFFFFFFFFu, m_EffectUV);
}

int cRobots2LifeCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == orv::cGUI::e_wndTimer && m_fTime != -1.0f)
    {
        const float dt = orv::cGUI::ParamToTime(wparam);
        m_fTime += dt;
        if (m_fTime > kDuration) m_fTime = -1.0f;
        if (m_Counter.Update(dt) > 0) m_EffectUV = TileFrameUV(m_Counter.m_nFrame, m_nColumns, m_nRows);
    }
    return orv::cCtrl::OnMessage(msg, wparam, lparam);
}

void cRobots2LifeCtrl::SetPos(float x, float y, int part)
{
    if (part & e_effStart) m_Start.x = x, m_Start.y = y;
    if (part & e_effFinish) m_Finish.x = x, m_Finish.y = y;
    UpdateLayout();
}

void cRobots2LifeCtrl::SetSize(float w, float h, int part)
{
    if (part & e_effStart) m_Start.w = w, m_Start.h = h;
    if (part & e_effFinish) m_Finish.w = w, m_Finish.h = h;
    UpdateLayout();
}

void cRobots2LifeCtrl::SetUVPos(float u, float v, int)
{
    m_ImageUV.x = u;
    m_ImageUV.y = v;
}

void cRobots2LifeCtrl::SetUVSize(float w, float h, int part)
{
    if (part & e_effImage)
    {
        m_ImageUV.w = w;
        m_ImageUV.h = h;
    }
    if (part & e_effEffect)
    {
        m_nColumns = TileGridSide(w);
        m_nRows = TileGridSide(h);
        StartTileLoop(m_Counter, m_nColumns * m_nRows, 1.0f / 30.0f);
        // The timer sets this rectangle only when the counter steps, so frame 0 is set here;
        // otherwise the old grid's rectangle would show until then.
        m_EffectUV = TileFrameUV(0, m_nColumns, m_nRows);
    }
}

const char* cRobots2LifeCtrl::GetTypeName() const
{
    return "cRobots2LifeCtrl";
}

void cRobots2LifeCtrl::SetTexture(const orv::string& name, int part)
{
    if (part & e_effImage) m_nImage = orv::FindTexture(name);
    if (part & e_effEffect) m_nEffect = orv::FindTexture(name);
}

void cRobots2LifeCtrl::Start()
{
    m_fTime = 0.0f;
}
