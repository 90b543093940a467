#pragma once
// The image list of the level and bat choices: items brighten from half to full under the mouse,
// are numbered from 1 in insertion order at their bottom-left corner (with a font set), and a
// disabled item shows the block picture over it, keeps its brightness and cannot be selected.
#include "core/fader.h"
#include "gui/image_ctrl.h"
#include "gui/image_list_ctrl.h"
#include "gui/label_ctrl.h"

class cImageListCtrl;

// One picture of a cImageListCtrl; only the list makes them.
class cImageListItemCtrl : public orv::cImageCtrl
{
public:
    cImageListItemCtrl(cImageListCtrl* owner, int number);

    void Draw() override;
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    const char* GetTypeName() const override;

    float GetBrightness() const { return m_Brightness.Get(); }
    int GetNumber() const { return m_nNumber; }

private:
    cImageListCtrl* m_pOwner; // not owned
    fader<float> m_Brightness;
    int m_nNumber;
    orv::string m_strNumber; // what is drawn: the number + 1
};

class cImageListCtrl : public orv::cImageListSysCtrl
{
public:
    cImageListCtrl(orv::cWindow* parent, const orv::string& name);

    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    const char* GetTypeName() const override;
    // A cImageListItemCtrl numbered by the index given.
    void InsertImage(unsigned index, const orv::string& texture, const rectf& uv, unsigned data) override;
    // The numbers' font: its texture, font, character width, height and spacing.
    virtual void SetFontTexture(const orv::string& texture, const orv::string& font, float charWidth,
                                float charHeight, float spacing);
    // The picture over disabled items and its texture rectangle.
    virtual void SetBlockTexture(const orv::string& texture, float u, float v, float w, float h);
    // Ignored past the item count.
    virtual void SetItemDisabled(unsigned index, bool disabled);
    // False past the item count.
    virtual bool IsItemDisabled(unsigned index) const;

    orv::cLabelCtrl& GetNumberLabel() { return m_Number; }
    unsigned GetBlockTexture() const { return m_nBlockTexture; }
    const rectf& GetBlockUV() const { return m_BlockUV; }

private:
    orv::cLabelCtrl m_Number;
    unsigned m_nBlockTexture = 0;
    rectf m_BlockUV{0.0f, 0.0f, 1.0f, 1.0f};
};
