#pragma once
// The text list: rows are labels styled from one template item, drawn over a selection frame when
// selected and coloured by whether the mouse is over them.
#include <cstdint>

#include "gui/frame_ctrl.h"
#include "gui/label_ctrl.h"
#include "gui/list_ctrl.h"

namespace orv
{

class cListSysCtrl;

// One row of a text list; only lists make them.
class cListItemSysCtrl : public cLabelSysCtrl
{
public:
    cListItemSysCtrl();

    // Over the owner's selection frame when selected.
    void Draw() override;
    // Entry and exit switch between the owner's hover and normal colours.
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    // The whole row, not only the text.
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;
    // Text at the left or right keeps clear of the selection frame's border.
    void UpdateLayout() override;

    // The row size and the text style: font texture, font, metrics, colour and alignment.
    virtual void CopyStyle(const cListItemSysCtrl& style);
    // Null is ignored; the colour becomes the list's normal one.
    virtual void SetOwnerList(cListSysCtrl* list);
    cListSysCtrl* GetOwnerList() const { return m_pOwner; }

protected:
    cListSysCtrl* m_pOwner = nullptr;
};

class cListSysCtrl : public cListCtrl
{
public:
    cListSysCtrl(cWindow* parent, const string& name);

    // The selection frame is one row high and as wide as the list.
    void UpdateLayout() override;
    // With e_lstSelection and e_frmBorder the selection frame's border, else as the list.
    void SetSize(float w, float h, int part) override;
    // The selection frame's texture rectangle.
    void SetUVPos(float u, float v, int part) override;
    void SetUVSize(float w, float h, int part) override;
    const char* GetTypeName() const override;

    // Every row takes the template's style again.
    virtual void ApplyItemStyle();
    // e_lstItems: the rows' font texture; e_lstSelection: the selection frame's texture.
    virtual void SetTexture(const string& name, int part);
    virtual void SetSizePrt(float charWidth, float charHeight, float spacing);
    virtual void SetFontPrt(const string& font);
    virtual void SetAlign(int align);
    // e_lstNormal: the rows' colour (for rows inserted from now on) and the colour away from the
    // mouse; e_lstHighlight: the colour under the mouse.
    virtual void SetColor(float r, float g, float b, int part);
    virtual void InsertItem(unsigned index, const string& text, unsigned data);
    virtual void SetItemText(unsigned index, const string& text);
    // An empty string out of range.
    virtual const string& GetItemText(unsigned index) const;

    cFrameCtrl& GetSelectionFrame() { return m_Selection; }
    cListItemSysCtrl& GetTemplate() { return m_Template; }
    std::uint32_t GetNormalColor() const { return m_nNormalColor; }
    std::uint32_t GetHighlightColor() const { return m_nHighlightColor; }

protected:
    // The row at the index when it is a text row.
    cListItemSysCtrl* GetTextItem(unsigned index) const;

    cFrameCtrl m_Selection;
    cListItemSysCtrl m_Template;
    std::uint32_t m_nNormalColor = 0xFFFFFFFFu;
    std::uint32_t m_nHighlightColor = 0xFFFFFFFFu;
};

} // namespace orv
