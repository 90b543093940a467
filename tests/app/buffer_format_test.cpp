// The dialog "Buffer Format": the switch that opens it, the values it edits and its boxes answered
// by a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/buffer_format.h"

namespace
{

using D = cBufferFormatDialog;

// Compares field by field, so a field added to cBufferFormat has to be added here too, or the
// tests would pass whatever it holds.
bool Same(const cBufferFormat& a, const cBufferFormat& b)
{
    return a.nColorBits == b.nColorBits && a.bDepthBuffer == b.bDepthBuffer && a.bStencilBuffer == b.bStencilBuffer &&
           a.nMultisample == b.nMultisample && a.bVSync == b.bVSync;
}

// For failure messages: std::to_string turns the bools into 0 or 1, so the defaults read "32 bits,
// depth 1, stencil 0, x0, vsync 0".
std::string Text(const cBufferFormat& f)
{
    return std::to_string(f.nColorBits) + " bits, depth " + std::to_string(f.bDepthBuffer) + ", stencil " +
           std::to_string(f.bStencilBuffer) + ", x" + std::to_string(f.nMultisample) + ", vsync " +
           std::to_string(f.bVSync);
}

// Ints and bools convert into each other silently, so arguments in the wrong order would still
// compile; keep to bits, depth, stencil, multisample, vsync.
cBufferFormat Format(int bits, bool depth, bool stencil, int multisample, bool vsync)
{
    cBufferFormat f;
    f.nColorBits = bits;
    f.bDepthBuffer = depth;
    f.bStencilBuffer = stencil;
    f.nMultisample = multisample;
    f.bVSync = vsync;
    return f;
}

// The cases pin a case-sensitive search for "-format" inside each single argument after the first:
// text around it does not matter, but "-form" and "at" in two arguments are not joined.
TEST(BufferFormatTest, TheSwitchIsFoundAnywhereInTheCommandLine)
{
    struct cCase
    {
        // No null pointer follows the last argument, as it would in main's argv, so the search has
        // to stop at the count it is given.
        std::vector<const char*> argv;
        bool dialog;
    };
    const cCase cases[] = {
        {{"kelvaro2"}, false},
        {{"kelvaro2", "-format"}, true},
        {{"kelvaro2", "x-formaty"}, true},
        {{"kelvaro2", "-w", "a b -format c"}, true},
        {{"kelvaro2", "-Format"}, false},
        {{"kelvaro2", "-form", "at"}, false},
        {{"kelvaro2", "format"}, false},
        // The program's own name is not its command line.
        {{"/opt/-format/kelvaro2"}, false},
    };
    for (const cCase& c : cases)
        EXPECT_EQ(HasFormatSwitch(static_cast<int>(c.argv.size()), c.argv.data()), c.dialog)
            << c.argv.back();
    // With a count of zero there is not even a program name to skip, and the null array must not
    // be read.
    EXPECT_FALSE(HasFormatSwitch(0, nullptr));
}

TEST(BufferFormatTest, TheControlsShowTheValuesAndOkTakesThem)
{
    const cBufferFormat defaults;
    // The table below builds on these defaults: its expected values spell out 32 bits, depth on
    // and the rest off.
    EXPECT_TRUE(Same(defaults, Format(32, true, false, 0, false))) << Text(defaults);

    struct cCase
    {
        const char* what;
        cBufferFormat before;
        // Changes to the controls as they open on `before`.
        int bits, multisample;
        bool ok;
        cBufferFormat after;
    };
    // The two settings fall back differently. Without a checked multisample button the old value
    // stays, so x8, which has no button, survives an OK. Colour has just two outcomes: anything
    // but a checked 32 bit becomes 16, which is why 24 bits turn into 16 on an OK that changed
    // nothing.
    const cCase cases[] = {
        {"OK unchanged", defaults, 0, 0, true, defaults},
        {"16 bit and x4", defaults, 16, 4, true, Format(16, true, false, 4, false)},
        {"cancelled", defaults, 16, 4, false, defaults},
        {"no multisample checked", Format(32, true, false, 2, false), 0, -1, true, Format(32, true, false, 2, false)},
        {"a value of no button", Format(32, true, false, 8, false), 0, 0, true, Format(32, true, false, 8, false)},
        {"neither colour checked", defaults, -1, 0, true, Format(16, true, false, 0, false)},
        {"24 bits open as 16", Format(24, false, true, 0, true), 0, 0, true, Format(16, false, true, 0, true)},
    };
    for (const cCase& c : cases)
    {
        cBufferFormatControls controls = ShowBufferFormat(c.before);
        if (c.bits > 0) controls.nColorBits = c.bits;
        if (c.bits < 0) controls.nColorBits = 0;
        if (c.multisample != 0) controls.nMultisample = c.multisample;
        // The old format goes in beside the controls because a cancel returns it whole and an
        // unchecked multisample takes its value from it.
        const cBufferFormat after = ApplyBufferFormat(c.before, controls, c.ok);
        EXPECT_TRUE(Same(after, c.after)) << c.what << ": " << Text(after);
    }

    // Each value here differs from the default format's, so a control filled from the defaults
    // instead of the argument would show.
    const cBufferFormatControls shown = ShowBufferFormat(Format(16, false, true, 4, true));
    EXPECT_EQ(shown.nColorBits, 16);
    EXPECT_EQ(shown.nMultisample, 4);
    EXPECT_FALSE(shown.bDepthBuffer);
    EXPECT_TRUE(shown.bStencilBuffer);
    EXPECT_TRUE(shown.bVSync);
    EXPECT_EQ(ShowBufferFormat(Format(32, true, false, 3, false)).nMultisample, -1);
}

// The player's answers, box by box.
struct cScript
{
    std::vector<int> answers;
    std::vector<wnd::cMessageBox> shown;
    // The box is stored before the answer is looked up, so the size is the number of the current
    // box: the first box makes it 1 and reads answers[0]. Once the answers run out every further
    // box is closed, which ends the dialog instead of leaving it waiting.
    int operator()(const wnd::cMessageBox& box)
    {
        shown.push_back(box);
        return shown.size() <= answers.size() ? answers[shown.size() - 1] : wnd::c_nMessageBoxClosed;
    }
};

TEST(BufferFormatTest, TheChoicesReachTheEngineSettings)
{
    // The two formats differ in all five fields, so a field that is not copied fails for at least
    // one of them, whatever the settings start with.
    for (const cBufferFormat& f : {Format(16, false, true, 4, true), Format(32, true, false, 2, false)})
    {
        orv::cGame::cSettings settings;
        settings.strTitle = "Kelvaro 2";
        ApplyToSettings(f, settings);
        EXPECT_EQ(settings.nColorBits, f.nColorBits) << Text(f);
        EXPECT_EQ(settings.bDepthBuffer, f.bDepthBuffer) << Text(f);
        EXPECT_EQ(settings.bStencilBuffer, f.bStencilBuffer) << Text(f);
        EXPECT_EQ(settings.nMultisample, f.nMultisample) << Text(f);
        EXPECT_EQ(settings.bVSync, f.bVSync) << Text(f);
        EXPECT_EQ(settings.strTitle, "Kelvaro 2") << "the rest of the record stays";
    }
}

// The boxes come in a fixed order: colour, multisample, then the toggles with OK. A toggle brings
// the third box up again, so three toggles and an OK take four boxes there, six in all.
TEST(BufferFormatTest, TheBoxesAnsweredByAScript)
{
    struct cCase
    {
        const char* what;
        std::vector<int> answers;
        bool ok;
        cBufferFormat after;
    };
    const cBufferFormat defaults;
    const cCase cases[] = {
        {"OK without change", {D::e_id32Bit, D::e_idX0, D::e_idOk}, true, defaults},
        {"16 bit and x4", {D::e_id16Bit, D::e_idX4, D::e_idOk}, true, Format(16, true, false, 4, false)},
        {"all three toggles", {D::e_id32Bit, D::e_idX2, D::e_idDepthBuffer, D::e_idStencilBuffer, D::e_idVSync, D::e_idOk},
         true, Format(32, false, true, 2, true)},
        {"a toggle pressed twice", {D::e_id32Bit, D::e_idX0, D::e_idVSync, D::e_idVSync, D::e_idOk}, true, defaults},
        {"cancelled at the end", {D::e_id16Bit, D::e_idX4, D::e_idVSync, D::e_idCancel}, false, defaults},
        {"closed on the first box", {wnd::c_nMessageBoxClosed}, false, defaults},
        {"closed on the second box", {D::e_id16Bit, wnd::c_nMessageBoxClosed}, false, defaults},
        // Ids of no button of the box are not answers: the box comes again.
        {"stray ids", {D::e_idX4, D::e_id16Bit, D::e_idOk, D::e_idX2, D::e_id32Bit, D::e_idOk}, true,
         Format(16, true, false, 2, false)},
    };
    for (const cCase& c : cases)
    {
        cScript script{c.answers, {}};
        cBufferFormat format;
        // std::ref lets the dialog call this very script; a copy would collect the boxes in its
        // own list and leave `shown` empty here.
        EXPECT_EQ(RunBufferFormatDialog(format, std::ref(script)), c.ok) << c.what;
        // Nothing is written before OK: a dialog cancelled at the third box leaves the defaults,
        // though 16 bit and x4 were already chosen.
        EXPECT_TRUE(Same(format, c.after)) << c.what << ": " << Text(format);
        // One box per answer. The stray ids show it: x4 is refused by the colour box, OK by the
        // multisample box and 32 bit by the last one, so six answers take six boxes to reach 16
        // bits and x2.
        EXPECT_EQ(script.shown.size(), c.answers.size()) << c.what;
    }

    // Every box can be cancelled with Escape, and Enter keeps what the box shows checked.
    cScript script{{D::e_id32Bit, D::e_idX0, D::e_idOk}, {}};
    cBufferFormat format;
    RunBufferFormatDialog(format, std::ref(script));
    ASSERT_EQ(script.shown.size(), 3u);
    // The button Enter should press in each box for a default format: its colour depth, its
    // multisample, then OK.
    const int enter[] = {D::e_id32Bit, D::e_idX0, D::e_idOk};
    for (size_t i = 0; i < script.shown.size(); ++i)
    {
        const wnd::cMessageBox& box = script.shown[i];
        EXPECT_EQ(box.title, "Buffer Format");
        EXPECT_NE(box.text.find("Software: OpenGL"), std::string::npos) << box.text;
        int escape = 0, returnKey = 0, returnId = 0;
        for (const wnd::cMessageBoxButton& b : box.buttons)
        {
            if (b.bEscapeKey)
            {
                ++escape;
                EXPECT_EQ(b.id, D::e_idCancel);
            }
            if (b.bReturnKey)
            {
                ++returnKey;
                returnId = b.id;
            }
        }
        // The loop keeps just the last Return button's id, so the counts must be exactly one for
        // the id check to mean anything.
        EXPECT_EQ(escape, 1) << i;
        EXPECT_EQ(returnKey, 1) << i;
        EXPECT_EQ(returnId, enter[i]) << i;
    }
    EXPECT_EQ(script.shown[0].buttons[0].text, "16 bit");
    // The two leading spaces are part of the button's text.
    EXPECT_EQ(script.shown[1].buttons[2].text, "  x4");

    // A shower that never gives an answer the dialog knows ends as a cancel.
    cBufferFormat kept = Format(16, true, false, 4, false);
    int boxes = 0;
    // The lambda counts the box and then answers 12345, an id of no button. The dialog has to give
    // up after some number of repeats, or this call would never return.
    EXPECT_FALSE(RunBufferFormatDialog(kept, [&boxes](const wnd::cMessageBox&) { return ++boxes, 12345; }));
    // The format passed in is not the default one, so a dialog that reset it on giving up would be
    // noticed.
    EXPECT_TRUE(Same(kept, Format(16, true, false, 4, false)));
    EXPECT_GT(boxes, 1);
}

} // namespace
