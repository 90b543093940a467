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
};
