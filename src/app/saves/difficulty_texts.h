#pragma once
// The words for the three difficulties in player display names and high-score texts.
#include "core/string.h"

struct cDifficultyTexts
{
    orv::string Easy = "Easy";
    orv::string Medium = "Medium";
    orv::string Hard = "Hard";

    // The text of difficulty 0, 1 or 2; any other value as a decimal number.
    orv::string Get(int difficulty) const
    {
        switch (difficulty)
        {
        case 0: return Easy;
        case 1: return Medium;
        case 2: return Hard;
        default: return std::to_string(difficulty);
        }
    }
};

// The texts of a holder that may be null (null gives the built-in words above).
inline orv::string DifficultyText(const cDifficultyTexts* texts, int difficulty)
{
    static const cDifficultyTexts defaults;
    return (texts ? *texts : defaults).Get(difficulty);
}
