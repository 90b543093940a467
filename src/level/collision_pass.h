#pragma once
// The level's collision pass over its moving and static lists. A uniform grid over the field is its
// broad phase: a mover meets only the candidates whose reach overlaps its own, still in the order of
// the full scan (later movers, then statics, each in list order), so it decides exactly as a pass
// that tests every pair. After a contact it measures again every object still to check, or only the
// parties when both say their responses change no other object (cObject::CollideChangesOnlyParties).
// Its buffers live from pass to pass.
#include <cstddef>
#include <vector>

#include "objects/object.h"

class cLevel;

class cCollisionPass
{
public:
    // For every mover: the nearest hit among its candidates, both responses, then its commit.
    void Run(cLevel& level);
    // The same pass trying every pair: the reference the grid must match.
    static void RunEveryPair(cLevel& level);
    // Room for passes over that many objects, so that objects made in play grow no list.
    void Reserve(size_t objects);

private:
    enum eKind : unsigned char
    {
        e_Absent,     // the null object, or no bounds: never a party
        e_Placed,     // within its box (an empty box meets no placed object)
        e_Everywhere, // its own test reaches beyond its bounds: tried with everything
    };
    // Where a gather finds an entry.
    enum eListing : unsigned char
    {
        e_Unlisted, // nowhere: absent, or an empty box
        e_InCells,  // in the cells of `cells`
        e_InWide,   // in m_Wide: tried everywhere, or a box too wide for cells
        e_InLoose,  // in m_Loose: measured again since the cells were filled and out of its cells
    };
    struct cEntry
    {
        cCollisionReach reach; // as the object told it
        float box[4];  // the reach's box with its corners grown by the largest growth: min x, min y, max x, max y
        int cells[4];  // the cells it is listed in, when in cells: first x, first y, last x, last y
        eKind kind;
        eListing listing;
    };

    // Entries of the movers (0 .. moving - 1), then of the statics, as the lists stand now, and the
    // grid over them.
    void Build(cLevel& level);
    // After a response: the entries of the movers after `mover` and of the statics told again.
    void Refresh(cLevel& level, size_t mover);
    // Entry `e` told again; one that left the cells it is listed in goes to m_Loose. False when the
    // grid must be built again.
    bool Update(cLevel& level, size_t e);
    // The entry as its object stands now, its box grown by m_fGrow.
    void Measure(cLevel& level, size_t e, cEntry& entry) const;
    void Pad(cEntry& entry) const;
    void Fill();
    void Loosen(size_t e);
    // The cell range a box covers, clamped to the grid: a box beyond the field lands on its border.
    void CellRange(const float* box, int* range) const;
    // The candidates of mover i in ascending entry order, which is the full scan's order.
    void Gather(size_t mover);
    // The entries of `list` (ascending) after `mover` that the query box can meet; all tried
    // everywhere when the box is null.
    void GatherListed(const std::vector<unsigned>& list, size_t mover, const float* box);

    std::vector<cEntry> m_Entries;
    size_t m_nMoving = 0;
    size_t m_nStatic = 0;
    float m_fGrow = 0.0f; // the largest growth of a placed entry
    float m_Origin[2] = {0.0f, 0.0f};
    float m_InvCell[2] = {1.0f, 1.0f};
    int m_Cells[2] = {1, 1};
    std::vector<unsigned> m_CellStart; // per cell, its first item; one more at the end
    std::vector<unsigned> m_CellItems; // entry indices, ascending within a cell
    std::vector<unsigned> m_Wide;      // ascending: entries tried everywhere and boxes too wide for cells
    std::vector<unsigned> m_Loose;     // ascending
    std::vector<unsigned> m_Stamp;     // per entry, the last gather that took it
    unsigned m_nGather = 0;
    std::vector<unsigned> m_Candidates;
};
