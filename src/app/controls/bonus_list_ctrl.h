#pragma once
// The HUD's list of running bonuses. Each bonus is an icon that slides in from the left edge of the
// GUI, grows from 16 units to its row's height, shows its remaining time as a bar beside it, then
// shrinks and slides out when the time is used up, and leaves the list; the rows below glide up.
#include <functional>

#include "core/fader.h"
#include "gui/list_ctrl.h"

class cBonusListCtrl;

// The remaining time of a bonus, read at every tick and draw; 0 (a bonus that ended, or whose
// holder is gone) slides the item out.
using cBonusValue = std::function<float()>;

// One bonus of a cBonusListCtrl; only the list makes them.
class cBonusListItemCtrl : public orv::cCtrl
{
public:
    enum ePhase
    {
        e_phNew = 0,
        e_phSlideIn = 1,
        e_phGrow = 2,
        e_phShow = 3,
        e_phShrink = 4,
        e_phSlideOut = 5,
        e_phFinished = 6,
    };

    explicit cBonusListItemCtrl(cBonusListCtrl* owner);

    void Draw() override;
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    // The row: taken at once while new, glided to afterwards.
    void SetPos(float x, float y, int part) override;
    // The icon's width at once; its height is grown to at the growing phase.
    void SetSize(float w, float h, int part) override;
    const char* GetTypeName() const override;

    // The icon texture by name.
    virtual void SetTexture(const orv::string& name);
    // The value read through the pointer, which must outlive the item; null for none.
    virtual void SetValuePtr(const float* value);
    // Its first reading is the full time (1 when it is 0 or there is no accessor).
    virtual void SetValue(cBonusValue value);
    virtual bool IsFinished() const;

    int GetPhase() const { return m_nPhase; }
    unsigned GetTexture() const { return m_nTexture; }
    float GetFullValue() const { return m_fFull; }

private:
    float Read() const { return m_Value ? m_Value() : 0.0f; }

    cBonusListCtrl* m_pOwner; // not owned
    unsigned m_nTexture = 0;
    cBonusValue m_Value;
    float m_fFull = 1.0f;
    int m_nPhase = e_phNew;
    fader<float> m_Slide{0.0f, 100.0f};
    fader<float> m_Row{0.0f, 100.0f};
    fader<float> m_Width{0.0f, 200.0f};
    fader<float> m_Height{16.0f, 100.0f};
};

class cBonusListCtrl : public orv::cListCtrl
{
public:
    cBonusListCtrl(orv::cWindow* parent, const orv::string& name);

    // Times the items, then drops the finished ones.
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    // Items are squares of the width last given, whichever size is set.
    void SetSize(float w, float h, int part) override;
    const char* GetTypeName() const override;
    // A new item at the end with the icon texture and the remaining-time accessor.
    virtual void AddBonus(const orv::string& texture, cBonusValue value);
    // The same with the remaining time read through a pointer that outlives the item.
    void AddBonus(const orv::string& texture, const float* value);

    unsigned GetProgressTexture() const { return m_nProgressTexture; }
    unsigned GetFrameTexture() const { return m_nFrameTexture; }

private:
    unsigned m_nProgressTexture; // "blist_progress", the default texture when absent
    unsigned m_nFrameTexture;    // "blist_frame"
};
