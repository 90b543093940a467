/*
 * Lays out the rows of a list in columns. InsertItem builds a row whose SetText splits the text
 * into cells, while the column offsets stay in the table. A row asks its table for them each time
 * it is drawn, so SetCols also affects rows that already exist.
 */
#include "app/controls/table_ctrl.h"

#include "gui/gui.h"
#include "gui/gui_draw.h"

cTableCtrl::cTableCtrl(orv::cWindow* parent, const orv::string& name) : orv::cListSysCtrl(parent, name) {}

const char* cTableCtrl::GetTypeName() const
{
    return "cTableCtrl";
}

void cTableCtrl::InsertItem(unsigned index, const orv::string& text, unsigned data)
{
    cTableItemCtrl* row = new cTableItemCtrl;
    row->SetGUI(m_pGUI);
    row->SetOwnerList(this);
    row->CopyStyle(m_Template);
    row->SetText(text);
    InsertCtrl(index, row, data);
}

void cTableCtrl::SetCols(const std::vector<float>& offsets)
{
    m_Cols = offsets;
}

const std::vector<float>& cTableCtrl::GetCols() const
{
    return m_Cols;
}

void cTableItemCtrl::Draw()
{
    orv::cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr;
    if (!batch || !m_pOwner) return;
    if (GetState(e_Ignorable))
    {
        // The list has one selection frame for its rows, so it is moved to this row first; it is
        // drawn before the text to lie beneath it.
        orv::cFrameCtrl& selection = m_pOwner->GetSelectionFrame();
        selection.SetPos(m_Rect.x, m_Rect.y, 0);
        selection.Draw();
    }
    // A row whose owner is not a table has no columns to read and shows no cells.
    const cTableCtrl* table = dynamic_cast<const cTableCtrl*>(m_pOwner);
    if (!table) return;
    const std::vector<float>& cols = table->GetCols();
    for (size_t i = 0; i < cols.size() && i < m_Cells.size(); ++i)
    {
        // A cell ends half a glyph before the next column, the last one at the row's end.
        const float end =
            i + 1 < cols.size() ? cols[i + 1] - m_fCharWidth * 0.5f : m_Rect.x + m_Rect.w - m_TextRect.x;
        const orv::string& cell = m_Cells[i];
        // With offsets 0 and 100 and glyphs 10 wide, the first cell ends at 95 and has 95 units
        // for its text; what does not fit is cut off.
        const size_t fit = orv::FitPlainText(m_nFont, cell, m_fCharWidth, m_fCharSpacing, end - cols[i]);
        batch->AddPlainText(orv::GUIBatchTexture(m_nTexture), m_nColor, fit < cell.size() ? cell.substr(0, fit) : cell,
                            vec2(m_TextRect.x + cols[i], m_TextRect.y), m_fCharWidth, m_fCharHeight,
                            m_fCharSpacing, m_nFont);
    }
}

const char* cTableItemCtrl::GetTypeName() const
{
    return "cTableItemCtrl";
}

void cTableItemCtrl::SetText(const orv::string& text)
{
    m_Cells = orv::SplitString(text, "\t");
}
