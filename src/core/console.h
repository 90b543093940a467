#pragma once
// The in-game console: a drop-down panel over the picture that shows every log line and print,
// with one input line that runs as Lua, a history read from "{StaticPath}/conf/concom.txt" and Tab
// completion from it. The log object owns it; the frame routine draws it after the focused widget
// and offers it every key press and character first.
#include <vector>

#include "core/log.h"
#include "core/rect.h"
#include "core/string.h"

namespace orv
{

class cSpriteBatch;

class cConsole : public cLogConsole
{
public:
    // Key codes the console reads.
    enum eKey
    {
        e_KeyLeftCtrl = 29,
        e_KeyGrave = 41,
        e_KeyKanji = 148,
        e_KeyRightCtrl = 157,
        e_KeyHome = 199,
        e_KeyUp = 200,
        e_KeyPageUp = 201,
        e_KeyLeft = 203,
        e_KeyRight = 205,
        e_KeyEnd = 207,
        e_KeyDown = 208,
        e_KeyPageDown = 209,
        e_KeyDelete = 211,
    };
    static constexpr float kLineHeight = 12.0f;

    // The virtual drawing space and the fully slid-out height.
    cConsole(float width, float height, float consoleHeight);
    ~cConsole() override;

    void Print(const char* format, const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
               const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6, const cFormatArg* a7,
               const cFormatArg* a8) override;
    // True when the key was taken: the toggle keys always, every other key while the console is out.
    bool OnKeyDown(int key);
    // True when the character was taken (whenever the console is out).
    bool OnChar(int c);
    // Slides, repeats held keys and draws with the three textures; false while hidden.
    bool Draw(int back0, int back1, int font, float dt);

    // The scroll bar's rectangle; false when there is none to draw (no lines, or not one whole line
    // out yet).
    bool GetScrollBar(rectf* bar) const;

    // The batch Draw uses instead of the application object's (tests); null: the application's.
    void SetBatch(cSpriteBatch* batch) { m_pBatch = batch; }

    bool IsHidden() const { return m_fSlide <= 0.0f; }
    const std::vector<string>& GetLines() const { return m_Lines; }
    const std::vector<string>& GetHistory() const { return m_History; }
    const string& GetInput() const { return m_strInput; }
    int GetCursor() const { return m_nCursor; }
    int GetScroll() const { return m_nScroll; }
    int GetVisibleLines() const { return m_nVisibleLines; }
    float GetSlide() const { return m_fSlide; }
    float GetSlideSpeed() const { return m_fSlideSpeed; }

    // Makes the console for the log (CreateLog's factory).
    static cLogConsole* Make(float width, float height, float consoleHeight);

private:
    // The keys that repeat while held, acting as when pressed.
    void OnRepeatKey(int key);
    bool IsCtrlDown() const;
    void DrawLine(cSpriteBatch& batch, const string& line, float y, int font);

    std::vector<string> m_Lines;
    int m_nLineCount = 0;
    int m_nVisibleLines = 0;
    int m_nScroll = 0;
    std::vector<string> m_History;
    int m_nHistoryIndex = 0;
    string m_strInput;
    int m_nCursor = 0;
    float m_fSlide = 0.0f;
    float m_fSlideSpeed = 0.0f;
    float m_fRepeat = 0.0f;
    float m_fWidth;
    float m_fHeight;
    float m_fConsoleHeight;

    string m_strPending; // text printed since the last new line; shown as the last line
    string m_strBuffer;  // the formatted print, kept to spare an allocation per print
    string m_strPiece;   // one run of a line between colour codes, while drawing
    cSpriteBatch* m_pBatch = nullptr;
};

} // namespace orv
