// Scenes: the manager and its default, cameras and lights read from scene files, and what a scene
// gives the renderer.
#include "model_test_util.h"
#include "render_test_util.h"

using namespace orv_test;

namespace
{

// The target is always the position plus (0, 10, -1), so cameras built here share one direction
// wherever they stand: position (3, 0, 1) gives target (3, 10, 0).
file3ds::cCameraDesc Camera(const char* name, const vec3& position)
{
    file3ds::cCameraDesc c;
    c.strName = name;
    c.vPosition = position;
    c.vTarget = position + vec3(0, 10, -1);
    return c;
}

// Attenuation and the outer range keep the description's own defaults; a test that needs them sets
// them on the returned value.
file3ds::cLightDesc Light(const char* name, bool spot, const vec3& colour = vec3(1, 1, 1))
{
    file3ds::cLightDesc l;
    l.strName = name;
    l.bSpot = spot;
    l.vColour = colour;
    l.vPosition = vec3(1, 2, 3);
    return l;
}

} // namespace

class SceneTest : public cModelTest
{
};

TEST_F(SceneTest, TheManagerMakesTheDefaultSceneOnce)
{
    cSceneManager* scenes = GetScenes();
    ASSERT_NE(scenes, nullptr);
    cScene* unnamed = scenes->Default();
    EXPECT_EQ(unnamed->m_strName, "unnamed");
    ASSERT_EQ(unnamed->m_Cameras.size(), 1u);
    ASSERT_EQ(unnamed->m_Lights.size(), 1u);
    const cScene::cLight& l = unnamed->m_Lights[0];
    EXPECT_EQ(l.r, 0.8f);
    EXPECT_EQ(l.m_vPosition, vec3(0, 0, 15));
    EXPECT_EQ(l.m_fPoint, 1.0f);
    EXPECT_EQ(l.m_fRange, 200.0f);
    EXPECT_TRUE(unnamed->m_LightSwitches[0]);

    // A second call must leave the existing manager in place with its scenes, and log one warning.
    CreateSceneManager();
    EXPECT_EQ(Logged("warning CreateSceneManager: Already exist\n"), 1u);
    EXPECT_EQ(GetScenes(), scenes);

    // The constructor enters the scene in the manager, which is why the pointer can be dropped
    // here and the scene still turns up as entry 1 of the dump.
    new cScene("other", false);
    // The dump is compared with the whole log, so the warning from above has to go first.
    m_Log.entries.clear();
    EXPECT_TRUE(scenes->Dump());
    EXPECT_EQ(m_Log.All(), "Scenes.\n  |  0 |         unnamed |\n  |  1 |           other |\n");
}

TEST_F(SceneTest, FileCamerasFollowTheDefaultAndAreChosenByName)
{
    file3ds::cFileDesc d;
    // "b" stands before "a" so that file order and alphabetical order differ; the indices below
    // show that file order is kept, shifted by one for the default camera.
    d.Cameras = {Camera("b", vec3(0, -5, 2)), Camera("a", vec3(3, 0, 1))};
    cScene* scene = new cScene("level", false);
    ASSERT_EQ(cDataManagerMiddle::ReadScene(scene, Put("scene/level.3ds", d)), 0) << m_Log.All();
    ASSERT_EQ(scene->m_Cameras.size(), 3u);
    EXPECT_EQ(scene->m_Cameras[0].m_strName, "unnamed");
    EXPECT_EQ(scene->m_Cameras[1].m_strName, "b");
    EXPECT_EQ(scene->m_Cameras[2].m_strName, "a");
    EXPECT_EQ(scene->m_nCurrentCamera, 0u);
    // Each camera has its own tracks: the reader clears them between cameras.
    EXPECT_EQ(scene->m_Cameras[2].m_PositionTrack.GetCount(), 1);

    const mat4 view = scene->SetCamera("a");
    EXPECT_EQ(scene->m_nCurrentCamera, 2u);
    EXPECT_TRUE(Near(scene->GetCamera().m_vPosition, vec3(3, 0, 1))); // placed at its tracks' start
    // The arguments are up, target, eye. The stored direction is added to the eye to get the
    // target, and the match is exact, not within a tolerance.
    EXPECT_EQ(view, mat4().SetLookAt(scene->GetCamera().m_vUp,
                                     vec3(3, 0, 1) + scene->GetCamera().m_vDirection, vec3(3, 0, 1)));
    // A single position key spans no time, so there are no frames to play and the counter stays
    // stopped.
    EXPECT_EQ(scene->m_CameraCounter.m_nMode, cFrameCounter::e_fcNone);
    EXPECT_EQ(scene->m_CameraCounter.m_nFrameCount, 0);
    EXPECT_FLOAT_EQ(scene->m_CameraCounter.m_fFramePeriod, 0.033333335f);
    // An unknown name falls back to camera 0, the default, instead of keeping "a" selected.
    scene->SetCamera("nobody");
    EXPECT_EQ(scene->m_nCurrentCamera, 0u);
}

TEST_F(SceneTest, SpotLightsComeBeforeOmniLightsAndRangesNeedAttenuation)
{
    file3ds::cFileDesc d;
    // The three omni lights cover the range rule: "far" has both flag and range and keeps 75,
    // "zero" has the flag without a range set, and "plain" has a range of 50 without the flag. The
    // last two end up with 200.
    file3ds::cLightDesc far = Light("far", false), zero = Light("zero", false), plain = Light("plain", false);
    far.bAttenuate = true;
    far.fOuterRange = 75.0f;
    zero.bAttenuate = true; // a range of 0 would divide by zero in the renderer
    plain.fOuterRange = 50.0f;
    // The spot light is second in the file yet must come out at index 0, while the omni lights
    // keep their order behind it.
    d.Lights = {far, Light("spot", true, vec3(0.5f, 0.25f, 1)), zero, plain};
    cScene* scene = new cScene("lit", false);
    ASSERT_EQ(cDataManagerMiddle::ReadScene(scene, Put("lit.3ds", d)), 0);
    ASSERT_EQ(scene->m_Lights.size(), 4u);
    EXPECT_EQ(scene->m_Lights[0].m_strName, "spot");
    EXPECT_EQ(scene->m_Lights[0].b, 1.0f);
    EXPECT_EQ(scene->m_Lights[0].m_fPoint, 1.0f); // spot lights become point lights
    EXPECT_EQ(scene->m_Lights[0].m_vPosition, vec3(1, 2, 3));
    EXPECT_EQ(scene->m_Lights[1].m_strName, "far");
    EXPECT_EQ(scene->m_Lights[1].m_fRange, 75.0f);
    EXPECT_EQ(scene->m_Lights[2].m_fRange, 200.0f);
    EXPECT_EQ(scene->m_Lights[3].m_fRange, 200.0f);
    EXPECT_EQ(scene->m_LightSwitches, std::vector<bool>(4, true));
    EXPECT_EQ(Logged("not found"), 0u) << m_Log.All();
}

TEST_F(SceneTest, FilesWithoutCamerasOrWithOnlyOmniLightsStillRead)
{
    file3ds::cFileDesc d;
    d.Lights = {Light("o1", false), Light("o2", false)};
    cScene* scene = new cScene("omni", false);
    ASSERT_EQ(cDataManagerMiddle::ReadScene(scene, Put("omni.3ds", d)), 0);
    EXPECT_EQ(scene->m_Lights.size(), 2u);
    EXPECT_EQ(scene->m_Cameras.size(), 1u);
    EXPECT_EQ(Logged("not found"), 0u) << m_Log.All();

    // The result tells the failures apart: 2 for a file that is not there, 4 for a null scene even
    // though its file can be read.
    EXPECT_EQ(cDataManagerMiddle::ReadScene(scene, "{StaticPath}/none.3ds"), 2);
    EXPECT_EQ(cDataManagerMiddle::ReadScene(nullptr, Put("omni.3ds", d)), 4);
}

class SceneApplyTest : public cRecordRenderTest
{
protected:
    void SetUp() override
    {
        cRecordRenderTest::SetUp();
        ASSERT_EQ(Init(), 0);
        CreateSceneManager();
        Clear();
    }
    // The scene manager goes while the renderer still exists, the reverse of the order in SetUp.
    void TearDown() override
    {
        DestroySceneManager();
        cRecordRenderTest::TearDown();
    }
};

TEST_F(SceneApplyTest, LightsGoToTheirSlotsAndAreSwitchedOffAgain)
{
    cScene* scene = new cScene("five", false);
    for (int i = 0; i < 5; ++i)
    {
        cScene::cLight l;
        l.r = l.g = l.b = i == 1 ? 0.0f : 1.0f; // a black light switches its slot off
        l.m_fPoint = 1.0f;
        scene->AddLight(l);
    }
    // Lights 1 and 2 stay dark for different reasons, one by its colour and the other by its
    // switch.
    scene->m_LightSwitches[2] = false;
    scene->Apply();
    EXPECT_EQ(Calls().Count("LightEnable(0, 1)"), 1u) << Calls().Dump();
    // The text stops before the second argument, so it covers calls that switch the slot on as
    // well as off.
    EXPECT_EQ(Calls().Count("LightEnable(1"), 0u);
    EXPECT_EQ(Calls().Count("SetLight(2"), 0u);
    EXPECT_EQ(Calls().Count("LightEnable(3, 1)"), 1u);
    EXPECT_EQ(Calls().Count("SetLight(4"), 0u); // the renderer serves slots 0 to 3
    // A light's slot is its index in the list. Light 3 does not move down to slot 2 although that
    // light is off.
    EXPECT_EQ(scene->m_Lights[3].m_nSlot, 3);
    EXPECT_EQ(Render().GetTransform(orv::cRender::e_World), mat4());
    EXPECT_EQ(Render().GetTransform(orv::cRender::e_View), scene->GetCamera().GetView(-1));

    Clear();
    scene->DisableLights();
    EXPECT_EQ(Calls().Count("LightEnable(0, 0)"), 1u) << Calls().Dump();
    EXPECT_EQ(Calls().Count("LightEnable(3, 0)"), 1u);
    // Slot 2 was not switched on by Apply, so no call is expected for it.
    EXPECT_EQ(Calls().Count("LightEnable(2"), 0u);
}

TEST_F(SceneApplyTest, ARunningCounterSamplesTheCameraTracks)
{
    cScene* scene = new cScene("moving", false);
    cCamera c;
    c.m_strName = "cam";
    c.m_PositionTrack.AddPoint(vec3(0, 0, 0), 0.0f);
    c.m_PositionTrack.AddPoint(vec3(30, 0, 0), 1.0f);
    c.m_TargetTrack.AddPoint(vec3(0, 100, 0), 0.0f);
    c.m_UpTrack.AddPoint(vec3(0, 0, 1), 0.0f);
    scene->AddCamera(c);
    scene->SetCamera("cam");
    // The longest track lasts 1 second, and 1 / 0.0333 gives 30 frames.
    EXPECT_EQ(scene->m_CameraCounter.m_nFrameCount, 30);
    scene->m_CameraCounter.m_nMode = cFrameCounter::e_fcLoop;
    // Frame 30 lies at 30 * 0.0333, about 1 second, which is the last position key at x = 30.
    scene->m_CameraCounter.m_nFrame = 30;
    scene->Apply();
    EXPECT_TRUE(Near(scene->GetCamera().m_vPosition, vec3(30, 0, 0)));
    // Stopped, the stored pose is used as it is.
    scene->m_CameraCounter.m_nMode = cFrameCounter::e_fcNone;
    // This pose is off the value the tracks give at frame 30, so sampling them again would put x
    // back to 30 and fail the check.
    scene->GetCamera().m_vPosition = vec3(7, 0, 0);
    scene->Apply();
    EXPECT_EQ(scene->GetCamera().m_vPosition, vec3(7, 0, 0));
}
