/*
 * Holds the attack data of the bosses in one constant table and hands out references and pointers
 * into it, so a caller reads a row without owning it. A boss is picked by row index or by id, then
 * one of its three difficulty entries by the player's setting. The row order matters: the boss
 * classes name their rows by number, so a row added in the middle would give the later classes
 * another boss's data.
 */
#include "objects/boss_variants.h"

#include "level/game_services.h"

namespace
{

// One difficulty's attacks: the periods of brick throw, dive, guns, lasers, shells and bomb, then the
// gun burst (interval, shots) and the laser beam (power, thickness) where the boss sets them.
constexpr cBossDifficulty Attacks(float brick, float dive, float guns, float lasers, float shells, float bomb,
                                  float gunInterval = 0.3f, int gunBurst = 5, float laserPower = 1.5f,
                                  float laserThickness = 0.5f)
{
    // The optional values go by position, so a row that sets the laser has to spell out the gun
    // burst too, even at its defaults of 0.3 and 5. Boss 01 on hard passes 0.2 and 4 and keeps the
    // laser defaults: a dive every 2.1 s, guns every 8.7 s with four shots 0.2 s apart.
    return {{brick, dive, guns, lasers, shells, bomb}, gunInterval, gunBurst, laserPower, laserThickness};
}

// One boss a row: id, model, band, strength, then its attacks on easy, medium and hard.
// clang-format off
const cBossVariant c_Variants[] = {
    {"01", "boss01", 30.0f, 100.0f, 20.0f,
     {Attacks(0, 6.3f, 0, 0, 0, 0), Attacks(0, 4.2f, 0, 0, 0, 0), Attacks(0, 2.1f, 8.7f, 0, 0, 0, 0.2f, 4)}},
    {"011", "boss01", 30.0f, 100.0f, 25.0f,
     {Attacks(0, 5.5f, 15.0f, 0, 0, 0, 0.2f, 3), Attacks(0, 4.4f, 5.4f, 0, 0, 0, 0.2f, 3),
      Attacks(0, 2.7f, 4.5f, 0, 0, 0, 0.2f, 5)}},
    {"012", "boss01", 30.0f, 100.0f, 25.0f,
     {Attacks(0, 7.5f, 9.8f, 0, 0, 0, 0.2f, 3), Attacks(0, 7.4f, 0, 10.8f, 0, 0, 0.3f, 5, 1.0f, 1.0f),
      Attacks(0, 7.2f, 0, 5.8f, 0, 0, 0.3f, 5, 1.0f, 1.5f)}},
    {"02", "boss02", 35.0f, 100.0f, 30.0f,
     {Attacks(0, 0, 0, 0, 0, 5.0f), Attacks(0, 0, 0, 0, 0, 3.0f), Attacks(0, 0, 6.0f, 0, 0, 2.6f, 0.2f, 4)}},
    {"021", "boss02", 35.0f, 100.0f, 40.0f,
     {Attacks(0, 0, 8.0f, 0, 0, 5.0f, 0.2f, 3), Attacks(0, 0, 5.8f, 0, 0, 3.5f, 0.2f, 3),
      Attacks(0, 0, 3.3f, 0, 0, 2.7f, 0.2f, 5)}},
    {"022", "boss02", 35.0f, 100.0f, 55.0f,
     {Attacks(0, 0, 8.3f, 0, 0, 5.1f, 0.2f, 3), Attacks(0, 0, 0, 7.8f, 0, 4.7f, 0.3f, 5, 1.0f, 1.0f),
      Attacks(0, 0, 0, 3.9f, 0, 2.7f, 0.3f, 5, 1.0f, 1.5f)}},
    {"03", "boss03", 35.0f, 60.0f, 70.0f,
     {Attacks(0, 7.0f, 0, 0, 5.0f, 0), Attacks(0, 0, 0, 0, 3.0f, 0), Attacks(0, 0, 3.2f, 0, 1.9f, 0, 0.2f, 5)}},
    {"031", "boss03", 35.0f, 60.0f, 55.0f,
     {Attacks(0, 0, 12.2f, 0, 7.1f, 0, 0.2f, 3), Attacks(0, 0, 3.6f, 0, 4.8f, 0, 0.2f, 3),
      Attacks(0, 0, 4.7f, 0, 2.8f, 0, 0.2f, 5)}},
    {"032", "boss03", 35.0f, 60.0f, 65.0f,
     {Attacks(0, 0, 4.2f, 0, 6.1f, 0, 0.18f, 3), Attacks(0, 0, 3.7f, 6.8f, 4.6f, 0, 0.18f, 3, 1.0f, 1.0f),
      Attacks(0, 0, 5.4f, 3.5f, 2.6f, 0, 0.18f, 4, 1.0f, 1.5f)}},
    {"04", "boss04", 25.0f, 100.0f, 90.0f,
     {Attacks(3.5f, 0, 0, 0, 0, 0), Attacks(1.9f, 2.5f, 0, 0, 0, 0), Attacks(1.0f, 1.3f, 0, 0, 0, 0)}},
    {"05", "boss05", 40.0f, 100.0f, 140.0f,
     {Attacks(0, 0, 2.6f, 0, 4.1f, 0, 0.17f, 4), Attacks(0, 0, 1.4f, 3.3f, 2.2f, 0, 0.18f, 4, 1.0f, 1.0f),
      Attacks(0, 0, 1.4f, 2.1f, 2.4f, 0, 0.2f, 5, 1.0f, 1.5f)}},
};
// clang-format on

constexpr int c_nVariants = static_cast<int>(sizeof(c_Variants) / sizeof(c_Variants[0]));

} // namespace

int GetBossVariantCount()
{
    return c_nVariants;
}

const cBossVariant& GetBossVariant(int index)
{
    // Falling back to row 0 keeps the returned reference valid for a bad index.
    return index >= 0 && index < c_nVariants ? c_Variants[index] : c_Variants[0];
}

const cBossVariant* FindBossVariant(const orv::string& id)
{
    // The whole id has to match: "01" does not find "011".
    for (const cBossVariant& variant : c_Variants)
        if (id == variant.id) return &variant;
    return nullptr;
}

const cBossDifficulty& GetBossDifficulty(const cBossVariant& variant, int difficulty)
{
    // The clamp keeps the index inside the three entries: -1 reads easy and 7 reads hard.
    if (difficulty < e_diffEasy) difficulty = e_diffEasy;
    if (difficulty > e_diffHard) difficulty = e_diffHard;
    return variant.difficulty[difficulty];
}

int GetBossDifficultyLevel()
{
    const cGameServices* services = GetGameServices();
    return services ? services->GetDifficulty() : e_diffEasy;
}
