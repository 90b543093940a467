#pragma once
// One entry of the high-score table: its file record in highscore.dat, its four-line text form in
// the online exchange and its display text.
#include "app/saves/difficulty_texts.h"
#include "core/string.h"

namespace orv
{
class cBitStream;
class cByteCursor;
}

class cHighscoreBase
{
public:
    virtual ~cHighscoreBase() = default;
    virtual bool IsLess(const cHighscoreBase& other) const = 0;
    virtual bool IsEqual(const cHighscoreBase& other) const = 0;
    virtual bool Parse(orv::string& text) = 0;
    virtual bool Read(orv::cBitStream& stream) = 0;
    virtual bool Format(orv::string& text) const = 0;
    virtual bool Write(orv::cBitStream& stream) const = 0;
    virtual orv::string GetText() const = 0;
};

class cHighscoreNode : public cHighscoreBase
{
public:
    // The texts of the difficulty words; not owned, null gives the built-in words.
    explicit cHighscoreNode(const cDifficultyTexts* texts = nullptr) : m_pTexts(texts) {}

    // By score only.
    bool IsLess(const cHighscoreBase& other) const override;
    // All five fields, strings exactly.
    bool IsEqual(const cHighscoreBase& other) const override;
    // Takes the lines theme, name, score and difficulty off the front of the text; false (fields
    // unchanged) when the text ends before the fourth line feed.
    bool Parse(orv::string& text) override;
    // The record of highscore.dat: name, score, difficulty, theme, level.
    bool Read(orv::cBitStream& stream) override;
    // The same record checked: false when a length runs past the data or a value lies outside
    // what the game writes (score or level below 0, an unknown difficulty); `into` (null only
    // checks) then stays unchanged and the cursor is left anywhere.
    static bool ReadChecked(orv::cByteCursor& cursor, cHighscoreNode* into);
    bool Write(orv::cBitStream& stream) const override;
    // Appends "theme\nname\nscore\ndifficulty\n"; a CR or LF inside the name or the theme is sent
    // as a blank, so it cannot shift the lines of the entries after it.
    bool Format(orv::string& text) const override;
    // "name\tscore\tdifficulty text".
    orv::string GetText() const override;

    orv::string strName;
    int nScore = 0;
    int nDifficulty = 0;
    orv::string strTheme;
    int nLevel = 0;

private:
    const cDifficultyTexts* m_pTexts;
};
