/*
 * Feeds the renderer from a scene's current camera and its switched-on lights, and keeps the one
 * manager that owns the scenes. A scene registers itself while it is constructed, so the manager
 * has to exist first. Selecting a camera resets the frame counter, and Apply later turns that
 * counter into the time along the camera's tracks. Apply also notes the slot it gave each light,
 * which is what DisableLights uses to clear them again.
 */
#include "graphics/scene.h"

#include "core/log.h"
#include "graphics/render.h"

namespace
{

// Null outside the span from CreateSceneManager to DestroySceneManager.
cSceneManager* g_pScenes = nullptr;

orv::cRender::cLight ToRender(const cScene::cLight& l)
{
    orv::cRender::cLight out;
    out.r = l.r;
    out.g = l.g;
    out.b = l.b;
    out.vPosition = l.m_vPosition;
    out.fPoint = l.m_fPoint;
    out.fRange = l.m_fRange;
    return out;
}

} // namespace

cScene::cScene(const orv::string& name, bool asDefault) : m_strName(name)
{
    // Comes before the registration, so even a scene made without a manager has the camera
    // GetCamera relies on.
    AddCamera(cCamera());
    if (!g_pScenes)
    {
        // Nobody would own the scene; it stays a plain scene of its creator.
        orv::LogError("cScene", "scene manager does not exist: %s\n", name);
        return;
    }
    g_pScenes->Add(this, asDefault);
}

int cScene::AddCamera(const cCamera& camera)
{
    m_Cameras.push_back(camera);
    // Tested after the push: size 1 means the list was empty, and SetCamera then finds the new
    // camera at index 0.
    if (m_Cameras.size() == 1) SetCamera(camera.m_strName);
    return static_cast<int>(m_Cameras.size() - 1);
}

unsigned cScene::FindCamera(const orv::string& name) const
{
    for (size_t i = 0; i < m_Cameras.size(); ++i)
        if (m_Cameras[i].m_strName == name) return static_cast<unsigned>(i);
    return 0;
}

mat4 cScene::SetCamera(const orv::string& name)
{
    // An unknown name yields index 0, so the first camera becomes current instead of the call
    // failing.
    m_nCurrentCamera = FindCamera(name);
    cCamera& camera = GetCamera();
    cFrameCounter& c = m_CameraCounter;
    c.m_fElapsed = 0.0f;
    // A length of 2.5 s gives 75 frames; the cast drops a fraction of a frame.
    c.m_nFrameCount = static_cast<int>(camera.GetLength() * 30.0f);
    c.m_fFramePeriod = 0.033333335f;
    c.m_nFrame = 0;
    c.m_nStep = 1;
    c.m_nMode = cFrameCounter::e_fcNone;
    c.Reset(cFrameCounter::e_fcNone, true);
    return camera.GetView(0.0f);
}

cCamera& cScene::GetCamera()
{
    // Every scene holds its default camera, so there always is one.
    return m_Cameras[m_nCurrentCamera < m_Cameras.size() ? m_nCurrentCamera : 0];
}

void cScene::AddLight(const cLight& light)
{
    m_Lights.push_back(light);
    m_LightSwitches.push_back(true);
}

void cScene::Apply()
{
    orv::cRender* render = orv::g_pRender;
    if (!render) return;
    if (!m_Cameras.empty())
    {
        // Frame 45 gives 1.5 s, while -1 stands for the stored pose.
        const float t = m_CameraCounter.m_nMode != cFrameCounter::e_fcNone
                            ? static_cast<float>(m_CameraCounter.m_nFrame) / 30.0f
                            : -1.0f;
        cCamera& camera = GetCamera();
        render->SetTransform(orv::cRender::e_Projection, camera.GetProjection());
        render->SetTransform(orv::cRender::e_View, camera.GetView(t));
        render->SetTransform(orv::cRender::e_World, mat4());
    }
    for (size_t i = 0; i < m_Lights.size(); ++i)
    {
        // The index is also the slot, so a light that is off leaves its slot out and the later
        // lights keep theirs.
        if (!m_LightSwitches[i]) continue;
        m_Lights[i].m_nSlot = static_cast<int>(i);
        render->SetLight(ToRender(m_Lights[i]), static_cast<unsigned>(i));
    }
}

void cScene::DisableLights()
{
    orv::cRender* render = orv::g_pRender;
    if (!render) return;
    for (size_t i = 0; i < m_Lights.size(); ++i)
        if (m_LightSwitches[i])
            render->SetLight(orv::cRender::cLight(), static_cast<unsigned>(m_Lights[i].m_nSlot));
}

bool cSceneManager::Dump() const
{
    orv::LogPrint("Scenes.\n");
    for (unsigned slot = 0; slot < Count(); ++slot)
    {
        const orv::cFormatArg i(static_cast<int>(slot)), name(Get(slot)->m_strName);
        orv::LogPrint("  | %2i | %15s |\n", &i, &name);
    }
    return true;
}

cSceneManager* GetScenes()
{
    return g_pScenes;
}

void CreateSceneManager()
{
    if (g_pScenes)
    {
        orv::LogWarn("CreateSceneManager", "Already exist\n");
        return;
    }
    g_pScenes = new cSceneManager();
    // g_pScenes must be set by now, because the constructor adds the scene through it and the
    // manager takes ownership of the pointer.
    cScene* scene = new cScene("unnamed", true);
    cScene::cLight light;
    light.r = light.g = light.b = 0.8f;
    light.m_vPosition = vec3(0.0f, 0.0f, 15.0f);
    light.m_fPoint = 1.0f;
    light.m_fRange = 200.0f;
    scene->AddLight(light);
    orv::LogText("CreateSceneManager", "Ok\n");
}

void DestroySceneManager()
{
    if (!g_pScenes) return;
    delete g_pScenes;
    g_pScenes = nullptr;
    orv::LogText("DestroySceneManager", "Ok\n");
}
