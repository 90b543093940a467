#include "core/string.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>

#include "core/log.h"

namespace orv
{

namespace
{

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The locale setting and the locale built from it once, so ToLower does not build one per call.
struct cLowerLocale
{
    string name;
    std::optional<std::locale> locale;
};

cLowerLocale& LowerLocale()
{
    static cLowerLocale s_Locale;
    return s_Locale;
}

} // namespace

int StrToInt(const string& s)
{
    // atoi's reading, made defined beyond the int range: the low 32 bits are kept, so a colour word
    // above INT_MAX such as 4278190080 (0xFF000000) keeps its bits when the caller reads it unsigned.
    const long long value = std::strtoll(s.c_str(), nullptr, 10);
    return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

float ToFloat(const string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n'))
        ++i;
    float sign = 1.0f;
    if (i < s.size() && s[i] == '-')
    {
        sign = -1.0f;
        ++i;
    }
    // The integer part in double, so long digit strings neither overflow nor lose more than one rounding.
    double whole = 0.0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (whole <= DBL_MAX / 100.0) whole = whole * 10.0 + (s[i] - '0');
    float result = whole > FLT_MAX ? HUGE_VALF : static_cast<float>(whole);
    result *= sign;
    if (i < s.size() && s[i] == '.')
    {
        float scale = 1.0f;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        {
            scale *= 0.1f;
            result += static_cast<float>(s[i] - '0') * sign * scale;
        }
    }
    return result;
}

bool IsDigits(const string& s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

void TrimLeft(string& s)
{
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    s.erase(0, i);
}

void TrimRight(string& s)
{
    size_t n = s.size();
    while (n > 0 && IsSpace(s[n - 1]))
        --n;
    s.erase(n);
}

void Squeeze(string& s, char c)
{
    string copy;
    copy.reserve(s.size());
    for (char ch : s)
        if (ch != c || copy.empty() || copy.back() != c) copy += ch;
    if (!copy.empty() && copy.front() == c) copy.erase(0, 1);
    if (!copy.empty() && copy.back() == c) copy.pop_back();
    s.swap(copy);
}

void ToLower(string& s)
{
    const cLowerLocale& lower = LowerLocale();
    if (lower.locale && !s.empty())
    {
        std::use_facet<std::ctype<char>>(*lower.locale).tolower(&s[0], &s[0] + s.size());
        return;
    }
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::vector<string> SplitString(const string& s, const string& separator)
{
    std::vector<string> pieces;
    if (separator.empty())
    {
        // Nothing to split at: the whole text is the one piece.
        if (!s.empty()) pieces.push_back(s);
        return pieces;
    }
    size_t start = 0;
    for (;;)
    {
        const size_t at = s.find(separator, start);
        const size_t end = at == string::npos ? s.size() : at;
        if (end > start) pieces.push_back(s.substr(start, end - start));
        if (at == string::npos) break;
        start = at + separator.size();
    }
    return pieces;
}

std::pair<string, string> SplitOnce(const string& s, const string& separator)
{
    const size_t at = separator.empty() ? string::npos : s.find(separator);
    if (at == string::npos) return {s, string()};
    return {s.substr(0, at), s.substr(at + separator.size())};
}

string JoinStrings(const std::vector<string>& pieces, const string& separator)
{
    string result;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        if (i > 0) result += separator;
        result += pieces[i];
    }
    return result;
}

void SetLocale(const string& name)
{
    cLowerLocale& lower = LowerLocale();
    lower.name = name;
    lower.locale.reset();
    if (name.empty()) return;
    try
    {
        // Only a facet is taken from it: the process locale stays "C", which number parsing relies on.
        lower.locale.emplace(name.c_str());
    }
    catch (const std::exception&)
    {
        LogWarn("SetLocale", "Unknown locale '%s', lower case falls back to the C library\n", name);
    }
}

const string& GetLocale()
{
    return LowerLocale().name;
}

} // namespace orv
