#pragma once
// The bonus capsule that drops out of destroyed bricks and robots: it falls under a constant pull,
// spinning about its vertical axis, glances off the wall outline, and ends when the bat catches it
// (the level applies its kind), below the death line, or outside the outline at a periodic check.
#include "core/frame_counter.h"
#include "core/mat4.h"
#include "core/vec.h"
#include "graphics/animation.h"
#include "graphics/body.h"
#include "graphics/material.h"
#include "objects/object.h"

class cMesh;

class cBonus : public cObject
{
public:
    // `kind` is an eBonusKind, 1 to 36.
    cBonus(cLevel* level, int kind);
    ~cBonus() override;

    // A capsule as the constructor makes it, from the level's spares when it has one: a capsule
    // made in play then allocates nothing.
    static cBonus* Make(cLevel* level, int kind);
    // At a level's start: `count` spares ready (their animations and bounds made), and the kinds'
    // materials looked up once for the capsules the level makes.
    static void PrepareSpares(cLevel* level, size_t count);
    // At a level's end: its spares deleted, and its kinds' materials forgotten (their textures may go
    // before another level at the same address prepares its own).
    static void ReleaseSpares(cLevel* level);
    // Goes to the level's spares instead of being deleted.
    bool Retire() override;

    unsigned GetType() const override { return e_Bonus; }
    cBound* GetBound(int index) override;
    // The body's bounds in e_Life only: a capsule being born cannot be caught.
    int GetBoundCount() const override;
    void Tick() override;
    void Update(float dt) override;
    void Render() override;
    void RenderEffects() override;
    void RenderDebug() override;
    // The bat and the wall only.
    bool CanCollide(cObject* other) override;
    void Collide(cObject* other) override;
    // Caught, it runs its bonus, which may resize, speed up or add balls and change bricks or robots.
    bool CollideChangesOnlyParties() const override { return false; }

    // |x| is raised to at least 0.3, then the direction normalised.
    virtual void SetDirectionXYZ(float x, float y, float z);
    virtual void SetDirection(const vec3& d) { SetDirectionXYZ(d.x, d.y, d.z); }
    virtual void SetSpeed(float speed) { m_fSpeed = speed; }
    // The drawing's shift along z.
    virtual void SetDepth(float depth);

    int GetKind() const { return m_Kind; }
    const vec3& GetDirection() const { return m_Direction; }
    float GetSpeed() const { return m_fSpeed; }
    float GetFallFactor() const { return m_fFallFactor; }

private:
    struct cSpare
    {
    };
    // A spare out of any level: only what every capsule shares is made, no draw of the generator.
    explicit cBonus(cSpare);
    // What the constructor does after the base; a spare runs it as it joins a level.
    void Start();
    // The members as they are before Start, the storage of their lists kept.
    void ResetMembers(int kind);
    // The shared body copied, unless the copy held is of the same body.
    void CopyBody();

    cMaterial m_KindMaterial{"unnamed"};
    const cMaterial* m_pMaterial = nullptr;
    const cMesh* m_pMesh = nullptr;
    cAnimations m_Animations;
    int m_Surfaces[2] = {-1, -1}; // "base", "border"
    const cMaterial* m_pEffectMaterial = nullptr;
    cFrameCounter m_TextureFrames;
    const cMesh* m_pEffectMesh = nullptr;
    cAnimations m_EffectAnimations;
    cBody m_Body;
    int m_Kind;
    vec3 m_Direction;
    float m_fSpeed = 15.0f;
    float m_fSpin = 0.0f;
    mat4 m_RenderMatrix;
    mat4 m_RenderOffset;
    float m_fOutsideCheckTime = 0.0f;
    float m_fFallFactor = 0.7f;
    const cBody* m_pBodySource = nullptr; // what m_Body is a copy of
};
