/*
 * Cuts a texture into named grids of frames in texture coordinates and keeps the infos in one
 * global manager. A pixel rectangle is divided by the size of the texture named like the info,
 * then takes the same path as one in texture coordinates, where the counts are capped and the
 * frames generated. The manager has to exist before an info is constructed, because the
 * constructor registers the object there.
 */
#include "graphics/texture_info.h"

#include "core/log.h"
#include "graphics/texture.h"

namespace
{

cTextureInfos* g_pTextureInfos = nullptr;

const rectf c_WholeTexture(0.0f, 0.0f, 1.0f, 1.0f);

// Brings a count into 1 to limit. 0 or -3 quietly becomes 1, which keeps AddNode from dividing by
// zero; 300 columns become 256 with a warning.
int Capped(int n, int limit, const char* what, const orv::string& node)
{
    if (n < 1) return 1;
    if (n > limit)
    {
        orv::LogWarn("cTextureInfo", "[AddNode] Too many %s (%i) in node %s, using %i\n", what, n, node,
                     limit);
        return limit;
    }
    return n;
}

} // namespace

cTextureInfo::cTextureInfo(const orv::string& name, bool asDefault) : m_strName(name)
{
    if (!g_pTextureInfos)
    {
        // Nobody would own the info; it stays a plain object of its creator.
        orv::LogError("cTextureInfo", "texture-info manager does not exist: %s\n", name);
        return;
    }
    g_pTextureInfos->Add(this, asDefault);
}

int cTextureInfo::AddNode(const orv::string& name, const rectf& r, int columns, int rows,
                          float framesPerSecond)
{
    columns = Capped(columns, e_MaxColumns, "columns", name);
    rows = Capped(rows, e_MaxRows, "rows", name);
    cNode node;
    node.m_strName = name;
    node.m_fFramesPerSecond = framesPerSecond;
    node.m_Frames.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    const float fw = r.w / static_cast<float>(columns);
    const float fh = r.h / static_cast<float>(rows);
    // Row 0 lies at the high end of y, hence i + 1. The whole texture cut 2 x 2 gives frames at
    // (0, 0.5), (0.5, 0.5), (0, 0) and (0.5, 0), each 0.5 wide and high.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            node.m_Frames.emplace_back(r.x + static_cast<float>(j) * fw,
                                       r.y + r.h - static_cast<float>(i + 1) * fh, fw, fh);
    m_Nodes.push_back(std::move(node));
    return static_cast<int>(m_Nodes.size()) - 1;
}

int cTextureInfo::AddNode(const orv::string& name, const recti& p, int columns, int rows,
                          float framesPerSecond)
{
    orv::cTexture* texture = nullptr;
    if (orv::g_pTextureManager)
    {
        // Slot 0 is the default that a failed lookup yields, so it counts as not found; its size
        // would scale the pixels wrongly.
        const unsigned slot = orv::g_pTextureManager->Find(m_strName);
        if (slot != 0) texture = orv::g_pTextureManager->GetAt(slot);
    }
    const float w = texture ? static_cast<float>(texture->GetWidth()) : 0.0f;
    const float h = texture ? static_cast<float>(texture->GetHeight()) : 0.0f;
    if (!texture || w <= 0.0f || h <= 0.0f)
    {
        orv::LogWarn("cTextureInfo", "[AddNode] Can't find texture with this name: %s\n", m_strName);
        return AddNode(name, c_WholeTexture, 1, 1, 30.0f);
    }
    // With a texture 256 wide, x 128 and w 64 become 0.5 and 0.25. y is scaled but not flipped.
    const rectf r(static_cast<float>(p.x) / w, static_cast<float>(p.y) / h, static_cast<float>(p.w) / w,
                  static_cast<float>(p.h) / h);
    return AddNode(name, r, columns, rows, framesPerSecond);
}

const cTextureInfo::cNode& cTextureInfo::GetNode() const
{
    // This reference lasts only until the next AddNode, which may move the nodes.
    if (!m_Nodes.empty()) return m_Nodes.front();
    static const cNode s_Default{"unnamed", {c_WholeTexture}, 30.0f};
    return s_Default;
}

cTextureInfos* GetTextureInfos()
{
    return g_pTextureInfos;
}

void CreateTextureInfos()
{
    if (g_pTextureInfos)
        orv::LogWarn("CreateTextureInfos", "Already exist\n");
    else
    {
        g_pTextureInfos = new cTextureInfos();
        // The global pointer must be set by now, since the constructor registers the info through
        // it.
        cTextureInfo* info = new cTextureInfo("unnamed", true);
        info->AddNode("unnamed", c_WholeTexture, 1, 1, 30.0f);
    }
    orv::LogText("CreateTextureInfos", "Ok\n");
}

void DestroyTextureInfos()
{
    delete g_pTextureInfos;
    g_pTextureInfos = nullptr;
}
