/*
 * Exercises bodies, the bounds they own and the manager that registers named bodies, with the log
 * captured for comparison. A bound attaches itself to the body passed to its constructor, and that
 * body then copies, clones, removes and clears it. Lookups that fail return a usable default
 * instead of null: the default body for an unknown name, the default sphere for a bound index and
 * frame zero for a frame index. The manager has to be created before a named body can register, so
 * the fixture makes it first and destroys it after each test.
 */
#include "graphics/body.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/file_test_util.h"
#include "graphics/body_manager.h"

namespace
{

using orv::string;

// A placement without rotation, used to tell frames apart by their position.
mat4 At(float x, float y, float z)
{
    return mat4().SetTranslationXYZ(x, y, z);
}

// The body manager made for each test, with the log captured.
class BodyTest : public ::testing::Test
{
protected:
    // The sink is installed before the manager is created so that messages from its creation go to
    // the captured log, which is then emptied for the test.
    void SetUp() override
    {
        m_pOldSink = orv::SetLogSink(&m_Log);
        ASSERT_TRUE(CreateBodyManager());
        m_Log.entries.clear();
    }
    // The manager goes first, while its messages still reach the captured log. The old sink must
    // be restored before the fixture, and m_Log with it, is destroyed, or the logger would keep a
    // dangling pointer.
    void TearDown() override
    {
        DestroyBodyManager();
        orv::SetLogSink(m_pOldSink);
    }

    // A sphere of radius 1.5 with two frames and a box (1, 2, 3), unregistered.
    static void Fill(cBody& body)
    {
        // The name is assigned to the field and not passed to the constructor, so the body stays
        // out of the manager and can be a local variable.
        body.m_strName = "ball";
        // The body takes over the new bound. Core becomes bound 0 and shell bound 1.
        cSphere* s = new cSphere(&body, "core", 1.5f);
        // A new bound already has one identity frame, so this one makes two.
        s->m_Frames.push_back(At(0, 0, 4));
        new cBox(&body, "shell", vec3(1, 2, 3));
    }

    orv_test::cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
};

// The default bound is a sphere named "unnamed" with radius 10. The type is asserted before the
// cast, since casting a bound of another kind to a sphere would be undefined.
void ExpectDefaultSphere(const cBound* bound)
{
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->m_strName, "unnamed");
    ASSERT_EQ(bound->GetType(), cBound::e_btSphere);
    EXPECT_EQ(static_cast<const cSphere*>(bound)->m_Radius, 10.0f);
}

TEST_F(BodyTest, ManagerStartsWithTheDefaultBody)
{
    cBodyManager* bodies = GetBodies();
    ASSERT_NE(bodies, nullptr);
    EXPECT_EQ(bodies->Count(), 1u);
    cBody* fallback = bodies->Default();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->m_strName, "unnamed");
    ASSERT_EQ(fallback->GetBoundCount(), 1u);
    ExpectDefaultSphere(fallback->GetBound(0));
    // The default bound is the very object held by the default body, not an equal copy, so
    // changing one would change what each failed lookup returns.
    EXPECT_EQ(GetDefaultBound(), fallback->GetBound(0));
    // An unknown name gives the default body. A caller that needs to know whether the name exists
    // has to compare with Default().
    EXPECT_EQ(bodies->GetByName("no such model"), fallback);
}

TEST_F(BodyTest, CreateAndDestroyTwice)
{
    cBody* ball = new cBody("ball", false);
    // The refused creation must leave the existing manager and its registered bodies as they were.
    EXPECT_FALSE(CreateBodyManager());
    EXPECT_EQ(GetBodies()->GetByName("ball"), ball);
    // The manager's bodies go with it, so ball is not used after this point.
    ASSERT_TRUE(DestroyBodyManager());
    EXPECT_EQ(GetBodies(), nullptr);
    EXPECT_FALSE(DestroyBodyManager());
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"text CreateBodyManager: Manager already exists\n",
                                                  "text DestroyBodyManager: Ok\n",
                                                  "warning DestroyBodyManager: Manager does not exist\n"}));
    ASSERT_TRUE(CreateBodyManager());
}

TEST_F(BodyTest, NamedBodiesRegister)
{
    cBody* ball = new cBody("ball", false);
    // The default slot is taken, so a second default is appended.
    cBody* other = new cBody("unnamed2", true);
    cBodyManager* bodies = GetBodies();
    // The default body in slot 0 plus the two new ones, which take slots 1 and 2 in order of
    // creation.
    EXPECT_EQ(bodies->Count(), 3u);
    EXPECT_EQ(bodies->GetAt(1), ball);
    EXPECT_EQ(bodies->GetAt(2), other);
    EXPECT_EQ(bodies->Default()->m_strName, "unnamed");
}

TEST_F(BodyTest, NamedBodyWithoutManagerIsLoggedAndKeptByItsCreator)
{
    DestroyBodyManager();
    m_Log.entries.clear();
    // A local variable, because without a manager nobody else will delete the body. It still gets
    // its name.
    cBody orphan("ball", false);
    EXPECT_EQ(orphan.m_strName, "ball");
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"error cBody: body manager does not exist: ball\n"}));
    // Without the manager a missing bound is still the default sphere.
    ExpectDefaultSphere(orphan.GetBound(0));
    ASSERT_TRUE(CreateBodyManager());
}

// A body of two bounds answers index 2, one past the end, in the same way as a far larger index.
TEST_F(BodyTest, BoundOutOfRangeIsTheDefaultSphere)
{
    cBody body;
    Fill(body);
    EXPECT_EQ(body.GetBound(1)->m_strName, "shell");
    ExpectDefaultSphere(body.GetBound(2));
    ExpectDefaultSphere(body.GetBound(5));
    // The const overload has to give the same fallback as the other one.
    const cBody& view = body;
    EXPECT_EQ(view.GetBound(5), GetDefaultBound());
    ExpectDefaultSphere(cBody().GetBound(0));
}

// An index past the end goes to frame 0 and is not clamped to the last frame.
TEST_F(BodyTest, FrameOutOfRangeIsFrameZero)
{
    // Without an owner the bound belongs to no body, so it can live on the stack.
    cSphere fresh(nullptr, "s", 1);
    ASSERT_EQ(fresh.GetFrameCount(), 1u);
    EXPECT_EQ(fresh.GetFrame(0), mat4());
    // The addresses are compared to show that the fallback is a reference to frame 0 itself and
    // not a temporary matrix.
    EXPECT_EQ(&fresh.GetFrame(3), &fresh.GetFrame(0));

    fresh.m_Frames[0] = At(1, 0, 0);
    fresh.m_Frames.push_back(At(2, 0, 0));
    EXPECT_EQ(fresh.GetFrame(1), At(2, 0, 0));
    // With two frames index 2 is out of range. The result is the first frame at x = 1, not the
    // nearest one at x = 2.
    EXPECT_EQ(fresh.GetFrame(2), At(1, 0, 0));
}

// Checks for a deep copy: equal kind, name, size and frames, but different objects. The counts are
// asserted first, because past the end GetBound would return the default sphere and hide a missing
// bound.
void ExpectSameBounds(const cBody& a, const cBody& b)
{
    ASSERT_EQ(a.GetBoundCount(), b.GetBoundCount());
    for (unsigned i = 0; i < a.GetBoundCount(); ++i)
    {
        const cBound* x = a.GetBound(i);
        const cBound* y = b.GetBound(i);
        EXPECT_NE(x, y);
        EXPECT_EQ(x->GetType(), y->GetType());
        EXPECT_EQ(x->m_strName, y->m_strName);
        EXPECT_EQ(x->GetSize(), y->GetSize());
        EXPECT_EQ(x->m_Frames, y->m_Frames);
    }
}

TEST_F(BodyTest, CopyIsDeepAndIndependent)
{
    cBody source;
    Fill(source);
    {
        // The inner scope destroys the copy before the source is checked. Had the two shared a
        // bound, the source would now hold a changed or deleted one.
        cBody copy;
        new cSphere(&copy, "stale", 3); // replaced by the copy
        copy.Copy(source);
        EXPECT_EQ(copy.m_strName, "ball");
        ExpectSameBounds(copy, source);
        // One bound is changed in its radius and the other in its frame, so both the kind's own
        // data and the common data are shown to be separate.
        static_cast<cSphere*>(copy.GetBound(0))->m_Radius = 9;
        copy.GetBound(1)->m_Frames[0] = At(5, 5, 5);
    }
    EXPECT_EQ(static_cast<const cSphere*>(source.GetBound(0))->m_Radius, 1.5f);
    EXPECT_EQ(source.GetBound(1)->GetFrame(0), mat4());
    EXPECT_EQ(source.GetBound(1)->GetSize(), vec3(1, 2, 3));
}

// Copying replaces the bounds a body had before, so copying from itself would lose them if the old
// ones were dropped first. The unchanged pointer shows that they are not even recreated.
TEST_F(BodyTest, CopyFromItselfKeepsTheBody)
{
    cBody body;
    Fill(body);
    const cBound* first = body.GetBound(0);
    body.Copy(body);
    EXPECT_EQ(body.m_strName, "ball");
    ASSERT_EQ(body.GetBoundCount(), 2u);
    EXPECT_EQ(body.GetBound(0), first);

    // The reference puts the same object on both sides of the assignment without writing body =
    // body, which some compilers warn about.
    cBody& alias = body;
    body = alias;
    EXPECT_EQ(body.GetBoundCount(), 2u);
}

TEST_F(BodyTest, ValueCopiesAreDeep)
{
    cBody source;
    Fill(source);
    cBody constructed(source);
    ExpectSameBounds(constructed, source);
    cBody assigned;
    assigned = source;
    ExpectSameBounds(assigned, source);
    std::vector<cBody> held(3, source); // level objects hold bodies by value
    ExpectSameBounds(held[2], source);
    // The source of the move is not looked at again. The result is compared with the untouched
    // source body, which it must equal without sharing bounds.
    cBody moved(std::move(constructed));
    ExpectSameBounds(moved, source);
}

TEST_F(BodyTest, CloneAppendsToTheOwner)
{
    cBody source;
    Fill(source);
    cBody target;
    new cBox(&target, "first", vec3(1, 1, 1));
    // Clone is called through the base class and adds the new bound at the end of the given owner,
    // so the clone gets index 1 behind first. The owner keeps it, and the returned pointer is just
    // for looking.
    const cBound* clone = source.GetBound(0)->Clone(&target);
    ASSERT_EQ(target.GetBoundCount(), 2u);
    EXPECT_EQ(target.GetBound(1), clone);
    EXPECT_EQ(clone->m_strName, "core");
    EXPECT_EQ(static_cast<const cSphere*>(clone)->m_Radius, 1.5f);
    EXPECT_EQ(clone->m_Frames, source.GetBound(0)->m_Frames);
    // The same call on a box keeps its three sizes, so the actual kind decides what is copied.
    source.GetBound(1)->Clone(&target);
    EXPECT_EQ(target.GetBoundCount(), 3u);
    EXPECT_EQ(target.GetBound(2)->GetSize(), vec3(1, 2, 3));
    EXPECT_EQ(source.GetBoundCount(), 2u);
}

TEST_F(BodyTest, RemoveBoundClosesTheGap)
{
    cBody body;
    new cSphere(&body, "a", 1);
    new cSphere(&body, "b", 2);
    new cBox(&body, "c", vec3(1, 1, 1));
    // With three bounds the last index is 2, so this call is ignored.
    body.RemoveBound(3);
    EXPECT_EQ(body.GetBoundCount(), 3u);
    // The later bounds move down by one, so b goes from 1 to 0 and c from 2 to 1. Indices kept
    // from before a removal no longer fit.
    body.RemoveBound(0);
    ASSERT_EQ(body.GetBoundCount(), 2u);
    EXPECT_EQ(body.GetBound(0)->m_strName, "b");
    EXPECT_EQ(body.GetBound(1)->m_strName, "c");
    EXPECT_EQ(body.FindBound("c"), 1);
    // A name that is not found gives -1, which makes the result signed while GetBound counts from
    // zero.
    EXPECT_EQ(body.FindBound("a"), -1);
}

TEST_F(BodyTest, ClearEmptiesTheBody)
{
    cBody body;
    Fill(body);
    body.Clear();
    EXPECT_EQ(body.m_strName, "");
    EXPECT_EQ(body.GetBoundCount(), 0u);
}

TEST(BoundText, KindNamesAndSizes)
{
    EXPECT_STREQ(GetBoundTypeName(cBound::e_btSphere), "sphere");
    EXPECT_STREQ(GetBoundTypeName(cBound::e_btBox), "box");
    EXPECT_STREQ(GetBoundTypeName(cBound::e_btSegment), "segment");
    // Codes just outside the known kinds still give a string and not a null pointer, so the result
    // can be printed without a check.
    EXPECT_STREQ(GetBoundTypeName(3), "");
    EXPECT_STREQ(GetBoundTypeName(-1), "");
    EXPECT_EQ(GetBoundSizeText(cSphere(nullptr, "s", 10)), "10.00");
    EXPECT_EQ(GetBoundSizeText(cBox(nullptr, "b", vec3(1, 2, 3))), "(1.00, 2.00, 3.00)");
    // GetSize gives the full extent, 2 * 1.5 = 3 on each axis, whereas the size text of a sphere
    // shows its radius.
    EXPECT_EQ(cSphere(nullptr, "s", 1.5f).GetSize(), vec3(3, 3, 3));
}

// The widths here have to match the columns of the dump exactly, because the tests compare whole
// lines.
const char* const g_Rule =
    "  +----+----------------------+----------------------+---------+------+------------------------+\n";
const char* const g_Head =
    "  |  N |      body name       |      bound name      |   type  | mats |          size          |\n";

TEST_F(BodyTest, DumpOfTheDefaultAloneHasNoRows)
{
    EXPECT_TRUE(GetBodies()->Dump());
    // The line appears twice in a row: once to close the head and once to close a table without
    // rows. The default body's sphere is left out of the total.
    EXPECT_EQ(m_Log.entries,
              (std::vector<string>{"Bounds.\n", g_Rule, g_Head, g_Rule, g_Rule, "All bounds: 0\n"}));
}

TEST_F(BodyTest, DumpListsEveryBoundButTheDefaults)
{
    cBody* ball = new cBody("ball", false);
    cSphere* core = new cSphere(ball, "core", 1.5f);
    // The new entries are default matrices. Their count is what shows up as 12 in the "mats"
    // column.
    core->m_Frames.resize(12);
    new cBox(ball, "shell", vec3(1, 2, 3));
    // A body without bounds gives no row and uses up no number.
    new cBody("empty", false);
    cBody* bat = new cBody("bat", false);
    new cBox(bat, "bat", vec3(10, 1, 2));

    // The first column counts bounds across bodies, so the box of bat gets 2 after the two bounds
    // of ball. The body name stands in the first row of each body and is left blank in the second
    // row of ball.
    EXPECT_TRUE(GetBodies()->Dump());
    EXPECT_EQ(m_Log.entries, (std::vector<string>{"Bounds.\n", g_Rule, g_Head, g_Rule,
                                                  "  |  0 |                 ball |                 core |  "
                                                  "sphere |   12 |                   1.50 |\n",
                                                  "  |  1 |                      |                shell |    "
                                                  " box |    1 |     (1.00, 2.00, 3.00) |\n",
                                                  "  |  2 |                  bat |                  bat |    "
                                                  " box |    1 |    (10.00, 1.00, 2.00) |\n",
                                                  g_Rule, "All bounds: 3\n"}));
}

} // namespace
