/*
 * Gives a screen state its defaults: it enlists itself with the application object, draws the GUI,
 * and leaves the other hooks empty or negative for derived widgets to override.
 */
#include "core/widget.h"

#include "core/game.h"
#include "core/log.h"
#include "gui/gui.h"

namespace orv
{

cWidget::cWidget(const string& name) : m_strName(name)
{
    // The pointer is listed before a derived constructor has run, so virtual calls through the
    // list must wait until construction ends.
    if (g_pGame)
        g_pGame->m_Widgets.push_back(this);
    else
        LogError("cWidget", "No application object for widget '%s'\n", name);
}

cWidget::~cWidget() = default;

void cWidget::Render()
{
    if (g_pGame && g_pGame->m_pGUI) g_pGame->m_pGUI->Render();
}

bool cWidget::IsPictureUnchanged() const
{
    return false;
}

bool cWidget::HoldsPointer() const
{
    return false;
}

void cWidget::Tick() {}

void cWidget::Update(float) {}

const string& cWidget::GetName() const
{
    return m_strName;
}

void cWidget::OnActivate() {}

void cWidget::OnDeactivate() {}

void cWidget::OnInput(int, int) {}

} // namespace orv
