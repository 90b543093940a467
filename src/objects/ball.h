#pragma once
// The ball the player keeps in play: it flies straight at the balance record's speed, bounces off
// walls, the reflector, bricks, gates and robots through the swept contact, takes its new direction
// from the bat when it falls on it, and dies below the level's death line. Bonuses give it speed
// steps, sizes and the defence, explosive, crazy, blinking and drunk modes; the level's magnet and
// attraction act on it from the bat. Balls never collide with each other.
#include <memory>

#include "core/fader.h"
#include "core/frame_counter.h"
#include "core/mat4.h"
#include "core/vec.h"
#include "graphics/body.h"
#include "objects/object.h"

namespace orv
{
class cSound;
}
class cEmitterHandle;
class cMaterial;
class cMesh;

class cBall : public cObject
{
public:
    enum eState
    {
        e_Held = 3, // on the bat: neither moves nor collides; the bat carries it
    };
    // Indices of the surfaces the ball draws.
    enum eSurface
    {
        e_SurfNormal = 0,
        e_SurfExplosive = 1,
        e_SurfDefence = 2,
        e_SurfCrazy = 3,
        e_SurfCount = 4,
    };
    // Tether slot value while the ball is not attracted.
    static constexpr int e_NoTether = -1;

    explicit cBall(cLevel* level);
    ~cBall() override;

    unsigned GetType() const override { return e_Ball; }
    // Bound i of the ball's own body; the default bound out of range.
    cBound* GetBound(int index) override;
    int GetBoundCount() const override;
    void Tick() override;
    // Moves by the engine's mean frame time, not by `dt`.
    void Update(float dt) override;
    void Render() override;
    void RenderEffects() override;
    // Not while held; a living ball passes through receivers and magnettos; never with a ball.
    bool CanCollide(cObject* other) override;
    void Collide(cObject* other) override;
    // It turns and moves only itself; catching itself on the bat or making an explosion is noticed.
    bool CollideChangesOnlyParties() const override { return true; }
    bool OnStateChange(int oldState, int newState) override;
    // The tail follows every jump and move.
    void SetPosXYZ(float x, float y, float z) override;
    // The render matrix follows a move that happened.
    bool TryMove(const vec3& d) override;

    // One step up or down from the normal speed through the speed fader; a second step the same way
    // is refused.
    virtual void SpeedUp();
    virtual void SpeedDown();
    virtual void SetDefence(bool on) { m_bDefence = on; }
    virtual bool IsDefence() const { return m_bDefence; }
    virtual void SetExplosive(bool on) { m_bExplosive = on; }
    virtual void SetCrazy(bool on) { m_bCrazy = on; }
    // The tail stops while blinking and starts again after.
    virtual void SetBlink(bool on);
    virtual void SetDrunk(bool on);
    // Callers pass unit vectors; the spin axis follows.
    virtual void SetDirectionXYZ(float x, float y, float z);
    virtual void SetDirection(const vec3& d) { SetDirectionXYZ(d.x, d.y, d.z); }
    virtual void SetSpeed(float speed) { m_fSpeed = speed; }
    virtual vec3 GetDirection() const { return m_Direction; }
    virtual float GetSpeed() const { return m_fSpeed; }
    // 0 normal, 1 small, 2 big; other values normal. The collision radius changes at once, the
    // picture glides.
    virtual void SetSize(int size);
    // Every 5 s: a ball found outside the outline goes back on the bat.
    virtual void CheckOutside(float dt);
    virtual void UpdateMatrix();
    // Turns off a surface (at random when crazy), keeps the direction off the level and the vertical,
    // and flies the rest of the step along the new direction.
    virtual void Bounce(float remaining, const vec3& normal);

    bool IsExplosive() const { return m_bExplosive; }
    bool IsCrazy() const { return m_bCrazy; }
    bool IsBlink() const { return m_bBlink; }
    bool IsDrunk() const { return m_bDrunk; }
    // Hidden in the first half of the blink period.
    bool IsVisible() const;
    float GetSize() const { return m_SizeFader.Get(); }
    const fader<float>& GetSpeedFader() const { return m_SpeedFader; }
    const vec3& GetPendingDirection() const { return m_PendingDirection; }
    const mat4& GetRenderMatrix() const { return m_RenderMatrix; }
    // The yoyo quad of the tether, e_NoTether when not attracted; cSpriteBuffer::e_NoSlot as an int
    // when tethered while the effect had no quad free.
    int GetTetherSlot() const { return m_TetherSlot; }
    const orv::cSound* GetAttractionSound() const { return m_pAttractionSound.get(); }
    const cEmitterHandle* GetTail() const { return m_pTail.get(); }
    int GetSurface(int which) const { return which >= 0 && which < e_SurfCount ? m_Surfaces[which] : -1; }

private:
    void TickAttraction();
    void TickBlink();
    void TickJumpingBricks();
    // Gives the tether quad back and pauses the attraction sound; nothing when not tethered.
    void DropTether();
    void DrawSurface(const cMesh* mesh, int surface) const;

    bool m_bDefence = false;
    bool m_bExplosive = false;
    fader<float> m_SpeedFader{0.0f, 20.0f};
    bool m_bCrazy = false;
    bool m_bBlink = false;
    float m_fBlinkTime = 0.0f;
    bool m_bDrunk = false;
    float m_fDrunkTime = 0.0f;
    float m_fJumpCheckTime = 0.0f;
    vec3 m_Direction{0.0f, 1.0f, 0.0f};
    vec3 m_SpinAxis{1.0f, 0.0f, 0.0f};
    float m_fSpeed = 0.0f;
    float m_fSpinPhase = 0.0f;
    fader<float> m_SizeFader{1.0f, 1.0f};
    const cMaterial* m_pMaterial = nullptr;
    const cMesh* m_pMesh = nullptr;
    const cMaterial* m_pEffectMaterial = nullptr;
    cFrameCounter m_TextureFrames;
    const cMesh* m_pEffectMesh = nullptr;
    int m_Surfaces[e_SurfCount] = {-1, -1, -1, -1};
    cBody m_Body;
    std::unique_ptr<cEmitterHandle> m_pTail;
    vec3 m_PendingDirection;
    mat4 m_RenderMatrix;
    float m_fOutsideCheckTime = 5.0f;
    int m_TetherSlot = e_NoTether;
    std::unique_ptr<orv::cSound> m_pAttractionSound;
    float m_fLockSoundTime = 0.0f;
};
