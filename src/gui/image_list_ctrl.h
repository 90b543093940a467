#pragma once
// Image lists lay image items out in a grid, row by row from the top left, and follow the mouse at
// each layout; the toolbar turns that grid into buttons that notify without selecting.
#include "core/rect.h"
#include "gui/list_ctrl.h"

namespace orv
{

class cImageListSysCtrl : public cListCtrl
{
public:
    cImageListSysCtrl(cWindow* parent, const string& name);

    // Cells of the item size, as many to a row as fit entirely (at least one); the item under the
    // mouse becomes the hovered one. When the mouse cannot be read the hover stays as it was.
    void UpdateLayout() override;
    const char* GetTypeName() const override;
    // Rows times columns; 0 when either is degenerate or the product leaves the unsigned range.
    unsigned GetVisibleCount() const override;
    unsigned GetRowLength() const override;

    // A new image item with the texture and texture rectangle.
    virtual void InsertImage(unsigned index, const string& texture, const rectf& uv, unsigned data);
};

class cToolbarSysCtrl : public cImageListSysCtrl
{
public:
    cToolbarSysCtrl(cWindow* parent, const string& name);

    // A press on an enabled item sends e_lstSelChange with its index; nothing is selected.
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    const char* GetTypeName() const override;
};

} // namespace orv
