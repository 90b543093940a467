// The ball, the bonus capsule, the bats, the shells and bombs, the laser beam and the mesh breaks.
#include <cmath>
#include <string>

#include "catalogue.h"
#include "graphics/model_shapes.h"
#include "parts.h"

namespace catalogue
{

namespace
{

using namespace parts;
using shapes::MakeBoundBox;
using shapes::MakeBoundSphere;
using shapes::MakeSphere;

constexpr float kPi = 3.14159265f;
const char* const kModels = "model";

void Ball(cCatalogue& c)
{
    // The explosive look: the ball studded with short spikes.
    std::vector<cMeshDesc> spikes{MakeSphere("explos", vec3(), 0.7f, 8, 14)};
    for (int i = 0; i < 6; ++i)
    {
        const float a = kPi * static_cast<float>(i) / 3.0f;
        const vec3 d(std::cos(a), std::sin(a), 0.0f);
        spikes.push_back(Cone("spike", 0.22f, 0.45f, 6,
                              [d](const vec3& p) { return d * (0.6f + p.x) + vec3(-d.y, d.x, 0) * p.y + vec3(0, 0, p.z); }));
    }
    spikes.push_back(Cone("spike", 0.22f, 0.45f, 6, AlongZ(vec3(0, 0, 0.6f))));
    c.Model(kModels, "ball", {MakeSphere("normal", vec3(), 0.75f, 8, 14), Named("explos", spikes)}, "ball.png",
            "chrome_.jpg");
    c.Bounds(kModels, "ball", {MakeBoundSphere("ball", vec3(), 0.75f)});
    c.Animations(kModels, "ball", {{"idle", 1, 0, {"normal"}, {"ball"}}});
    // Effects: the defence shield around the ball and the crazy ball's halo.
    c.Model(kModels, "ball_", {MakeSphere("defence", vec3(), 1.15f, 8, 14), Ring("crazy", vec3(), 0.8f, 1.6f, 20)},
            "ball_.png");
    c.Bounds(kModels, "ball_", {MakeBoundSphere("defence", vec3(), 1.15f)});
}

void Bonus(cCatalogue& c, const cObjectRims& rims)
{
    // The band in the middle shows the kind's picture; the caps at its ends are the border. Both roll
    // about the capsule's long axis.
    cMeshDesc band = Cylinder("base", 0.8f, 1.8f, 0.0f, 16, AlongX(vec3()));
    cMeshDesc border = Named("border", {Capsule("cap", 0.82f, 1.0f, 16, AlongX(vec3(-1.25f, 0, 0))),
                                        Capsule("cap", 0.82f, 1.0f, 16, AlongX(vec3(1.25f, 0, 0))),
                                        Cylinder("rim", 0.9f, 0.16f, 0.04f * rims.fScale, 16, AlongX(vec3(-0.9f, 0, 0))),
                                        Cylinder("rim", 0.9f, 0.16f, 0.04f * rims.fScale, 16, AlongX(vec3(0.9f, 0, 0)))});
    Spin(band, vec3(), vec3(1, 0, 0), 48);
    Spin(border, vec3(), vec3(1, 0, 0), 48);
    c.Model(kModels, "bonus", {band, border}, "bonus.png");
    c.Bounds(kModels, "bonus", {MakeBoundBox("bonus", vec3(), vec3(3.4f, 1.7f, 1.7f))});
    c.Animations(kModels, "bonus", {{"base", 48, 0, {"base", "border"}, {}}});
    // The glow under the capsule.
    c.Model(kModels, "bonus_", {Sheet("glow", vec3(0, 0, -0.2f), 4.2f, 2.4f)}, "bonus_.png");
    c.Bounds(kModels, "bonus_", {MakeBoundBox("glow", vec3(0, 0, -0.2f), vec3(4.2f, 2.4f, 0.4f))});
    c.Animations(kModels, "bonus_", {{"base", 1, 0, {"glow"}, {}}});
}

// A bat: a capsule hull ("bat", stretched along x by its width), the engine block under it, five sizes
// of twin guns, five of the laser emitter and the cannon; its effect model holds the exhaust glow, the
// muzzle glows and the magnet and attractor fields.
// A bat covers about 60 x 15 pixels: round parts take few segments (multiples of four keep their
// extents) and bevels under a pixel are left out.
void Bat(cCatalogue& c, const std::string& name, float radius, float fin, const std::string& texture)
{
    std::vector<cMeshDesc> meshes;
    meshes.push_back(Named("bat", {Capsule("hull", radius, 8.0f, 12, AlongX(vec3()), 3),
                                   Cylinder("band", radius * 1.08f, 0.5f, 0.0f, 12, AlongX(vec3(-2.6f, 0, 0))),
                                   Cylinder("band", radius * 1.08f, 0.5f, 0.0f, 12, AlongX(vec3(2.6f, 0, 0)))}));
    meshes.push_back(Named("base", {BevelBox("block", vec3(0, -0.5f, -0.35f), vec3(4.4f, 1.0f, 0.9f), 0.25f),
                                    BevelBox("fin", vec3(-2.4f, -0.6f, -0.3f), vec3(0.5f, fin, 0.3f), 0.1f),
                                    BevelBox("fin", vec3(2.4f, -0.6f, -0.3f), vec3(0.5f, fin, 0.3f), 0.1f)}));
    for (int i = 1; i <= 5; ++i)
    {
        const float len = 0.7f + 0.25f * static_cast<float>(i), r = 0.14f + 0.025f * static_cast<float>(i);
        const std::string gun = "gun0" + std::to_string(i), laser = "laser0" + std::to_string(i);
        std::vector<cMeshDesc> barrels;
        for (float x : {-3.0f, 3.0f})
        {
            barrels.push_back(Cylinder("barrel", r, len, 0.0f, 4, AlongY(vec3(x, radius + len * 0.4f, 0))));
            if (i >= 3) barrels.push_back(Cylinder("barrel", r, len * 0.8f, 0.0f, 4, AlongY(vec3(x + 0.45f * (x < 0 ? 1 : -1), radius + len * 0.3f, 0.0f))));
        }
        meshes.push_back(Named(gun, barrels));
        meshes.push_back(Named(laser, {Cone("emitter", 0.3f + 0.06f * static_cast<float>(i), 0.6f + 0.15f * static_cast<float>(i), 8,
                                            AlongY(vec3(0, radius * 0.6f, 0.35f))),
                                       Cylinder("ring", 0.45f + 0.05f * static_cast<float>(i), 0.12f, 0.0f, 8, AlongY(vec3(0, radius * 0.7f, 0.35f)))}));
    }
    meshes.push_back(Named("cannon", {Cylinder("barrel", 0.32f, 1.4f, 0.06f, 8, AlongY(vec3(0, radius + 0.5f, 0.2f))),
                                      Cylinder("muzzle", 0.42f, 0.3f, 0.05f, 8, AlongY(vec3(0, radius + 1.15f, 0.2f)))}));
    c.Model(kModels, name, meshes, texture, "chrome_.jpg");
    c.Bounds(kModels, name,
             {MakeBoundBox("bat", vec3(), vec3(8.0f, radius * 2.0f, radius * 2.0f)),
              MakeBoundBox("base", vec3(0, -0.5f, -0.35f), vec3(4.4f, 1.0f, 0.9f))});

    std::vector<cMeshDesc> effects{Sheet("base", vec3(0, -1.6f, -0.3f), 3.6f, 1.6f)};
    for (int i = 1; i <= 5; ++i)
    {
        const std::string gun = "gun0" + std::to_string(i), laser = "laser0" + std::to_string(i);
        const float s = 0.5f + 0.12f * static_cast<float>(i);
        effects.push_back(Named(gun, {Sheet("flash", vec3(-3.0f, radius + 1.4f, 0.3f), s, s),
                                      Sheet("flash", vec3(3.0f, radius + 1.4f, 0.3f), s, s)}));
        effects.push_back(Sheet(laser, vec3(0, radius + 1.2f, 0.6f), s * 1.4f, s * 1.4f));
    }
    effects.push_back(Sheet("magnet", vec3(0, radius + 0.8f, 0.1f), 9.0f, 1.6f));
    effects.push_back(Ring("attractor", vec3(0, 0, 0.1f), 3.0f, 4.4f, 24));
    c.Model(kModels, name + "_", effects, name + "_.png");
}

// The guard's and the boss's shell: a rocket along +x.
void Shells(cCatalogue& c, const cObjectRims& rims)
{
    const float fine = rims.fScale;
    c.Model(kModels, "s300",
            {Named("s300", {Cylinder("body", 0.22f, 1.2f, 0.05f, 10, AlongX(vec3(-0.2f, 0, 0))),
                            Cone("nose", 0.22f, 0.5f, 10, AlongX(vec3(0.4f, 0, 0))),
                            BevelBox("fin", vec3(-0.7f, 0, 0), vec3(0.4f, 0.8f, 0.06f), 0.02f),
                            BevelBox("fin", vec3(-0.7f, 0, 0), vec3(0.4f, 0.06f, 0.8f), 0.02f)})},
            "s300.jpg");
    c.Bounds(kModels, "s300", {MakeBoundSphere("s300", vec3(), 0.5f)});
    c.Model(kModels, "bomb",
            {Named("bomb", {MakeSphere("body", vec3(), 0.8f, 8, 14), Cylinder("fuse", 0.2f, 0.4f, 0.05f * fine, 8, AlongZ(vec3(0, 0, 0.85f))),
                            BevelBox("fin", vec3(0, 0, -0.9f), vec3(0.9f, 0.08f, 0.5f), 0.02f * fine),
                            BevelBox("fin", vec3(0, 0, -0.9f), vec3(0.08f, 0.9f, 0.5f), 0.02f * fine)})},
            "bomb.jpg");
    c.Bounds(kModels, "bomb", {MakeBoundSphere("bomb", vec3(), 0.8f)});
    c.Model(kModels, "meteor", {Rock("meteor", vec3(), 1.2f, 7u)}, "meteor.jpg");
    c.Bounds(kModels, "meteor", {MakeBoundSphere("meteor", vec3(), 1.1f)});
    // The cannon ball's glowing core inside a cage of two rings.
    c.Model(kModels, "core",
            {Named("core", {MakeSphere("ball", vec3(), 0.5f, 8, 12), Cylinder("ring", 0.62f, 0.12f, 0.03f, 14, AlongX(vec3())),
                            Cylinder("ring", 0.62f, 0.12f, 0.03f, 14, AlongY(vec3()))})},
            "core.jpg");
    c.Bounds(kModels, "core", {MakeBoundSphere("core", vec3(), 0.5f)});
}

// The beam from x = 0 to 1; "fire" swells it and lets it thin out to nothing.
void Laser(cCatalogue& c)
{
    cMeshDesc beam = Named("beam", {Sheet("beam", vec3(0.5f, 0, 0), 1.0f, 1.0f)});
    cMeshDesc core = Named("core", {Sheet("core", vec3(0.5f, 0, 0.05f), 1.0f, 0.35f)});
    for (cMeshDesc* m : {&beam, &core})
    {
        Still(*m, vec3());
        m->Scale.clear();
        const float widths[][2] = {{0, 0.2f}, {3, 1.3f}, {10, 1.0f}, {16, 0.0f}};
        for (const auto& w : widths)
        {
            file3ds::cVectorKey k;
            k.nFrame = static_cast<int>(w[0]);
            k.v = vec3(1.0f, w[1], 1.0f);
            m->Scale.push_back(k);
        }
    }
    c.Model(kModels, "laser", {beam, core}, "laser.png");
    c.Animations(kModels, "laser", {{"fire", 16, 0, {"beam", "core"}, {}}});
}

// The fragments a destroyed brick (break00) and a destroyed boss or robot (break01) fly apart into.
void Breaks(cCatalogue& c)
{
    std::vector<cMeshDesc> small, large;
    for (int i = 0; i < 8; ++i)
    {
        const vec3 at(-1.5f + static_cast<float>(i % 4), i < 4 ? -0.5f : 0.5f, static_cast<float>(i % 2) * 0.4f - 0.2f);
        cMeshDesc piece = Rock("piece", at, 0.55f, 11u + static_cast<unsigned>(i));
        piece.strName = "part" + std::to_string(i);
        small.push_back(piece);
    }
    for (int i = 0; i < 12; ++i)
    {
        const float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
        const vec3 at(3.0f * std::cos(a), 3.0f * std::sin(a), static_cast<float>(i % 3) - 1.0f);
        cMeshDesc piece = i % 2 ? BevelBox("piece", at, vec3(1.6f, 1.0f, 1.2f), 0.2f) : Rock("piece", at, 0.9f, 40u + static_cast<unsigned>(i));
        piece.strName = "part" + std::to_string(i);
        large.push_back(piece);
    }
    // Drawn with the material of what broke: no material of their own.
    c.Model(kModels, "break00", small, "");
    c.Model(kModels, "break01", large, "");
}

} // namespace

void AddObjects(cCatalogue& c, const cObjectRims& rims)
{
    Ball(c);
    Bonus(c, rims);
    Bat(c, "bat01", 0.8f, 0.9f, "bat01.jpg");
    Bat(c, "bat02", 0.65f, 1.4f, "bat02.jpg");
    Shells(c, rims);
    Laser(c);
    Breaks(c);
}

} // namespace catalogue
