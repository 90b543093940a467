#include "app/startup.h"

#include "app/add_window.h"
#include "app/game_controls_lua.h"
#include "app/locale_kv.h"

#include <luabind/luabind.hpp>
#include <sys/stat.h>

#include "core/file_system.h"
#include "core/filename.h"
#include "core/game.h"
#include "core/log.h"
#include "core/lua_holder.h"
#include "core/paths.h"
#include "core/script.h"
#include "graphics/animation.h"
#include "graphics/body_manager.h"
#include "graphics/camera_lua.h"
#include "graphics/data_manager_middle.h"
#include "graphics/loader.h"
#include "graphics/loading_widget.h"
#include "graphics/material.h"
#include "graphics/mesh_manager.h"
#include "graphics/render.h"
#include "graphics/resource_lua.h"
#include "graphics/scene.h"
#include "graphics/texture.h"
#include "graphics/texture_info.h"

cClearWidget::cClearWidget(const orv::string& name) : orv::cWidget(name) {}

void cClearWidget::SetColor(float r, float g, float b)
{
    m_fRed = r;
    m_fGreen = g;
    m_fBlue = b;
}

void cClearWidget::Render()
{
    if (orv::g_pRender)
    {
        orv::g_pRender->SetClearColor(m_fRed, m_fGreen, m_fBlue, 1.0f);
        orv::g_pRender->Clear(orv::cRender::e_ClearTarget | orv::cRender::e_ClearZBuffer);
    }
    orv::cWidget::Render();
}

void cStartUpHost::OnLoadingComplete()
{
    ++m_nCompletions;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    orv::LogText("StartUp", "Loading complete, %.3f s after start-up\n", seconds);
    if (orv::g_pGame) orv::g_pGame->m_bRunInactive = false;
    if (orv::g_pScript) orv::g_pScript->LoadFile(orv::filename("{StaticPath}/conf/autoexec.lua"));
}

void cStartUpHost::GetBackgroundColor(float& r, float& g, float& b) const
{
    r = g = b = 0.0f;
}

cStartUpHost& GetStartUpHost()
{
    static cStartUpHost host;
    return host;
}

namespace
{

// The system textures, in the order that makes the font texture 3 (after the default).
const char* const c_SystemTextures[] = {
    "{StaticPath}/texture/system/gui_console0.jpg",
    "{StaticPath}/texture/system/gui_console1.jpg",
    "{StaticPath}/texture/system/font_system.png",
    "{StaticPath}/texture/system/gui_system.png",
};

const char* const c_LoadingTextures[] = {
    "{StaticPath}/texture/system/gui_loading.jpg",
    "{StaticPath}/texture/system/gui_loading_progress.jpg",
};

// The game's dump of its resource managers: "mesh", "material", "scene" and "anim" anywhere in the
// filter choose the tables; an empty filter writes all four.
void DumpGameInformation(const orv::string& filter)
{
    auto wanted = [&filter](const char* word)
    { return filter.empty() || filter.find(word) != orv::string::npos; };
    orv::LogPrint("-----------------------------   Game Information   ----------------------------\n");
    if (wanted("mesh") && GetMeshes()) GetMeshes()->Dump();
    if (wanted("material") && GetMaterials()) GetMaterials()->Dump();
    if (wanted("scene") && GetScenes()) GetScenes()->Dump();
    if (wanted("anim") && GetAnimations()) GetAnimations()->Dump();
    orv::LogPrint("-------------------------------------------------------------------------------\n");
}

void BindGameClasses(lua_State* L)
{
    using namespace luabind;
    // The application object owns every widget, also those a script makes.
    module(L)[def("luaDumpKV2", &DumpGameInformation),
              class_<orv::cWidget, orv::lua_kept<orv::cWidget>>("orv::cWidget")
                  .def("GetName", &orv::cWidget::GetName),
              class_<cClearWidget, bases<orv::cWidget>, orv::lua_kept<cClearWidget>>("cClearWidget")
                  .def(constructor<const orv::string&>())
                  .def("SetColor", &cClearWidget::SetColor)];
    BindLoaderLua(L);
    BindTextureInfoLua(L);
    BindAnimationLua(L);
    BindBodyLua(L);
    BindCameraLua(L);
    RegisterGameControlsLua(L);
    BindLocaleKVLua(L);
}

// Registers the game's Lua classes; a binder that throws is logged and the rest still run.
void RegisterGameAPI()
{
    lua_State* L = orv::g_pScript ? orv::g_pScript->GetState() : nullptr;
    if (!L) return;
    const orv::cRawGlobals raw(L);
    try
    {
        BindGameClasses(L);
        RegisterLocaleKV();
    }
    catch (const std::exception& e)
    {
        orv::LogError("StartUp", "%s\n", e.what());
    }
}

void MakeFolders()
{
    const orv::cFileSystem fs;
    // Engine paths are lower case, so a missing desktop folder would be made as "desktop"; the
    // user's home gets the usual spelling instead (later lookups match it without case).
    const orv::filename desktop("{UserPath}/Desktop/");
    if (!fs.Exist(desktop)) mkdir((orv::GetPathVar(orv::e_UserPath) + "/Desktop").c_str(), 0755);
    for (const char* folder : {"{AppPath}/cache/", "{AppPath}/conf/", "{UserPath}/Desktop/"})
    {
        const orv::filename name(folder);
        if (!fs.Exist(name)) fs.CreateFolder(name);
    }
}

void LoadSystemTextures()
{
    for (const char* file : c_SystemTextures)
        cDataManagerMiddle::ReadTexture(orv::filename(file));
    if (orv::g_pScript) orv::g_pScript->LoadFile(orv::filename("{StaticPath}/conf/sys_font.lua"));
    if (orv::g_pLog && orv::g_pTextureManager)
    {
        orv::g_pLog->m_iConsoleFont = static_cast<int>(orv::g_pTextureManager->Find("font_system"));
        orv::g_pLog->m_iConsoleBack0 = static_cast<int>(orv::g_pTextureManager->Find("gui_console0"));
        orv::g_pLog->m_iConsoleBack1 = static_cast<int>(orv::g_pTextureManager->Find("gui_console1"));
    }
}

} // namespace

bool RunStartUp()
{
    if (!orv::g_pScript || !orv::g_pScript->GetState()) return false;
    GetStartUpHost().StartClock();
    MakeFolders();
    CreateTextureInfos();
    CreateMaterialManager();
    CreateSceneManager();
    CreateMeshManager();
    // The font-width script needs the font classes, which the engine's GUI registration bound.
    LoadSystemTextures();
    CreateBodyManager();
    CreateAnimationManager();
    RegisterGameAPI();
    if (orv::g_pGame) orv::g_pGame->m_bRunInactive = true;

    // The game texts' replacements; without the script the English defaults stay.
    const orv::filename locale("{StaticPath}/conf/locale.lua");
    if (orv::cFileSystem().Exist(locale)) orv::g_pScript->LoadFile(locale);

    const bool ran = orv::g_pScript->LoadFile(orv::filename("{StaticPath}/conf/system.lua"));

    // There is no splash yet: loading starts at once, unless the system script chose a widget (the
    // way tools and tests run without loading). The loading window's pictures come first.
    for (const char* file : c_LoadingTextures)
        cDataManagerMiddle::ReadTexture(orv::filename(file));
    AddLoadingWindow();
    new cLoadingWidget(&GetStartUpHost());
    if (orv::g_pGame && !orv::g_pGame->m_pFocusWidget) orv::g_pGame->SetFocusWidget("loading");
    return ran;
}

void ShutDown()
{
    DestroyBodyManager();
    DestroyAnimationManager();
    DestroyMeshManager();
    DestroySceneManager();
    DestroyMaterialManager();
    DestroyTextureInfos();
    g_BrickMeshes.clear();
    g_BrickMaterials.clear();
    DeleteUnqueuedLoaders();
}
