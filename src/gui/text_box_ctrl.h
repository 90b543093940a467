#pragma once
// A label whose text is broken into lines at spaces and line feeds so that it fits the width of its
// rectangle; lines beyond its height are dropped.
#include <vector>

#include "gui/label_ctrl.h"

namespace orv
{

class cTextBoxSysCtrl : public cLabelSysCtrl
{
public:
    cTextBoxSysCtrl(cWindow* parent, const string& name);

    // The lines first to last; a colour code keeps acting on the following lines.
    void Draw() override;
    // Appends a space to a text that does not end in a space or line feed (the last word is then
    // flushed like the others), wraps the text and places the lines by the alignment.
    void UpdateLayout() override;
    // Moves the lines with the rectangle without wrapping again.
    void SetPos(float x, float y, int part) override;
    // The whole rectangle, not only the text.
    bool HitTest(float x, float y) const override;
    rectf GetRect() const override;
    const char* GetTypeName() const override;

    const std::vector<string>& GetLines() const { return m_Lines; }
    const std::vector<vec2>& GetLinePositions() const { return m_LinePos; }

    // How many lines a rectangle of height h holds at character height ch; 0 when that is no number
    // (ch <= 0, NaN, infinities), at most INT_MAX.
    static int GetMaxLineCount(float h, float ch);

private:
    std::vector<string> m_Lines;
    std::vector<vec2> m_LinePos;
    string m_strWord; // kept to spare an allocation per layout
};

} // namespace orv
