// The robots (six parts: base, head, hands and legs) and the bosses (thirteen parts: hull, hands, guns,
// lasers and shell launchers), all facing +x and standing on z = 0; their "base" track walks or works
// the parts, the kamikaze adds "attack".
#include <cmath>
#include <cstdio>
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

// Robots and bosses are registered under this same path.
const char* const kRobots = "model/robot";
// Divisible by four, so Swing ends exactly on this frame.
const int kWalk = 40;
// Applied to robots only; bosses are built at their final size.
const float kRobotScale = 1.35f;

// Sizes are those before kRobotScale is applied.
struct cRobotLook
{
    const char* name;
    float width;   // of the body, across y
    float height;  // of the body
    bool round;    // a capsule body instead of a plate box
    float reach;   // arm length
    bool spikes;   // the kamikaze's
};

// Where the hips and shoulders are, from the look.
struct cJoints
{
    // hip and shoulder are heights above the ground; side is the distance of each shoulder from
    // the middle, across y.
    float hip, shoulder, side;
};

// Builds the solid parts and their glow sheets, animates each pair alike, scales everything, and
// only then hands it to the catalogue. The part names tie together meshes, bounds and tracks, so
// they must stay the same in all of them.
void Robot(cCatalogue& c, const cRobotLook& look, const cRobotRims& rims)
{
    // For rob01, with width and height 1.6, the shoulders are at z = 2.66 and y = 1.1 to either
    // side, and the body's middle is at 2.1.
    const cJoints j{1.3f, 1.3f + look.height * 0.85f, look.width * 0.5f + 0.3f};
    const float bodyZ = 1.3f + look.height * 0.5f;
    std::vector<cMeshDesc> body;
    // The extra 0.6 lets the rounded ends reach 0.3 past the body height above and below.
    if (look.round)
        body.push_back(Capsule("torso", look.width * 0.45f, look.height + 0.6f, 14, AlongZ(vec3(0, 0, bodyZ))));
    else
        body.push_back(BevelBox("torso", vec3(0, 0, bodyZ), vec3(1.3f, look.width, look.height), 0.25f));
    body.push_back(Cylinder("belt", look.width * 0.42f, 0.3f, rims.fBelt, 14, AlongZ(vec3(0, 0, 1.35f))));
    // The cones start at x = 0.6, just inside the plate torso's front at 0.65, so no gap shows.
    if (look.spikes)
        for (float y : {-0.5f, 0.5f})
            body.push_back(Cone("spike", 0.25f, 0.7f, 6, AlongX(vec3(0.6f, y, bodyZ + 0.3f))));
    cMeshDesc base = Named("base", body);
    cMeshDesc head = Named("head", {look.round ? MakeSphere("skull", vec3(0, 0, j.shoulder + 0.7f), 0.6f, 8, 14)
                                               : BevelBox("skull", vec3(0, 0, j.shoulder + 0.65f), vec3(0.9f, 0.9f, 0.8f), 0.2f),
                                    Cylinder("visor", 0.2f, 0.5f, rims.fJoint, 8, AlongX(vec3(0.45f, 0, j.shoulder + 0.7f)))});
    // The arm hangs from the shoulder by `reach`: for rob01 from 2.66 down to 1.26. The fist's
    // centre is 0.2 lower, and its half height of 0.225 makes it overlap the arm's end.
    const auto arm = [&](const char* name, float y)
    {
        return Named(name, {MakeSphere("shoulder", vec3(0, y, j.shoulder), 0.35f, 6, 10),
                            Cylinder("arm", 0.2f, look.reach, rims.fJoint, 8, AlongZ(vec3(0, y, j.shoulder - look.reach * 0.5f))),
                            BevelBox("fist", vec3(0.1f, y, j.shoulder - look.reach - 0.2f), vec3(0.45f, 0.4f, 0.45f), 0.1f)});
    };
    // With the hip at 1.3 the thigh spans 0.3 to 1.3 and the foot fills 0 to 0.3, so the sole
    // rests on the ground.
    const auto leg = [&](const char* name, float y)
    {
        return Named(name, {Cylinder("thigh", 0.26f, j.hip - 0.3f, rims.fJoint, 8, AlongZ(vec3(0, y, j.hip * 0.5f + 0.15f))),
                            BevelBox("foot", vec3(0.2f, y, 0.15f), vec3(0.9f, 0.45f, 0.3f), 0.08f)});
    };
    // Left is +y and right is -y.
    cMeshDesc lHand = arm("l_hand", j.side), rHand = arm("r_hand", -j.side);
    cMeshDesc lLeg = leg("l_leg", 0.45f), rLeg = leg("r_leg", -0.45f);
    // The effect model: glows on the same parts, moving with them.
    cMeshDesc eBase = Sheet("base", vec3(0.5f, 0, bodyZ + 0.2f), 0.9f, 0.9f);
    // The sheets carry the names of the solid parts, because both models are registered with the
    // same tracks.
    cMeshDesc eHead = Sheet("head", vec3(0.5f, 0, j.shoulder + 1.2f), 0.8f, 0.5f);
    cMeshDesc eLHand = Sheet("l_hand", vec3(0.1f, j.side, j.shoulder - look.reach), 0.6f, 0.6f);
    cMeshDesc eRHand = Sheet("r_hand", vec3(0.1f, -j.side, j.shoulder - look.reach), 0.6f, 0.6f);
    cMeshDesc eLLeg = Sheet("l_leg", vec3(-0.4f, 0.45f, 0.5f), 0.5f, 0.5f);
    cMeshDesc eRLeg = Sheet("r_leg", vec3(-0.4f, -0.45f, 0.5f), 0.5f, 0.5f);

    const vec3 across(0, 1, 0);
    // A part and its glow get the same pivot and angle, or they would drift apart. The legs swing
    // with opposite signs, and each arm goes against the leg on its own side.
    for (cMeshDesc* m : {&lLeg, &eLLeg})
        Swing(*m, vec3(0, 0.45f, j.hip), across, 0.45f, kWalk);
    for (cMeshDesc* m : {&rLeg, &eRLeg})
        Swing(*m, vec3(0, -0.45f, j.hip), across, -0.45f, kWalk);
    for (cMeshDesc* m : {&lHand, &eLHand})
        Swing(*m, vec3(0, j.side, j.shoulder), across, -0.35f, kWalk);
    for (cMeshDesc* m : {&rHand, &eRHand})
        Swing(*m, vec3(0, -j.side, j.shoulder), across, 0.35f, kWalk);
    // Body and head share a pivot on the ground, so they rock from side to side as one piece.
    for (cMeshDesc* m : {&base, &eBase, &head, &eHead})
        Swing(*m, vec3(0, 0, 0), vec3(1, 0, 0), 0.04f, kWalk);
    // The track's length matches the swing keys, which bring each part back to rest at frame 40
    // and let the walk repeat without a jump.
    std::vector<cTrack> tracks{{"base", kWalk, 0, {"base", "head", "l_hand", "r_hand", "l_leg", "r_leg"}, {}}};
    // The walk has ended at rest by frame 40, so this turn starts from hanging arms. Its key at
    // frame 60 closes the attack track, which takes the 20 frames after the walk.
    if (look.spikes)
    {
        // Both arms come up over the head before the dive.
        for (cMeshDesc* m : {&lHand, &eLHand, &rHand, &eRHand})
            TurnTo(*m, across, -1.3f, kWalk + 20);
        tracks.push_back({"attack", 20, kWalk, {"l_hand", "r_hand"}, {}});
    }
    const std::string name = look.name;
    // Simplified shapes in the same unscaled proportions. An arm's sphere sits halfway down the
    // reach: for rob01 its radius is 0.7 + 0.2 = 0.9.
    std::vector<cMeshDesc> bounds{
        MakeBoundBox("base", vec3(0, 0, bodyZ), vec3(1.4f, look.width, look.height)),
        MakeBoundSphere("head", vec3(0, 0, j.shoulder + 0.7f), 0.6f),
        MakeBoundSphere("l_hand", vec3(0, j.side, j.shoulder - look.reach * 0.5f), look.reach * 0.5f + 0.2f),
        MakeBoundSphere("r_hand", vec3(0, -j.side, j.shoulder - look.reach * 0.5f), look.reach * 0.5f + 0.2f),
        MakeBoundSphere("l_leg", vec3(0, 0.45f, j.hip * 0.5f), j.hip * 0.5f + 0.1f),
        MakeBoundSphere("r_leg", vec3(0, -0.45f, j.hip * 0.5f), j.hip * 0.5f + 0.1f)};
    // Built in the proportions above, then grown so that a robot stands about as tall on the screen
    // as a brick row is deep.
    for (cMeshDesc* m : {&base, &head, &lHand, &rHand, &lLeg, &rLeg, &eBase, &eHead, &eLHand, &eRHand, &eLLeg, &eRLeg})
        Scale(*m, kRobotScale);
    // The bounds need the same factor as the meshes to keep fitting them.
    for (cMeshDesc& b : bounds)
        Scale(b, kRobotScale);
    // The braces copy the meshes as they are now, so swings and scaling have to be done before
    // this.
    c.Model(kRobots, name, {base, head, lHand, rHand, lLeg, rLeg}, name + ".jpg");
    c.Bounds(kRobots, name, bounds);
    c.Animations(kRobots, name, tracks);
    // The glow model adds an underscore to the name, and all robots share one picture for it.
    c.Model(kRobots, name + "_", {eBase, eHead, eLHand, eRHand, eLLeg, eRLeg}, "robot_.png");
    c.Animations(kRobots, name + "_", tracks);
}

// Chooses a hull variant and its size; the other parts are the same for every boss and only spread
// out with the size.
struct cBossLook
{
    const char* name;
    int hull;     // 0 capsule, 1 plated box, 2 dome, 3 wings, 4 fortress
    // For the dome this is the sphere's radius.
    float size;   // half the hull's length across y
};

// Puts a zero before the number, so ("gun", 2) gives "gun02"; the two-digit form holds for 0 to 9.
// Text past 15 characters would be cut off.
std::string Numbered(const char* stem, int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s0%d", stem, i);
    return text;
}

// Collects meshes and bounds side by side under matching names, then registers them. Only the
// hands get keys; the other parts stay still.
void Boss(cCatalogue& c, const cBossLook& look)
{
    // All parts are placed relative to z, the height of the hull's middle.
    const float s = look.size, z = 3.0f;
    std::vector<cMeshDesc> hull;
    switch (look.hull)
    {
    case 0: hull.push_back(Capsule("hull", 2.6f, 2.0f * s, 18, AlongY(vec3(0, 0, z)))); break;
    case 1: hull.push_back(BevelBox("hull", vec3(0, 0, z), vec3(5.0f, 2.0f * s, 4.0f), 0.8f)); break;
    case 2:
        hull.push_back(MakeSphere("hull", vec3(0, 0, z), s, 10, 18));
        // For s = 4 the skirt has radius 4.4 and spans z = 0.2 to 1.0, around the lower part of
        // the sphere.
        hull.push_back(Cylinder("skirt", s * 1.1f, 0.8f, 0.2f, 18, AlongZ(vec3(0, 0, z - s * 0.6f))));
        break;
    case 3:
        hull.push_back(Capsule("hull", 2.0f, 6.0f, 16, AlongX(vec3(0, 0, z))));
        hull.push_back(BevelBox("wing", vec3(-0.5f, 0, z), vec3(3.0f, 2.0f * s, 0.6f), 0.25f));
        break;
    // Takes hull 4 and any other number. The pieces overlap so that no gap shows: the hull ends at
    // 5.25 and the tower starts at 5, the tower ends at 7 and the ring starts at 6.9.
    default:
        hull.push_back(BevelBox("hull", vec3(0, 0, z), vec3(6.0f, 2.0f * s, 4.5f), 0.6f));
        hull.push_back(BevelBox("tower", vec3(-1.0f, 0, z + 3.0f), vec3(3.0f, s, 2.0f), 0.4f));
        hull.push_back(Cylinder("ring", s * 0.6f, 0.6f, 0.15f, 18, AlongZ(vec3(-1.0f, 0, z + 4.2f))));
        break;
    }
    // Added to every variant at the back, before the pieces are joined into "base".
    hull.push_back(Cylinder("engine", 1.0f, 1.6f, 0.2f, 14, AlongX(vec3(-3.0f, 0, z - 0.5f))));
    std::vector<cMeshDesc> meshes{Named("base", hull)};
    std::vector<cMeshDesc> bounds{MakeBoundBox("base", vec3(0, 0, z), vec3(5.0f, 2.0f * s, 4.0f))};
    const char* hands[2] = {"l_hand", "r_hand"};
    for (int side = 0; side < 2; ++side)
    {
        // One unit beyond the hull's half width, so the shoulder sphere of radius 1 just reaches y
        // = s.
        const float y = (side == 0 ? 1.0f : -1.0f) * (s + 1.0f);
        cMeshDesc hand = Named(hands[side], {MakeSphere("shoulder", vec3(0, y, z), 1.0f, 8, 12),
                                             BevelBox("arm", vec3(1.6f, y, z - 0.2f), vec3(3.0f, 0.9f, 0.9f), 0.2f),
                                             Cone("claw", 0.6f, 1.4f, 8, AlongX(vec3(3.0f, y, z - 0.2f)))});
        // Opposite angles about the vertical axis make the hands mirror each other. The 60 frames
        // must match the length of the track registered below.
        Swing(hand, vec3(0, y, z), vec3(0, 0, 1), side == 0 ? 0.3f : -0.3f, 60);
        meshes.push_back(hand);
        bounds.push_back(MakeBoundSphere(hands[side], vec3(1.5f, y, z), 2.0f));
    }
    for (int i = 0; i < 3; ++i)
    {
        // Spreads three columns evenly: for s = 5 they are at -2.5, 0 and 2.5.
        const float y = (static_cast<float>(i) - 1.0f) * s * 0.5f;
        meshes.push_back(Cylinder(Numbered("gun", i), 0.3f, 2.2f, 0.06f, 10, AlongX(vec3(2.8f, y, z - 1.2f))));
        bounds.push_back(MakeBoundSphere(Numbered("gun", i), vec3(2.8f, y, z - 1.2f), 1.1f));
        meshes.push_back(Cone(Numbered("laser", i), 0.55f, 1.6f, 10, AlongX(vec3(2.2f, y, z + 1.0f))));
        // A cone starts at its place while a cylinder is centred on it, so the laser from 2.2 to
        // 3.8 has its sphere at 3.0, while the gun's sphere shares the gun's own centre.
        bounds.push_back(MakeBoundSphere(Numbered("laser", i), vec3(3.0f, y, z + 1.0f), 0.8f));
    }
    for (int i = 0; i < 4; ++i)
    {
        // A two by two grid: i % 2 picks the back or front column, i < 2 the left or right side.
        // So i = 2 is back right.
        const vec3 at(-1.2f + 1.4f * static_cast<float>(i % 2), (i < 2 ? 0.5f : -0.5f) * s, z + 2.2f);
        // The tube is centred on the pod's front face, so half of its 0.8 length sticks out.
        meshes.push_back(Named(Numbered("shell", i), {BevelBox("pod", at, vec3(1.2f, 1.0f, 0.8f), 0.2f),
                                                      Cylinder("tube", 0.25f, 0.8f, 0.05f, 8, AlongX(at + vec3(0.6f, 0, 0.1f)))}));
        bounds.push_back(MakeBoundBox(Numbered("shell", i), at, vec3(1.2f, 1.0f, 0.8f)));
    }
    const std::string name = look.name;
    c.Model(kRobots, name, meshes, name + ".jpg");
    c.Bounds(kRobots, name, bounds);
    c.Animations(kRobots, name, {{"base", 60, 0, {"l_hand", "r_hand"}, {}}});
    // A single sheet just behind the engine, which ends at x = -3.8. It needs no track, as the
    // hull it belongs to does not move.
    c.Model(kRobots, name + "_", {Sheet("base", vec3(-4.0f, 0, z), 2.8f, 2.8f)}, "boss_.png");
}

} // namespace

// The rims shape only the robots; bosses use fixed bevels.
void AddRobots(cCatalogue& c, const cRobotRims& rims)
{
    const cRobotLook robots[] = {
        {"rob01", 1.6f, 1.6f, false, 1.4f, false}, // guard
        {"rob02", 1.8f, 1.4f, true, 1.2f, false},  // provider
        {"rob03", 1.3f, 1.2f, false, 1.1f, true},  // kamikaze
        {"rob04", 2.0f, 1.3f, true, 1.5f, false},  // repairer
    };
    for (const cRobotLook& r : robots)
        Robot(c, r, rims);
    // Each entry picks a different hull, so the five bosses cover all variants of the switch in
    // Boss.
    const cBossLook bosses[] = {
        {"boss01", 0, 5.0f}, {"boss02", 1, 5.5f}, {"boss03", 2, 4.0f}, {"boss04", 3, 6.0f}, {"boss05", 4, 6.5f},
    };
    for (const cBossLook& b : bosses)
        Boss(c, b);
}

} // namespace catalogue
