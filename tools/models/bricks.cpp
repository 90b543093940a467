// The bricks: a mesh per damage stage (base, base_1, ...), an effect mesh base_e where the kind glows,
// a bound file per stage and an animation set per stage and effect mesh. Bricks take their materials
// from the skins, so their own files carry none that is used.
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

constexpr float kPi = 3.14159265f;
const char* const kBricks = "model/brick";
const vec3 kBrickSize(4.0f, 2.0f, 1.6f);
// A brick covers about 40 x 20 pixels, so its round parts take few segments (multiples of four keep
// their extents) and bevels under a pixel are left out: a dense wall stays a few dozen triangles a brick.
constexpr unsigned kRound = 8;
constexpr unsigned kSmall = 4;

// A stage: its mesh, its body (the brick's box) and its animation set with the tracks given, "base"
// first (a still one when none is given).
void Stage(cCatalogue& c, const std::string& name, std::vector<cMeshDesc> surfaces, std::vector<cTrack> tracks = {})
{
    std::vector<std::string> names;
    for (const cMeshDesc& s : surfaces)
        names.push_back(s.strName);
    c.Model(kBricks, name, std::move(surfaces), "");
    c.Bounds(kBricks, name, {shapes::MakeBoundBox("brick", vec3(), kBrickSize)});
    if (tracks.empty() || tracks.front().strName != "base") tracks.insert(tracks.begin(), {"base", 1, 0, names, {}});
    c.Animations(kBricks, name, tracks);
}

void Effect(cCatalogue& c, const std::string& name, std::vector<cMeshDesc> surfaces, std::vector<cTrack> tracks)
{
    c.Model(kBricks, name, std::move(surfaces), "");
    c.Animations(kBricks, name, tracks);
}

cMeshDesc Block(const std::string& name, float bevel = 0.3f)
{
    return BevelBox(name, vec3(), kBrickSize, bevel);
}

// A glowing ring over the brick that turns once every `frames`.
cMeshDesc Halo(const std::string& name, float inner, float outer, int frames)
{
    cMeshDesc ring = Ring(name, vec3(0, 0, 0.9f), inner, outer, 16);
    Spin(ring, vec3(0, 0, 0.9f), vec3(0, 0, 1), frames);
    return ring;
}

void Plain(cCatalogue& c)
{
    Stage(c, "brick01", {Block("brick")});
    Stage(c, "brick02", {Capsule("brick", 0.85f, 4.0f, kRound, AlongX(vec3()), 2)});
    Stage(c, "brick03", {Named("brick", {BevelBox("foot", vec3(0, 0, -0.35f), vec3(4.0f, 2.0f, 0.9f), 0.15f),
                                         BevelBox("top", vec3(0, 0, 0.4f), vec3(3.0f, 1.3f, 0.7f), 0.2f)})});
    // Metal: a heavier plate with four rivets on top.
    std::vector<cMeshDesc> metal{Block("plate", 0.15f)};
    for (float x : {-1.5f, 1.5f})
        for (float y : {-0.6f, 0.6f})
            metal.push_back(Cylinder("rivet", 0.18f, 0.2f, 0.0f, kSmall, AlongZ(vec3(x, y, 0.85f))));
    Stage(c, "metal", {Named("brick", metal)});
}

// Three stages of one stone: whole, chipped, broken into chunks.
void Stone(cCatalogue& c)
{
    Stage(c, "stone", {Block("brick", 0.35f)});
    Stage(c, "stone_1", {Named("brick", {BevelBox("left", vec3(-0.55f, 0, 0), vec3(2.9f, 2.0f, 1.6f), 0.3f),
                                         BevelBox("right", vec3(1.55f, -0.25f, -0.15f), vec3(0.9f, 1.5f, 1.3f), 0.25f)})});
    Stage(c, "stone_2", {Named("brick", {Rock("a", vec3(-1.2f, 0.2f, 0), 0.95f, 3u, 4, 6), Rock("b", vec3(0.3f, -0.3f, -0.1f), 0.9f, 4u, 4, 6),
                                         Rock("c", vec3(1.4f, 0.3f, -0.2f), 0.75f, 5u, 4, 6)})});
}

// Gates and one-way bricks open: the gate's leaves slide apart, the one-way brick's flap folds down.
void Openers(cCatalogue& c)
{
    const int open = 20;
    cMeshDesc left = BevelBox("leaf_l", vec3(-0.75f, 0, 0), vec3(1.5f, 1.6f, 1.2f), 0.2f);
    cMeshDesc right = BevelBox("leaf_r", vec3(0.75f, 0, 0), vec3(1.5f, 1.6f, 1.2f), 0.2f);
    Slide(left, vec3(-0.75f, 0, 0), vec3(-1.4f, 0, 0), open);
    Slide(right, vec3(0.75f, 0, 0), vec3(1.4f, 0, 0), open);
    Stage(c, "gate",
          {Named("frame", {BevelBox("post", vec3(-1.8f, 0, 0.1f), vec3(0.4f, 2.0f, 1.8f), 0.1f),
                           BevelBox("post", vec3(1.8f, 0, 0.1f), vec3(0.4f, 2.0f, 1.8f), 0.1f)}),
           left, right},
          {{"base", 1, 0, {"frame"}, {}}, {"open", open, 0, {"leaf_l", "leaf_r"}, {}}});
    Effect(c, "gate_e", {Halo("glow", 0.4f, 1.0f, 40)}, {{"base", 40, 0, {"glow"}, {}}});

    cMeshDesc flap = BevelBox("flap", vec3(0, 0.5f, 0.1f), vec3(3.2f, 1.0f, 0.3f), 0.08f);
    Slide(flap, vec3(0, 0.5f, 0.1f), vec3(0, 0, -0.6f), 12);
    TurnTo(flap, vec3(1, 0, 0), kPi * 0.45f, 12);
    Stage(c, "oneway",
          {Named("frame", {BevelBox("sill", vec3(0, -0.6f, -0.3f), vec3(4.0f, 0.8f, 1.0f), 0.15f),
                           Cone("arrow", 0.5f, 0.9f, 3, AlongY(vec3(0, -0.9f, 0.3f)))}),
           flap},
          {{"base", 1, 0, {"frame"}, {}}, {"open", 12, 0, {"flap"}, {}}});
}

// Transmitter and receiver: a pad whose ring lifts in "action"; the effect glows and beams up then.
void Teleports(cCatalogue& c)
{
    for (const char* name : {"transmitter", "receiver"})
    {
        const bool sender = std::string(name) == "transmitter";
        cMeshDesc ring = Cylinder("ring", sender ? 1.3f : 1.1f, 0.25f, 0.06f, kRound, AlongZ(vec3(0, 0, 0.3f)));
        Slide(ring, vec3(0, 0, 0.3f), vec3(0, 0, 0.8f), 15);
        Stage(c, name,
              {Named("pad", {BevelBox("foot", vec3(0, 0, -0.4f), vec3(4.0f, 2.0f, 0.8f), 0.2f),
                             Cylinder("disc", 0.9f, 0.4f, 0.1f, kRound, AlongZ(vec3(0, 0, 0.1f)))}),
               ring},
              {{"base", 1, 0, {"pad"}, {}}, {"action", 15, 0, {"ring"}, {}}});
        cMeshDesc beam = Sheet("beam", vec3(0, 0, 0.9f), 1.6f, 1.6f);
        Slide(beam, vec3(0, 0, 0.9f), vec3(0, 0, 1.2f), 15);
        Effect(c, std::string(name) + "_e", {Halo("halo", 0.9f, 1.5f, sender ? 30 : 50), beam},
               {{"base", sender ? 30 : 50, 0, {"halo"}, {}}, {"action", 15, 0, {"beam"}, {}}});
    }
}

// The flak: a wall block, the turret base on it and the gun barrel along +y; its muzzle flash is the
// effect. The flak turns "base" and "gun" itself, so they sit at its centre.
void Flak(cCatalogue& c)
{
    Stage(c, "flak",
          {Named("base", {Cylinder("turret", 0.9f, 0.7f, 0.15f, kRound, AlongZ(vec3(0, 0, 0.6f))),
                          shapes::MakeSphere("dome", vec3(0, 0, 1.0f), 0.6f, 4, kRound)}),
           Named("gun", {Cylinder("barrel", 0.2f, 1.6f, 0.0f, kSmall, AlongY(vec3(0, 0.9f, 0.9f))),
                         Cylinder("barrel", 0.2f, 1.6f, 0.0f, kSmall, AlongY(vec3(0.35f, 0.8f, 0.9f)))}),
           BevelBox("base_wall", vec3(0, 0, -0.3f), vec3(4.0f, 2.0f, 1.0f), 0.2f)});
    Effect(c, "flak_e", {Sheet("effect", vec3(0.2f, 2.0f, 0.9f), 1.2f, 1.2f)}, {{"base", 1, 0, {"effect"}, {}}});
}

void Magnet(cCatalogue& c)
{
    Stage(c, "magnet",
          {Named("brick", {Block("plate", 0.25f), Cylinder("coil", 0.7f, 0.6f, 0.1f, kRound, AlongZ(vec3(0, 0, 1.0f))),
                           Cylinder("core", 0.35f, 0.4f, 0.08f, kRound, AlongZ(vec3(0, 0, 1.4f)))})});
    Effect(c, "magnet_e", {Halo("field", 1.0f, 2.4f, 24)}, {{"base", 24, 0, {"field"}, {}}});
}

} // namespace

void AddBricks(cCatalogue& c)
{
    Plain(c);
    Stone(c);
    Openers(c);
    Teleports(c);
    Flak(c);
    Magnet(c);
}

} // namespace catalogue
