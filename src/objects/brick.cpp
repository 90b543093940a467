/*
 * Runs a brick from its parameter line to its break-up. Strength is the damage it can take and
 * strike the damage taken so far; the whole part of the strike selects the mesh and material
 * stage. Collide turns a contact into damage, Hit adds it through SetStrike, and once strike
 * reaches strength the brick goes to Death, where OnStateChange spawns the fragments and any bonus
 * and the next Tick removes it. SetBase and SetSkin load the stages; SetStrength sets how many of
 * them count, so it has to follow them. WriteParams writes the line that SetParams reads.
 */
#include "objects/brick.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

#include "core/color.h"
#include "core/log.h"
#include "core/random.h"
#include "effects/particle_creators.h"
#include "graphics/body_manager.h"
#include "graphics/material.h"
#include "graphics/mesh_draw.h"
#include "graphics/mesh_manager.h"
#include "graphics/render.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/bullets.h"
#include "objects/group.h"
#include "objects/laser.h"
#include "objects/mesh_break.h"
#include "objects/name_info.h"
#include "objects/object_support.h"

namespace
{
constexpr float c_fTick = 1.0f / 30.0f;
constexpr float c_fBlinkStep = 0.06f;
constexpr int c_nBlinkSteps = 10;
constexpr float c_fDegToRad = 0.017453292f;
constexpr float c_fRadToDeg = 57.295779513f;

constexpr int c_nFirstDeathSound = 2; // "ball_brick_death0"
constexpr int c_nLastDeathSound = 6;  // "ball_brick_death4"
constexpr int c_nSoundHit = 7;        // "ball_brick"
constexpr int c_nSoundJump = 26;      // "brick_jump"
// One value for the whole run: successive deaths play the sounds in turn.
int s_nDeathSound = c_nFirstDeathSound;

cMesh* DefaultMesh()
{
    return GetMeshes() ? GetMeshes()->Default() : nullptr;
}

cMaterial* DefaultMaterial()
{
    return GetMaterials() ? GetMaterials()->Default() : nullptr;
}

// The stages in play run up to `length`, which may exceed the stored list. With 3 entries and
// length 5, stage 1 gives entry 1, stages 3 and 4 repeat entry 2, and stage 5 gives the fallback.
template <class T> T* StageOf(const std::vector<T*>& list, size_t length, int stage, T* fallback)
{
    const size_t index = static_cast<size_t>(stage < 0 ? 0 : stage);
    if (index >= length || list.empty()) return fallback;
    return index < list.size() ? list[index] : list.back();
}

// What the resource maps hold for a base name: its stages (null for none) and its effect variant (null
// for none); false when they hold neither.
template <class T>
bool LookUpStages(const std::map<orv::string, std::vector<T*>>& stageMap,
                  const std::map<orv::string, T*>& effectMap, const orv::string& name,
                  const std::vector<T*>*& stages, T*& effect)
{
    const auto s = stageMap.find(name);
    const auto e = effectMap.find(name);
    stages = s != stageMap.end() && !s->second.empty() ? &s->second : nullptr;
    effect = e != effectMap.end() ? e->second : nullptr;
    return stages || effect;
}

// The bullets and the laser are known by their type ids, which have already chosen the class. These
// reads stay out of the sanitizer's dynamic type check, so that linking bricks needs no weapon code.
__attribute__((no_sanitize("vptr"))) vec3 BulletsDirection(const cObject* bullets)
{
    return static_cast<const cBullets*>(bullets)->GetDirection();
}
__attribute__((no_sanitize("vptr"))) float LaserPower(const cObject* laser)
{
    return static_cast<const cLaser*>(laser)->GetPower();
}
} // namespace

int StageIndex(float value)
{
    // The negated test sends a NaN to 0 as well.
    if (!(value > 0.0f)) return 0;
    // A float too large for int has no defined conversion, hence the cap.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

cBrick::cBrick(cLevel* level) : cObject(level)
{
    SetListKind(e_ListStatic);
}

cBrick::~cBrick() = default;

int cBrick::GetNextDeathSound()
{
    return s_nDeathSound;
}

void cBrick::ResetDeathSoundForTests()
{
    s_nDeathSound = c_nFirstDeathSound;
}

cMesh* cBrick::StageMesh(int stage) const
{
    return StageOf(m_StageMeshes, m_nMeshStages, stage, DefaultMesh());
}

cMaterial* cBrick::StageMaterial(int stage) const
{
    return StageOf(m_StageMaterials, m_nMaterialStages, stage, DefaultMaterial());
}

bool cBrick::HasStageMaterial(const cMaterial* material) const
{
    for (size_t i = 0; i < m_StageMaterials.size() && i < m_nMaterialStages; ++i)
        if (m_StageMaterials[i] == material) return true;
    return false;
}

cBound* cBrick::GetBound(int index)
{
    return m_Body.GetBound(static_cast<unsigned>(index));
}

// A dead brick stays in the level until its next Tick; with a count of 0, a loop over its bounds
// finds nothing to hit in the meantime.
int cBrick::GetBoundCount() const
{
    return GetState() == e_Death ? 0 : static_cast<int>(m_Body.GetBoundCount());
}

void cBrick::Tick()
{
    cObject::Tick();
    m_MaterialFrames.Update(c_fTick);
    m_StageAnimations.Update(c_fTick);
    m_EffectFrames.Update(c_fTick);
    m_EffectAnimations.Update(c_fTick);

    if (m_BlinkSteps > 0)
    {
        m_fBlinkTimer += c_fTick;
        // At 1/30 s a tick the 0.06 s are reached on every second tick, so the ten steps last
        // about 20 ticks or 0.67 s. Nine of them flip the brick; the last one sets it to
        // m_bVisible, so the blinking ends in the requested state.
        if (m_fBlinkTimer >= c_fBlinkStep)
        {
            m_fBlinkTimer = 0.0f;
            --m_BlinkSteps;
            m_bShown = m_BlinkSteps > 0 ? !m_bShown : m_bVisible;
        }
    }

    switch (GetState())
    {
    case e_Birth:
        SetState(e_Life);
        break;
    case e_Death:
        m_pLevel->OnObjectDeath(this);
        Remove();
        break;
    default:
        break;
    }
}

void cBrick::Update(float dt)
{
    // The id is looked up each time because the group may have left the level; the type test below
    // guards the cast should the id name another object.
    if (m_Group != 0 && m_pLevel->IsObject(static_cast<unsigned>(m_Group)))
    {
        const cObject* group = m_pLevel->GetObject(static_cast<unsigned>(m_Group));
        if (group->GetType() == e_Group) m_World = static_cast<const cGroup*>(group)->Transform(m_World);
    }

    const int jump = m_Jump.Update(dt);
    if (jump == 1)
        m_World.m[14] = m_Jump.Get();
    else if (jump == 2)
    {
        // The top of the upward stroke: back down at the same speed. A copy, as Start moves m_Start.
        const float rest = m_Jump.m_Start;
        // A jump of 2 from z = 0: at the top m_Start is 0, below 2, so the brick heads back to 0.
        // At the bottom m_Start is 2, not below 0, so no new stroke begins.
        if (rest < m_Jump.Get()) m_Jump.Start(rest);
        m_World.m[14] = m_Jump.Get();
    }
}

void cBrick::Render()
{
    if (!m_bShown) return;
    const cMesh* mesh = GetMesh();
    const cMaterial* material = GetMaterial();
    // The default mesh or material stands in for a missing stage; such a brick stays in play but
    // is not drawn.
    if (IsDefaultMesh(mesh) || IsDefaultMaterial(material)) return;
    SetMeshColor(m_Colour.x, m_Colour.y, m_Colour.z);
    ApplyMaterial(material, m_MaterialFrames.m_nFrame);
    cMesh::Draw(mesh, m_World, &m_StageAnimations);
    if (orv::g_pRender) orv::g_pRender->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void cBrick::RenderEffects()
{
    if (!m_bShown || !m_pEffectMaterial || !m_pEffectMesh) return;
    ApplyMaterialTexture(m_EffectFrames.m_nFrame, m_pEffectMaterial);
    cMesh::Draw(m_pEffectMesh, m_World, &m_EffectAnimations);
}

void cBrick::RenderDebug()
{
    orv::cRender* render = orv::g_pRender;
    if (render) render->SetMaterialColor(1.0f, 0.0f, 0.0f, 1.0f);
    cBody::Draw(&m_Body, m_World);
    if (render) render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
}

bool cBrick::CanCollide(cObject* other)
{
    return GetState() != e_Death && !other->IsKindOf(e_Robot);
}

void cBrick::Collide(cObject* other)
{
    if (GetState() == e_Death) return;
    switch (other->GetType())
    {
    case e_Ball:
    {
        const cBall* ball = static_cast<const cBall*>(other);
        m_HitDirection = ball->GetDirection();
        // With strength 3 and strike 1 a defence ball deals the missing 2, which ends the brick at
        // once; an ordinary ball deals 1.
        const bool defence = ball->IsDefence();
        if (GetStrength() == 0.0f && !defence) return;
        // A defence ball destroys any brick, one of strength 0 too.
        Hit(defence ? GetStrength() - GetStrike() : 1.0f);
        break;
    }
    case e_Explosion:
    case e_Shell:
        SetState(e_Death);
        return;
    case e_Bullets:
        // Strength 0 marks a brick that ordinary balls, bullets and lasers cannot wear down;
        // explosions and shells still destroy it.
        if (GetStrength() == 0.0f) return;
        m_HitDirection = BulletsDirection(other);
        Hit(1.0f);
        break;
    case e_Laser:
        if (GetStrength() == 0.0f) return;
        Hit(LaserPower(other));
        break;
    default:
        break;
    }
    // Quiet for a brick that a hit has just worn down: its strike equals its strength, and Death
    // has its own sound.
    if (GetStrength() > GetStrike()) PlayGameSound(c_nSoundHit);
}

bool cBrick::OnStateChange(int, int newState)
{
    if (newState != e_Death) return true;
    // Out of every collision list the brick is not part of play and cannot die.
    if (GetListKind() == e_ListNone) return false;

    const vec3 pos = GetPos();
    const cMesh* pieces = FindMesh("break00");
    cMeshBreak* fragments = new cMeshBreak(m_pLevel, pieces, GetMaterial(), m_Colour);
    fragments->SetPos(pos - vec3(0.0f, 0.0f, 0.5f));

    if (m_Bonus != 0)
    {
        cBonus* bonus = cBonus::Make(m_pLevel, m_Bonus);
        bonus->SetPos(pos);
        if (m_pLevel->GetLevelKind() == 2)
        {
            // Replacing y before normalising turns the bonus towards negative y wherever the hit
            // came from: (0.6, 0.8) becomes (0.6, -0.4) and then about (0.83, -0.55).
            m_HitDirection.y = -0.4f;
            m_HitDirection.Normalize();
        }
        bonus->SetDirection(m_HitDirection);
    }

    m_pLevel->AddScore(gb().nScoreBrick);
    PlayGameSound(s_nDeathSound);
    if (++s_nDeathSound > c_nLastDeathSound) s_nDeathSound = c_nFirstDeathSound;
    return true;
}

void cBrick::SetStrength(float strength)
{
    if (!std::isfinite(strength))
    {
        orv::LogWarn("cBrick", "SetStrength: strength is not a number: %f\n", strength);
        return;
    }
    if (strength < 0.0f || strength == m_fStrength) return;
    m_fStrength = strength;
    // The stage lists take int(strength) + 1 entries; later entries repeat the last one, which the
    // stage lookups give without storing them. A shorter length drops the entries beyond it.
    const size_t length = static_cast<size_t>(StageIndex(strength)) + 1;
    // Five meshes with strength 2.5 are cut to three, and a later higher strength repeats the
    // third instead of bringing the others back. With strength 6 the length is 7, and stages 5 and
    // 6 show the fifth mesh.
    if (m_StageMeshes.size() > length) m_StageMeshes.resize(length);
    if (m_StageMaterials.size() > length) m_StageMaterials.resize(length);
    m_nMeshStages = length;
    m_nMaterialStages = length;
}

void cBrick::SetStrike(float strike)
{
    if (strike != strike)
    {
        orv::LogWarn("cBrick", "SetStrike: strike is not a number\n");
        return;
    }
    // The strike stays between 0 and the strength, so an oversized hit ends exactly at the
    // strength.
    if (strike > m_fStrength) strike = m_fStrength;
    if (strike < 0.0f) strike = 0.0f;

    // A strike of 0 always compares against the default here, so it reloads the stage animations.
    cMesh* next = strike > 0.0f ? StageMesh(StageIndex(strike)) : DefaultMesh();
    // Has to be read before m_fStrike changes, as GetMesh derives the stage from it.
    const cMesh* before = GetMesh();
    m_fStrike = strike;
    if (next != before || m_StageAnimations.m_strName.empty())
    {
        const cMesh* now = GetMesh();
        CopyAnimationSet(m_StageAnimations, now ? now->m_strName : orv::string());
    }

    const cMaterial* material = GetMaterial();
    StartTextureFrames(m_MaterialFrames, IsDefaultMaterial(material) ? 0 : GetTextureFrameCount(material), 2);
}

// Damage adds up in the strike: a brick of strength 3 survives two hits of 1 and dies on the
// third. Only a survivor throws sparks, 10 to 20 of them.
void cBrick::Hit(float damage)
{
    SetStrike(GetStrike() + damage);
    if (GetStrength() <= GetStrike())
    {
        SetState(e_Death);
        return;
    }
    const int count = RandomInt(10, 20);
    EmitSparks(GetPos(), m_pLevel->GetParticles(), count, 0.0f, 0.25f, 0.3f);
}

void cBrick::Jump(float height, float speed)
{
    // A second jump in mid-air would take the current height for the rest height and leave the
    // brick there.
    if (IsJumping()) return;
    m_Jump.m_fSpeed = speed;
    const float rest = GetPos().z;
    m_Jump.Set(rest);
    m_Jump.Start(rest + height);
    PlayGameSound(c_nSoundJump);
}

void cBrick::Rotate(float angle)
{
    mat4 rotation;
    rotation.SetRotationZ(angle);
    m_World = rotation * m_World;
}

float cBrick::GetAngle() const
{
    // Rounding can push the cosine just past 1, where acos has no answer.
    float c = m_World.m[0];
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    // acos covers 0 to pi only, so the sign comes from the sine in m[1]: cosine 0 with sine -1
    // gives -pi/2.
    const float angle = std::acos(c);
    return m_World.m[1] < 0.0f ? -angle : angle;
}

// An unknown mesh name leaves the brick as it was. Otherwise the stages are replaced, the strength
// becomes one less than their number (four meshes give strength 3, stages 0 to 3) and the strike
// goes back to 0.
void cBrick::SetBase(const orv::string& meshBase, const orv::string& bodyName)
{
    const cBrickResources& maps = GetBrickResources();
    const std::vector<cMesh*>* stages = nullptr;
    cMesh* effect = nullptr;
    if (!LookUpStages(maps.meshStages, maps.effectMeshes, meshBase, stages, effect))
    {
        orv::LogWarn("cBrick", "SetBase: meshes by name %s not found\n", meshBase);
        return;
    }
    m_StageMeshes = stages ? *stages : std::vector<cMesh*>();
    m_nMeshStages = m_StageMeshes.size();
    m_pEffectMesh = effect;

    CopyAnimationSet(m_EffectAnimations, meshBase + "_e");
    // On the unsigned count: an effect mesh alone gives 4294967295 until a strength is set.
    m_fStrength = static_cast<float>(static_cast<uint32_t>(m_StageMeshes.size()) - 1u);
    SetStrike(0.0f);

    cBodyManager* bodies = GetBodies();
    const unsigned body = bodies ? bodies->Find(bodyName) : 0;
    if (body == 0)
    {
        m_Body.Clear();
        m_fStrength = 0.0f;
    }
    else
        m_Body.Copy(*bodies->Get(body));
}

cMesh* cBrick::GetMesh() const
{
    return StageMesh(StageIndex(m_fStrike));
}

cMaterial* cBrick::GetMaterial() const
{
    return StageMaterial(StageIndex(m_fStrike));
}

void cBrick::SetSkin(const orv::string& materialBase)
{
    const cBrickResources& maps = GetBrickResources();
    const std::vector<cMaterial*>* stages = nullptr;
    cMaterial* effect = nullptr;
    if (!LookUpStages(maps.materialStages, maps.effectMaterials, materialBase, stages, effect))
    {
        orv::LogWarn("cBrick", "SetSkin: materials by name %s not found\n", materialBase);
        return;
    }
    m_StageMaterials = stages ? *stages : std::vector<cMaterial*>();
    m_nMaterialStages = m_StageMaterials.size();
    // A skin without an effect variant keeps the effect material set before.
    if (effect) m_pEffectMaterial = effect;
    StartTextureFrames(m_EffectFrames, GetTextureFrameCount(m_pEffectMaterial), 2);
}

void cBrick::AttachToGroup(int groupId)
{
    // Only a group that still exists blocks the change; an id whose object is gone may be
    // replaced.
    if (m_Group != 0 && m_pLevel->IsObject(static_cast<unsigned>(m_Group)))
    {
        orv::LogWarn("cBrick", "AttachToGroup: brick is already in group\n");
        return;
    }
    if (groupId != 0 && m_pLevel->IsObject(static_cast<unsigned>(groupId)))
        m_Group = groupId;
    else
        orv::LogWarn("cBrick", "AttachToGroup: group not found\n");
}

void cBrick::SetVisible(bool visible)
{
    if (visible == m_bVisible) return;
    // Takes the new state at once; the blinking that Tick runs afterwards flips it and settles on
    // this value.
    m_bVisible = m_bShown = visible;
    m_fBlinkTimer = 0.0f;
    m_BlinkSteps = c_nBlinkSteps;
}

// Reads x, y, angle in degrees, mesh base, skin, packed colour, bonus and strength; a ninth field
// has to be there but is not read. With fewer than nine fields nothing is changed. The mesh base
// also names the body.
bool cBrick::SetParams(const orv::string& line)
{
    const std::vector<orv::string> fields = orv::SplitString(line, ",");
    if (fields.size() < 9) return false;
    SetPosXYZ(orv::ToFloat(fields[0]), orv::ToFloat(fields[1]), 0.0f);
    Rotate(orv::ToFloat(fields[2]) * c_fDegToRad);
    // The skin first: the base resets strength and strike, and the line's strength replaces them.
    SetSkin(fields[4]);
    SetBase(fields[3], fields[3]);
    const color4 colour = UnpackColor(static_cast<uint32_t>(orv::StrToInt(fields[5])));
    SetColour(vec3(colour.r, colour.g, colour.b));
    SetBonus(orv::StrToInt(fields[6]));
    SetStrength(orv::ToFloat(fields[7]));
    return true;
}

orv::string cBrick::GetParams() const
{
    orv::string line;
    WriteParams(line);
    return line;
}

// Writes the nine fields in the order SetParams reads them; Float ends each number with its own
// comma. For a brick at (1.5, -2) turned by 90 degrees the line begins 1.500,-2.000,90.000, and
// the closing 0 fills the ninth field.
void cBrick::WriteParams(orv::string& out) const
{
    const mat4& world = GetWorld();
    char number[64];
    const auto Float = [&](float value)
    {
        std::snprintf(number, sizeof(number), "%.3f,", static_cast<double>(value));
        out.append(number);
    };
    out.clear();
    Float(world.m[12]);
    Float(world.m[13]);
    Float(GetAngle() * c_fRadToDeg);
    // Without stages the name stays empty, but its comma is still written so that the later fields
    // keep their places.
    if (const cMesh* mesh = m_nMeshStages > 0 ? StageMesh(0) : nullptr) AppendBaseName(mesh->m_strName, out);
    out.push_back(',');
    if (const cMaterial* material = m_nMaterialStages > 0 ? StageMaterial(0) : nullptr)
        AppendBaseName(material->m_strName, out);
    std::snprintf(number, sizeof(number), ",%lli,%lli,",
                  static_cast<long long>(PackColor(m_Colour.x, m_Colour.y, m_Colour.z, 0.0f)),
                  static_cast<long long>(m_Bonus));
    out.append(number);
    Float(GetStrength());
    out.push_back('0');
}
