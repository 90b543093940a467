// Room made at a level's start for what its play makes: objects of play (a broken brick's pieces and
// capsule, balls, shots) then come from storage that exists, and their frames allocate nothing.
#include <algorithm>

#include "core/recycling_heap.h"
#include "effects/break_physics.h"
#include "level/level.h"
#include "objects/ball.h"
#include "objects/bonus.h"
#include "objects/brick.h"
#include "objects/mesh_break.h"

namespace
{
// Ids every level may hand out beyond those of its build before the registry's index grows.
constexpr size_t c_nIdRoom = 16384;
// Objects of one kind alive at once that storage is made for: a row of bricks broken within the
// second their pieces fly, the capsules they drop.
constexpr size_t c_nMostPieces = 128;
constexpr size_t c_nLeastCapsules = 8;
constexpr size_t c_nMostCapsules = 64;
constexpr size_t c_nBalls = 32;
// Room for a brick's parameter line: coordinates, names, colour, bonus, strength.
constexpr size_t c_nLineRoom = 128;
} // namespace

void cLevel::PrepareStorage()
{
    size_t objects = 0, bricks = 0, capsules = 0;
    for (iterator it = Begin(); it != End(); ++it)
    {
        ++objects;
        if (!(*it)->IsKindOf(cObject::e_Brick)) continue;
        ++bricks;
        if (static_cast<const cBrick*>(*it)->GetBonus() != 0) ++capsules;
    }
    const size_t ids = m_Objects.GetNextId() + c_nIdRoom;
    const size_t alive = 2 * objects + 256;
    m_Objects.Reserve(alive, ids);
    m_Moving.Reserve(alive);
    m_Static.Reserve(alive);
    m_CollisionPass.Reserve(alive);
    m_Removed.reserve(256);
    m_RemovedMark.reserve(ids);
    m_DestroyedBricks.reserve(m_DestroyedBricks.size() + bricks);
    for (size_t i = m_SpareLines.size(); i < bricks; ++i)
    {
        m_SpareLines.emplace_back();
        m_SpareLines.back().reserve(c_nLineRoom);
    }

    const size_t pieces = std::min(bricks, c_nMostPieces);
    orv::RecycledReserve(sizeof(cMeshBreak), pieces);
    for (size_t size : {sizeof(cRadialPhysics), sizeof(cFountainPhysics), sizeof(cCollapsPhysics)})
        orv::RecycledReserve(size, pieces);
    orv::RecycledReserve(sizeof(cBall), c_nBalls);
    cBonus::PrepareSpares(this, std::clamp(capsules, c_nLeastCapsules, c_nMostCapsules));
}

orv::string cLevel::TakeSpareLine()
{
    if (m_SpareLines.empty()) return orv::string();
    orv::string line = std::move(m_SpareLines.back());
    m_SpareLines.pop_back();
    return line;
}
