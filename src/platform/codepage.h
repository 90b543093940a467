#pragma once
// The engine's 8-bit texts are in the Cyrillic Windows code page (1251): its fonts have a glyph for
// each of its bytes. Characters typed as Unicode are brought into it here.

namespace wnd
{

// The code page's byte for a Unicode code point, or -1 when it has none.
int CodePageOfUnicode(unsigned codePoint);
// The code point of a byte; 0 for the one byte the code page leaves undefined (0x98).
unsigned UnicodeOfCodePage(unsigned char byte);

} // namespace wnd
