#include "level/level_widgets.h"

#include "level/level.h"
#include "level/menu_widget.h"
#include "level/scroller.h"

namespace
{

class cKindLevel : public cLevel
{
public:
    cKindLevel(const orv::string& name, int kind) : cLevel(name), m_Kind(kind) {}
    int GetLevelKind() const override { return m_Kind; }

private:
    int m_Kind;
};

} // namespace

cMenuWidget* CreateMenuWidget()
{
    return new cMenuWidget;
}

cLevel* CreateImpactWidget()
{
    return new cKindLevel("impact", 1);
}

cLevel* CreateScrollerWidget()
{
    return new cScroller;
}

// The plain normal level keeps every brick.
void DropOutsideBricks(cLevel&) {}

void SetTimeLeft(cLevel& level, float seconds)
{
    if (cScroller* scroller = dynamic_cast<cScroller*>(&level)) scroller->SetTimeLeft(seconds);
}

void EndMenuPreviews(cMenuWidget& menu)
{
    menu.EndPreviews();
}
