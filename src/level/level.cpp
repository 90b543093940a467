// The level widget: construction and destruction, the small operations, the level state and the
// current player's score, lives and robot counter.
#include "level/level.h"

#include <algorithm>
#include <climits>

#include "core/random.h"
#include "effects/particle_holder.h"
#include "graphics/texture.h"
#include "level/brick_batches.h"
#include "level/game_services.h"
#include "level/overlay_cells.h"
#include "objects/bonus.h"
#include "objects/object.h"

// Shared by every level widget: the first constructor to find it null creates it, and later levels
// draw with the same holder.
cParticleHolder* g_pParticles = nullptr;

namespace
{

// Level widgets alive; the particle system goes with the last of them.
int s_nLevels = 0;

orv::cTexture* FindTexture(const char* name)
{
    // Null without a texture manager or a texture of that name, and the level then goes without
    // that background layer.
    return orv::g_pTextureManager ? orv::g_pTextureManager->GetByName(name) : nullptr;
}

// Game sounds of the level's own rules.
enum
{
    e_sndLife = 45,
    e_sndLifeDec = 46,
    e_sndLevelSuccess = 55,
    e_sndLevelFail = 56,
};

} // namespace

int GetLevelCount()
{
    return s_nLevels;
}

cLevel::cLevel(const orv::string& name) : orv::cWidget(name), m_pBrickBatches(std::make_unique<cBrickBatches>()),
      m_pOverlayCells(std::make_unique<cOverlayCells>())
{
    CreateEffects();
    ++s_nLevels;
    if (!g_pParticles) g_pParticles = CreateParticleSystem();

    // The draws fill the offsets from the last one back, as the sequence of the generator is behaviour.
    m_BackOffset[3] = RandomFloat(0.0f, 1.0f);
    m_BackOffset[2] = RandomFloat(0.0f, 1.0f);
    m_BackOffset[1] = RandomFloat(0.0f, 1.0f);
    m_BackOffset[0] = RandomFloat(0.0f, 1.0f);
    m_pBackOverlay = FindTexture("back00");
    m_pBackground = FindTexture("back01");

    // The first object registered is the null object, id 0.
    new cObject(this);

    // Without game services both HUD pointers stay null, so code that uses them has to allow for
    // that.
    if (cGameServices* services = GetGameServices())
    {
        m_pBonusList = services->GetBonusList(GetName());
        m_pRobotsLifeEffect = services->GetRobotsLifeEffect(GetName());
    }
}

cLevel::~cLevel()
{
    // The derived part is already gone here, so this is the base Clear by name. Objects go first,
    // while the effects and the particle holder still exist.
    cLevel::Clear();
    // Spare capsules are kept outside the registry, so they need a release of their own.
    cBonus::ReleaseSpares(this);
    DeleteEffects();
    // The holder stays while another level still draws with it and its objects hold its emitters.
    if (--s_nLevels == 0 && g_pParticles)
    {
        DestroyParticleSystem(g_pParticles);
        delete g_pParticles;
        // Back to null, so that a level constructed later builds a new particle system.
        g_pParticles = nullptr;
    }
}

const orv::string& cLevel::GetName() const
{
    return orv::cWidget::GetName();
}

int cLevel::GetLevelKind() const
{
    return 0;
}

const orv::string& cLevel::GetWindowName() const
{
    return GetName();
}

int cLevel::GetResult() const
{
    return m_Result;
}

void cLevel::SetResult(int result)
{
    m_Result = result;
}

bool cLevel::IsPreviewed() const
{
    const cGameServices* services = GetGameServices();
    // Both conditions count: while a preview is on, a level that is not the current one still
    // answers false.
    return services && services->IsLevelPreview() && services->GetCurrentLevel() == this;
}

int cLevel::GetScore() const
{
    const cGameServices* services = GetGameServices();
    // The score is held by the game services, not by the level; without them it reads as 0.
    return services ? services->GetScore() : 0;
}

namespace
{

// Score and lives stop at the ends of int instead of wrapping.
int SaturatingAdd(int value, int amount)
{
    // Added in 64 bits, so the sum itself cannot overflow: INT_MAX plus 100 is clamped back to
    // INT_MAX.
    const long long sum = static_cast<long long>(value) + amount;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

} // namespace

void cLevel::AddScore(int amount)
{
    if (IsPreviewed()) return;
    if (cGameServices* services = GetGameServices()) services->SetScore(SaturatingAdd(services->GetScore(), amount));
}

int cLevel::GetLives() const
{
    const cGameServices* services = GetGameServices();
    return services ? services->GetLives() : 0;
}

void cLevel::AddLives(int amount)
{
    // A preview returns before the sound as well; without services the lives stay as they are but
    // the sound still plays.
    if (IsPreviewed()) return;
    if (cGameServices* services = GetGameServices()) services->SetLives(SaturatingAdd(services->GetLives(), amount));
    PlayGameSound(e_sndLife);
}

void cLevel::LoseLife(int amount)
{
    // Kind 0 ends every running bonus, and this happens in a preview and in cheat mode too; only
    // the drop in lives is held back there.
    OnBonusEnd(0);
    cGameServices* services = GetGameServices();
    if (services && GetGameSettings().iCheatMode == 0 && !IsPreviewed()) services->SetLives(SaturatingAdd(services->GetLives(), -amount));
    PlayGameSound(e_sndLifeDec);
}

void cLevel::SetMusic(const orv::string& name)
{
    m_Music = name;
}

int cLevel::GetRobotCount() const
{
    const cGameServices* services = GetGameServices();
    return services ? services->GetRobotCount() : 0;
}

void cLevel::IncRobotCount()
{
    if (IsPreviewed()) return;
    if (cGameServices* services = GetGameServices()) services->SetRobotCount(services->GetRobotCount() + 1);
}

void cLevel::DecRobotCount()
{
    if (IsPreviewed()) return;
    if (cGameServices* services = GetGameServices()) services->SetRobotCount(services->GetRobotCount() - 1);
}

float cLevel::GetBottom() const
{
    return m_Bottom;
}

void cLevel::SetBottom(float bottom)
{
    m_Bottom = bottom;
}

float cLevel::GetDeathLine() const
{
    // Goes through the virtual getter, so an overridden bottom moves this line too: a bottom of
    // -30 gives -40.
    return GetBottom() - 10.0f;
}

cParticleHolder* cLevel::GetParticles() const
{
    return g_pParticles;
}

cPointerEffect* cLevel::GetPointerEffect() const
{
    return m_pPointerEffect;
}

cLightningEffect* cLevel::GetLightningEffect() const
{
    return m_pLightningEffect;
}

cTextEffect* cLevel::GetTextEffect() const
{
    return m_pTextEffect;
}

cYoyoEffect* cLevel::GetYoyoEffect() const
{
    return m_pYoyoEffect;
}

bool cLevel::IsBossLevel() const
{
    // Damage is summed apart in m_BossDamage, so wearing the bosses down does not change this
    // answer.
    return m_BossStrength > 0.0f;
}

int cLevel::GetState() const
{
    return m_State;
}

void cLevel::SetState(int state)
{
    // Setting the current state again does nothing, so the work of entering a state is not
    // repeated.
    if (state == m_State) return;
    // The new state is stored only after the hook agrees. While the hook runs, GetState still
    // gives the old one: going from 1 to 3, objects put to death inside it still read 1.
    if (OnStateChange(m_State, state)) m_State = state;
}

bool cLevel::OnStateChange(int, int newState)
{
    if (newState == e_lvlLostLife)
    {
        // After a lost life the gates wait before they release robots again.
        SetGateRobotTimers(gb().fTimeDestroyRobots, cObject::e_Robot);
    }
    else if (newState == e_lvlFinish)
    {
        // Done before the walk below, which puts the balls to death.
        ReleaseBatBalls();
        for (iterator it = Begin(); it != End(); ++it)
        {
            cObject* object = *it;
            // Shells match by family, balls by their exact type.
            if (object->IsKindOf(cObject::e_ShellBase) || object->GetType() == cObject::e_Ball)
                object->SetState(cObject::e_Death);
        }
        for (cObject* shell = FindFirst(cObject::e_ShellBase); shell != GetNullObject(); shell = FindNext())
            shell->SetState(cObject::e_Death);
        // In a boss level the robots are left as they are and drop no score bonus here.
        if (!IsBossLevel())
        {
            // The level has a single search position, so nothing called inside this loop may start
            // another FindFirst, or the walk loses its place.
            for (cObject* robot = FindFirst(cObject::e_Robot); robot != GetNullObject(); robot = FindNext())
            {
                // The bonus is dropped before the robot enters its death state.
                DropScoreBonus(robot);
                robot->SetState(cObject::e_Death);
            }
        }
        // The result has to be set before the level enters the finish state, since the sound is
        // chosen here once. An aborted level, or one with no result, ends silently.
        if (m_Result == e_resComplete)
            PlayGameSound(e_sndLevelSuccess);
        else if (m_Result == e_resGameOver)
            PlayGameSound(e_sndLevelFail);
    }
    // The base refuses no change; an override can return false to keep the old state.
    return true;
}
