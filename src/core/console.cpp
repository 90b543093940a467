/*
 * Collects printed text as lines, edits one input line and draws both in a panel that slides in
 * from the upper edge. Print changes the lines, the key and character handlers change the input
 * and the slide's speed, and Draw moves the slide and repeats held keys, so it has to run every
 * frame. The slide's height ties them together: at zero the handlers refuse input other than the
 * toggle keys, and above it Draw derives the line count that paging and the scroll bar use. The
 * free functions at the end reach the console through the log object and accept that there may be
 * none.
 */
#include "core/console.h"

#include <algorithm>
#include <cctype>

#include "core/engine_managers.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/format.h"
#include "core/game.h"
#include "core/input.h"
#include "core/script.h"
#include "graphics/render.h"
#include "graphics/sprite_batch.h"

namespace orv
{

namespace
{

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kYellow = 0xFFFFFF00u;
constexpr float kGlyph = 12.0f;
// Neighbouring glyphs overlap by 4, so a column is 12 - 4 = 8 units wide. DrawLine and the text
// cursor place things by that width.
constexpr float kSpacing = -4.0f;
constexpr float kAdvance = kGlyph + kSpacing; // font 0: every character is one glyph wide

// The backgrounds' scrolling texture offsets, shared by every console as they are one picture.
float g_fU1 = 0.0f;
float g_fU2 = 0.0f;

cConsole* TheConsole()
{
    // The cast also gives null for a log console of another class, so callers need a single test.
    return g_pLog ? dynamic_cast<cConsole*>(g_pLog->m_pConsole) : nullptr;
}

// The colour of a code character: bit 2 red, bit 1 green, bit 0 blue, each full, alpha full.
std::uint32_t CodeColor(char code)
{
    // The digits '0' to '7' have their value in the low three bits: '4' is red, '6' red and green,
    // so yellow. Other characters count by the same bits, so 'A' (0x41) gives blue.
    const int bits = code & 7;
    return 0xFF000000u | (bits & 4 ? 0x00FF0000u : 0u) | (bits & 2 ? 0x0000FF00u : 0u) |
           (bits & 1 ? 0xFFu : 0u);
}

} // namespace

cConsole::cConsole(float width, float height, float consoleHeight)
    : m_fWidth(width), m_fHeight(height), m_fConsoleHeight(consoleHeight)
{
    // The history is only read: commands typed now are kept for this run.
    const filename file("{StaticPath}/conf/concom.txt");
    string text;
    if (cFileSystem().Exist(file) && LoadTextFile(&text, file) == 0)
        for (string& line : SplitString(text, "\n"))
        {
            // Files with "\r\n" line ends keep the "\r" after the split; it would otherwise become
            // part of the command.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) m_History.push_back(std::move(line));
        }
    // An index equal to the size means no entry is selected, so the first Up lands on the newest
    // one.
    m_nHistoryIndex = static_cast<int>(m_History.size());
}

cConsole::~cConsole() = default;

cLogConsole* cConsole::Make(float width, float height, float consoleHeight)
{
    return new cConsole(width, height, consoleHeight);
}

void cConsole::Print(const char* format, const cFormatArg* a1, const cFormatArg* a2, const cFormatArg* a3,
                     const cFormatArg* a4, const cFormatArg* a5, const cFormatArg* a6, const cFormatArg* a7,
                     const cFormatArg* a8)
{
    FormatString(m_strBuffer, format, a1, a2, a3, a4, a5, a6, a7, a8);
    // The last line shows the pending text: it is made again from what follows.
    if (!m_Lines.empty() && !m_strPending.empty()) m_Lines.pop_back();
    // Printing "ab" and then "c\n" first shows "ab", then replaces it with "abc". A "\r\n" pair
    // ends two lines, the second one empty.
    for (const char c : m_strBuffer)
    {
        if (c == '\n' || c == '\r')
        {
            m_Lines.push_back(m_strPending);
            m_strPending.clear();
        }
        else
            m_strPending += c;
    }
    // The text is both shown and kept as pending; the removal at the next print relies on the last
    // line being this copy.
    if (!m_strPending.empty()) m_Lines.push_back(m_strPending);
    m_nLineCount = static_cast<int>(m_Lines.size());
    // The scroll position is the index just after the lowest line shown, so any print jumps back
    // to the newest text.
    m_nScroll = m_nLineCount;
}

bool cConsole::OnKeyDown(int key)
{
    // Tested before the hidden check, since these keys must also work while the console is away.
    if (key == e_KeyGrave || key == e_KeyKanji)
    {
        // Twice the height per second makes a full slide take half a second. A press in mid-slide
        // turns it round.
        if (m_fSlide <= 0.0f)
            m_fSlideSpeed = 2.0f * m_fConsoleHeight;
        else if (m_fSlide >= m_fConsoleHeight)
            m_fSlideSpeed = -2.0f * m_fConsoleHeight;
        else
            m_fSlideSpeed = -m_fSlideSpeed;
        return true;
    }
    if (IsHidden()) return false;
    const int historySize = static_cast<int>(m_History.size());
    switch (key)
    {
    case e_KeyHome:
        m_nCursor = 0;
        break;
    case e_KeyEnd:
        m_nCursor = static_cast<int>(m_strInput.size());
        break;
    case e_KeyUp:
        // At the oldest entry Up stays there; with an empty history the input is left as it is.
        if (m_nHistoryIndex > 0) --m_nHistoryIndex;
        if (m_nHistoryIndex < historySize) m_strInput = m_History[m_nHistoryIndex];
        m_nCursor = static_cast<int>(m_strInput.size());
        break;
    case e_KeyDown:
        // Stepping past the newest entry leaves an empty input line.
        if (m_nHistoryIndex < historySize) ++m_nHistoryIndex;
        if (m_nHistoryIndex < historySize)
            m_strInput = m_History[m_nHistoryIndex];
        else
            m_strInput.clear();
        m_nCursor = static_cast<int>(m_strInput.size());
        break;
    case e_KeyLeft:
    case e_KeyRight:
    case e_KeyPageUp:
    case e_KeyPageDown:
    case e_KeyDelete:
        OnRepeatKey(key);
        break;
    default:
        break; // taken all the same: nothing behind the console gets a key while it is out
    }
    // All held keys share this one timer, so any key press while the console is out restarts the
    // delay for them all.
    m_fRepeat = -0.5f;
    return true;
}

void cConsole::OnRepeatKey(int key)
{
    const int length = static_cast<int>(m_strInput.size());
    switch (key)
    {
    case e_KeyLeft:
        m_nCursor = std::max(m_nCursor - 1, 0);
        break;
    case e_KeyRight:
        m_nCursor = std::min(m_nCursor + 1, length);
        break;
    case e_KeyPageUp:
        if (IsCtrlDown())
            m_nScroll = std::min(m_nVisibleLines - 1, m_nLineCount); // the oldest page
        else
            m_nScroll = std::min(std::max(m_nScroll - 1, m_nVisibleLines - 1), m_nLineCount);
        // While less than one line is out the visible count is 0 and the limit above would be -1.
        m_nScroll = std::max(m_nScroll, 0);
        break;
    case e_KeyPageDown:
        m_nScroll = IsCtrlDown() ? m_nLineCount : std::min(m_nScroll + 1, m_nLineCount);
        break;
    case e_KeyDelete:
        if (m_nCursor < length) m_strInput.erase(static_cast<size_t>(m_nCursor), 1);
        break;
    default:
        break;
    }
}

bool cConsole::IsCtrlDown() const
{
    return g_pInput && (g_pInput->GetState(cInput::e_KeyDown, e_KeyLeftCtrl) != 0.0f ||
                        g_pInput->GetState(cInput::e_KeyDown, e_KeyRightCtrl) != 0.0f);
}

bool cConsole::OnChar(int c)
{
    if (IsHidden()) return false;
    switch (c)
    {
    case 8:
        // The cursor steps back first, so the character before it is the one erased.
        if (m_nCursor > 0) m_strInput.erase(static_cast<size_t>(--m_nCursor), 1);
        break;
    case '`':
    case '~':
        break; // the toggle key's own characters
    case 9:
        // Searches from the newest entry for one that starts with the input: "pr" finds "print(2)"
        // before an older "print(1)". An empty input matches the newest entry, and a second Tab
        // finds the same one again.
        for (auto it = m_History.rbegin(); it != m_History.rend(); ++it)
            if (it->compare(0, m_strInput.size(), m_strInput) == 0)
            {
                m_strInput = *it;
                m_nCursor = static_cast<int>(m_strInput.size());
                break;
            }
        break;
    case 10:
    case 13:
    {
        // The command may print, and so change the lines, but never the input it came from.
        const string command = m_strInput;
        if (g_pScript) g_pScript->DoString(command);
        // Empty commands and a repeat of the latest one are run but not stored.
        if (!command.empty() && (m_History.empty() || m_History.back() != command))
            m_History.push_back(command);
        m_nHistoryIndex = static_cast<int>(m_History.size());
        m_strInput.clear();
        m_nCursor = 0;
        break;
    }
    default:
        // The range is tested first because isprint is undefined for values that do not fit an
        // unsigned char.
        if (c >= 0 && c < 256 && std::isprint(c))
        {
            m_strInput.insert(static_cast<size_t>(m_nCursor), 1, static_cast<char>(c));
            ++m_nCursor;
        }
        break;
    }
    return true;
}

bool cConsole::GetScrollBar(rectf* bar) const
{
    // While the first line slides in there is no room for a bar, and without lines nothing to show.
    if (m_nLineCount <= 0 || m_nVisibleLines < 1) return false;
    const float count = static_cast<float>(m_nLineCount);
    // The bar's share of the panel is the share of lines that fit. With a slide of 120, 10 visible
    // and 100 lines it is 120 * 9 / 100 = 10.8 high. At position 100 it sits on the lower edge; at
    // position 9 it starts 109.2 above that and ends exactly at the top.
    const float height = m_fSlide * std::min(static_cast<float>(m_nVisibleLines - 1) / count, 1.0f);
    const float bottom =
        m_fHeight - m_fSlide + m_fSlide * static_cast<float>(m_nLineCount - m_nScroll) / count;
    if (bar) *bar = rectf(m_fWidth - 2.0f, bottom, 2.0f, height);
    return true;
}

bool cConsole::Draw(int back0, int back1, int font, float dt)
{
    if (m_fSlideSpeed != 0.0f)
    {
        m_fSlide += dt * m_fSlideSpeed;
        // Both ends are set exactly, because IsHidden and the toggle compare the slide with them.
        if (m_fSlide <= 0.0f)
        {
            m_fSlide = 0.0f;
            m_fSlideSpeed = 0.0f;
        }
        else if (m_fSlide >= m_fConsoleHeight)
        {
            m_fSlide = m_fConsoleHeight;
            m_fSlideSpeed = 0.0f;
        }
    }
    // Computed before the early return, so a hidden console reports 0 visible lines.
    m_nVisibleLines = static_cast<int>(m_fSlide / kLineHeight);
    if (m_fSlide <= 0.0f) return false;

    // Held keys act again 0.5 s after the press, then every 0.02 s.
    m_fRepeat += dt;
    if (m_fRepeat > 0.02f)
    {
        if (g_pInput)
            for (const int key : {e_KeyPageUp, e_KeyPageDown, e_KeyDelete, e_KeyLeft, e_KeyRight})
                if (g_pInput->GetState(cInput::e_KeyDown, key) != 0.0f) OnRepeatKey(key);
        // Time beyond the interval is dropped, so a slow frame repeats a key once, not several
        // times.
        m_fRepeat = 0.0f;
    }

    g_fU1 += dt / 100.0f;
    if (g_fU1 > 1.0f) g_fU1 = 0.0f;
    g_fU2 += dt / 200.0f;
    if (g_fU2 > 1.0f) g_fU2 = 0.0f;

    // Without a batch the slide and the key repeat have still advanced, and the result stays true
    // because the console is out.
    cSpriteBatch* batch = m_pBatch ? m_pBatch : g_pGame ? g_pGame->m_pSpriteBatch : nullptr;
    if (!batch) return true;
    const float y0 = m_fHeight - m_fSlide; // the console's lower edge
    // As high as the whole drawing space, so the picture moves with the panel instead of being
    // squeezed; the rest lies above the upper edge.
    const rectf back(0.0f, y0, m_fWidth, m_fHeight);
    // Negative numbers become 0 here, as the conversion to unsigned would make them huge.
    const unsigned tex0 = static_cast<unsigned>(std::max(back0, 0));
    const unsigned tex1 = static_cast<unsigned>(std::max(back1, 0));
    const unsigned fontTex = static_cast<unsigned>(std::max(font, 0));

    batch->Begin(m_fWidth, m_fHeight);
    batch->Reset();
    batch->AddQuad(tex0, back, kWhite, rectf(g_fU1, 0.0f, 2.0f, 2.0f));
    // Flushed before the blend changes below, so that the first background is drawn without them.
    batch->Flush();

    if (g_pRender)
    {
        // The second picture is added to the first multiplied by it: result = source + background
        // * source, so its black parts turn the panel black.
        g_pRender->SetBlend(d3d8gl::D3DBLEND_ONE, d3d8gl::D3DBLEND_SRCCOLOR);
        g_pRender->SetAlphaTest(0, 0.0f);
    }
    batch->Reset();
    // The first offset is multiplied by 10, so its restart from 1 to 0 moves this picture by ten
    // whole textures.
    batch->AddQuad(tex1, back, kWhite, rectf(g_fU1 * 10.0f, g_fU2 + 1.0f, 2.0f, 2.0f));
    batch->Flush();
    if (g_pRender) g_pRender->SetBlend(0, 0);

    batch->Reset();
    batch->AddQuad(0, rectf(0.0f, y0 - 1.0f, m_fWidth, 1.0f), kYellow, rectf(0.0f, 0.0f, 1.0f, 1.0f));
    rectf bar;
    if (GetScrollBar(&bar)) batch->AddQuad(0, bar, kYellow, rectf(0.0f, 0.0f, 1.0f, 1.0f));
    batch->Flush();

    if (m_fSlide > kLineHeight)
    {
        batch->SetBlendMode(1, 0.05f);
        batch->Reset();
        m_strPiece.assign(1, '>');
        m_strPiece += m_strInput;
        batch->AddPlainText(fontTex, kWhite, m_strPiece, vec2(0.0f, y0), kGlyph, kGlyph, kSpacing);
        // One column is added for the ">" prompt: cursor 3 stands at x = 4 * 8 = 32.
        batch->AddTextCursor(fontTex, vec2(static_cast<float>(m_nCursor + 1) * kAdvance, y0), kWhite, kGlyph,
                             kGlyph);
        const int shown = std::min(m_nVisibleLines, m_nLineCount);
        // Goes upwards from the newest line in view, with i = 1 just above the input. The test
        // against the scroll position keeps the index from going below 0.
        for (int i = 1; i <= shown && i <= m_nScroll; ++i)
            DrawLine(*batch, m_Lines[static_cast<size_t>(m_nScroll - i)],
                     y0 + kLineHeight * static_cast<float>(i), font);
        // The text is flushed before the blend mode is set back, so it is drawn with the mode
        // chosen for it.
        batch->Flush();
        batch->SetBlendMode(0, 0.0f);
    }
    batch->End();
    return true;
}

void cConsole::DrawLine(cSpriteBatch& batch, const string& line, float y, int font)
{
    const unsigned fontTex = static_cast<unsigned>(std::max(font, 0));
    float x = 0.0f;
    std::uint32_t color = kYellow;
    size_t start = 0;
    // Draws the text before each colour code, then takes the new colour. For "ab^4cd", "ab" is
    // yellow at x = 0 and "cd" red at x = 16, as the code itself takes no width. A colour lasts
    // until the next code or the end of the line.
    for (;;)
    {
        // A "^" with nothing after it is text, not a code.
        const size_t caret = line.find('^', start);
        if (caret == string::npos || caret + 1 >= line.size()) break;
        if (caret > start)
        {
            m_strPiece.assign(line, start, caret - start);
            batch.AddPlainText(fontTex, color, m_strPiece, vec2(x, y), kGlyph, kGlyph, kSpacing);
            x += kAdvance * static_cast<float>(caret - start);
        }
        // Whatever follows the "^" is used up as the code, a second "^" included, so "^^" draws
        // nothing.
        color = CodeColor(line[caret + 1]);
        start = caret + 2;
    }
    if (start < line.size())
    {
        m_strPiece.assign(line, start, string::npos);
        batch.AddPlainText(fontTex, color, m_strPiece, vec2(x, y), kGlyph, kGlyph, kSpacing);
    }
}

bool HasConsole()
{
    return TheConsole() != nullptr;
}

bool IsConsoleAtRest()
{
    const cConsole* console = TheConsole();
    // Just after the toggle key the slide is still 0 until the next Draw, but the speed is already
    // positive; that counts as not at rest.
    return !console || (console->IsHidden() && console->GetSlideSpeed() <= 0.0f);
}

void DrawConsole(int back0, int back1, int font, float dt)
{
    // The result is dropped; callers that need to know whether the panel shows use IsConsoleOut.
    if (cConsole* console = TheConsole()) console->Draw(back0, back1, font, dt);
}

bool IsConsoleOut()
{
    const cConsole* console = TheConsole();
    return console && !console->IsHidden();
}

bool ConsoleKeyDown(int key)
{
    cConsole* console = TheConsole();
    // False without a console, the same answer as for a key it did not take.
    return console && console->OnKeyDown(key);
}

bool ConsoleChar(int c)
{
    cConsole* console = TheConsole();
    return console && console->OnChar(c);
}

} // namespace orv
