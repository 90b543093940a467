#pragma once
// The ranges the game's own files can hold: what play can reach. A value outside them was not
// written by the game, so the record holding it is damaged; values used in play stay inside them.
#include <climits>
#include <cstddef>

namespace save_limits
{
// Names, bats and themes: an edit box takes at most 256 characters; room for multi-byte text.
constexpr size_t kMaxText = 1024;
constexpr int kMaxDifficulty = 2;
constexpr int kMaxScore = INT_MAX; // the score saturates there
constexpr int kMaxLives = 9999;
constexpr int kMaxRobots = 9999;
constexpr int kMaxLevel = 9999;
constexpr int kMaxRpg = 4; // upgrade levels 0..4
// Upgrade counts of a progress record: 4 in every record the game writes.
constexpr int kMaxRpgCount = 16;
// Rows of highscore.dat read at most (the table keeps 20 once a score is added).
constexpr size_t kMaxHighscoreRows = 1000;
// Level records of one progress file read at most.
constexpr size_t kMaxProgressLevels = kMaxLevel + 1;
} // namespace save_limits
