#include "level/collision_pass.h"

#include <algorithm>
#include <cmath>

#include "core/scalar.h"
#include "level/level.h"
#include "objects/object.h"

namespace
{

// A box covering more cells than this is tried from a list of its own instead of the cells.
constexpr int c_nWideCells = 64;
// Entries out of their cells that gathers try one by one before the cells are filled again.
constexpr size_t c_nLooseMax = 32;
constexpr int c_nMaxCellsPerAxis = 256;
// A reach beyond this from the origin (or not a number) is tried with everything: the grid's sizes
// stay finite.
constexpr float c_fFar = 1e15f;
// Two placed objects meet only when their boxes overlap by this much less; it absorbs the rounding
// between the box and the exact tests.
constexpr float c_fSlack = 1e-3f;

bool Overlap(const float* a, const float* b)
{
    return a[0] <= b[2] + c_fSlack && b[0] <= a[2] + c_fSlack && a[1] <= b[3] + c_fSlack &&
           b[1] <= a[3] + c_fSlack;
}

bool IsEmpty(const float* box)
{
    return box[0] > box[2] || box[1] > box[3];
}

bool IsNear(float value)
{
    return std::fabs(value) <= c_fFar;
}

// A told reach the grid can hold: near the origin, or empty (min above max), which meets no placed
// object.
bool IsPlaceable(const cCollisionReach& reach)
{
    const float* box = reach.box;
    if (IsEmpty(box)) return true;
    return IsNear(box[0]) && IsNear(box[1]) && IsNear(box[2]) && IsNear(box[3]) && IsNear(reach.grow) &&
           IsNear(reach.corner[0]) && IsNear(reach.corner[1]);
}

void Grow(float* into, const float* box)
{
    into[0] = std::min(into[0], box[0]);
    into[1] = std::min(into[1], box[1]);
    into[2] = std::max(into[2], box[2]);
    into[3] = std::max(into[3], box[3]);
}

// One candidate in the full scan's terms: a later mover is tried both ways, the reverse test only
// when the first finds nothing nearer.
void TryCandidate(cLevel& level, cObject* a, cObject* b, bool moving, float& nearest, cObject*& hit)
{
    float distance = 0.0f;
    const bool met = moving ? (level.TestCollision(&distance, nullptr, nullptr, a, b) && distance < nearest) ||
                                  (level.TestCollision(&distance, nullptr, nullptr, b, a) && distance < nearest)
                            : level.TestCollision(&distance, nullptr, nullptr, a, b) && distance < nearest;
    if (!met) return;
    nearest = distance;
    hit = b;
}

void Respond(cObject* a, cObject* hit)
{
    if (hit)
    {
        a->Collide(hit);
        hit->Collide(a);
    }
    a->CommitMove();
}

} // namespace

void cCollisionPass::RunEveryPair(cLevel& level)
{
    cObject* none = level.GetNullObject();
    // Responses may make objects, take them out of the lists or move them between the lists.
    const cIdList::cWalk walkMoving(level.m_Moving);
    const cIdList::cWalk walkStatic(level.m_Static);
    for (size_t i = 0; i < level.m_Moving.size(); ++i)
    {
        cObject* a = level.GetObject(level.m_Moving[i]);
        if (a == none || a->GetBoundCount() == 0) continue;
        float nearest = g_fMaxFloat;
        cObject* hit = nullptr;
        for (size_t k = i + 1; k < level.m_Moving.size(); ++k)
        {
            cObject* b = level.GetObject(level.m_Moving[k]);
            if (b != none && b->GetBoundCount() != 0) TryCandidate(level, a, b, true, nearest, hit);
        }
        for (size_t k = 0; k < level.m_Static.size(); ++k)
        {
            cObject* b = level.GetObject(level.m_Static[k]);
            if (b != none && b->GetBoundCount() != 0) TryCandidate(level, a, b, false, nearest, hit);
        }
        Respond(a, hit);
    }
}

void cCollisionPass::Run(cLevel& level)
{
    cObject* none = level.GetNullObject();
    const cIdList::cWalk walkMoving(level.m_Moving);
    const cIdList::cWalk walkStatic(level.m_Static);
    // Between responses nothing moves but the commits, which only shrink a mover's sweep; a response
    // may move, grow, make or take away anything, so after one the objects still to check are
    // measured again: all of them, or the party still to check when both keep to themselves. Lists
    // that grew (made objects, or objects moved between lists) have the grid built again; places
    // left by objects taken out read as the null object.
    enum
    {
        e_Fresh,
        e_Party,
        e_All,
    } stale = e_Fresh;
    bool built = false;
    size_t party = 0;
    for (size_t i = 0; i < level.m_Moving.size(); ++i)
    {
        if (!built || level.m_Moving.size() != m_nMoving || level.m_Static.size() != m_nStatic)
            Build(level);
        else if (stale == e_All)
            Refresh(level, i - 1);
        else if (stale == e_Party && !Update(level, party))
            Build(level);
        built = true;
        stale = e_Fresh;
        cObject* a = level.GetObject(level.m_Moving[i]);
        if (a == none || a->GetBoundCount() == 0) continue;
        Gather(i);
        float nearest = g_fMaxFloat;
        cObject* hit = nullptr;
        for (unsigned e : m_Candidates)
        {
            const bool moving = e < m_nMoving;
            cObject* b = level.GetObject(moving ? level.m_Moving[e] : level.m_Static[e - m_nMoving]);
            if (b == none || b->GetBoundCount() == 0) continue;
            TryCandidate(level, a, b, moving, nearest, hit);
            if (hit == b) party = e;
        }
        if (hit) stale = a->CollideChangesOnlyParties() && hit->CollideChangesOnlyParties() ? e_Party : e_All;
        Respond(a, hit);
    }
}

void cCollisionPass::Measure(cLevel& level, size_t e, cEntry& entry) const
{
    const bool moving = e < m_nMoving;
    const unsigned id = moving ? level.m_Moving[e] : level.m_Static[e - m_nMoving];
    cObject* object = id != 0 ? level.GetObject(id) : nullptr;
    entry.kind = !object || object == level.GetNullObject() || object->GetBoundCount() == 0 ? e_Absent
                 : object->GetCollisionReach(&entry.reach) && IsPlaceable(entry.reach)    ? e_Placed
                                                                                          : e_Everywhere;
    if (entry.kind == e_Placed)
    {
        Pad(entry);
        return;
    }
    // Only a placed entry's box is read; this one keeps a fixed value to compare.
    entry.box[0] = entry.box[1] = g_fMaxFloat;
    entry.box[2] = entry.box[3] = -g_fMaxFloat;
}

void cCollisionPass::Pad(cEntry& entry) const
{
    const float* box = entry.reach.box;
    const float x = entry.reach.corner[0] * m_fGrow;
    const float y = entry.reach.corner[1] * m_fGrow;
    entry.box[0] = box[0] - x;
    entry.box[1] = box[1] - y;
    entry.box[2] = box[2] + x;
    entry.box[3] = box[3] + y;
}

void cCollisionPass::Build(cLevel& level)
{
    m_nMoving = level.m_Moving.size();
    m_nStatic = level.m_Static.size();
    const size_t count = m_nMoving + m_nStatic;
    m_Entries.resize(count);
    // The field is where the statics stand (the movers' when there are none); movers beyond it fall
    // on its border cells.
    float field[4] = {g_fMaxFloat, g_fMaxFloat, -g_fMaxFloat, -g_fMaxFloat};
    float moversField[4] = {g_fMaxFloat, g_fMaxFloat, -g_fMaxFloat, -g_fMaxFloat};
    double sizes = 0.0;
    unsigned placed = 0;
    m_fGrow = 0.0f;
    for (size_t e = 0; e < count; ++e)
    {
        Measure(level, e, m_Entries[e]);
        if (m_Entries[e].kind == e_Placed) m_fGrow = std::max(m_fGrow, m_Entries[e].reach.grow);
    }
    for (size_t e = 0; e < count; ++e)
    {
        cEntry& entry = m_Entries[e];
        if (entry.kind != e_Placed) continue;
        Pad(entry);
        if (IsEmpty(entry.box)) continue;
        Grow(e < m_nMoving ? moversField : field, entry.box);
        sizes += static_cast<double>(std::max(entry.box[2] - entry.box[0], entry.box[3] - entry.box[1]));
        ++placed;
    }
    if (IsEmpty(field)) std::copy(moversField, moversField + 4, field);
    if (IsEmpty(field)) field[0] = field[1] = field[2] = field[3] = 0.0f;

    // Cells about the size of an object, and about as many as there are objects.
    const float width = std::max(field[2] - field[0], 1e-3f);
    const float height = std::max(field[3] - field[1], 1e-3f);
    // In double: the product of two far sizes would not fit a float.
    const double n = static_cast<double>(std::max(placed, 1u));
    const double cell = std::max(std::sqrt(static_cast<double>(width) * height / n), sizes / n);
    m_Cells[0] = static_cast<int>(std::clamp(std::ceil(width / cell), 1.0, static_cast<double>(c_nMaxCellsPerAxis)));
    m_Cells[1] = static_cast<int>(std::clamp(std::ceil(height / cell), 1.0, static_cast<double>(c_nMaxCellsPerAxis)));
    m_Origin[0] = field[0];
    m_Origin[1] = field[1];
    m_InvCell[0] = static_cast<float>(m_Cells[0]) / width;
    m_InvCell[1] = static_cast<float>(m_Cells[1]) / height;
    Fill();
}

void cCollisionPass::Refresh(cLevel& level, size_t mover)
{
    for (size_t e = mover + 1; e < m_Entries.size(); ++e)
        if (!Update(level, e))
        {
            Build(level);
            return;
        }
}

bool cCollisionPass::Update(cLevel& level, size_t e)
{
    cEntry now;
    Measure(level, e, now);
    // Every turned box reaches further now.
    if (now.kind == e_Placed && now.reach.grow > m_fGrow) return false;
    cEntry& entry = m_Entries[e];
    entry.reach = now.reach;
    if (now.kind == entry.kind && std::equal(now.box, now.box + 4, entry.box)) return true;
    entry.kind = now.kind;
    std::copy(now.box, now.box + 4, entry.box);
    const bool meets = entry.kind == e_Everywhere || (entry.kind == e_Placed && !IsEmpty(entry.box));
    bool stays = true;
    if (entry.listing == e_Unlisted)
    {
        stays = !meets;
    }
    else if (entry.listing == e_InCells)
    {
        // Listed in more cells than it covers now costs a box test at most.
        int cells[4];
        CellRange(entry.box, cells);
        stays = !meets || (entry.kind == e_Placed && cells[0] >= entry.cells[0] && cells[1] >= entry.cells[1] &&
                           cells[2] <= entry.cells[2] && cells[3] <= entry.cells[3]);
    }
    // The wide and loose lists are tried by the box as it stands.
    if (!stays) Loosen(e);
    return true;
}

void cCollisionPass::Loosen(size_t e)
{
    if (m_Loose.size() >= c_nLooseMax)
    {
        Fill();
        return;
    }
    m_Entries[e].listing = e_InLoose;
    const unsigned item = static_cast<unsigned>(e);
    m_Loose.insert(std::upper_bound(m_Loose.begin(), m_Loose.end(), item), item);
}

void cCollisionPass::Fill()
{
    const size_t count = m_Entries.size();
    m_Wide.clear();
    m_Loose.clear();
    // Counted first, then filled in entry order, so that every cell lists its entries ascending.
    const size_t cells = static_cast<size_t>(m_Cells[0]) * static_cast<size_t>(m_Cells[1]);
    m_CellStart.assign(cells + 1, 0u);
    for (size_t e = 0; e < count; ++e)
    {
        cEntry& entry = m_Entries[e];
        entry.listing = e_Unlisted;
        if (entry.kind == e_Absent || (entry.kind == e_Placed && IsEmpty(entry.box))) continue;
        if (entry.kind == e_Placed)
        {
            const int* range = entry.cells;
            CellRange(entry.box, entry.cells);
            const int covered = (range[2] - range[0] + 1) * (range[3] - range[1] + 1);
            if (covered <= c_nWideCells)
            {
                entry.listing = e_InCells;
                for (int y = range[1]; y <= range[3]; ++y)
                    for (int x = range[0]; x <= range[2]; ++x)
                        ++m_CellStart[static_cast<size_t>(y) * static_cast<size_t>(m_Cells[0]) + static_cast<size_t>(x) + 1];
                continue;
            }
        }
        entry.listing = e_InWide;
        m_Wide.push_back(static_cast<unsigned>(e));
    }
    for (size_t c = 0; c < cells; ++c)
        m_CellStart[c + 1] += m_CellStart[c];
    m_CellItems.resize(m_CellStart[cells]);
    // m_Stamp doubles as each cell's fill position here; gathers start counting afresh below.
    m_Stamp.assign(std::max(count, cells), 0u);
    for (size_t e = 0; e < count; ++e)
    {
        const cEntry& entry = m_Entries[e];
        if (entry.listing != e_InCells) continue;
        const int* range = entry.cells;
        for (int y = range[1]; y <= range[3]; ++y)
            for (int x = range[0]; x <= range[2]; ++x)
            {
                const size_t c = static_cast<size_t>(y) * static_cast<size_t>(m_Cells[0]) + static_cast<size_t>(x);
                m_CellItems[m_CellStart[c] + m_Stamp[c]++] = static_cast<unsigned>(e);
            }
    }
    std::fill(m_Stamp.begin(), m_Stamp.end(), 0u);
    m_nGather = 0;
}

void cCollisionPass::CellRange(const float* box, int* range) const
{
    for (int axis = 0; axis < 2; ++axis)
    {
        const float last = static_cast<float>(m_Cells[axis] - 1);
        const float lo = std::clamp(std::floor((box[axis] - m_Origin[axis]) * m_InvCell[axis]), 0.0f, last);
        const float hi = std::clamp(std::floor((box[axis + 2] - m_Origin[axis]) * m_InvCell[axis]), 0.0f, last);
        range[axis] = static_cast<int>(lo);
        range[axis + 2] = static_cast<int>(hi);
    }
}

void cCollisionPass::Gather(size_t mover)
{
    m_Candidates.clear();
    const cEntry& query = m_Entries[mover];
    const size_t count = m_Entries.size();
    if (query.kind != e_Placed)
    {
        for (size_t e = mover + 1; e < count; ++e)
            if (m_Entries[e].kind != e_Absent) m_Candidates.push_back(static_cast<unsigned>(e));
        return;
    }
    if (IsEmpty(query.box))
    {
        // It meets no placed object; only those tried everywhere remain.
        GatherListed(m_Wide, mover, nullptr);
        GatherListed(m_Loose, mover, nullptr);
        std::sort(m_Candidates.begin(), m_Candidates.end());
        return;
    }
    if (++m_nGather == 0)
    {
        std::fill(m_Stamp.begin(), m_Stamp.end(), 0u);
        m_nGather = 1;
    }
    // The slack reaches into a neighbouring cell when a box ends at a cell's edge.
    const float wide[4] = {query.box[0] - c_fSlack, query.box[1] - c_fSlack, query.box[2] + c_fSlack,
                           query.box[3] + c_fSlack};
    int range[4];
    CellRange(wide, range);
    for (int y = range[1]; y <= range[3]; ++y)
        for (int x = range[0]; x <= range[2]; ++x)
        {
            const size_t c = static_cast<size_t>(y) * static_cast<size_t>(m_Cells[0]) + static_cast<size_t>(x);
            for (unsigned k = m_CellStart[c]; k < m_CellStart[c + 1]; ++k)
            {
                const unsigned e = m_CellItems[k];
                if (e <= mover || m_Stamp[e] == m_nGather) continue;
                m_Stamp[e] = m_nGather;
                // An entry out of its cells since they were filled is found in m_Loose instead.
                const cEntry& entry = m_Entries[e];
                if (entry.listing == e_InCells && Overlap(query.box, entry.box)) m_Candidates.push_back(e);
            }
        }
    GatherListed(m_Wide, mover, query.box);
    GatherListed(m_Loose, mover, query.box);
    std::sort(m_Candidates.begin(), m_Candidates.end());
}

void cCollisionPass::GatherListed(const std::vector<unsigned>& list, size_t mover, const float* box)
{
    for (auto it = std::upper_bound(list.begin(), list.end(), static_cast<unsigned>(mover)); it != list.end(); ++it)
    {
        const cEntry& entry = m_Entries[*it];
        if (entry.kind == e_Everywhere || (box && entry.kind == e_Placed && Overlap(box, entry.box)))
            m_Candidates.push_back(*it);
    }
}

void cCollisionPass::Reserve(size_t objects)
{
    m_Entries.reserve(objects);
    // A listed box covers at most c_nWideCells cells.
    m_CellItems.reserve(objects * c_nWideCells);
    for (std::vector<unsigned>* list : {&m_Wide, &m_Loose, &m_Candidates})
        list->reserve(objects);
    m_Stamp.reserve(objects);
}
