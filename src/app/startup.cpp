#include "app/startup.h"

#include <sys/stat.h>
#include <vector>

#include "core/file_system.h"
#include "core/filename.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/paths.h"
#include "core/saved_file.h"
#include "core/script.h"
#include "graphics/data_manager_middle.h"
#include "graphics/render.h"
#include "graphics/texture.h"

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

namespace
{

// The system textures, in the order that makes the font texture 3 (after the default).
const char* const c_SystemTextures[] = {
    "{StaticPath}/texture/system/gui_console0.jpg",
    "{StaticPath}/texture/system/gui_console1.jpg",
    "{StaticPath}/texture/system/font_system.png",
    "{StaticPath}/texture/system/gui_system.png",
};

} // namespace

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

void ClearInterruptedSaves()
{
    for (const char* folder : {"{AppPath}/conf/", "{AppPath}/cache/"})
        orv::RemoveInterruptedSaves(orv::filename(folder));
    const orv::string root = orv::ResolvePath(orv::filename("{AppPath}/profile/"));
    std::vector<orv::string> ids;
    if (!orv::ListFolder(root, ids)) return;
    for (const orv::string& id : ids)
    {
        struct stat st;
        const orv::string path = root + (root.empty() || root.back() == '/' ? "" : "/") + id;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) orv::RemoveInterruptedSaves(orv::filename(path + "/"));
    }
}

void LoadSystemTextures()
{
    for (const char* file : c_SystemTextures)
        cDataManagerMiddle::ReadTexture(orv::filename(file));
    // The font-width script needs the font classes, which the engine's GUI registration bound.
    if (orv::g_pScript) orv::g_pScript->LoadFile(orv::filename("{StaticPath}/conf/sys_font.lua"));
    if (orv::g_pLog && orv::g_pTextureManager)
    {
        orv::g_pLog->m_iConsoleFont = static_cast<int>(orv::g_pTextureManager->Find("font_system"));
        orv::g_pLog->m_iConsoleBack0 = static_cast<int>(orv::g_pTextureManager->Find("gui_console0"));
        orv::g_pLog->m_iConsoleBack1 = static_cast<int>(orv::g_pTextureManager->Find("gui_console1"));
    }
}
