#include "level/level.h"
#include "objects/brick_kinds.h"
#include "objects/brick_link.h"

cLockBrick::cLockBrick(cLevel* level) : cBrick(level) {}

float cLockBrick::GetStrength() const
{
    return m_bLocked ? 0.0f : cBrick::GetStrength();
}

void cLockBrick::Unlock()
{
    if (!m_bLocked) return;
    m_bLocked = false;
    // Locked it answered strength 0 and was not counted among the bricks to destroy; its death will be.
    if (m_pLevel->IsTargetBrick(this)) m_pLevel->OnTargetBrickAdded(this);
}

orv::string cLockBrick::GetParams() const
{
    return WriteBrickLink(cBrick::GetParams(), m_Link);
}

bool cLockBrick::SetParams(const orv::string& line)
{
    return cBrick::SetParams(line) && ReadBrickLink(line, m_Link);
}

cKeyBrick::cKeyBrick(cLevel* level) : cBrick(level) {}

void cKeyBrick::Collide(cObject* other)
{
    cBrick::Collide(other);
    if (GetState() != e_Death) return;
    // Every lock of the level opens, whatever its link.
    cObject* none = m_pLevel->GetNullObject();
    for (cObject* lock = m_pLevel->FindFirst(e_LockBrick); lock != none; lock = m_pLevel->FindNext())
        static_cast<cLockBrick*>(lock)->Unlock();
}

orv::string cKeyBrick::GetParams() const
{
    return WriteBrickLink(cBrick::GetParams(), m_Link);
}

bool cKeyBrick::SetParams(const orv::string& line)
{
    return cBrick::SetParams(line) && ReadBrickLink(line, m_Link);
}
