/*
 * Rebuilds a runnable settings script from damaged text. SalvageSettings cuts the text into lines,
 * trims each and compares it with the patterns from Forms; a match is appended to the body of one
 * of two Lua functions. Defaults stand first in the hardware body, so a later display or sound
 * line overrides them.
 */
#include "app/settings_salvage.h"

#include <regex>

namespace
{

// Matches -3, .5 and 1e-3, but not nan, inf or +1.
const char kNumber[] = R"(-?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][-+]?\d+)?)";
// A bare quote ends the literal and a backslash takes the next character with it, so "a\"b" is one
// string and "a" .. "b" does not match.
const char kQuoted[] = R"("(?:[^"\\\n]|\\[^\n])*")";

struct cForm
{
    std::regex pattern;
    bool bHardware;
};

const std::vector<cForm>& Forms()
{
    const std::string n = kNumber, q = kQuoted;
    static const std::vector<cForm> forms = {
        {std::regex(R"(display\((?:true|false), \d{1,5}, \d{1,5}, \d{1,3}\))"), true},
        {std::regex("theEngine:SetGamma\\(" + n + "\\)"), true},
        {std::regex("sound\\(" + n + ", " + n + "\\)"), true},
        {std::regex(R"(theGame:SetPlayerCounter\(\d{1,3}\))"), false},
        {std::regex("theGame:ChangePlayer\\(" + q + "\\)"), false},
        {std::regex("settings\\.[A-Za-z_][A-Za-z0-9_]* = (?:" + n + "|" + q + "|true|false)"), false},
    };
    return forms;
}

// The writer's frame around the values: taken as found, never needed.
bool IsFrame(const std::string& line)
{
    return line == "end" || line.rfind("function ", 0) == 0 || line == "local settings = theGame.m_Settings" ||
           line.rfind("--", 0) == 0;
}

} // namespace

cSettingsSalvage SalvageSettings(const orv::string& text)
{
    cSettingsSalvage result;
    std::string hardware = "  display(false, 1024, 768, 0)\n  sound(0.4, 0.6)\n";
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
        bool taken = false;
        for (const cForm& form : Forms())
        {
            // regex_match needs the whole line to fit, so a form followed by other text is
            // dropped.
            if (!std::regex_match(line, form.pattern)) continue;
            // One line that fails (a value of the wrong type) must not cost the lines after it.
            (form.bHardware ? hardware : settings) += "  pcall(function() " + line + " end)\n";
            taken = true;
            break;
        }
        if (taken)
            ++result.nTaken;
        else
            ++result.nDropped;
    }
    // Text is left here only when the last line has no line feed; it counts as dropped unless
    // blank.
    if (pos < text.size() && text.find_first_not_of(" \t\r", pos) != orv::string::npos) ++result.nDropped;
    result.strScript = "function LoadHardwareSettings()\n" + hardware + "end\n\nfunction LoadSettings()\n" + settings + "end\n";
    return result;
}
