/*
 * Protects the settings script with a checksum line and rebuilds a small runnable script from the
 * lines of a damaged one. SalvageSettings splits the text, skips what IsFrame knows, and lets
 * FormOf match each remaining line with a fresh cLine; matches go into one of two Lua function
 * bodies. The result is meant to be run, so the forms admit only fixed calls and plain values, and
 * widening them widens what can run. The check line covers all text before it and must be appended
 * last.
 */
#include "app/saves/settings_file.h"

#include <cctype>
#include <cstdio>
#include <zlib.h>

namespace
{

bool IsDigit(char c)
{
    // Compared directly, so the answer does not depend on the locale and negative chars are no
    // problem.
    return c >= '0' && c <= '9';
}

// One line read against the forms of the writer, piece by piece; each piece is taken or leaves the
// position where it was.
class cLine
{
public:
    // Only a reference is kept: the string must outlive the cLine.
    explicit cLine(const std::string& text) : m_Text(text) {}
    bool Lit(const char* literal)
    {
        const size_t n = std::char_traits<char>::length(literal);
        // compare accepts a position equal to the size but throws beyond it, so no method may
        // leave m_Pos past the end.
        if (m_Text.compare(m_Pos, n, literal) != 0) return false;
        m_Pos += n;
        return true;
    }
    bool Digits(size_t most)
    {
        size_t n = 0;
        while (m_Pos + n < m_Text.size() && IsDigit(m_Text[m_Pos + n]))
            ++n;
        // A run is taken whole or not at all: "12345" with a limit of 3 fails instead of yielding
        // "123".
        if (n == 0 || n > most) return false;
        m_Pos += n;
        return true;
    }
    // -?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?
    bool Number()
    {
        const size_t start = m_Pos;
        Lit("-");
        const bool whole = Digits(64);
        bool fraction = false;
        if (Lit(".")) fraction = Digits(64);
        if (!whole && !fraction) return Back(start);
        const size_t exponent = m_Pos;
        if (Lit("e") || Lit("E"))
        {
            if (!Lit("-")) Lit("+");
            // An exponent without digits is given back: "1e" takes the "1" and leaves "e" for the
            // next piece to refuse. "-.5" passes, while "-." returns to the start.
            if (!Digits(4)) m_Pos = exponent;
        }
        return true;
    }
    // A double-quoted Lua string on one line, with its escapes.
    bool Quoted()
    {
        const size_t start = m_Pos;
        if (!Lit("\"")) return false;
        while (m_Pos < m_Text.size())
        {
            const char c = m_Text[m_Pos++];
            if (c == '"') return true;
            // The character after a backslash is skipped unseen, so \" does not close the string.
            // A backslash at the very end leaves it unclosed.
            if (c == '\\' && m_Pos++ >= m_Text.size()) break;
        }
        return Back(start);
    }
    bool Name()
    {
        const size_t start = m_Pos;
        // The cast is required: isalnum is undefined for negative char values.
        while (m_Pos < m_Text.size() && (std::isalnum(static_cast<unsigned char>(m_Text[m_Pos])) || m_Text[m_Pos] == '_'))
            ++m_Pos;
        return m_Pos > start && !IsDigit(m_Text[start]) ? true : Back(start);
    }
    bool Value() { return Number() || Quoted() || Lit("true") || Lit("false"); }
    bool End() const { return m_Pos == m_Text.size(); }

private:
    bool Back(size_t pos)
    {
        m_Pos = pos;
        return false;
    }
    const std::string& m_Text;
    size_t m_Pos = 0;
};

// 1 a line of LoadHardwareSettings, 2 one of LoadSettings, 0 none of the writer's forms.
int FormOf(const std::string& text)
{
    // Each form starts from a new cLine, so a partial match leaves nothing behind. End must hold
    // too: "sound(0.4, 0.6) x" is refused for its tail.
    auto whole = [&text](auto&& match) {
        cLine line(text);
        return match(line) && line.End();
    };
    if (whole([](cLine& l) {
            return l.Lit("display(") && (l.Lit("true") || l.Lit("false")) && l.Lit(", ") && l.Digits(5) &&
                   l.Lit(", ") && l.Digits(5) && l.Lit(", ") && l.Digits(3) && l.Lit(")");
        }) ||
        whole([](cLine& l) { return l.Lit("theEngine:SetGamma(") && l.Number() && l.Lit(")"); }) ||
        whole([](cLine& l) { return l.Lit("sound(") && l.Number() && l.Lit(", ") && l.Number() && l.Lit(")"); }))
        return 1;
    // Three digits cover the counter's whole range, 0 to 999.
    if (whole([](cLine& l) { return l.Lit("theGame:SetPlayerCounter(") && l.Digits(3) && l.Lit(")"); }) ||
        whole([](cLine& l) { return l.Lit("theGame:ChangePlayer(") && l.Quoted() && l.Lit(")"); }) ||
        whole([](cLine& l) { return l.Lit("settings.") && l.Name() && l.Lit(" = ") && l.Value(); }))
        return 2;
    return 0;
}

// The writer's frame around the values: taken as found, never needed.
bool IsFrame(const std::string& line)
{
    // These lines count as neither taken nor dropped. The check line starts with "--" and is
    // skipped here as well.
    return line == "end" || line.rfind("function ", 0) == 0 || line == "local settings = theGame.m_Settings" ||
           line.rfind("--", 0) == 0;
}

} // namespace

namespace
{

// Must begin with "--" to stay a Lua comment. It is an array, so sizeof minus one gives its
// length.
const char kCheckPrefix[] = "-- check ";

} // namespace

orv::string SettingsCheckLine(const orv::string& text)
{
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                            static_cast<uInt>(text.size()));
    char line[32];
    // Nine characters of prefix, eight digits, line feed and terminator take 19 of the 32 bytes.
    std::snprintf(line, sizeof line, "%s%08lx\n", kCheckPrefix, static_cast<unsigned long>(crc & 0xffffffffUL));
    return line;
}

bool FailsSettingsCheck(const orv::string& text)
{
    const size_t at = text.rfind(orv::string("\n") + kCheckPrefix);
    // The search needs a line feed before the prefix, so a check line at the very start is tested
    // separately; with nothing before it, it fails.
    if (at == orv::string::npos) return text.compare(0, sizeof kCheckPrefix - 1, kCheckPrefix) == 0;
    const size_t line = at + 1;
    // Compared through to the end of the text, so extra bytes after the check line or a missing
    // final line feed also fail.
    return text.compare(line, orv::string::npos, SettingsCheckLine(text.substr(0, line))) != 0;
}

cSettingsSalvage SalvageSettings(const orv::string& text)
{
    cSettingsSalvage result;
    // The defaults come first, so a salvaged display or sound line runs after them and wins.
    std::string hardware = "  display(false, 1024, 768, 0)\n  sound(0.4, 0.6)\n";
    // Salvaged "settings." lines refer to this local, and IsFrame skips the file's own copy of it.
    std::string settings = "  local settings = theGame.m_Settings\n";
    size_t pos = 0;
    // A last line without its line feed may be cut: it is not taken.
    while (pos < text.size())
    {
        const size_t eol = text.find('\n', pos);
        if (eol == orv::string::npos) break;
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        const size_t last = line.find_last_not_of(" \t\r");
        line = line.substr(first, last - first + 1);
        if (IsFrame(line)) continue;
        const int form = FormOf(line);
        const bool taken = form != 0;
        // One line that fails (a value of the wrong type) must not cost the lines after it.
        if (taken) (form == 1 ? hardware : settings) += "  pcall(function() " + line + " end)\n";
        if (taken)
            ++result.nTaken;
        else
            ++result.nDropped;
    }
    // pos is short of the end only when the last line had no line feed; it counts as dropped
    // unless blank.
    if (pos < text.size() && text.find_first_not_of(" \t\r", pos) != orv::string::npos) ++result.nDropped;
    result.strScript = "function LoadHardwareSettings()\n" + hardware + "end\n\nfunction LoadSettings()\n" + settings + "end\n";
    return result;
}
