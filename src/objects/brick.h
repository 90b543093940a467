#pragma once
// The static object balls, bullets, lasers, shells and explosions destroy, and the base of every brick
// kind. A brick shows one mesh and one material per damage stage, maybe an effect mesh on top, takes
// damage until its strike reaches its strength, then breaks apart, releases its bonus, scores and plays
// the next death sound. It is described by the brick parameter line, which it reads and writes.
#include <vector>

#include "core/fader.h"
#include "core/frame_counter.h"
#include "core/string.h"
#include "core/vec.h"
#include "graphics/animation.h"
#include "graphics/body.h"
#include "objects/object.h"

class cMaterial;
class cMesh;

class cBrick : public cObject
{
public:
    // State 3 is the kinds' busy state; they number further states from there.
    enum eState
    {
        e_Busy = 3,
    };

    explicit cBrick(cLevel* level);
    ~cBrick() override;

    unsigned GetType() const override { return e_Brick; }
    cBound* GetBound(int index) override;
    // 0 while dying.
    int GetBoundCount() const override;
    void Tick() override;
    void Update(float dt) override;
    void Render() override;
    void RenderEffects() override;
    void RenderDebug() override;
    // Not while dying, never with robots.
    bool CanCollide(cObject* other) override;
    void Collide(cObject* other) override;
    // A hit changes the brick alone; its death makes fragments and a capsule, which are new objects.
    bool CollideChangesOnlyParties() const override { return true; }
    // Death makes the break, the bonus, the score and the sound; a brick in no list refuses it.
    bool OnStateChange(int oldState, int newState) override;
    // The brick parameter line.
    orv::string GetParams() const override;
    bool SetParams(const orv::string& line) override;

    virtual void SetStrength(float strength);
    // 0: a ball without the defence bonus cannot damage the brick. Kinds may answer differently.
    virtual float GetStrength() const { return m_fStrength; }
    // Held to 0 .. strength; picks the damage stage.
    virtual void SetStrike(float strike);
    virtual float GetStrike() const { return m_fStrike; }
    virtual void Hit(float damage);
    virtual void Repair(float amount) { SetStrike(GetStrike() - amount); }
    virtual void SetBonus(int kind) { m_Bonus = kind; }
    virtual int GetBonus() const { return m_Bonus; }
    // Rises by `height` at `speed` and comes back; ignored while in the air.
    virtual void Jump(float height, float speed);
    virtual bool IsJumping() const { return m_Jump.GetTarget() != m_Jump.Get(); }
    // About its own origin, radians.
    virtual void Rotate(float angle);
    // GetParams into `out`, within its capacity without allocating (a brick's death writes it).
    void WriteParams(orv::string& out) const;
    virtual float GetAngle() const;
    virtual void SetBase(const orv::string& meshBase, const orv::string& bodyName);
    // Of the current stage; the managers' defaults when out of range.
    virtual cMesh* GetMesh() const;
    virtual cMaterial* GetMaterial() const;
    virtual void SetSkin(const orv::string& materialBase);
    virtual void SetColour(const vec3& colour) { m_Colour = colour; }
    virtual void AttachToGroup(int groupId);
    virtual int GetGroup() const { return m_Group; }
    // Blinks towards the new visibility.
    virtual void SetVisible(bool visible);
    // Whether Render draws the stage mesh with the stage material and colour and nothing else, so that
    // the level may draw the brick together with others of its material.
    virtual bool DrawsMeshOnly() const { return true; }

    // Whether a stage of the brick shows the material: where the brick may go as it is hit.
    bool HasStageMaterial(const cMaterial* material) const;

    const vec3& GetColour() const { return m_Colour; }
    const vec3& GetHitDirection() const { return m_HitDirection; }
    bool IsVisible() const { return m_bVisible; }
    bool IsShown() const { return m_bShown; }
    int GetBlinkSteps() const { return m_BlinkSteps; }
    const cAnimations& GetStageAnimations() const { return m_StageAnimations; }
    const cFrameCounter& GetMaterialFrames() const { return m_MaterialFrames; }
    const cFrameCounter& GetEffectFrames() const { return m_EffectFrames; }
    cMesh* GetEffectMesh() const { return m_pEffectMesh; }
    cMaterial* GetEffectMaterial() const { return m_pEffectMaterial; }
    const cBody& GetBody() const { return m_Body; }

    // The death sounds take turns across every brick of the run: 2, 3, 4, 5, 6, 2, ...
    static int GetNextDeathSound();
    // Back to the first death sound, as at program start; for tests, which share one run.
    static void ResetDeathSoundForTests();

protected:
    float m_fStrength = 0.0f;
    float m_fStrike = 0.0f;
    int m_Bonus = 0;
    int m_Group = 0;
    bool m_bVisible = true;
    bool m_bShown = true;
    float m_fBlinkTimer = 0.0f;
    int m_BlinkSteps = 0;
    vec3 m_Colour{1.0f, 1.0f, 1.0f};
    std::vector<cMaterial*> m_StageMaterials;
    cFrameCounter m_MaterialFrames;
    std::vector<cMesh*> m_StageMeshes;
    cAnimations m_StageAnimations;
    cMaterial* m_pEffectMaterial = nullptr;
    cFrameCounter m_EffectFrames;
    cMesh* m_pEffectMesh = nullptr;
    cAnimations m_EffectAnimations;
    vec3 m_HitDirection{0.0f, 1.0f, 0.0f};
    cBody m_Body;
    fader<float> m_Jump;

    // Stage n of either list, by the length the strength gives it: past the stored entries the last
    // one stands for every later stage (the manager's default for an empty list), past the length the
    // default. A strength of a billion thus costs no billion entries.
    cMesh* StageMesh(int stage) const;
    cMaterial* StageMaterial(int stage) const;

private:
    size_t m_nMeshStages = 0;
    size_t m_nMaterialStages = 0;
};

// The stage a strike (or strength) selects: truncated, held to 0 .. INT_MAX, 0 for NaN.
int StageIndex(float value);
