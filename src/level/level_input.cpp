// The level's activation and the player's controls: the HUD window, tip and music on activation, the
// bat's steering and firing, the escape screen, and the cheat mode's free camera and debug overlay.
#include <algorithm>
#include <cstdint>

#include "core/input.h"
#include "core/sound.h"
#include "graphics/camera.h"
#include "graphics/mesh_draw.h"
#include "graphics/render.h"
#include "graphics/scene.h"
#include "level/game_services.h"
#include "level/level.h"
#include "objects/bat.h"

namespace
{

// Key codes and mouse buttons of the level's controls.
enum : int
{
    e_keyEscape = 1,
    e_keyW = 17,
    e_keyR = 19,
    e_keyA = 30,
    e_keyS = 31,
    e_keyD = 32,
    e_keyF = 33,
    e_keySpace = 57,
    e_keyLeft = 203,
    e_keyRight = 205,
    e_buttonLeft = 0,
    e_buttonRight = 1,
    e_buttonMiddle = 2,
};

constexpr float c_KeySteerSpeed = 100.0f; // units per second
constexpr float c_CamRotateScale = 0.25f;

bool IsHeld(int kind, int code)
{
    return orv::g_pInput && orv::g_pInput->GetState(kind, code) != 0.0f;
}

// A motion event carries both axes: x in the low 16 bits, y in the high 16 bits, each signed.
int MotionX(int value)
{
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}
int MotionY(int value)
{
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) >> 16);
}

// Neither flying off nor destroyed.
bool CanSteer(const cBat& bat)
{
    return bat.GetState() != cBat::e_FlyOff && bat.GetState() != cBat::e_Destroyed;
}

orv::cMusic* LevelMusic(const orv::string& name)
{
    return orv::g_pSoundManager ? orv::g_pSoundManager->m_Musics.GetByName(name) : nullptr;
}

} // namespace

const char* GetLevelStateWord(int state)
{
    switch (state)
    {
    case e_lvlStart: return "Start";
    case e_lvlPlaying: return "Playing";
    case e_lvlLostLife: return "Lost life";
    case e_lvlFinish: return "Finish";
    case e_lvlNone: return "None";
    default: return "Unknown";
    }
}

void cLevel::OnActivate()
{
    if (cGameServices* services = GetGameServices())
    {
        // The HUD screens may have been built after this widget.
        m_pBonusList = services->GetBonusList(GetName());
        m_pRobotsLifeEffect = services->GetRobotsLifeEffect(GetName());
        services->OpenWindow(GetWindowName(), 2);
        if (!m_Tip.empty()) services->ShowInfo(m_Tip);
    }
    if (orv::cMusic* music = LevelMusic(m_Music))
    {
        music->Fade(true, 1.0f);
        music->Play();
    }
}

void cLevel::OnDeactivate()
{
    orv::cMusic* music = LevelMusic(m_Music);
    if (music && music->GetHandle() != 0) music->Fade(false, 1.0f);
    // The entries read level timers and the bat: none may outlive the level's play.
    if (m_pBonusList) m_pBonusList->DeleteAllItems();
}

void cLevel::OnInput(int kind, int value)
{
    const cSettings& settings = GetGameSettings();
    if (m_State == e_lvlPlaying || m_State == e_lvlFinish)
        if (cBat* bat = GetBat())
        {
            const bool launch = (kind == orv::cInput::e_KeyDown && value == e_keySpace) ||
                                (kind == orv::cInput::e_MouseButtonDown && value == e_buttonLeft);
            if (launch)
            {
                bat->ReleaseBalls();
                bat->FireGun(true);
                bat->FireLaser();
                bat->FireCannon();
            }
            else if ((kind == orv::cInput::e_MouseButtonDown && value == e_buttonRight) ||
                     (kind == orv::cInput::e_KeyUp && value == e_keySpace) ||
                     (kind == orv::cInput::e_MouseButtonUp && value == e_buttonLeft))
                bat->FireGun(false);
            else if (kind == orv::cInput::e_MouseMove && CanSteer(*bat))
            {
                const vec3 pos = bat->GetPos();
                float x = pos.x + settings.fMouseSpeed * static_cast<float>(MotionX(value));
                x = std::min(std::max(x, m_BatMinX), m_BatMaxX);
                bat->SetPosXYZ(x, pos.y, pos.z);
            }
        }

    if ((kind == orv::cInput::e_KeyDown && value == e_keyEscape) ||
        (kind == orv::cInput::e_MouseButtonDown && value == e_buttonRight))
    {
        if (cGameServices* services = GetGameServices()) services->OpenWindow("escape", 2);
    }
    else if (kind == orv::cInput::e_MouseButtonUp && value == e_buttonMiddle && settings.iCheatMode != 0)
    {
        // The free camera snaps back to where its animation stands.
        cScene* scene = GetCurrentScene();
        if (cCamera* camera = GetCurrentCamera())
            camera->GetView(static_cast<float>(scene->m_CameraCounter.m_nFrame) / 30.0f);
    }
    else if (kind == orv::cInput::e_MouseMove && settings.iCheatMode != 0 &&
             IsHeld(orv::cInput::e_MouseButtonDown, e_buttonMiddle))
    {
        m_CamRotate.x -= settings.fMouseSpeed * static_cast<float>(MotionX(value)) * c_CamRotateScale;
        m_CamRotate.y += settings.fMouseSpeed * static_cast<float>(MotionY(value)) * c_CamRotateScale;
    }
}

void cLevel::SteerBat(float dt)
{
    cBat* bat = GetBat();
    if (!bat || !CanSteer(*bat)) return;
    const vec3 pos = bat->GetPos();
    float x = pos.x;
    // Both arrows held: both steps apply and the bat stays.
    if (IsHeld(orv::cInput::e_KeyDown, e_keyLeft)) x -= c_KeySteerSpeed * dt;
    if (IsHeld(orv::cInput::e_KeyDown, e_keyRight)) x += c_KeySteerSpeed * dt;
    // Held within the limits every frame, also without a key.
    x = std::min(std::max(x, m_BatMinX), m_BatMaxX);
    bat->SetPosXYZ(x, pos.y, pos.z);
}

void cLevel::UpdateFreeCamera(float)
{
    if (!IsHeld(orv::cInput::e_MouseButtonDown, e_buttonMiddle)) return;
    // Later keys of a pair win.
    if (IsHeld(orv::cInput::e_KeyDown, e_keyA)) m_CamMove.y = -0.5f;
    if (IsHeld(orv::cInput::e_KeyDown, e_keyD)) m_CamMove.y = 0.5f;
    if (IsHeld(orv::cInput::e_KeyDown, e_keyW)) m_CamMove.x = 0.5f;
    if (IsHeld(orv::cInput::e_KeyDown, e_keyS)) m_CamMove.x = -0.5f;
    if (IsHeld(orv::cInput::e_KeyDown, e_keyR)) m_CamMove.z = 0.5f;
    if (IsHeld(orv::cInput::e_KeyDown, e_keyF)) m_CamMove.z = -0.5f;
    if (cCamera* camera = GetCurrentCamera()) camera->Rotate(m_CamRotate).Move(m_CamMove);
    m_CamMove = m_CamMove * 0.5f;
    m_CamRotate = m_CamRotate * 0.9f;
}

void cLevel::RenderDebugLines(orv::cRender* render, const cDebugLine* lines, int count)
{
    if (render)
    {
        render->SetTransform(orv::cRender::e_Projection, mat4().SetOrtho(0.0f, 800.0f, 0.0f, 600.0f, -1.0f, 1.0f));
        render->SetTransform(orv::cRender::e_View, mat4());
        render->SetTransform(orv::cRender::e_World, mat4());
    }
    for (int i = 0; i < count; ++i)
        DrawText3D(lines[i].text.c_str(), lines[i].size, vec3(160.0f, lines[i].y, 0.0f));
    if (render) render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
}
