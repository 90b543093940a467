// Scenes: the bats' preview scenes, the level scenes and the menu's backdrop with its models.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "catalogue.h"
#include "parts.h"

namespace catalogue
{

namespace
{

using namespace parts;

constexpr float kPi = 3.14159265f;

file3ds::cCameraDesc Camera(const vec3& position, const vec3& target, float lens)
{
    file3ds::cCameraDesc camera;
    camera.strName = "camera";
    camera.vPosition = position;
    camera.vTarget = target;
    camera.fLens = lens;
    return camera;
}

file3ds::cLightDesc Light(const char* name, const vec3& position, const vec3& colour, bool spot, float range)
{
    file3ds::cLightDesc light;
    light.strName = name;
    light.vPosition = position;
    light.vColour = colour;
    light.bSpot = spot;
    light.bAttenuate = range > 0.0f;
    light.fOuterRange = range;
    return light;
}

// A level scene looks down on the playfield (x across, y up the field) from in front of the bat line,
// framed so that the walls at the bat line (y -30, x +-30) reach close to the screen's sides and the
// top wall (y 34) lies an eighth of the screen down, clear of the HUD's top bar and boss bar; `tilt`
// lowers the camera a little and takes it further back. Each theme lights it in its own colours.
file3ds::cFileDesc LevelScene(const vec3& key, const vec3& fill, float tilt)
{
    file3ds::cFileDesc scene;
    scene.Cameras.push_back(Camera(vec3(0, -49.0f - tilt, 58.0f - tilt), vec3(0, -4.5f - tilt / 3.0f, 0), 42.0f));
    scene.Lights.push_back(Light("key", vec3(30, -50, 80), key, true, 400.0f));
    scene.Lights.push_back(Light("fill", vec3(-50, 30, 60), fill, false, 0.0f));
    return scene;
}

// A sheet standing in the x-z plane, facing the camera at -y.
cMeshDesc Standing(const std::string& name, const vec3& centre, float width, float height)
{
    cMeshDesc m = Sheet(name, vec3(), width, height);
    for (vec3& p : m.Points)
        p = centre + vec3(p.x, -p.z, p.y);
    return m;
}

// Maps a mesh's texture coordinates (0..1) into the rectangle (u0, v0)-(u1, v1) of its texture.
void TextureRegion(cMeshDesc& m, float u0, float v0, float u1, float v1)
{
    for (std::array<float, 2>& uv : m.TexCoords)
        uv = {u0 + (u1 - u0) * std::clamp(uv[0], 0.0f, 1.0f), v0 + (v1 - v0) * std::clamp(uv[1], 0.0f, 1.0f)};
}

void Menu(cCatalogue& c)
{
    // The menu's one texture (gui00.png) holds two halves: on the left the backdrop's opaque slab
    // plating, cells of 64 x 32 pixels with bright edges; on the right the haze, a thin cloud in its
    // alpha. The backdrop's parts take the left half, the haze the right one.
    constexpr float kCellU0 = 8.0f / 256, kCellU1 = 56.0f / 256, kCellV0 = 8.0f / 256, kCellV1 = 24.0f / 256;
    // The backdrop: slabs in a slowly turning ring around a glowing core, behind the menus, and far
    // behind them a sky that fills the whole view (the menu does not clear the screen), painted from
    // the inside of one cell so that no edge shows.
    std::vector<cMeshDesc> slabs;
    for (int i = 0; i < 16; ++i)
    {
        const float a = 2.0f * kPi * static_cast<float>(i) / 16.0f;
        const vec3 at(18.0f * std::cos(a), 40.0f + 18.0f * std::sin(a), static_cast<float>(i % 3) * 2.0f - 2.0f);
        slabs.push_back(BevelBox("slab", at, vec3(4.0f, 2.0f, 1.6f), 0.3f));
    }
    cMeshDesc ring = Named("ring", slabs);
    TextureRegion(ring, 0.0f, 0.0f, 0.5f, 1.0f);
    Spin(ring, vec3(0, 40, 0), vec3(0, 0, 1), 720);
    cMeshDesc core = Named("core", {Capsule("core", 4.0f, 8.0f, 20, AlongZ(vec3(0, 40, 0)))});
    TextureRegion(core, 0.0f, 0.0f, 0.5f, 1.0f);
    Spin(core, vec3(0, 40, 0), vec3(0, 0, 1), 240);
    cMeshDesc sky = Standing("sky", vec3(0, 90, -14), 260.0f, 180.0f);
    TextureRegion(sky, kCellU0, kCellV0, kCellU1, kCellV1);
    c.Model("model", "gui00", {ring, core, sky}, "gui00.png");
    c.Animations("model", "gui00", {{"base", 720, 0, {"ring"}, {}}, {"core", 240, 0, {"core"}, {}}});
    // The translucent haze in the middle (drawn with the backdrop's texture) and the overlay frame.
    cMeshDesc haze = Standing("haze", vec3(0, 20, 0), 70.0f, 50.0f);
    TextureRegion(haze, 0.5f, 0.0f, 1.0f, 1.0f);
    c.Model("model", "gui01", {haze}, "");
    c.Model("model", "gui02", {Standing("frame", vec3(0, 0, 0), 2.0f, 2.0f)}, "gui02.png");

    file3ds::cFileDesc scene;
    file3ds::cCameraDesc camera = Camera(vec3(0, 0, 14), vec3(0, 40, 0), 35.0f);
    camera.bNode = true;
    // A slow sway from side to side, back where it started after 600 frames.
    const float sway[][2] = {{0, 0.0f}, {150, 12.0f}, {450, -12.0f}, {600, 0.0f}};
    for (const auto& s : sway)
    {
        file3ds::cVectorKey k;
        k.nFrame = static_cast<int>(s[0]);
        k.v = vec3(s[1], 0, 14);
        camera.Position.push_back(k);
    }
    file3ds::cVectorKey target;
    target.v = vec3(0, 40, 0);
    camera.Target.push_back(target);
    scene.Cameras.push_back(camera);
    scene.Lights.push_back(Light("key", vec3(10, 15, 30), vec3(1.0f, 0.9f, 0.8f), false, 0.0f));
    scene.Lights.push_back(Light("rim", vec3(-30, 60, 20), vec3(0.3f, 0.45f, 0.9f), false, 0.0f));
    c.Scene("scene/gui00.3ds", scene);
}

} // namespace

void AddScenes(cCatalogue& c)
{
    for (const char* bat : {"bat01", "bat02"})
    {
        file3ds::cFileDesc scene;
        scene.Cameras.push_back(Camera(vec3(0, -9, 5), vec3(0, 0, 0), 40.0f));
        scene.Lights.push_back(Light("key", vec3(6, -8, 10), vec3(1, 0.95f, 0.9f), true, 100.0f));
        scene.Lights.push_back(Light("fill", vec3(-8, -2, 4), vec3(0.35f, 0.4f, 0.55f), false, 0.0f));
        c.Scene(std::string("scene/") + bat + ".3ds", scene);
    }
    c.Scene("scene/level01.3ds", LevelScene(vec3(1.0f, 0.95f, 0.85f), vec3(0.35f, 0.4f, 0.6f), 0.0f));
    c.Scene("scene/level02.3ds", LevelScene(vec3(0.8f, 0.9f, 1.0f), vec3(0.5f, 0.25f, 0.4f), 3.0f));
    c.Scene("scene/level03.3ds", LevelScene(vec3(1.0f, 0.8f, 0.6f), vec3(0.2f, 0.45f, 0.35f), 6.0f));
    Menu(c);
}

} // namespace catalogue
