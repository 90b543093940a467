/*
 * Turns meshes, bounds, tracks and scenes into finished file bytes, held in memory in the order of
 * the calls. Each method builds its whole file at once and appends it to m_Outputs with a path
 * relative to the data folder. Nothing here touches the disk: the caller walks Outputs()
 * afterwards and writes the entries.
 */
#include "catalogue.h"

#include <cstdio>

#include "parts.h"

namespace catalogue
{

void cCatalogue::Model(const std::string& folder, const std::string& name, std::vector<cMeshDesc> meshes,
                       const std::string& texture, const std::string& reflection)
{
    file3ds::cFileDesc desc;
    desc.Materials.push_back({name, texture, reflection});
    desc.Meshes = std::move(meshes);
    // Points are dropped before the bytes are made. Bounds skips this step, so its meshes reach
    // the writer with the points they came with.
    for (cMeshDesc& mesh : desc.Meshes)
        parts::DropUnusedPoints(mesh);
    m_Outputs.push_back({folder + "/" + name + ".3ds", file3ds::Write(desc)});
}

void cCatalogue::Bounds(const std::string& folder, const std::string& name, std::vector<cMeshDesc> bounds)
{
    file3ds::cFileDesc desc;
    desc.Meshes = std::move(bounds);
    m_Outputs.push_back({folder + "/" + name + ".phs", file3ds::Write(desc)});
}

void cCatalogue::Animations(const std::string& folder, const std::string& name, const std::vector<cTrack>& tracks)
{
    std::string text = "-- The animation set of the model \"" + name + "\", written with its keyframes.\n";
    text += "local set = cAnimations(\"" + name + "\", false)\n";
    for (const cTrack& t : tracks)
    {
        // A track becomes one chained Lua statement, such as set:Create("base", 1) followed by
        // :AddSurface("brick", 0), and the newline after the loops closes it. Names go in
        // unescaped, so they must hold no quotes or backslashes.
        text += "set:Create(\"" + t.strName + "\", " + std::to_string(t.nFrames) + ")";
        for (const std::string& s : t.Surfaces)
            text += "\n  :AddSurface(\"" + s + "\", " + std::to_string(t.nStart) + ")";
        for (const std::string& b : t.Bounds)
            text += "\n  :AddBound(\"" + b + "\", " + std::to_string(t.nStart) + ")";
        text += "\n";
    }
    m_Outputs.push_back({folder + "/" + name + ".lua", std::vector<unsigned char>(text.begin(), text.end())});
}

void cCatalogue::Scene(const std::string& path, const file3ds::cFileDesc& scene)
{
    m_Outputs.push_back({path, file3ds::Write(scene)});
}

} // namespace catalogue
