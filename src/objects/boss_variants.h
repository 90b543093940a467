#pragma once
// The five bosses and their six sub-bosses differ only in data: the model, the band above the bat
// line, the strength, and per difficulty the periods of their attack phases with their gun and laser
// values. One table holds it all; each boss class reads its row.
#include "core/string.h"
#include "objects/boss_phases.h"

struct cBossDifficulty
{
    // Seconds between attacks, by phase from e_bossBrickThrow to e_bossBomb; 0: never.
    float periods[e_bossPhaseCount];
    float fGunInterval;
    int nGunBurst;
    float fLaserPower;
    float fLaserThickness;
};

struct cBossVariant
{
    const char* id;    // the boss id of theme files: "01", "011", ... "05"
    const char* model; // mesh and body name
    float fLowY;       // band above the bat line
    float fHighY;
    float fStrength;
    cBossDifficulty difficulty[3]; // easy, medium, hard
};

int GetBossVariantCount();
// Index 0..count-1 in the table's order; an index out of range gives the first row.
const cBossVariant& GetBossVariant(int index);
// Null for an unknown id.
const cBossVariant* FindBossVariant(const orv::string& id);
// The row's data for a difficulty; a value outside 0..2 reads the nearest one.
const cBossDifficulty& GetBossDifficulty(const cBossVariant& variant, int difficulty);
// The current player's difficulty through the game services; 0 without them.
int GetBossDifficultyLevel();
