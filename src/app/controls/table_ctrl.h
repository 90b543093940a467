#pragma once
// A text list of several columns: each row's text is split at tabs into cells, and cell i is drawn
// at the table's column offset i from the left of the row's text. Cells without a column are not
// drawn; a table without columns shows empty rows.
#include <vector>

#include "gui/list_sys_ctrl.h"

class cTableCtrl : public orv::cListSysCtrl
{
public:
    cTableCtrl(orv::cWindow* parent, const orv::string& name);

    const char* GetTypeName() const override;
    // A table row styled from the item template, its cells from the text.
    void InsertItem(unsigned index, const orv::string& text, unsigned data) override;
    virtual void SetCols(const std::vector<float>& offsets);
    virtual const std::vector<float>& GetCols() const;

private:
    std::vector<float> m_Cols;
};

// One row of a table; only tables make them.
class cTableItemCtrl : public orv::cListItemSysCtrl
{
public:
    void Draw() override;
    const char* GetTypeName() const override;
    // The cells become the pieces between tabs (empty ones dropped); the row's own text stays.
    void SetText(const orv::string& text) override;

    const std::vector<orv::string>& GetCells() const { return m_Cells; }

private:
    std::vector<orv::string> m_Cells;
};
