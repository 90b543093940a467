// Cameras: pose changes, view and projection, tracks, and cameras read from scene files.
#include "core/engine_api.h"
#include "core/script_test_util.h"
#include "graphics/camera.h"
#include "graphics/camera_lua.h"
#include "model_test_util.h"

using namespace orv_test;

TEST(CameraTest, TheDefaultCameraLooksAlongYWithZUp)
{
    cCamera c;
    // Each group of four is a column: world +Y maps to view -Z, which is forward, and world +Z
    // maps to view +Y. The time of -1 asks for the camera's own pose.
    EXPECT_TRUE(Near(c.GetView(-1), mat4(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1)));
    EXPECT_EQ(c.m_strName, "unnamed");
    EXPECT_FLOAT_EQ(c.m_fFov, 0.7853982f);
    EXPECT_EQ(c.GetLength(), 0.0f);
}

TEST(CameraTest, MovesAndTurnsInItsOwnAxes)
{
    // The components are amounts along direction, right and up, in that order, not world axes: x =
    // 1 moves the default camera along +Y, and y = 1 along +X.
    EXPECT_TRUE(Near(cCamera().Move(vec3(1, 0, 0)).m_vPosition, vec3(0, 1, 0)));
    EXPECT_TRUE(Near(cCamera().Move(vec3(0, 1, 0)).m_vPosition, vec3(1, 0, 0)));
    EXPECT_TRUE(Near(cCamera().Move(vec3(0, 0, 2)).m_vPosition, vec3(0, 0, 2)));

    cCamera turned;
    // Angles are in degrees. The x component turns about up, counter-clockwise seen from above, so
    // +Y becomes -X and right becomes +Y.
    turned.Rotate(vec3(90, 0, 0));
    EXPECT_TRUE(Near(turned.m_vDirection, vec3(-1, 0, 0)));
    EXPECT_TRUE(Near(turned.m_vRight, vec3(0, 1, 0)));
    EXPECT_TRUE(Near(turned.m_vUp, vec3(0, 0, 1)));

    cCamera still;
    still.Rotate(vec3(0, 0, 0));
    // Compared exactly, not with Near: a zero rotation must not let rounding creep into the axes.
    EXPECT_EQ(still.m_vDirection, vec3(0, 1, 0));
    EXPECT_EQ(still.m_vUp, vec3(0, 0, 1));

    cCamera pitched; // y turns direction and up about the right vector
    pitched.Rotate(vec3(0, 90, 0));
    EXPECT_TRUE(Near(pitched.m_vRight, vec3(1, 0, 0)));
    // The absolute value accepts a turn to either side; only the quarter turn itself is checked.
    EXPECT_NEAR(std::fabs(pitched.m_vDirection.z), 1.0f, 1e-5f);
    cCamera rolled; // z turns up and right about the direction
    rolled.Rotate(vec3(0, 0, 90));
    EXPECT_TRUE(Near(rolled.m_vDirection, vec3(0, 1, 0)));
    EXPECT_NEAR(std::fabs(rolled.m_vUp.x), 1.0f, 1e-5f);

    cCamera looking;
    // The offset to the target is (0, 10, -10), which normalizes to (0, 0.7071, -0.7071). The
    // given up is not perpendicular to that, so the camera has to work out its own.
    looking.LookAt(vec3(0, -10, 10), vec3(0, 0, 0), vec3(0, 0, 1)).Perspective(1.0f);
    EXPECT_TRUE(Near(looking.m_vDirection, vec3(0, 0.70710678f, -0.70710678f)));
    EXPECT_TRUE(Near(looking.m_vRight, vec3(1, 0, 0)));
    EXPECT_TRUE(Near(looking.m_vUp, vec3(0, 0.70710678f, 0.70710678f)));
    EXPECT_EQ(looking.m_fFov, 1.0f);
}

TEST(CameraTest, TracksSteerTheViewOnlyWithAllThreeAndATime)
{
    cCamera c;
    c.m_PositionTrack.AddPoint(vec3(0, 0, 0), 0.0f);
    c.m_PositionTrack.AddPoint(vec3(10, 0, 0), 2.0f);
    const mat4 still = c.GetView(1.0f);
    EXPECT_EQ(c.m_vPosition, vec3()); // target and up tracks are empty: the tracks are ignored
    c.m_TargetTrack.AddPoint(vec3(0, 10, 0), 0.0f);
    c.m_UpTrack.AddPoint(vec3(0, 0, 1), 0.0f);
    EXPECT_EQ(c.GetView(-1.0f), still); // a negative time never reads them
    // GetView also changes the camera: with a usable time it writes the pose taken from the tracks
    // into the members checked next.
    c.GetView(2.0f);
    EXPECT_TRUE(Near(c.m_vPosition, vec3(10, 0, 0)));
    // The single target point still holds at 2 seconds, so the direction is (0, 10, 0) - (10, 0,
    // 0), normalized.
    EXPECT_TRUE(Near(c.m_vDirection, vec3(-0.70710678f, 0.70710678f, 0)));
    EXPECT_EQ(c.GetLength(), 2.0f);
}

TEST(CameraTest, ProjectionTakesTheViewportAspect)
{
    cCamera c;
    const mat4 p = c.GetProjection();
    const float s = std::tan(0.7853982f / 2);
    EXPECT_NEAR(p(1, 1), 1.0f / s, 1e-5f);
    // Half of 45 degrees has a tangent of about 0.4142, which gives 2.4142 vertically and, divided
    // by the 4:3 aspect, 1.8107 horizontally.
    EXPECT_NEAR(p(0, 0), 1.0f / (s * 800.0f / 600.0f), 1e-5f);
    // The two depth terms are those of an OpenGL projection with near 1 and far 500: -(500 + 1) /
    // 499 and -2 * 500 * 1 / 499.
    EXPECT_NEAR(p(2, 2), -501.0f / 499.0f, 1e-5f);
    EXPECT_NEAR(p(3, 2), -1000.0f / 499.0f, 1e-5f);
    EXPECT_EQ(p(2, 3), -1.0f);
}

class CameraReaderTest : public cModelTest
{
};

TEST_F(CameraReaderTest, StillCamerasGetOnePointPerTrack)
{
    file3ds::cFileDesc d;
    file3ds::cCameraDesc cam;
    cam.strName = "still";
    cam.vPosition = vec3(1, 2, 3);
    cam.vTarget = vec3(4, 5, 6);
    d.Cameras = {cam};
    cOpen3DS f(Put("scene.3ds", d));
    ASSERT_NE(f.p, nullptr);
    cCamera c;
    ASSERT_EQ(cDataManagerMiddle::ReadCamera3DS(&c, f.p), 0);
    EXPECT_EQ(c.m_strName, "still"); // no keyframer node: the object's name
    ASSERT_EQ(c.m_PositionTrack.GetCount(), 1);
    ASSERT_EQ(c.m_TargetTrack.GetCount(), 1);
    ASSERT_EQ(c.m_UpTrack.GetCount(), 1);
    EXPECT_EQ(c.m_PositionTrack.GetPoints()[0], vec3(1, 2, 3));
    EXPECT_EQ(c.m_TargetTrack.GetPoints()[0], vec3(4, 5, 6));
    EXPECT_EQ(c.m_UpTrack.GetPoints()[0], vec3(0, 0, 1));
    EXPECT_EQ(c.GetLength(), 0.0f);
    EXPECT_EQ(c.m_vPosition, vec3()); // the reader leaves the pose alone
    // The file describes one camera, so another read from the same open file must report 1 instead
    // of 0.
    EXPECT_EQ(cDataManagerMiddle::ReadCamera3DS(&c, f.p), 1);
}

TEST_F(CameraReaderTest, KeysBecomeKnotsInSecondsAndRollTurnsUp)
{
    file3ds::cFileDesc d;
    file3ds::cCameraDesc cam;
    cam.strName = "flying";
    cam.bNode = true;
    file3ds::cVectorKey p0, p1, t0;
    // Keys are converted at 30 frames a second: frame 60 becomes knot 2.0 and the roll key at
    // frame 30 becomes knot 1.0.
    p1.nFrame = 60;
    p1.v = vec3(0, 5, 0);
    t0.v = vec3(0, 50, 0);
    cam.Position = {p0, p1};
    cam.Target = {t0};
    file3ds::cScalarKey roll;
    roll.nFrame = 30;
    roll.f = 90.0f;
    cam.Roll = {roll};
    d.Cameras = {cam};
    cOpen3DS f(Put("scene.3ds", d));
    ASSERT_NE(f.p, nullptr);
    cCamera c;
    ASSERT_EQ(cDataManagerMiddle::ReadCamera3DS(&c, f.p), 0);
    EXPECT_EQ(c.m_strName, "flying");
    ASSERT_EQ(c.m_PositionTrack.GetCount(), 2);
    EXPECT_EQ(c.m_PositionTrack.GetKnots()[1], 2.0f);
    ASSERT_EQ(c.m_UpTrack.GetCount(), 1);
    EXPECT_EQ(c.m_UpTrack.GetKnots()[0], 1.0f);
    // The camera looks along +Y, so a roll of 90 degrees about that axis tips up from (0, 0, 1) to
    // (1, 0, 0).
    EXPECT_TRUE(Near(c.m_UpTrack.GetPoints()[0], vec3(1, 0, 0)));
    // The longest track decides: position ends at 2 seconds, the up track already at 1.
    EXPECT_EQ(c.GetLength(), 2.0f);
}

class CameraLuaTest : public cScriptTest
{
};

TEST_F(CameraLuaTest, ScriptsMoveTurnAndAimCameras)
{
    orv::BindValueTypesLua(L);
    BindCameraLua(L);
    ASSERT_NE(Eval("r = type(vec3)"), "nil") << "vec3 is not bound";
    cCamera camera;
    // The script works on this very object, as the checks on the C++ side show, so it must outlive
    // the script calls below.
    orv::g_pScript->RegisterVar("cam", &camera);
    // The order matters: the move still runs along +Y. Turning first would have moved the camera
    // to (-1, 0, 0).
    ASSERT_TRUE(Run("cam:Move(vec3(1, 0, 0)):Rotate(vec3(90, 0, 0))"))
        << m_Log.All(); // chained on one camera
    EXPECT_TRUE(Near(camera.m_vPosition, vec3(0, 1, 0)));
    EXPECT_TRUE(Near(camera.m_vDirection, vec3(-1, 0, 0)));
    ASSERT_TRUE(Run("cam:LookAt(vec3(0, 0, 0), vec3(0, 5, 0), vec3(0, 0, 1)):Perspective(0.5)"));
    EXPECT_TRUE(Near(camera.m_vDirection, vec3(0, 1, 0)));
    EXPECT_EQ(camera.m_fFov, 0.5f);
    // Dropping the only reference and forcing a collection makes Lua release its own camera inside
    // this call, where a failure would show.
    ASSERT_TRUE(Run("local own = cCamera(); own:Move(vec3(0, 0, 3)); own = nil; collectgarbage()"));
    EXPECT_FALSE(Run("cam:Move(5)")); // not a vector
}
