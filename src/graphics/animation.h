#pragma once
// Animation sets: named tracks that play runs of the per-frame placements of a model's surfaces and
// bounds. The manager holds one set per model; level objects copy it and play their copy.
#include <list>
#include <vector>

#include "core/container.h"
#include "core/frame_counter.h"
#include "core/string.h"

class cAnimations
{
public:
    // A track: per driven surface or bound, the frame it shows at the track's frame 0 (-1: not driven).
    class cNode
    {
    public:
        // Both look the surface (bound) up in the mesh (body) of the node's mesh name; on failure they
        // warn and change nothing. They return the node so that script calls chain.
        cNode& AddSurface(const orv::string& surfaceName, int startFrame);
        cNode& AddBound(const orv::string& boundName, int startFrame);

        orv::string m_strName;
        std::vector<int> m_SurfaceStarts;
        std::vector<int> m_BoundStarts;
        cFrameCounter m_Counter;
        // The set that made the node; its surfaces and bounds are looked up under this name.
        orv::string m_strMeshName;
    };

    // Unnamed and unregistered: the form level objects hold by value.
    cAnimations() = default;
    // Registers the set with the animation manager, which then owns it (so it must be made with new),
    // and sizes the frame vectors to the mesh and body of the same name.
    cAnimations(const orv::string& name, bool asDefault);

    // Appends a stopped track of that many frames at 30 frames per second. The reference stays valid
    // while more tracks are added (the list never moves its nodes).
    cNode& Create(const orv::string& name, int frameCount);

    bool HasAnimation(const orv::string& name) const;
    // Mode is one of cFrameCounter::eMode; other values are stored without a reset.
    void Play(const orv::string& name, int mode, bool rewind);
    void Stop(const orv::string& name);
    bool IsPlaying(const orv::string& name) const;
    // Advances every track; a track that stepped sets the frames of what it drives.
    void Update(float dt);

    // The first track of that name, or null.
    cNode* FindNode(const orv::string& name);
    const cNode* FindNode(const orv::string& name) const;

    orv::string m_strName;
    std::list<cNode> m_Nodes;
    // The current frame of each surface of the mesh and each bound of the body of the same name.
    std::vector<int> m_SurfaceFrames;
    std::vector<int> m_BoundFrames;
};

class cAnimationManager : public orv::cContainerPtr<cAnimations>
{
public:
    cAnimationManager() : orv::cContainerPtr<cAnimations>(50) {}

    // Writes the table of every driven surface and bound of every set but the default; always true.
    bool Dump() const;
};

// Make and free the one manager with its default set "unnamed"; false (and a log line) when it already
// exists or does not exist.
bool CreateAnimationManager();
bool DestroyAnimationManager();
// Null before CreateAnimationManager.
cAnimationManager* GetAnimations();
