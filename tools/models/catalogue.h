#pragma once
// Every model of the bundled data with its bound file and animation script, collected before writing.
#include <string>
#include <vector>

#include "graphics/file3ds_writer.h"

namespace catalogue
{

using file3ds::cMeshDesc;

// One animation track of a model: its frame count and the surfaces and bounds it drives, all starting
// at the same frame of their keyframe motions.
struct cTrack
{
    std::string strName;
    int nFrames = 1;
    int nStart = 0;
    std::vector<std::string> Surfaces, Bounds;
};

class cCatalogue
{
public:
    // `folder/name.3ds` with one material "name" whose texture is `texture` (none when empty).
    void Model(const std::string& folder, const std::string& name, std::vector<cMeshDesc> meshes,
               const std::string& texture, const std::string& reflection = "");
    // `folder/name.phs`: boxes (26 points) and spheres, each named after the bound.
    void Bounds(const std::string& folder, const std::string& name, std::vector<cMeshDesc> bounds);
    // `folder/name.lua`: the animation set "name" with its tracks.
    void Animations(const std::string& folder, const std::string& name, const std::vector<cTrack>& tracks);
    void Scene(const std::string& path, const file3ds::cFileDesc& scene);

    struct cOutput
    {
        std::string strPath; // under the data folder
        std::vector<unsigned char> Bytes;
    };
    const std::vector<cOutput>& Outputs() const { return m_Outputs; }

private:
    std::vector<cOutput> m_Outputs;
};

// The finest rims of the bomb (its fuse's and fins') and of the capsule (its two rims), 0.02 to 0.05,
// stay under a pixel wherever they fly (at most about 17 pixels a unit, next to the bat), so the
// shipped models leave them sharp. (The shell's thin fins and the cannon ball's rings keep theirs:
// there they are a good part of the shape.) The setting scales the former rims: 0 leaves them
// sharp, 1 builds them as they were, which tests compare with.
struct cObjectRims
{
    float fScale = 0.0f;
};
void AddObjects(cCatalogue& c, const cObjectRims& rims = {}); // ball, capsule, bats, shells, laser, mesh breaks
void AddBricks(cCatalogue& c);
// The rims at the ends of a robot's arms, legs, visor and belt. A robot shows at most about 21 pixels
// a unit of its own (next to the bat under the nearest level camera), where rims of 0.05 and 0.06
// are a pixel wide and add more than half of a joint's points: the shipped robots leave them sharp
// (0). The settings are the rims' sizes; tests build the former ones (0.05, 0.06) to compare.
struct cRobotRims
{
    float fJoint = 0.0f;
    float fBelt = 0.0f;
};
void AddRobots(cCatalogue& c, const cRobotRims& rims = {}); // robots and bosses
void AddScenes(cCatalogue& c); // the bats' previews, the level scenes and the menu backdrop

} // namespace catalogue
