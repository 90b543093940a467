// Bosses from their theme ids, and their places along the top of the outline.
#include <algorithm>

#include "core/log.h"
#include "graphics/mesh.h"
#include "level/level.h"
#include "objects/boss_kinds.h"
#include "objects/object.h"
#include "objects/robot.h"

namespace
{

// The boss ids a theme may name, each with the class it makes.
struct cBossId
{
    const char* id;
    const char* className;
};
const cBossId s_BossKinds[] = {
    {"01", "cBoss01"},   {"011", "cBoss011"}, {"012", "cBoss012"}, {"02", "cBoss02"},
    {"021", "cBoss021"}, {"022", "cBoss022"}, {"03", "cBoss03"},   {"031", "cBoss031"},
    {"032", "cBoss032"}, {"04", "cBoss04"},   {"05", "cBoss05"},
};

// The height bosses stand at.
constexpr float c_fBossHeight = 15.0f;

// The reach of a boss about its centre: the bounding sphere of its mesh, as its patrol keeps it
// inside the outline by.
float BossRadius(cObject* boss)
{
    const cRobot* robot = dynamic_cast<cRobot*>(boss);
    const cMesh* mesh = robot ? robot->GetMesh() : nullptr;
    return mesh ? mesh->m_fRadius : 0.0f;
}

} // namespace

const char* GetBossClass(const orv::string& id)
{
    for (const cBossId& kind : s_BossKinds)
        if (id == kind.id) return kind.className;
    return nullptr;
}

std::vector<orv::string> GetBossIds()
{
    std::vector<orv::string> ids;
    for (const cBossId& kind : s_BossKinds)
        ids.push_back(kind.id);
    return ids;
}

int cLevel::AddBoss(const orv::string& id)
{
    if (!GetBossClass(id)) return 0;
    cBoss* boss = CreateBoss(this, id);
    if (!boss) return 0;
    ++m_BossCount;
    m_BossStrength += boss->GetStrength();
    return static_cast<int>(boss->GetId());
}

void cLevel::PlaceBosses()
{
    if (!IsBossLevel()) return;
    std::vector<cObject*> bosses;
    cObject* none = GetNullObject();
    for (cObject* o = FindFirst(cObject::e_Boss); o != none; o = FindNext())
        bosses.push_back(o);
    if (bosses.empty()) return;
    const vec3 centre(0.0f, c_fBossHeight, 0.0f);
    float d1 = 0.0f, d2 = 0.0f;
    if (!IntersectWall(&d1, centre, vec3(-1.0f, 0.0f, 0.0f))) return;
    if (!IntersectWall(&d2, centre, vec3(1.0f, 0.0f, 0.0f))) return;
    const float left = BossRadius(bosses.front()) - d1;
    const float right = d2 - BossRadius(bosses.back());
    const size_t n = bosses.size();
    if (n == 1)
    {
        bosses[0]->SetPosXYZ((left + right) * 0.5f, c_fBossHeight, 0.0f);
        return;
    }
    const float step = (right - left) / static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i)
        bosses[i]->SetPosXYZ(left + static_cast<float>(i) * step, c_fBossHeight, 0.0f);
}
