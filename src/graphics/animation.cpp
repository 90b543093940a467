/*
 * Plays named frame tracks over the surfaces of a mesh and the bounds of a body that carry the
 * set's name. Create adds a node with its own counter, AddSurface and AddBound give it start
 * frames by index, and Play sets a mode. Update then advances the counters and writes start plus
 * current frame into the set's two frame vectors. One global manager takes the sets in as they are
 * constructed, so it has to exist first; Dump lists them as a table.
 */
#include "graphics/animation.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/log.h"
#include "graphics/body_manager.h"
#include "graphics/mesh_manager.h"

namespace
{

cAnimationManager* g_pAnimations = nullptr;

// 1/30 s as the tracks have always used it.
constexpr float c_FramePeriod = 0.033333335f;

// The mesh (body) of that name, or null when the manager lacks it or gives its default.
const cMesh* FindMesh(const orv::string& name)
{
    const cMeshManager* meshes = GetMeshes();
    if (!meshes) return nullptr;
    const unsigned slot = meshes->Find(name);
    return slot ? meshes->GetAt(slot) : nullptr;
}

const cBody* FindBody(const orv::string& name)
{
    const cBodyManager* bodies = GetBodies();
    if (!bodies) return nullptr;
    const unsigned slot = bodies->Find(name);
    return slot ? bodies->GetAt(slot) : nullptr;
}

// Fills the gap with -1, the mark for not driven: start 8 at index 2 of an empty vector gives -1,
// -1, 8. A second start for the same index replaces the first.
void SetStart(std::vector<int>& starts, int index, int startFrame)
{
    if (starts.size() < static_cast<size_t>(index) + 1) starts.resize(static_cast<size_t>(index) + 1, -1);
    starts[static_cast<size_t>(index)] = startFrame;
}

// Frames of what a track drives; starts beyond the frame vector (a mesh or body registered after the
// set was made) drive nothing.
void Drive(std::vector<int>& frames, const std::vector<int>& starts, int frame)
{
    // Either vector can be the shorter: starts ends at the highest index added, and frames is
    // empty for a set without a mesh. With start 8 and frame 3 the entry becomes 11; entries at -1
    // are left for other nodes.
    const size_t n = std::min(frames.size(), starts.size());
    for (size_t j = 0; j < n; ++j)
        if (starts[j] >= 0) frames[j] = starts[j] + frame;
}

} // namespace

cAnimations::cAnimations(const orv::string& name, bool asDefault) : m_strName(name)
{
    if (!g_pAnimations)
    {
        // Nobody would own the set; it stays a plain set of its creator.
        orv::LogError("cAnimations", "animation manager does not exist: %s\n", name);
        return;
    }
    // On 0 the frame vectors stay empty; nodes can still be created and played, but drive nothing.
    if (g_pAnimations->Add(this, asDefault) == 0) return;
    // Without a mesh the body is not looked at either, so the bounds get no frames.
    const cMesh* mesh = FindMesh(name);
    if (!mesh)
    {
        orv::LogWarn("cAnimations", "constructor: mesh not found %s\n", name);
        return;
    }
    m_SurfaceFrames.assign(mesh->GetSurfaceCount(), 0);
    if (const cBody* body = FindBody(name)) m_BoundFrames.assign(body->GetBoundCount(), 0);
}

cAnimations::cNode& cAnimations::Create(const orv::string& name, int frameCount)
{
    // No check for a name already used: FindNode gives the first match, so Play and Stop do not
    // reach a later node of that name.
    m_Nodes.emplace_back();
    cNode& node = m_Nodes.back();
    node.m_strName = name;
    // AddSurface and AddBound run on the node alone and look up the mesh and body by this name.
    node.m_strMeshName = m_strName;
    cFrameCounter& c = node.m_Counter;
    c.m_nMode = cFrameCounter::e_fcNone;
    c.m_nFrame = 0;
    c.m_nFrameCount = frameCount;
    c.m_fElapsed = 0.0f;
    c.m_fFramePeriod = c_FramePeriod;
    c.m_nStep = 1;
    c.Reset(cFrameCounter::e_fcNone, true);
    return node;
}

// Returns the node on failure too, so calls can be chained; a failed one logs a warning and leaves
// the starts as they were.
cAnimations::cNode& cAnimations::cNode::AddSurface(const orv::string& surfaceName, int startFrame)
{
    const cMesh* mesh = FindMesh(m_strMeshName);
    if (!mesh)
    {
        orv::LogWarn("cAnimations::cNode", "AddSurface: mesh not found %s\n", m_strMeshName);
        return *this;
    }
    const int i = mesh->FindSurface(surfaceName);
    // Must stop here: SetStart casts the index to size_t, where -1 plus 1 wraps to 0, so the
    // vector would not grow and the write would land outside it.
    if (i < 0)
    {
        orv::LogWarn("cAnimations::cNode", "AddSurface: surface %s not found in mesh %s\n", surfaceName,
                     m_strMeshName);
        return *this;
    }
    SetStart(m_SurfaceStarts, i, startFrame);
    return *this;
}

cAnimations::cNode& cAnimations::cNode::AddBound(const orv::string& boundName, int startFrame)
{
    const cBody* body = FindBody(m_strMeshName);
    if (!body)
    {
        orv::LogWarn("cAnimations::cNode", "AddBound: body not found %s\n", m_strMeshName);
        return *this;
    }
    const int i = body->FindBound(boundName);
    if (i < 0)
    {
        orv::LogWarn("cAnimations::cNode", "AddBound: bound %s not found in body %s\n", boundName,
                     m_strMeshName);
        return *this;
    }
    SetStart(m_BoundStarts, i, startFrame);
    return *this;
}

cAnimations::cNode* cAnimations::FindNode(const orv::string& name)
{
    for (cNode& node : m_Nodes)
        if (node.m_strName == name) return &node;
    return nullptr;
}

const cAnimations::cNode* cAnimations::FindNode(const orv::string& name) const
{
    return const_cast<cAnimations*>(this)->FindNode(name);
}

bool cAnimations::HasAnimation(const orv::string& name) const
{
    return FindNode(name) != nullptr;
}

// Writes no frames itself: the vectors follow at the next Update in which the node's counter
// returns nonzero.
void cAnimations::Play(const orv::string& name, int mode, bool rewind)
{
    cNode* node = FindNode(name);
    if (!node)
    {
        orv::LogWarn("cAnimations", "Play: animation not found: %s\n", name);
        return;
    }
    node->m_Counter.m_nMode = mode;
    // A mode outside this range is stored but skips Reset, so `rewind` has no effect then.
    if (mode >= cFrameCounter::e_fcNone && mode <= cFrameCounter::e_fcPingPong)
        node->m_Counter.Reset(mode, rewind);
}

void cAnimations::Stop(const orv::string& name)
{
    cNode* node = FindNode(name);
    if (!node)
    {
        orv::LogWarn("cAnimations", "Stop: animation not found: %s\n", name);
        return;
    }
    node->m_Counter.m_nMode = cFrameCounter::e_fcNone;
    node->m_Counter.Reset(cFrameCounter::e_fcNone, false);
}

// An unknown name counts as not playing and logs nothing, unlike in Play and Stop.
bool cAnimations::IsPlaying(const orv::string& name) const
{
    const cNode* node = FindNode(name);
    return node && node->m_Counter.m_nMode != cFrameCounter::e_fcNone;
}

void cAnimations::Update(float dt)
{
    for (cNode& node : m_Nodes)
    {
        // 0 leaves the vectors as they are. When two nodes with the same surface both advance, the
        // later one in m_Nodes wins, having written last.
        if (node.m_Counter.Update(dt) == 0) continue;
        Drive(m_SurfaceFrames, node.m_SurfaceStarts, node.m_Counter.m_nFrame);
        Drive(m_BoundFrames, node.m_BoundStarts, node.m_Counter.m_nFrame);
    }
}

cAnimationManager* GetAnimations()
{
    return g_pAnimations;
}

bool CreateAnimationManager()
{
    if (g_pAnimations)
    {
        orv::LogText("CreateAnimationManager", "Manager already exists\n");
        return false;
    }
    g_pAnimations = new cAnimationManager();
    // Needs the global set by the line before, since the constructor registers the set there; that
    // is why the pointer is not kept here.
    new cAnimations("unnamed", true);
    orv::LogText("CreateAnimationManager", "Ok\n");
    return true;
}

bool DestroyAnimationManager()
{
    if (!g_pAnimations)
    {
        orv::LogWarn("DestroyAnimationManager", "Manager does not exist\n");
        return false;
    }
    // The global still points at the manager while its destructor runs; pointers got earlier from
    // GetAnimations dangle afterwards.
    delete g_pAnimations;
    g_pAnimations = nullptr;
    orv::LogText("DestroyAnimationManager", "Ok\n");
    return true;
}

namespace
{

const char* const c_AnimationLine =
    "  +-----+----------------------+----------------------+------------------------+-------+\n";

// One row per driven entry of `starts`; the set's number and name go on its very first row only, the
// node's name on the node's first row.
void DumpStarts(const std::vector<int>& starts, const char* suffix, bool& firstOfSet, bool& firstOfNode,
                const orv::string& number, const cAnimations& set, const cAnimations::cNode& node,
                const cMesh* mesh, const cBody* body)
{
    for (size_t i = 0; i < starts.size(); ++i)
    {
        if (starts[i] < 0) continue;
        orv::string what = "unknown";
        // The callers pass a mesh or a body, not both, so the two names cannot overwrite each
        // other; an index past the current list stays "unknown".
        if (mesh && i < mesh->m_Surfaces.size()) what = mesh->m_Surfaces[i].m_strName;
        if (body && i < body->m_Bounds.size()) what = body->m_Bounds[i]->m_strName;
        what += suffix;
        const orv::cFormatArg m(firstOfSet ? number.c_str() : ""),
            name(firstOfSet ? set.m_strName.c_str() : ""),
            nodeName(firstOfNode ? node.m_strName.c_str() : ""), entry(what), start(starts[i]);
        orv::LogPrint("  | %3s | %20s | %20s | %22s | %5i |\n", &m, &name, &nodeName, &entry, &start);
        // Both flags are the caller's: a surface row here also blanks the columns for the bound
        // rows that follow.
        firstOfSet = firstOfNode = false;
    }
}

} // namespace

bool cAnimationManager::Dump() const
{
    orv::LogPrint("Animations.\n");
    orv::LogPrint(c_AnimationLine);
    orv::LogPrint(
        "  |  N  |       animated       |         node         |      surface/bound     | start |\n");
    orv::LogPrint(c_AnimationLine);
    int sets = 0, nodes = 0;
    const cAnimations* fallback = Default();
    for (unsigned slot = 1; slot < Count(); ++slot)
    {
        const cAnimations* set = Get(slot); // an empty slot yields the default and is skipped with it
        if (set == fallback) continue;
        // Counts the sets listed, not slots: with slots 1 and 3 filled and 2 empty the numbers are
        // 1 and 2.
        ++sets;
        nodes += static_cast<int>(set->m_Nodes.size());
        const orv::string number = std::to_string(sets);
        const cMesh* mesh = FindMesh(set->m_strName);
        const cBody* body = FindBody(set->m_strName);
        // The set's number and name go on the first row of its first node, and only there.
        bool firstOfSet = true;
        for (auto it = set->m_Nodes.begin(); it != set->m_Nodes.end(); ++it)
        {
            bool firstOfNode = true;
            if (mesh)
                DumpStarts(it->m_SurfaceStarts, "(s)", firstOfSet, firstOfNode, number, *set, *it, mesh,
                           nullptr);
            if (body)
                DumpStarts(it->m_BoundStarts, "(b)", firstOfSet, firstOfNode, number, *set, *it, nullptr,
                           body);
            if (it == set->m_Nodes.begin()) firstOfSet = false;
            if (std::next(it) != set->m_Nodes.end())
                orv::LogPrint("  |     |                      "
                              "+----------------------+------------------------+-------+\n");
        }
    }
    orv::LogPrint(c_AnimationLine);
    const orv::cFormatArg s(sets), n(nodes);
    orv::LogPrint("All animated models: %i, all animations: %i\n", &s, &n);
    return true;
}
