/*
 * Converts a high-score entry between its binary record, its four-line exchange text and its
 * display text. Read and ReadChecked depend on the field order that Write uses, and Parse on the
 * line order of Format. The text form leaves the level out, so Parse does not touch that field.
 */
#include "app/saves/highscore.h"

#include "app/saves/save_limits.h"
#include "core/bit_stream.h"
#include "core/byte_cursor.h"

namespace
{

// The text up to the first line feed, taken off the front; false when there is none.
bool TakeLine(orv::string& text, orv::string& line)
{
    const size_t eol = text.find('\n');
    if (eol == orv::string::npos) return false;
    line = text.substr(0, eol);
    text.erase(0, eol + 1);
    return true;
}

orv::string OneLine(orv::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

} // namespace

bool cHighscoreNode::IsLess(const cHighscoreBase& other) const
{
    // The cast is unchecked: both entries must be cHighscoreNode objects.
    return nScore < static_cast<const cHighscoreNode&>(other).nScore;
}

bool cHighscoreNode::IsEqual(const cHighscoreBase& other) const
{
    const cHighscoreNode& o = static_cast<const cHighscoreNode&>(other);
    return strName == o.strName && nScore == o.nScore && nDifficulty == o.nDifficulty && strTheme == o.strTheme &&
           nLevel == o.nLevel;
}

bool cHighscoreNode::Parse(orv::string& text)
{
    orv::string theme, name, score, difficulty;
    // Lines are collected in locals first, so a short text leaves the fields alone; the lines
    // already taken are nevertheless gone from the text.
    if (!TakeLine(text, theme) || !TakeLine(text, name) || !TakeLine(text, score) || !TakeLine(text, difficulty))
        return false;
    strTheme = theme;
    strName = name;
    nScore = orv::StrToInt(score);
    nDifficulty = orv::StrToInt(difficulty);
    return true;
}

bool cHighscoreNode::Read(orv::cBitStream& stream)
{
    strName = stream.ReadString();
    nScore = stream.ReadInt();
    nDifficulty = stream.ReadInt();
    strTheme = stream.ReadString();
    nLevel = stream.ReadInt();
    return true;
}

bool cHighscoreNode::ReadChecked(orv::cByteCursor& cursor, cHighscoreNode* into)
{
    using namespace save_limits;
    orv::string name, theme;
    int score = 0, difficulty = 0, level = 0;
    // Without a target the strings are not stored, but the cursor still moves past the whole
    // record, and cHighscoreTable::Read uses that end position.
    if (!cursor.String(into ? &name : nullptr, kMaxText) || !cursor.Int(score, 0, kMaxScore) ||
        !cursor.Int(difficulty, 0, kMaxDifficulty) || !cursor.String(into ? &theme : nullptr, kMaxText) ||
        !cursor.Int(level, 0, kMaxLevel))
        return false;
    if (!into) return true;
    into->strName = std::move(name);
    into->nScore = score;
    into->nDifficulty = difficulty;
    into->strTheme = std::move(theme);
    into->nLevel = level;
    return true;
}

bool cHighscoreNode::Write(orv::cBitStream& stream) const
{
    stream.WriteString(strName);
    stream.WriteInt(nScore);
    stream.WriteInt(nDifficulty);
    stream.WriteString(strTheme);
    stream.WriteInt(nLevel);
    return true;
}

bool cHighscoreNode::Format(orv::string& text) const
{
    // A name "A\nB" goes out as "A B", so each entry stays exactly four lines, as Parse expects.
    text += OneLine(strTheme) + "\n" + OneLine(strName) + "\n" + std::to_string(nScore) + "\n" +
            std::to_string(nDifficulty) + "\n";
    return true;
}

orv::string cHighscoreNode::GetText() const
{
    return strName + "\t" + std::to_string(nScore) + "\t" + DifficultyText(m_pTexts, nDifficulty);
}
