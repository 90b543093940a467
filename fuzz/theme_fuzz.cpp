// libFuzzer target: the theme reader on arbitrary text.
#include <cstddef>
#include <cstdint>

#include "level/theme.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv_fuzz::QuietLog();
    cTheme theme;
    theme.name = "fuzz";
    ReadThemeText(theme, orv::string(reinterpret_cast<const char*>(data), size));
    // Reading again appends to what is there, as a theme re-read after a change does.
    ReadThemeText(theme, orv::string(reinterpret_cast<const char*>(data), size));
    theme.Clear();
    return 0;
}
