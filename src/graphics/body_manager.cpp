/*
 * Creates, hands out and frees the single global set of bodies, and prints its bounds as a log
 * table. Creation has to come before any named body is constructed, since those register through
 * the global pointer. Destruction resets that pointer, so the manager can be created again later.
 */
#include "graphics/body_manager.h"

#include "core/log.h"

namespace
{

cBodyManager* g_pBodies = nullptr;

const char* const g_BoundTableLine =
    "  +----+----------------------+----------------------+---------+------+------------------------+\n";

} // namespace

cBodyManager* GetBodies()
{
    return g_pBodies;
}

bool CreateBodyManager()
{
    if (g_pBodies)
    {
        orv::LogText("CreateBodyManager", "Manager already exists\n");
        return false;
    }
    g_pBodies = new cBodyManager();
    // The global pointer must be set by now: the constructor finds the manager through GetBodies
    // and would otherwise log an error and stay unregistered.
    cBody* body = new cBody("unnamed", true);
    new cSphere(body, "unnamed", 10.0f);
    orv::LogText("CreateBodyManager", "Ok\n");
    return true;
}

bool DestroyBodyManager()
{
    if (!g_pBodies)
    {
        orv::LogWarn("DestroyBodyManager", "Manager does not exist\n");
        return false;
    }
    delete g_pBodies;
    g_pBodies = nullptr;
    orv::LogText("DestroyBodyManager", "Ok\n");
    return true;
}

bool cBodyManager::Dump() const
{
    orv::LogPrint("Bounds.\n");
    orv::LogPrint(g_BoundTableLine);
    orv::LogPrint(
        "  |  N |      body name       |      bound name      |   type  | mats |          size          |\n");
    orv::LogPrint(g_BoundTableLine);
    // Numbers the rows across all bodies and ends as the total; a body without bounds adds no row.
    int rows = 0;
    const cBody* fallback = Default();
    for (unsigned slot = 0; slot < Count(); ++slot)
    {
        const cBody* body = Get(slot); // an empty slot yields the default and is skipped with it
        if (body == fallback) continue;
        for (unsigned i = 0; i < body->GetBoundCount(); ++i)
        {
            const cBound& bound = *body->m_Bounds[i];
            const orv::string size = GetBoundSizeText(bound);
            // The body name appears only beside its first bound: with three bounds, the second and
            // third rows leave that column blank.
            const orv::cFormatArg n(rows), bodyName(i == 0 ? body->m_strName.c_str() : ""),
                boundName(bound.m_strName), type(GetBoundTypeName(bound.GetType())),
                mats(static_cast<int>(bound.GetFrameCount())), sizeText(size);
            orv::LogPrint("  | %2i | %20s | %20s | %7s |  %3i | %22s |\n", &n, &bodyName, &boundName, &type,
                          &mats, &sizeText);
            ++rows;
        }
    }
    orv::LogPrint(g_BoundTableLine);
    const orv::cFormatArg count(rows);
    orv::LogPrint("All bounds: %i\n", &count);
    return true;
}
