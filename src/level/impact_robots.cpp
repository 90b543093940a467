// The robots the normal level's gates ask for: each kind within the balance record's limit, the
// provider with a destroyed brick to bring back, the repairer only when a damaged brick waits.
#include "core/random.h"
#include "level/game_services.h"
#include "level/impact.h"
#include "objects/brick.h"
#include "objects/object.h"
#include "objects/robot_kinds.h"

namespace
{
// A provider needs more target bricks than this: near the end no brick comes back.
constexpr int c_nProviderMinBricks = 5;
} // namespace

int cImpact::AddRobot(const orv::string& name)
{
    if (GetState() == e_lvlFinish) return 0;
    const cBalance& balance = gb();
    if (name == "provider")
    {
        if (CountObjects(cObject::e_Provider) >= balance.nProviderMax || m_DestroyedBricks.empty() ||
            m_TargetBricks <= c_nProviderMinBricks)
            return 0;
        const int index = RandomInt(0, static_cast<int>(m_DestroyedBricks.size()) - 1);
        const orv::string line = m_DestroyedBricks[static_cast<size_t>(index)];
        m_DestroyedBricks.erase(m_DestroyedBricks.begin() + index);
        // Through the virtual AddBrick, so the brick counts as a target again.
        const int brickId = AddBrick(line);
        if (!IsObject(static_cast<unsigned>(brickId))) return 0;
        cBrick* brick = static_cast<cBrick*>(GetObject(static_cast<unsigned>(brickId)));
        brick->SetStrength(1.0f);
        cProvider* provider = new cProvider(this);
        provider->SetBrick(static_cast<unsigned>(brickId));
        provider->WalkTo(brick->GetPos());
        return static_cast<int>(provider->GetId());
    }
    if (name == "repairer")
    {
        if (CountObjects(cObject::e_Repairer) >= balance.nRepairerMax) return 0;
        cRepairer* repairer = new cRepairer(this);
        if (repairer->FindTarget()) return static_cast<int>(repairer->GetId());
        // Nothing to mend: it goes at once, unseen and not counted as a kill.
        repairer->SetDeathEffect(false);
        repairer->SetRewarded(false);
        repairer->SetState(cObject::e_Death);
        return 0;
    }
    if (name == "guard")
    {
        if (CountObjects(cObject::e_Guard) >= balance.nGuardMax) return 0;
        return static_cast<int>((new cGuard(this))->GetId());
    }
    if (name == "kamikaze")
    {
        if (CountObjects(cObject::e_Kamikaze) >= balance.nKamikazeMax) return 0;
        return static_cast<int>((new cKamikaze(this))->GetId());
    }
    WarnUnknownRobot(name);
    return 0;
}
