#pragma once
// The game's start-up until the game application exists: the game's resource managers, the system
// textures and fonts, the Lua classes of widgets, loaders and resources, the configuration script,
// and the loading screen, whose completion runs the autoexec script, so that scripts drive the
// program.
#include <chrono>

#include "core/widget.h"
#include "graphics/loading_host.h"

// A widget that clears the screen to its colour and draws the GUI over it.
class cClearWidget : public orv::cWidget
{
public:
    explicit cClearWidget(const orv::string& name);
    void SetColor(float r, float g, float b);
    void Render() override;

private:
    float m_fRed = 0.0f;
    float m_fGreen = 0.0f;
    float m_fBlue = 0.0f;
};

// What the loading screen reports to: at completion the time since start-up is logged, frames stop
// running while the window is inactive and "{StaticPath}/conf/autoexec.lua" runs; the screen clears
// to black.
class cStartUpHost : public orv::cLoadingHost
{
public:
    // The time the completion's log line counts from.
    void StartClock() { m_Start = std::chrono::steady_clock::now(); }
    void OnLoadingComplete() override;
    void GetBackgroundColor(float& r, float& g, float& b) const override;
    int GetCompletions() const { return m_nCompletions; }

private:
    int m_nCompletions = 0;
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
};

// With the application object made and its window created: the folders "{AppPath}/cache/",
// "{AppPath}/conf/" and "{UserPath}/Desktop/"; the texture-info, material, scene, mesh, body and
// animation managers; the system textures in their fixed order (the font is texture 3) and the
// console's textures; "{StaticPath}/conf/sys_font.lua"; the Lua classes; then
// "{StaticPath}/conf/system.lua". Last the loading screen's textures and its window "loading" are
// made, and the loading widget, which, unless the system script focused a widget of its own, is
// focused and so runs the loading script. False when system.lua is missing or failed.
bool RunStartUp();
// Before the application object goes: the managers RunStartUp made, the brick lists and the loaders
// that were never queued.
void ShutDown();
// The host the loading widget of RunStartUp reports to.
cStartUpHost& GetStartUpHost();
