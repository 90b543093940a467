/*
 * Shows running bonuses as animated rows of icon, bar and frame. At each timer message the list
 * first times its items and then deletes those that report finished. An item steps through its
 * phases in one fixed order, and faders supply its position and size, which Draw only reads. The
 * layout feeds those faders through SetPos and SetSize, whose effect depends on the phase, so a
 * change to the phase order affects them too.
 */
#include "app/controls/bonus_list_ctrl.h"

#include "gui/gui.h"
#include "gui/gui_draw.h"

namespace
{

// The height an item shrinks to, equal to the 16 that m_Height begins with, so it leaves at the
// size it came in.
constexpr float kSmallHeight = 16.0f;
const rectf kWholeUV(0.0f, 0.0f, 1.0f, 1.0f);

// A fader's step is done when it reports anything but a move in progress.
bool Done(fader<float>& f, float dt)
{
    return f.Update(dt) != 1;
}

} // namespace

cBonusListItemCtrl::cBonusListItemCtrl(cBonusListCtrl* owner) : orv::cCtrl(nullptr, orv::string()), m_pOwner(owner)
{
}

void cBonusListItemCtrl::Draw()
{
    orv::cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr;
    if (!batch || !m_pOwner) return;
    float y = m_Row.Get();
    // Keeps a row that is not at full height centred in its place: growing from 16 to 48, it
    // starts 16 units further along y. When leaving, the target is already the small height, so
    // the start of the move serves as the full height.
    if (m_nPhase == e_phSlideIn || m_nPhase == e_phGrow)
        y += (m_Height.GetTarget() - m_Height.Get()) * 0.5f;
    else if (m_nPhase == e_phShrink || m_nPhase == e_phSlideOut)
        y += (m_Height.m_Start - m_Height.Get()) * 0.5f;
    const float x = m_Slide.Get(), w = m_Width.Get(), h = m_Height.Get();
    batch->AddQuad(orv::GUIBatchTexture(m_nTexture), rectf(x, y, w, h), 0xFFFFFFFFu, kWholeUV);
    // With 5 left of a full 20 the fraction is 0.25: the bar is a quarter of the height and shows
    // a quarter of its texture, cropped instead of squeezed. A negative or NaN fraction draws no
    // bar.
    const float f = m_Value ? Read() / m_fFull : 0.0f;
    if (f >= 0.0f)
        batch->AddQuad(orv::GUIBatchTexture(m_pOwner->GetProgressTexture()), rectf(x + w, y, w, h * f),
                       0xFFFFFFFFu, rectf(0.0f, 0.0f, 1.0f, f));
    // Twice the icon's width, to enclose both the icon and the bar beside it, and added after
    // them.
    batch->AddQuad(orv::GUIBatchTexture(m_pOwner->GetFrameTexture()), rectf(x, y, 2.0f * w, h), 0xFFFFFFFFu,
                   kWholeUV);
}

int cBonusListItemCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == orv::cGUI::e_wndTimer && !GetState(e_Disabled))
    {
        const float dt = orv::cGUI::ParamToTime(wparam);
        m_Row.Update(dt);
        switch (m_nPhase)
        {
        // The first tick only starts the slide. Until then SetPos and SetSize place the item
        // directly, without a glide.
        case e_phNew:
            m_Slide.Start(0.0f);
            m_nPhase = e_phSlideIn;
            break;
        case e_phSlideIn:
            if (Done(m_Slide, dt)) m_nPhase = e_phGrow;
            break;
        case e_phGrow:
            if (Done(m_Height, dt)) m_nPhase = e_phShow;
            break;
        case e_phShow:
            // Written as a negation so that a NaN reading also ends the bonus.
            if (!(Read() > 0.0f))
            {
                m_nPhase = e_phShrink;
                m_Height.Start(kSmallHeight);
                // Started together with the shrink, but m_Slide is not updated until the slide-out
                // phase, so the item moves only once it is small.
                m_Slide.Start(-2.0f * m_Width.Get());
            }
            break;
        case e_phShrink:
            if (Done(m_Height, dt)) m_nPhase = e_phSlideOut;
            break;
        case e_phSlideOut:
            if (Done(m_Slide, dt)) m_nPhase = e_phFinished;
            break;
        default:
            break;
        }
    }
    return orv::cCtrl::OnMessage(msg, wparam, lparam);
}

void cBonusListItemCtrl::SetPos(float, float y, int)
{
    if (m_nPhase == e_phNew)
        m_Row.Set(y);
    else
        m_Row.Start(y);
}

void cBonusListItemCtrl::SetSize(float w, float h, int)
{
    m_Width.Set(w);
    // A layout while the item leaves (another item was deleted) must not grow it back.
    if (m_nPhase < e_phShrink) m_Height.Start(h);
    // Icon and bar together are two widths wide, so a 40 unit icon waits at x = -80, wholly beyond
    // the left edge.
    if (m_nPhase == e_phNew) m_Slide.Set(-2.0f * w);
}

const char* cBonusListItemCtrl::GetTypeName() const
{
    return "cBonusListItemCtrl";
}

void cBonusListItemCtrl::SetTexture(const orv::string& name)
{
    m_nTexture = orv::FindTexture(name);
}

void cBonusListItemCtrl::SetValuePtr(const float* value)
{
    SetValue(value ? cBonusValue([value] { return *value; }) : cBonusValue());
}

void cBonusListItemCtrl::SetValue(cBonusValue value)
{
    // Stored before the reading below, because Read goes through m_Value.
    m_Value = std::move(value);
    const float full = Read();
    // A zero, negative or non-number first reading would make the bar's fraction meaningless.
    m_fFull = full > 0.0f && full == full ? full : 1.0f;
}

bool cBonusListItemCtrl::IsFinished() const
{
    return m_nPhase == e_phFinished;
}

cBonusListCtrl::cBonusListCtrl(orv::cWindow* parent, const orv::string& name)
    : orv::cListCtrl(parent, name), m_nProgressTexture(orv::FindTexture("blist_progress")),
      m_nFrameTexture(orv::FindTexture("blist_frame"))
{
}

int cBonusListCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg == orv::cGUI::e_wndTimer)
    {
        for (cItem& item : m_Items)
            item.ctrl->OnMessage(msg, wparam, lparam);
        // Runs backwards so that a deletion does not shift the items still to be checked. Items of
        // another class are left alone.
        for (size_t i = m_Items.size(); i-- > 0;)
            if (const auto* bonus = dynamic_cast<const cBonusListItemCtrl*>(m_Items[i].ctrl.get());
                bonus && bonus->IsFinished())
                DeleteItem(static_cast<unsigned>(i));
    }
    return orv::cListCtrl::OnMessage(msg, wparam, lparam);
}

void cBonusListCtrl::SetSize(float w, float h, int part)
{
    orv::cListCtrl::SetSize(w, h, part);
    orv::cListCtrl::SetSize(w, w, e_lstItems);
}

const char* cBonusListCtrl::GetTypeName() const
{
    return "cBonusListCtrl";
}

void cBonusListCtrl::AddBonus(const orv::string& texture, cBonusValue value)
{
    cBonusListItemCtrl* item = new cBonusListItemCtrl(this);
    // The item is built without a parent window, so it has to be given the GUI here; Draw shows
    // nothing without one.
    item->SetGUI(m_pGUI);
    item->SetTexture(texture);
    item->SetValue(std::move(value));
    InsertCtrl(GetItemCount(), item, 0);
}

void cBonusListCtrl::AddBonus(const orv::string& texture, const float* value)
{
    AddBonus(texture, value ? cBonusValue([value] { return *value; }) : cBonusValue());
}
