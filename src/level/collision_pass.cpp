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
constexpr int c_nMaxCellsPerAxis = 256;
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
    // may move, grow, make or take away anything, so the grid is built again after one.
    bool built = false;
    bool stale = false;
    for (size_t i = 0; i < level.m_Moving.size(); ++i)
    {
        if (!built || level.m_Moving.size() != m_nMoving || level.m_Static.size() != m_nStatic)
            Build(level);
        else if (stale)
            Refresh(level, i - 1);
        built = true;
        stale = false;
        cObject* a = level.GetObject(level.m_Moving[i]);
        if (a == none || a->GetBoundCount() == 0) continue;
        Gather(i);
        float nearest = g_fMaxFloat;
        cObject* hit = nullptr;
        for (unsigned e : m_Candidates)
        {
            const bool moving = e < m_nMoving;
            cObject* b = level.GetObject(moving ? level.m_Moving[e] : level.m_Static[e - m_nMoving]);
            if (b != none && b->GetBoundCount() != 0) TryCandidate(level, a, b, moving, nearest, hit);
        }
        Respond(a, hit);
        stale = hit != nullptr;
    }
}

void cCollisionPass::Measure(cLevel& level, size_t e, cEntry& entry) const
{
    const bool moving = e < m_nMoving;
    const unsigned id = moving ? level.m_Moving[e] : level.m_Static[e - m_nMoving];
    cObject* object = id != 0 ? level.GetObject(id) : nullptr;
    if (!object || object == level.GetNullObject() || object->GetBoundCount() == 0)
    {
        entry.kind = e_Absent;
        return;
    }
    entry.kind = object->GetCollisionReach(&entry.reach) ? e_Placed : e_Everywhere;
    Pad(entry);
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
    float sizes = 0.0f;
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
        Pad(entry);
        if (entry.kind != e_Placed || IsEmpty(entry.box)) continue;
        Grow(e < m_nMoving ? moversField : field, entry.box);
        sizes += std::max(entry.box[2] - entry.box[0], entry.box[3] - entry.box[1]);
        ++placed;
    }
    if (IsEmpty(field)) std::copy(moversField, moversField + 4, field);
    if (IsEmpty(field)) field[0] = field[1] = field[2] = field[3] = 0.0f;

    // Cells about the size of an object, and about as many as there are objects.
    const float width = std::max(field[2] - field[0], 1e-3f);
    const float height = std::max(field[3] - field[1], 1e-3f);
    const float n = static_cast<float>(std::max(placed, 1u));
    const float cell = std::max(std::sqrt(width * height / n), sizes / n);
    m_Cells[0] = static_cast<int>(std::clamp(std::ceil(width / cell), 1.0f, static_cast<float>(c_nMaxCellsPerAxis)));
    m_Cells[1] = static_cast<int>(std::clamp(std::ceil(height / cell), 1.0f, static_cast<float>(c_nMaxCellsPerAxis)));
    m_Origin[0] = field[0];
    m_Origin[1] = field[1];
    m_InvCell[0] = static_cast<float>(m_Cells[0]) / width;
    m_InvCell[1] = static_cast<float>(m_Cells[1]) / height;
    Fill();
}

void cCollisionPass::Refresh(cLevel& level, size_t mover)
{
    bool changed = false;
    cEntry now;
    for (size_t e = mover + 1; e < m_Entries.size(); ++e)
    {
        cEntry& entry = m_Entries[e];
        Measure(level, e, now);
        if (now.kind == e_Placed && now.reach.grow > m_fGrow)
        {
            // Every turned box reaches further now.
            Build(level);
            return;
        }
        entry.reach = now.reach;
        if (now.kind == entry.kind && (now.kind != e_Placed || std::equal(now.box, now.box + 4, entry.box))) continue;
        if (now.kind == e_Placed && entry.kind == e_Placed && entry.listed && !IsEmpty(now.box))
        {
            // Listed in more cells than it covers now costs a box test at most.
            int cells[4];
            CellRange(now.box, cells);
            if (cells[0] >= entry.cells[0] && cells[1] >= entry.cells[1] && cells[2] <= entry.cells[2] &&
                cells[3] <= entry.cells[3])
            {
                std::copy(now.box, now.box + 4, entry.box);
                continue;
            }
        }
        std::copy(now.box, now.box + 4, entry.box);
        entry.kind = now.kind;
        changed = true;
    }
    if (changed) Fill();
}

void cCollisionPass::Fill()
{
    const size_t count = m_Entries.size();
    m_Unbounded.clear();
    // Counted first, then filled in entry order, so that every cell lists its entries ascending.
    const size_t cells = static_cast<size_t>(m_Cells[0]) * static_cast<size_t>(m_Cells[1]);
    m_CellStart.assign(cells + 1, 0u);
    for (size_t e = 0; e < count; ++e)
    {
        cEntry& entry = m_Entries[e];
        entry.listed = false;
        if (entry.kind == e_Absent || (entry.kind == e_Placed && IsEmpty(entry.box))) continue;
        if (entry.kind == e_Placed)
        {
            const int* range = entry.cells;
            CellRange(entry.box, entry.cells);
            const int covered = (range[2] - range[0] + 1) * (range[3] - range[1] + 1);
            if (covered <= c_nWideCells)
            {
                entry.listed = true;
                for (int y = range[1]; y <= range[3]; ++y)
                    for (int x = range[0]; x <= range[2]; ++x)
                        ++m_CellStart[static_cast<size_t>(y) * static_cast<size_t>(m_Cells[0]) + static_cast<size_t>(x) + 1];
                continue;
            }
        }
        m_Unbounded.push_back(static_cast<unsigned>(e));
    }
    for (size_t c = 0; c < cells; ++c)
        m_CellStart[c + 1] += m_CellStart[c];
    m_CellItems.resize(m_CellStart[cells]);
    // m_Stamp doubles as each cell's fill position here; gathers start counting afresh below.
    m_Stamp.assign(std::max(count, cells), 0u);
    for (size_t e = 0; e < count; ++e)
    {
        const cEntry& entry = m_Entries[e];
        if (!entry.listed) continue;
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
        for (unsigned e : m_Unbounded)
            if (e > mover && m_Entries[e].kind == e_Everywhere) m_Candidates.push_back(e);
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
                if (Overlap(query.box, m_Entries[e].box)) m_Candidates.push_back(e);
            }
        }
    for (unsigned e : m_Unbounded)
        if (e > mover && (m_Entries[e].kind == e_Everywhere || Overlap(query.box, m_Entries[e].box)))
            m_Candidates.push_back(e);
    std::sort(m_Candidates.begin(), m_Candidates.end());
}
