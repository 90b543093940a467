#pragma once
// Shared pieces of the GUI tests: a batch that records what it is asked to draw, a window function
// and a control that write every message they get into one journal, and a GUI of 800 x 600 on an
// 800 x 600 viewport with the cursor position injected.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/file_test_util.h"
#include "core/format.h"
#include "gui/ctrl.h"
#include "gui/cursor.h"
#include "gui/gui.h"
#include "gui/gui_draw.h"
#include "gui/window.h"
#include "gui/window_function.h"

namespace orv_test
{

using orv::cCtrl;
using orv::cGUI;
using orv::cWindow;

struct cQuad
{
    unsigned texture;
    rectf r;
    unsigned color;
    rectf uv;
};

struct cFrame
{
    unsigned texture;
    rectf r;
    vec2 border;
    unsigned color;
    rectf uv;
    vec2 uvBorder;
    bool centre;
};

// One AddText or AddPlainText call; color is the colour it started with.
struct cText
{
    unsigned font;
    vec2 pos;
    unsigned texture;
    orv::string text;
    float glyphWidth, glyphHeight, spacing;
    unsigned color;
    bool plain;
};

// Every call as a word ("begin 800 600", "reset", "quad <texture>", "flush", "blend 1", "end",
// "frame <texture>", "text <text>", "cursor <texture>", ...); quads, frames and texts also in full.
// Texts measure as the sprite batch measures them, with a relative width of 1 for every character
// unless `charWidths` says otherwise; AddText passes its colour on as a code-free text leaves it, or
// as `textColorOut` says when set.
class cRecordingBatch final : public orv::cGUIBatch
{
public:
    void Reset() override { calls.push_back("reset"); }
    bool Begin(float w, float h) override
    {
        calls.push_back("begin " + Num(w) + " " + Num(h));
        return true;
    }
    void End() override { calls.push_back("end"); }
    void Flush() override { calls.push_back("flush"); }
    void SetBlendMode(int kind, float ref) override
    {
        calls.push_back("blend " + Num(kind) + " " + Num(ref));
    }
    void AddQuad(unsigned texture, const rectf& r, std::uint32_t color, const rectf& uv) override
    {
        calls.push_back("quad " + Tex(texture));
        quads.push_back(cQuad{texture, r, color, uv});
    }
    void SetTransform(const mat4& world) override
    {
        calls.push_back("transform");
        transforms.push_back(world);
    }
    void SetColor(std::uint32_t argb) override { calls.push_back("color " + Hex(argb)); }
    void AddRotatedQuad(unsigned texture, const rectf& r, std::uint32_t color, const rectf& uv,
                        float angle) override
    {
        calls.push_back("rquad " + Tex(texture) + " " + Num(angle));
        quads.push_back(cQuad{texture, r, color, uv});
    }
    void AddFrame(unsigned texture, const rectf& r, const vec2& border, std::uint32_t color, const rectf& uv,
                  const vec2& uvBorder, bool centre) override
    {
        calls.push_back("frame " + Tex(texture));
        frames.push_back(cFrame{texture, r, border, color, uv, uvBorder, centre});
    }
    void AddTextCursor(unsigned texture, const vec2& pos, std::uint32_t color, float width,
                       float height) override
    {
        calls.push_back("cursor " + Tex(texture));
        cursors.push_back(cText{0, pos, texture, "_", width, height, 0.0f, color, true});
    }
    void AddPlainText(unsigned texture, std::uint32_t color, const orv::string& text, const vec2& pos,
                      float glyphWidth, float glyphHeight, float spacing, unsigned font) override
    {
        calls.push_back("ptext " + text);
        texts.push_back(cText{font, pos, texture, text, glyphWidth, glyphHeight, spacing, color, true});
    }
    void AddText(unsigned font, const vec2& pos, unsigned texture, const orv::string& text, float glyphWidth,
                 float glyphHeight, float spacing, std::uint32_t* color) override
    {
        calls.push_back("text " + text);
        const unsigned start = color ? *color : 0xFFFFFFFFu;
        texts.push_back(cText{font, pos, texture, text, glyphWidth, glyphHeight, spacing, start, false});
        if (color && textColorOut) *color = *textColorOut;
    }
    vec2 GetTextSize(unsigned, const orv::string& text, float glyphWidth, float glyphHeight,
                     float spacing) const override
    {
        float width = 0.0f;
        for (size_t j = 0; j < text.size();)
        {
            if (text[j] == '^')
            {
                j += (j + 1 < text.size() && text[j + 1] == '^') ? 2 : 9;
                continue;
            }
            const auto w = charWidths.find(text[j]);
            width += glyphWidth * (w == charWidths.end() ? 1.0f : w->second) + spacing;
            ++j;
        }
        return vec2(width - spacing, glyphHeight);
    }

    // A texture index as a word; the batch's stand-in for the default texture reads "default".
    static orv::string Tex(unsigned texture)
    {
        return texture == orv::kBatchDefaultTexture ? "default" : Num(texture);
    }
    static orv::string Num(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    static orv::string Hex(std::uint32_t v)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", v);
        return text;
    }
    void Clear()
    {
        calls.clear();
        quads.clear();
        frames.clear();
        texts.clear();
        cursors.clear();
        transforms.clear();
    }

    std::vector<orv::string> calls;
    std::vector<cQuad> quads;
    std::vector<cFrame> frames;
    std::vector<cText> texts;
    std::vector<cText> cursors;
    std::vector<mat4> transforms;
    std::map<char, float> charWidths;
    const unsigned* textColorOut = nullptr;
};

// The GUI's texture lookup answering from a table of names while the holder lives (every other name
// is the default texture 0), then the lookup in place before again. One table at a time: holders
// do not nest.
class cTestTextures
{
public:
    explicit cTestTextures(std::map<orv::string, unsigned> names)
    {
        Names() = std::move(names);
        m_Previous = orv::SetTextureFinder(&Find);
    }
    ~cTestTextures()
    {
        orv::SetTextureFinder(m_Previous);
        Names().clear();
    }
    cTestTextures(const cTestTextures&) = delete;
    cTestTextures& operator=(const cTestTextures&) = delete;

    // The lookup in place before this one (the texture manager's, say).
    orv::TextureFinder Previous() const { return m_Previous; }

private:
    static std::map<orv::string, unsigned>& Names()
    {
        static std::map<orv::string, unsigned> names;
        return names;
    }
    static unsigned Find(const orv::string& name)
    {
        const auto it = Names().find(name);
        return it == Names().end() ? 0 : it->second;
    }

    orv::TextureFinder m_Previous = nullptr;
};

// One list of "who: message wparam lparam" lines for every window and control of a test.
using cJournal = std::vector<orv::string>;

inline orv::string Line(const orv::string& who, unsigned msg, unsigned wparam, unsigned lparam)
{
    orv::string s;
    const orv::cFormatArg w(who), m(msg), a(wparam), b(lparam);
    orv::FormatString(s, "%s: %u %u %u", &w, &m, &a, &b);
    return s;
}

// Records each message, then answers from `results` (the default handler for the others) after
// running `hooks` of that message.
class cRecordingWF : public orv::cWindowFunction
{
public:
    cRecordingWF(cJournal* journal, orv::string name) : m_pJournal(journal), m_strName(std::move(name)) {}

    int Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override
    {
        if (m_pJournal && (m_Filter.empty() || m_Filter.count(msg)))
            m_pJournal->push_back(Line(m_strName, msg, wparam, lparam));
        const auto hook = hooks.find(msg);
        if (hook != hooks.end()) hook->second(window, wparam, lparam);
        const auto result = results.find(msg);
        if (result != results.end()) return result->second;
        return orv::cWindowFunction::Call(window, msg, wparam, lparam);
    }

    // Only these messages are journalled (all when empty).
    void Only(std::initializer_list<unsigned> messages) { m_Filter.insert(messages.begin(), messages.end()); }

    std::map<unsigned, int> results;
    std::map<unsigned, std::function<void(cWindow*, unsigned, unsigned)>> hooks;

private:
    cJournal* m_pJournal;
    orv::string m_strName;
    std::set<unsigned> m_Filter;
};

// A control with a rectangle that journals its messages (timers and moves only when asked) and
// answers from `results`, the base behaviour for the others.
class cProbeCtrl : public cCtrl
{
public:
    cProbeCtrl(cWindow* parent, const orv::string& name, rectf r, cJournal* journal)
        : cCtrl(parent, name), m_Rect(r), m_pJournal(journal)
    {
    }
    ~cProbeCtrl() override
    {
        if (destroyed) ++*destroyed;
    }

    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override
    {
        const bool quiet =
            (msg == cGUI::e_wndTimer && !journalTimers) || (msg == cGUI::e_wndMouseMove && !journalMoves);
        if (m_pJournal && !quiet) m_pJournal->push_back(Line(GetName(), msg, wparam, lparam));
        const auto result = results.find(msg);
        if (result != results.end())
        {
            cCtrl::OnMessage(msg, wparam, lparam);
            return result->second;
        }
        return cCtrl::OnMessage(msg, wparam, lparam);
    }
    void Draw() override
    {
        if (orv::cGUIBatch* batch = GetGUI() ? GetGUI()->GetBatch() : nullptr)
            batch->AddQuad(texture, m_Rect, 0xFFFFFFFFu, rectf(0, 0, 1, 1));
    }
    bool HitTest(float x, float y) const override { return m_Rect.Contains(x, y); }
    rectf GetRect() const override { return m_Rect; }
    const char* GetTypeName() const override { return "cProbeCtrl"; }

    rectf m_Rect;
    std::map<unsigned, int> results;
    unsigned texture = 0;
    bool journalTimers = false;
    bool journalMoves = false;
    int* destroyed = nullptr;

private:
    cJournal* m_pJournal;
};

// The injected mouse position in client pixels; `valid` false makes it unreadable.
struct cInjectedCursor
{
    static inline int x = 0;
    static inline int y = 0;
    static inline bool valid = true;
    static bool Read(int* px, int* py)
    {
        if (!valid) return false;
        *px = x;
        *py = y;
        return true;
    }
};

class cGUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pOldSink = orv::SetLogSink(&m_Log);
        cInjectedCursor::x = 0;
        cInjectedCursor::y = 0;
        cInjectedCursor::valid = true;
        gui.m_nViewportWidth = 800;
        gui.m_nViewportHeight = 600;
        gui.SetBatch(&batch);
        gui.SetCursorReader(cInjectedCursor::Read);
    }
    void TearDown() override { orv::SetLogSink(m_pOldSink); }

    // A named window with a journalling function; active unless told otherwise.
    cWindow* MakeWindow(const orv::string& name, bool active = true, bool modal = false)
    {
        cRecordingWF* wf = new cRecordingWF(&journal, name);
        cWindow* w = new cWindow(wf, &gui);
        w->SetName(name);
        w->SetActive(active);
        w->SetModal(modal);
        return w;
    }
    static cRecordingWF* WF(cWindow* w) { return static_cast<cRecordingWF*>(w->GetFunction()); }
    cProbeCtrl* MakeCtrl(cWindow* w, const orv::string& name, rectf r)
    {
        return new cProbeCtrl(w, name, r, &journal);
    }
    // The client pixel of a virtual point on the 800 x 600 viewport.
    static int PixelX(int x) { return x; }
    static int PixelY(int y) { return 600 - y; }
    std::vector<unsigned> Shown() const { return gui.m_Shown; }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            gui.Update(1.0f / 30.0f);
    }

    cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
    cRecordingBatch batch;
    cJournal journal;
    cGUI gui{800.0f, 600.0f};
};

} // namespace orv_test
