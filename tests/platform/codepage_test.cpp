// Typed text in the engine's code page.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdio>
#include <iconv.h>
#include <vector>

#include "platform/codepage.h"
#include "platform/window.h"
#include "skip_or_fail.h"

namespace
{

// iconv serves as the reference here. Byte 0 is left out; a byte that iconv refuses must give 0,
// and each byte it accepts must also convert back to itself.
TEST(CodePage, EveryByteMatchesTheSystemsTable)
{
    iconv_t cd = iconv_open("UTF-32LE", "CP1251");
    ORV_SKIP_UNLESS(cd != reinterpret_cast<iconv_t>(-1), "no CP1251 conversion in this C library");
    for (int byte = 1; byte < 256; ++byte)
    {
        char in[1] = {static_cast<char>(byte)};
        unsigned char out[4] = {};
        char* pin = in;
        char* pout = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = 4;
        const bool defined = iconv(cd, &pin, &inLeft, &pout, &outLeft) != static_cast<size_t>(-1);
        // UTF-32LE puts the lowest byte first: 10 04 00 00 becomes 0x10 | 0x04 << 8 = 0x0410. The
        // top byte is made unsigned first, as a shift by 24 could overflow an int.
        const unsigned expected =
            defined ? out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<unsigned>(out[3]) << 24) : 0u;
        EXPECT_EQ(wnd::UnicodeOfCodePage(static_cast<unsigned char>(byte)), expected) << byte;
        if (defined)
        {
            EXPECT_EQ(wnd::CodePageOfUnicode(expected), byte) << byte;
        }
    }
    iconv_close(cd);
    EXPECT_EQ(wnd::CodePageOfUnicode(0x00E9), -1); // e acute
    EXPECT_EQ(wnd::CodePageOfUnicode(0x1F600), -1);
}

TEST(CodePage, TypedTextBecomesCharactersOfTheCodePage)
{
    wnd::ResetMessageQueue();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // "Ja" in Cyrillic, a digit, the euro sign, e acute (none), an emoji (none), a stray continuation byte.
    std::snprintf(text.text.text, sizeof(text.text.text),
                  "\xD0\xAF\xD0\xB0"
                  "7\xE2\x82\xAC\xC3\xA9\xF0\x9F\x98\x80\x80");
    wnd::InjectEvent(text);
    // The loop empties the queue and passes over messages other than WM_CHAR. Of the seven inputs,
    // the two characters outside the code page and the stray byte leave nothing, so four codes
    // remain.
    std::vector<wnd::WPARAM> chars;
    wnd::cMessage msg;
    while (wnd::PeekMessage(&msg, true))
        if (msg.message == wnd::WM_CHAR) chars.push_back(msg.wParam);
    EXPECT_EQ(chars, (std::vector<wnd::WPARAM>{0xDF, 0xE0, '7', 0x88}));
    wnd::ResetMessageQueue();
}

} // namespace
