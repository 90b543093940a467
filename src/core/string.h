#pragma once
// The engine's string and the text helpers shared by the engine and the game.
#include <string>
#include <utility>
#include <vector>

namespace orv
{

using string = std::string;

// atoi's reading; a number beyond the int range keeps its low 32 bits.
int StrToInt(const string& s);
float ToFloat(const string& s);
bool IsDigits(const string& s);
void TrimLeft(string& s);
void TrimRight(string& s);
void Squeeze(string& s, char c);
void ToLower(string& s);
std::vector<string> SplitString(const string& s, const string& separator);
std::pair<string, string> SplitOnce(const string& s, const string& separator);
string JoinStrings(const std::vector<string>& pieces, const string& separator);

// The locale whose lower-case conversion ToLower uses; empty means the C library's tolower.
// The application object writes it from its own locale setting.
void SetLocale(const string& name);
const string& GetLocale();

} // namespace orv
