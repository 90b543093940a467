#include "app/startup.h"

#include <luabind/luabind.hpp>

#include "core/filename.h"
#include "core/log.h"
#include "core/lua_holder.h"
#include "core/script.h"
#include "graphics/render.h"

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

void BindWidgets(lua_State* L)
{
    using namespace luabind;
    // The application object owns every widget, also those a script makes.
    module(L)[class_<orv::cWidget, orv::lua_kept<orv::cWidget>>("orv::cWidget")
                  .def("GetName", &orv::cWidget::GetName),
              class_<cClearWidget, bases<orv::cWidget>, orv::lua_kept<cClearWidget>>("cClearWidget")
                  .def(constructor<const orv::string&>())
                  .def("SetColor", &cClearWidget::SetColor)];
}

} // namespace

bool RunStartUp()
{
    if (!orv::g_pScript || !orv::g_pScript->GetState()) return false;
    lua_State* L = orv::g_pScript->GetState();
    try
    {
        BindWidgets(L);
    }
    catch (const std::exception& e)
    {
        orv::LogError("StartUp", "%s\n", e.what());
    }
    return orv::g_pScript->LoadFile(orv::filename("{StaticPath}/conf/system.lua"));
}
