#pragma once
// Scenes: named sets of cameras and lights that the level and menu widgets look through. A scene
// applies its current camera (animated while its camera counter runs) and its switched-on lights to
// the renderer. All scenes live in the scene manager, whose default is the scene "unnamed" with one
// grey point light.
#include <vector>

#include "core/container.h"
#include "core/frame_counter.h"
#include "core/mat4.h"
#include "core/string.h"
#include "graphics/camera.h"

class cScene
{
public:
    // A point light (or, with a point flag of 0, a directional one) for renderer slots 0 to 3.
    struct cLight
    {
        orv::string m_strName = "unnamed";
        int m_nSlot = 0; // the renderer slot of the last apply: the light's index in the scene
        float r = 0.0f, g = 0.0f, b = 0.0f; // black switches the slot off
        vec3 m_vPosition{0.0f, 0.0f, 1.0f}; // direction of a directional light
        float m_fPoint = 0.0f;
        float m_fRange = 200.0f; // the renderer attenuates linearly by 1 / range
    };

    // With the default camera "unnamed" as current; registers in the scene manager, which then owns it
    // (so it must be made with new).
    cScene(const orv::string& name, bool asDefault);

    // Appends a copy; the first camera of a scene becomes current. Returns its index.
    int AddCamera(const cCamera& camera);
    // The first camera of that exact name; 0 when none has it.
    unsigned FindCamera(const orv::string& name) const;
    // Makes the named camera current with its counter stopped at frame 0 over the camera's length,
    // and returns its view at time 0 (a tracked camera is placed at its start).
    mat4 SetCamera(const orv::string& name);
    cCamera& GetCamera();
    // Appends a light with its switch on.
    void AddLight(const cLight& light);

    // Projection, view (at frame / 30 s while the counter runs, the stored pose otherwise) and an
    // identity world from the current camera; then every switched-on light in its slot.
    void Apply();
    // Switches off the renderer slots of the switched-on lights.
    void DisableLights();

    orv::string m_strName;
    std::vector<cLight> m_Lights;
    std::vector<bool> m_LightSwitches; // parallel to the lights
    std::vector<cCamera> m_Cameras;
    unsigned m_nCurrentCamera = 0;
    cFrameCounter m_CameraCounter; // frames of 1/30 s along the current camera's tracks
};

class cSceneManager : public orv::cContainerPtr<cScene>
{
public:
    cSceneManager() : orv::cContainerPtr<cScene>(30) {}

    // Writes the table of every slot to the log; always true.
    bool Dump() const;
};

// The one manager with the default scene "unnamed"; a second creation warns and changes nothing.
void CreateSceneManager();
void DestroySceneManager();
// Null before CreateSceneManager.
cSceneManager* GetScenes();
