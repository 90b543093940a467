/*
 * Builds a small robot mesh and body in memory, then drives named tracks over them and reads back
 * one integer frame for each surface and bound. A track is made with Create, given start frames by
 * AddSurface and AddBound, started by Play and advanced by Update, which writes the start frame
 * plus the track's counter into the set's frame vectors. The mesh and body must be in their
 * managers before a set is constructed, because the set sizes those vectors at that moment. A
 * second fixture builds the same kind of set from a Lua script and checks that it outlives the
 * script's own references.
 */
#include "graphics/animation.h"

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "graphics/resource_lua.h"
#include "resource_test_util.h"

namespace
{

using orv::string;

// Holds the log and the resource managers for one test. A test starts with the robot in place and
// an empty log, so it can compare the complete log text with what its own calls should have
// written.
class AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The model "robot": surfaces head, arm, leg, tail; bounds hull, claw.
        orv_test::MakeMesh("robot", {"head", "arm", "leg", "tail"}, 30);
        // A named body registers itself with the body manager, so the pointer is not deleted here.
        // The set later finds this body by the name it shares with the mesh.
        cBody* body = new cBody("robot", false);
        // A bound joins the body given as its first argument. Construction order fixes the indices
        // the tests rely on: hull is 0 and claw is 1.
        new cSphere(body, "hull", 1.0f);
        new cBox(body, "claw", vec3(1, 1, 1));
        // Drops whatever the setup logged, since several tests expect the log to be exactly empty
        // or to hold exact entries.
        m_Log.entries.clear();
    }
    // A registered set of the robot; the manager owns it.
    cAnimations& Robot() { return *new cAnimations("robot", false); }
    // Updates by whole frame times.
    static void Step(cAnimations& set, int frames)
    {
        // The extra 1e-4 s lifts each update just past the frame period of 0.033333335 s, so
        // rounding cannot cost a frame. The surplus stays harmless in short runs: twelve steps add
        // 0.0012 s, far less than the time of one more frame.
        for (int i = 0; i < frames; ++i)
            set.Update(1.0f / 30.0f + 1e-4f);
    }

    // Must stay declared before the managers: members are initialized in declaration order and
    // m_Managers is built from a reference to this log. The reverse order of destruction also
    // keeps the log alive until the managers are gone.
    orv_test::cCaptureSink m_Log;
    orv_test::cResourceManagers m_Managers{m_Log};
};

TEST_F(AnimationTest, ASetIsSizedToItsMeshAndBody)
{
    cAnimations& set = Robot();
    // One entry for each of the four surfaces, starting at frame 0 before any track exists.
    EXPECT_EQ(set.m_SurfaceFrames, std::vector<int>(4, 0));
    EXPECT_EQ(set.m_BoundFrames, std::vector<int>(2, 0));
    EXPECT_EQ(GetAnimations()->GetByName("robot"), &set);
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();

    // Without a mesh: still registered, nothing to drive.
    cAnimations* lost = new cAnimations("ghost", false);
    EXPECT_EQ(GetAnimations()->GetByName("ghost"), lost);
    EXPECT_TRUE(lost->m_SurfaceFrames.empty());
    EXPECT_TRUE(lost->m_BoundFrames.empty());
    // A missing mesh is reported once by the constructor. The missing body of the same name adds
    // no second warning.
    EXPECT_EQ(m_Log.All(), "warning cAnimations: constructor: mesh not found ghost\n");
}

// The start vectors are indexed like the mesh's surfaces and the body's bounds, with -1 for a part
// that the track does not drive.
TEST_F(AnimationTest, StartsAreSetByNameAndPaddedWithUndriven)
{
    cAnimations& set = Robot();
    // Create returns a reference to the node kept inside the set, so the changes made below reach
    // the set directly.
    cAnimations::cNode& node = set.Create("walk", 10);
    EXPECT_EQ(node.m_strMeshName, "robot");
    // A new track is idle: its counter has no mode until Play gives it one.
    EXPECT_EQ(node.m_Counter.m_nMode, cFrameCounter::e_fcNone);
    EXPECT_EQ(node.m_Counter.m_nFrameCount, 10);
    EXPECT_FLOAT_EQ(node.m_Counter.m_fFramePeriod, 0.033333335f);
    // Both calls return the node itself, which is what makes chaining possible. Tail has index 3,
    // so the vector grows to four entries with -1 in the first three, and claw at index 1 leaves
    // one -1 before it.
    EXPECT_EQ(&node.AddSurface("tail", 7).AddBound("claw", 3), &node);
    EXPECT_EQ(node.m_SurfaceStarts, (std::vector<int>{-1, -1, -1, 7}));
    EXPECT_EQ(node.m_BoundStarts, (std::vector<int>{-1, 3}));
    // Index 0 already exists as padding, so the start is written in place and the vector keeps its
    // length.
    node.AddSurface("head", 2);
    EXPECT_EQ(node.m_SurfaceStarts, (std::vector<int>{2, -1, -1, 7}));
    EXPECT_TRUE(m_Log.entries.empty()) << m_Log.All();

    // The chain continues after a name that is not found: the failed AddSurface still returns the
    // node, so AddBound runs and gives its own warning.
    node.AddSurface("wing", 1).AddBound("fin", 1);
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{
                  "warning cAnimations::cNode: AddSurface: surface wing not found in mesh robot\n",
                  "warning cAnimations::cNode: AddBound: bound fin not found in body robot\n",
              }));
    cAnimations* lost = new cAnimations("ghost", false);
    // Removes the constructor's warning about the missing mesh, which would otherwise come first
    // in the comparison.
    m_Log.entries.clear();
    // Without a mesh or body there is nothing to search, so the warnings name the missing resource
    // instead of the surface or bound asked for.
    lost->Create("x", 2).AddSurface("head", 0).AddBound("hull", 0);
    EXPECT_EQ(m_Log.entries, (std::vector<string>{
                                 "warning cAnimations::cNode: AddSurface: mesh not found ghost\n",
                                 "warning cAnimations::cNode: AddBound: body not found ghost\n",
                             }));
    // The failed lookups for wing and fin must not have lengthened the vectors of the first node.
    EXPECT_EQ(node.m_SurfaceStarts.size(), 4u);
    EXPECT_EQ(node.m_BoundStarts.size(), 2u);
}

// The shown frame is the start plus the counter, and the counter wraps at the track's length. With
// start 20 and length 10, step 9 gives 29, step 10 wraps to 20 and step 12 gives 22.
TEST_F(AnimationTest, ALoopingTrackCyclesItsSurfacesAndBounds)
{
    cAnimations& set = Robot();
    set.Create("walk", 10).AddSurface("head", 20).AddBound("claw", 5);
    set.Play("walk", cFrameCounter::e_fcLoop, true);
    EXPECT_TRUE(set.IsPlaying("walk"));
    // Frames change only at the first step.
    EXPECT_EQ(set.m_SurfaceFrames[0], 0);
    // Records the head's frame after each step so that the wrap is checked in sequence and not
    // just at the end.
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i)
    {
        Step(set, 1);
        seen.push_back(set.m_SurfaceFrames[0]);
    }
    EXPECT_EQ(seen, (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28, 29, 20, 21, 22}));
    // After twelve steps the counter stands at 12 - 10 = 2. The bound shares that counter with the
    // surface, so claw shows 5 + 2 = 7.
    EXPECT_EQ(set.m_BoundFrames[1], 7);
    // Surfaces and bounds the track does not drive stay put.
    EXPECT_EQ(set.m_SurfaceFrames[1], 0);
    EXPECT_EQ(set.m_BoundFrames[0], 0);
    // Less than a frame time: no step.
    set.Update(0.01f);
    // The 0.01 s, even with the 0.0012 s surplus of the twelve steps added, stays below one
    // period, so the frame holds.
    EXPECT_EQ(set.m_SurfaceFrames[0], 22);
}

// Play with a false last argument resumes from the kept counter, while true starts the track over.
TEST_F(AnimationTest, StopKeepsTheLastFrameAndPlayWithoutRewindContinues)
{
    cAnimations& set = Robot();
    set.Create("walk", 10).AddSurface("arm", 0);
    set.Play("walk", cFrameCounter::e_fcLoop, true);
    Step(set, 4);
    set.Stop("walk");
    EXPECT_FALSE(set.IsPlaying("walk"));
    // A stopped track is passed over by Update, so arm keeps frame 4 from the steps before the
    // stop.
    Step(set, 3);
    EXPECT_EQ(set.m_SurfaceFrames[1], 4);
    // No rewind: the counter goes on from 4 and the next step shows 5. A rewind would have shown
    // 1.
    set.Play("walk", cFrameCounter::e_fcLoop, false);
    Step(set, 1);
    EXPECT_EQ(set.m_SurfaceFrames[1], 5);
    // A once track stops at its last frame by itself.
    set.Create("wave", 3).AddSurface("leg", 10);
    set.Play("wave", cFrameCounter::e_fcOnce, true);
    // Two steps take the three-frame track from 10 to its last frame, 12. The remaining steps
    // check that it neither wraps nor runs past the end, and that it reports itself as no longer
    // playing.
    Step(set, 5);
    EXPECT_EQ(set.m_SurfaceFrames[2], 12);
    EXPECT_FALSE(set.IsPlaying("wave"));
}

// Both tracks advance and both write the head: first 0 + 1, then 10 + 1, so 11 remains. They are
// created and played in the same order here, so the result is fixed for that order and does not
// tell which of the two decides.
TEST_F(AnimationTest, TheLaterPlayingTrackWinsASharedSurface)
{
    cAnimations& set = Robot();
    set.Create("a", 5).AddSurface("head", 0);
    set.Create("b", 5).AddSurface("head", 10);
    set.Play("a", cFrameCounter::e_fcLoop, true);
    set.Play("b", cFrameCounter::e_fcLoop, true);
    Step(set, 1);
    EXPECT_EQ(set.m_SurfaceFrames[0], 11);
}

// Play and Stop act on a track and warn when it is missing. IsPlaying and HasAnimation answer
// false silently, so scripts and callers can use them as a check beforehand.
TEST_F(AnimationTest, UnknownTracksWarnExceptForTheQuestions)
{
    cAnimations& set = Robot();
    set.Create("walk", 10);
    set.Play("fly", cFrameCounter::e_fcLoop, true);
    set.Stop("fly");
    EXPECT_FALSE(set.IsPlaying("fly"));
    EXPECT_FALSE(set.HasAnimation("fly"));
    EXPECT_TRUE(set.HasAnimation("walk"));
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"warning cAnimations: Play: animation not found: fly\n",
                                                  "warning cAnimations: Stop: animation not found: fly\n"}));
    // A mode outside the counter's is kept without a reset.
    set.Play("walk", 9, true);
    EXPECT_EQ(set.FindNode("walk")->m_Counter.m_nMode, 9);
    // A mode the counter does not define still counts as playing.
    EXPECT_TRUE(set.IsPlaying("walk"));
    // The track was created without surfaces or bounds, so the frames stay zero whatever its
    // counter does.
    Step(set, 2);
    EXPECT_EQ(set.m_SurfaceFrames, std::vector<int>(4, 0));
}

TEST_F(AnimationTest, StartsBeyondTheFrameVectorsDriveNothing)
{
    // The set was made before its mesh and body had all their parts.
    cAnimations& set = Robot();
    // The set above already has frame vectors for four surfaces and two bounds. Adding parts to
    // the shared mesh and body afterwards does not resize them.
    cMesh* mesh = GetMeshes()->GetByName("robot");
    mesh->m_Surfaces.push_back(mesh->m_Surfaces[0]);
    mesh->m_Surfaces.back().m_strName = "late";
    new cSphere(GetBodies()->GetByName("robot"), "lateBound", 1.0f);
    set.Create("walk", 4).AddSurface("late", 1).AddSurface("head", 1).AddBound("lateBound", 1);
    // AddSurface looks names up in the mesh as it is now, so late gets index 4 and the start
    // vector becomes longer than the set's frame vector. Update has to check the index against the
    // frame vector to avoid writing past its end.
    ASSERT_EQ(set.FindNode("walk")->m_SurfaceStarts.size(), 5u);
    set.Play("walk", cFrameCounter::e_fcLoop, true);
    Step(set, 2);
    // Head has its start at index 0 and moves to 1 + 2 = 3. The start at index 4 has no frame to
    // write and is passed over.
    EXPECT_EQ(set.m_SurfaceFrames, (std::vector<int>{3, 0, 0, 0}));
    EXPECT_EQ(set.m_BoundFrames, (std::vector<int>{0, 0}));
}

// Assignment carries over the tracks with their starts, and each set then keeps its own counters
// and frame vectors.
TEST_F(AnimationTest, CopiesPlayOnTheirOwn)
{
    cAnimations& set = Robot();
    set.Create("walk", 10).AddSurface("head", 0);
    // A local set, destroyed with the test, unlike the one from Robot() that the manager owns.
    cAnimations copy;
    copy = set;
    copy.Play("walk", cFrameCounter::e_fcLoop, true);
    Step(copy, 3);
    EXPECT_EQ(copy.m_SurfaceFrames[0], 3);
    // The original shows neither the copy's frame nor its playing state, so nothing is shared
    // between the two.
    EXPECT_EQ(set.m_SurfaceFrames[0], 0);
    EXPECT_FALSE(set.IsPlaying("walk"));
}

TEST_F(AnimationTest, TheDumpNamesEachSetOnItsFirstRow)
{
    EXPECT_TRUE(GetAnimations()->Dump());
    const std::vector<string> empty = m_Log.entries;
    // Even without models the dump writes the title, the table head, the closing line and the
    // totals.
    ASSERT_EQ(empty.size(), 6u);
    EXPECT_EQ(empty[0], "Animations.\n");
    EXPECT_EQ(empty[5], "All animated models: 0, all animations: 0\n");

    cAnimations& set = Robot();
    set.Create("idle", 2); // drives nothing
    set.Create("walk", 4).AddSurface("arm", 3).AddBound("hull", 1);
    m_Log.entries.clear();
    GetAnimations()->Dump();
    // Skips the title and the three lines of the table head. The rows then show a track's surfaces
    // before its bounds, marked (s) and (b), with the start frame in the last column. The idle
    // track prints no part rows but is still counted in the total of two.
    const std::vector<string> rows(m_Log.entries.begin() + 4, m_Log.entries.end());
    EXPECT_EQ(
        rows,
        (std::vector<string>{
            "  |     |                      +----------------------+------------------------+-------+\n",
            "  |     |                      |                 walk |                 arm(s) |     3 |\n",
            "  |     |                      |                      |                hull(b) |     1 |\n",
            "  +-----+----------------------+----------------------+------------------------+-------+\n",
            "All animated models: 1, all animations: 2\n",
        }));

    // A second set under the same name is registered beside the first instead of replacing it,
    // which makes two sets and 2 + 1 = 3 tracks.
    cAnimations* second = new cAnimations("robot", false);
    second->Create("run", 2).AddSurface("leg", 0);
    m_Log.entries.clear();
    GetAnimations()->Dump();
    // The last three entries are the final track row, the closing line and the totals, so counting
    // from the end avoids depending on the rows of the first set.
    EXPECT_EQ(m_Log.entries[m_Log.entries.size() - 3],
              "  |   2 |                robot |                  run |                 leg(s) |     0 |\n");
    EXPECT_EQ(m_Log.entries.back(), "All animated models: 2, all animations: 3\n");
}

TEST_F(AnimationTest, TheManagerIsMadeOnce)
{
    // This pointer comes from the manager, so it is read only before the manager is destroyed
    // below.
    const cAnimations* unnamed = GetAnimations()->Default();
    EXPECT_EQ(unnamed->m_strName, "unnamed");
    EXPECT_TRUE(unnamed->m_Nodes.empty());
    // The fixture has already made a manager. A second creation is refused with a plain text
    // message, whereas destroying a missing manager is logged as a warning.
    EXPECT_FALSE(CreateAnimationManager());
    EXPECT_EQ(m_Log.All(), "text CreateAnimationManager: Manager already exists\n");
    ASSERT_TRUE(DestroyAnimationManager());
    m_Log.entries.clear();
    EXPECT_FALSE(DestroyAnimationManager());
    EXPECT_EQ(m_Log.All(), "warning DestroyAnimationManager: Manager does not exist\n");
    // Puts a manager back before the fixture's own members are torn down.
    EXPECT_TRUE(CreateAnimationManager());
}

// Adds a Lua state to the robot setup. The robot is smaller here, with head and arm as surfaces 0
// and 1 and hull as the single bound.
class AnimationLuaTest : public orv_test::cResourceScriptTest
{
protected:
    void SetUp() override
    {
        // The base setup comes first because the mesh, the body and the bindings below depend on
        // what it prepares.
        cResourceScriptTest::SetUp();
        orv_test::MakeMesh("robot", {"head", "arm"}, 30);
        new cSphere(new cBody("robot", false), "hull", 1.0f);
        BindAnimationLua(L);
        // The script also calls GetBodies(), so the body functions are bound beside the animation
        // ones.
        BindBodyLua(L);
        m_Log.entries.clear();
    }
};

TEST_F(AnimationLuaTest, AScriptBuildsASetTheManagerKeeps)
{
    // Nodes stay valid while more are added; the chain returns the node.
    ASSERT_TRUE(Run("local a = cAnimations('robot', false)\n"
                    "local walk = a:Create('walk', 10)\n"
                    "for i = 1, 50 do a:Create('filler' .. i, 2) end\n"
                    "walk:AddSurface('arm', 4):AddBound('hull', 2):AddSurface('head', 1)\n"
                    "a = nil walk = nil collectgarbage() collectgarbage()\n"
                    "r = tostring(GetAnimations():Dump()) .. tostring(GetBodies():Dump())"))
        << m_Log.All();
    // The script joins the results of both dumps as text, so one global shows that each returned
    // true.
    EXPECT_EQ(Global("r"), "truetrue");
    cAnimations* set = GetAnimations()->GetByName("robot");
    // GetByName can fall back to the default set, so a non-null pointer alone would not prove that
    // the script's set was registered.
    ASSERT_NE(set, GetAnimations()->Default());
    // The walk track and the 50 fillers. Adding the fillers before walk is used again is what
    // would expose a node reference that became stale as the container grew.
    ASSERT_EQ(set->m_Nodes.size(), 51u);
    const cAnimations::cNode& walk = set->m_Nodes.front();
    // Arm was set first with 4 at index 1 and head later with 1 at index 0, so the result follows
    // surface order and not call order.
    EXPECT_EQ(walk.m_SurfaceStarts, (std::vector<int>{1, 4}));
    EXPECT_EQ(walk.m_BoundStarts, (std::vector<int>{2}));
    EXPECT_NE(m_Log.All().find("All animated models: 1, all animations: 51\n"), string::npos) << m_Log.All();
    EXPECT_NE(m_Log.All().find("All bounds: 1\n"), string::npos) << m_Log.All();
    // The set must remain the same object with the same tracks after this too, so its lifetime
    // does not hang on the scripting side.
    Restart();
    EXPECT_EQ(GetAnimations()->GetByName("robot"), set);
    EXPECT_EQ(set->m_Nodes.size(), 51u);
}

} // namespace
