/*
 * Breaks a text into lines that fit a rectangle and draws them. UpdateLayout does the work: it
 * gathers characters into a word, flushes the word into a line at each space or line feed, then
 * aligns the finished lines. m_Lines and m_LinePos run in parallel, one position for each line,
 * and Draw only reads them.
 */
#include "gui/text_box_ctrl.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "gui/gui.h"
#include "gui/gui_draw.h"

namespace orv
{

cTextBoxSysCtrl::cTextBoxSysCtrl(cWindow* parent, const string& name) : cLabelSysCtrl(parent, name) {}

void cTextBoxSysCtrl::Draw()
{
    cGUIBatch* batch = m_pGUI ? m_pGUI->GetBatch() : nullptr;
    if (!batch) return;
    // One copy is passed by address to the calls in turn, which carries a colour code over to the
    // next line and leaves m_nColor alone.
    std::uint32_t color = m_nColor;
    for (size_t i = 0; i < m_Lines.size(); ++i)
        batch->AddText(m_nFont, m_LinePos[i], GUIBatchTexture(m_nTexture), m_Lines[i], m_fCharWidth, m_fCharHeight,
                       m_fCharSpacing, &color);
}

int cTextBoxSysCtrl::GetMaxLineCount(float h, float ch)
{
    // The negated test rejects NaN as well as zero and negative heights.
    if (!(ch > 0.0f)) return 0;
    const float q = h / ch;
    if (!std::isfinite(q) || q <= 0.0f) return 0;
    // INT_MAX is not a float; 2^31 is, and every float below it converts.
    if (q >= 2147483648.0f) return INT_MAX;
    return static_cast<int>(q);
}

void cTextBoxSysCtrl::UpdateLayout()
{
    const float cw = m_fCharWidth, ch = m_fCharHeight, sp = m_fCharSpacing;
    const float spaceAdvance = cw * GetFontCharWidth(m_nFont, ' ') + sp;
    // Words are flushed only at a separator, so without one at the end the last word would be
    // lost. Further layouts find the space and add no other.
    if (!m_strText.empty() && m_strText.back() != ' ' && m_strText.back() != '\n') m_strText += ' ';

    // The first line exists even when maxLines is 0; the limit only stops lines being added.
    m_Lines.assign(1, string());
    m_LinePos.assign(1, vec2(0.0f, 0.0f)); // x holds the line's width until the lines are placed
    const size_t maxLines = static_cast<size_t>(GetMaxLineCount(m_Rect.h, ch));
    m_strWord.clear();
    float wordWidth = 0.0f;

    const string& text = m_strText;
    const size_t n = text.size();
    for (size_t j = 0; j < n; ++j)
    {
        const char c = text[j];
        if (c == '^' && j + 8 < n)
        {
            // A code, also "^^" and eight characters: nine characters without width.
            m_strWord.append(text, j, 9);
            j += 8;
            continue;
        }
        if (c != ' ' && c != '\n')
        {
            m_strWord += c;
            wordWidth += cw * GetFontCharWidth(m_nFont, static_cast<unsigned char>(c)) + sp;
            continue;
        }
        string* line = &m_Lines.back();
        float* lineWidth = &m_LinePos.back().x;
        const float separator = line->empty() ? 0.0f : spaceAdvance;
        // The comparison is strict. In a width of 100, a line of 60 with a space of 5 takes a word
        // of 30 (95) but not one of 35 (100).
        if (wordWidth + *lineWidth + separator < m_Rect.w)
        {
            if (!line->empty())
            {
                *line += ' ';
                *lineWidth += spaceAdvance;
            }
            *line += m_strWord;
            *lineWidth += wordWidth;
        }
        else
        {
            // Drops this word and the rest of the text.
            if (m_Lines.size() >= maxLines) break;
            m_Lines.push_back(m_strWord);
            m_LinePos.push_back(vec2(wordWidth, 0.0f));
        }
        if (c == '\n')
        {
            if (m_Lines.size() >= maxLines) break;
            m_Lines.emplace_back();
            m_LinePos.push_back(vec2(0.0f, 0.0f));
        }
        m_strWord.clear();
        wordWidth = 0.0f;
    }

    rectf block(0.0f, 0.0f, 0.0f, static_cast<float>(m_Lines.size()) * ch);
    AlignRect(m_Rect, block, m_nAlign);
    m_TextRect.y = block.y;
    m_TextRect.h = block.h;

    float left = 0.0f, right = 0.0f;
    float y = block.y;
    // Runs from the last line to the first while y grows: three lines of height 16 with the block
    // at 0 put the last at 0 and the first at 32.
    for (size_t i = m_Lines.size(); i-- > 0; y += ch)
    {
        // Each character's advance includes the spacing, so the one after the last character is
        // taken off. The stored width is read here before the position replaces it.
        rectf box(0.0f, 0.0f, m_LinePos[i].x - sp, ch);
        AlignRect(m_Rect, box, m_nAlign);
        m_LinePos[i] = vec2(box.x, y);
        left = i + 1 == m_Lines.size() ? box.x : std::min(left, box.x);
        right = i + 1 == m_Lines.size() ? box.x + box.w : std::max(right, box.x + box.w);
    }
    m_TextRect.x = left;
    m_TextRect.w = right - left;
}

void cTextBoxSysCtrl::SetPos(float x, float y, int)
{
    // Taken before m_Rect changes, since it is the distance from the old corner.
    const vec2 offset(x - m_Rect.x, y - m_Rect.y);
    m_TextRect.x += offset.x;
    m_TextRect.y += offset.y;
    for (vec2& p : m_LinePos)
        p += offset;
    m_Rect.x = x;
    m_Rect.y = y;
}

bool cTextBoxSysCtrl::HitTest(float x, float y) const
{
    return m_Rect.Contains(x, y);
}

rectf cTextBoxSysCtrl::GetRect() const
{
    return m_Rect;
}

const char* cTextBoxSysCtrl::GetTypeName() const
{
    return "cTextBoxSysCtrl";
}

} // namespace orv
