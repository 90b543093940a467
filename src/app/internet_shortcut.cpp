/*
 * Takes the address out of a small text file and hands it to the desktop to open. OpenShortcut
 * reads the file up to a size limit, ReadShortcutURL finds the address line and IsWebAddress
 * judges it, so only http and https addresses go on to wnd::OpenURL. An empty string means "no
 * usable address" between these steps.
 */
#include "app/internet_shortcut.h"

#include <fstream>

#include "core/log.h"
#include "platform/window.h"

namespace
{

// A shortcut is a few lines: a bigger file is not one.
constexpr std::streamsize c_nMaxShortcutFile = 64 * 1024;

// `prefix` has to be in lower case, as only the letters of `s` are lowered before comparing.
bool StartsWithNoCase(const orv::string& s, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i)
    {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsWebAddress(const orv::string& url)
{
    const size_t scheme = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme || url.size() > c_nMaxShortcutURL) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

} // namespace

orv::string ReadShortcutURL(const orv::string& text)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == orv::string::npos) end = text.size();
        orv::string line = text.substr(start, end - start);
        // For a last line without a newline this goes one past the text's size, which ends the
        // loop.
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == orv::string::npos || !StartsWithNoCase(line.substr(first), "url=")) continue;
        const orv::string url = line.substr(first + 4);
        return IsWebAddress(url) ? url : orv::string();
    }
    return orv::string();
}

bool OpenShortcut(const orv::string& shortcut, const char* sender)
{
    std::ifstream in(shortcut, std::ios::binary);
    if (!in) return false;
    // One byte more than allowed tells a file that is too big to be a shortcut.
    orv::string text(static_cast<size_t>(c_nMaxShortcutFile) + 1, '\0');
    in.read(&text[0], c_nMaxShortcutFile + 1);
    // A smaller file ends the read early, but gcount still tells how many bytes came.
    text.resize(static_cast<size_t>(in.gcount()));
    const orv::string url = in.gcount() > c_nMaxShortcutFile ? orv::string() : ReadShortcutURL(text);
    if (url.empty())
    {
        orv::LogWarn(sender, "%s holds no http or https address\n", shortcut);
        return false;
    }
    // Asked after the address check, so a bad shortcut is warned about even with opening switched
    // off.
    if (wnd::IsOpenURLDisabled())
    {
        orv::LogText(sender, "not opening %s: %s is set\n", url, wnd::kNoOpenURLVariable);
        return false;
    }
    const bool opened = wnd::OpenURL(url.c_str());
    if (!opened) orv::LogWarn(sender, "could not open %s\n", url);
    return opened;
}

bool OpenWebsite(const orv::string& shortcut)
{
    return OpenShortcut(shortcut, "OpenWebsite");
}
