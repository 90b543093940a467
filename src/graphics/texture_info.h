#pragma once
// Texture infos: how a texture (an atlas) is cut into named runs of frames with a frame rate.
#include <vector>

#include "core/container.h"
#include "core/rect.h"
#include "core/string.h"

class cTextureInfo
{
public:
    struct cNode
    {
        orv::string m_strName;
        // Sub-rectangles in texture coordinates, in the order generated.
        std::vector<rectf> m_Frames;
        float m_fFramesPerSecond = 30.0f;
    };

    // More than any atlas has; columns and rows come from scripts and size an allocation.
    static constexpr int e_MaxColumns = 256;
    static constexpr int e_MaxRows = 256;

    // Registers the info with the texture-info manager, which then owns it (so it must be made with new);
    // the name is that of the texture it describes.
    cTextureInfo(const orv::string& name, bool asDefault);

    // Cuts r (texture coordinates) into columns x rows frames, row 0 at the top of r; returns the
    // new node's index.
    int AddNode(const orv::string& name, const rectf& r, int columns, int rows, float framesPerSecond);
    // The same with a rectangle in pixels of the texture named like this info; without that texture
    // the node is one whole-texture frame at 30 frames per second.
    int AddNode(const orv::string& name, const recti& pixels, int columns, int rows, float framesPerSecond);

    // The first node, or a shared default node of one whole-texture frame when there is none.
    const cNode& GetNode() const;
    unsigned GetNodeCount() const { return static_cast<unsigned>(m_Nodes.size()); }

    orv::string m_strName;
    std::vector<cNode> m_Nodes;
};

class cTextureInfos : public orv::cContainerPtr<cTextureInfo>
{
public:
    cTextureInfos() : orv::cContainerPtr<cTextureInfo>(100) {}
};

// The one manager with its default info "unnamed"; a second creation warns and changes nothing.
void CreateTextureInfos();
void DestroyTextureInfos();
// Null before CreateTextureInfos.
cTextureInfos* GetTextureInfos();
