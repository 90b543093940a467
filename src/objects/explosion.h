#pragma once
// A blast of a given radius that lives three ticks: born, then a burst of explosion particles and a
// hit on every brick, robot and bat its sphere touches, then one of the explosion sounds, the death
// report and its removal. It is in no collision list: it runs its own test against the level.
#include "graphics/bound.h"
#include "objects/object.h"

class cExplosion : public cObject
{
public:
    cExplosion(cLevel* level, float radius);

    unsigned GetType() const override { return e_Explosion; }
    // The sphere whatever the index.
    cBound* GetBound(int index) override;
    int GetBoundCount() const override { return 1; }
    void Tick() override;

    // The explosion sounds take turns across every explosion of the run: 34, 35, 36, 34, ...
    static int GetNextSound();
    // Back to the first sound, as at program start; for tests, which share one run.
    static void ResetSoundForTests();

private:
    void Blast();

    cSphere m_Sphere;
};
