/*
 * Turns character messages into edits of a text and tells the window about them. OnMessage passes
 * each character to OnChar, which reads the text through the virtual GetText, writes it back
 * through SetText and then posts a notification; cEditSysCtrl supplies both methods from its
 * label. In that class the frame is the master of the geometry: position and size go to the frame
 * first, and UpdateLayout then derives the label's rectangle from it.
 */
#include "gui/edit_ctrl.h"

#include "core/align.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"
#include "gui/window.h"

namespace orv
{

namespace
{

const unsigned e_charBackspace = 8;
const unsigned e_charEnter = 13;

// Dead keys and accents the keyboard layer turns into characters of their own.
bool IsIgnoredPrintable(unsigned c)
{
    return c == 96 || c == 126 || c == 168 || c == 184;
}

} // namespace

cEditCtrl::cEditCtrl(cWindow* parent, const string& name) : cCtrl(parent, name) {}

void cEditCtrl::Draw() {}

int cEditCtrl::OnMessage(unsigned msg, unsigned wparam, unsigned lparam)
{
    if (msg != cGUI::e_wndChar)
    {
        if (msg == cGUI::e_wndKillFocus) Notify(cGUI::e_edtKillFocus);
        // The base forwards mouse entry and exit to the window. Its result is dropped, so the
        // wheel, which the base reports as not handled, counts as handled here.
        cCtrl::OnMessage(msg, wparam, lparam);
        return 0;
    }
    OnChar(wparam);
    return 0;
}

void cEditCtrl::OnChar(unsigned c)
{
    // Codes are 8-bit; anything wider is not a character of this text.
    if (c > 255) return;
    // Backspace and Enter are codes below 32, so they must be dealt with before the test for
    // printable characters. Standing before the length test as well, they still work when the text
    // is full.
    if (c == e_charBackspace)
    {
        const string& text = GetText();
        if (text.empty()) return;
        // substr makes a new string before SetText runs, so replacing the text that the reference
        // points to does no harm.
        SetText(text.substr(0, text.size() - 1));
        Notify(cGUI::e_edtChange);
        return;
    }
    if (c == e_charEnter)
    {
        Notify(cGUI::e_edtEnter);
        return;
    }
    if (c < 32 || IsIgnoredPrintable(c)) return;
    // With the maximum at 256, a text of 255 characters takes one more; at 256 the character is
    // dropped without a notification.
    if (GetText().size() >= m_nMaxLength) return;
    string text = GetText();
    text += static_cast<char>(c);
    SetText(text);
    Notify(cGUI::e_edtChange);
}

void cEditCtrl::Notify(unsigned msg)
{
    // Posted, not sent: the window's handler runs in a later cGUI::Update and may find text that
    // has changed again since.
    if (m_pParent && m_pGUI) m_pGUI->PostMessage(m_pParent->GetID(), msg, 0, GetID());
}

void cEditCtrl::UpdateLayout() {}

const char* cEditCtrl::GetTypeName() const
{
    return "cEditCtrl";
}

void cEditCtrl::SetText(const string&) {}

const string& cEditCtrl::GetText() const
{
    static const string empty;
    return empty;
}

void cEditCtrl::SetMaxLength(unsigned length)
{
    m_nMaxLength = length;
}

unsigned cEditCtrl::GetMaxLength() const
{
    return m_nMaxLength;
}

cEditSysCtrl::cEditSysCtrl(cWindow* parent, const string& name)
    : cEditCtrl(parent, name), m_Text(nullptr, string()), m_Frame(nullptr, string())
{
    m_Text.SetGUI(m_pGUI);
    m_Frame.SetGUI(m_pGUI);
    m_Text.SetAlign(cAlign::e_Left | cAlign::e_Middle);
}

bool cEditSysCtrl::IsFocused() const
{
    return m_pParent && m_pParent->m_pActiveCtrl == this;
}

void cEditSysCtrl::Draw()
{
    m_Frame.Draw();
    m_Text.Draw();
    cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr;
    if (!batch || !m_pGUI->GetCaretBlink() || !IsFocused()) return;
    // The caret stands one character spacing after the text: with x = 100, width 40 and spacing 2
    // it is drawn at 142.
    const rectf& r = m_Text.GetTextRect();
    batch->AddTextCursor(GUIBatchTexture(m_Text.GetTexture()), vec2(r.x + r.w + m_Text.GetCharSpacing(), r.y),
                         m_Text.GetColor(), m_Text.GetCharWidth(), m_Text.GetCharHeight());
}

void cEditSysCtrl::UpdateLayout()
{
    const rectf r = m_Frame.GetRect();
    const vec2& border = m_Frame.GetBorderSize();
    // The border is taken off on both sides: a 200 x 30 frame with an 8 x 6 border leaves the text
    // 184 x 18.
    m_Text.SetPos(r.x + border.x, r.y + border.y, 0);
    m_Text.SetSize(r.w - 2.0f * border.x, r.h - 2.0f * border.y, 0);
}

void cEditSysCtrl::SetPos(float x, float y, int part)
{
    m_Frame.SetPos(x, y, part);
    UpdateLayout();
}

void cEditSysCtrl::OffsetPos(float dx, float dy, int part)
{
    m_Frame.OffsetPos(dx, dy, part);
    UpdateLayout();
}

void cEditSysCtrl::SetSize(float w, float h, int part)
{
    // The part goes through to the frame, so e_frmBorder changes the border instead of the size.
    // Either change moves the text's edges, hence the new layout.
    m_Frame.SetSize(w, h, part);
    UpdateLayout();
}

void cEditSysCtrl::SetUVPos(float u, float v, int part)
{
    m_Frame.SetUVPos(u, v, part);
}

void cEditSysCtrl::SetUVSize(float w, float h, int part)
{
    m_Frame.SetUVSize(w, h, part);
}

bool cEditSysCtrl::HitTest(float x, float y) const
{
    return m_Frame.HitTest(x, y);
}

rectf cEditSysCtrl::GetRect() const
{
    return m_Frame.GetRect();
}

const char* cEditSysCtrl::GetTypeName() const
{
    return "cEditSysCtrl";
}

void cEditSysCtrl::SetText(const string& text)
{
    m_Text.SetText(text);
}

const string& cEditSysCtrl::GetText() const
{
    return m_Text.GetText();
}

void cEditSysCtrl::SetAlign(int align)
{
    m_Text.SetAlign(align);
}

void cEditSysCtrl::SetSizePrt(float charWidth, float charHeight, float spacing)
{
    m_Text.SetSizePrt(charWidth, charHeight, spacing);
}

void cEditSysCtrl::SetFontPrt(const string& font)
{
    m_Text.SetFontPrt(font);
}

void cEditSysCtrl::SetColor(float r, float g, float b)
{
    m_Text.SetColor(r, g, b);
}

void cEditSysCtrl::SetTexture(const string& name, int part)
{
    if (part & e_edtFont)
        m_Text.SetTexture(name);
    else
        m_Frame.SetTexture(name);
}

} // namespace orv
