#include "level/level_widgets.h"

#include "level/level.h"

namespace
{

// The menu background: a level that shows its background under the screens and has no HUD.
class cMenuLevel : public cLevel
{
public:
    cMenuLevel() : cLevel("menu") {}
    void OnActivate() override {}
    void OnDeactivate() override {}
};

class cKindLevel : public cLevel
{
public:
    cKindLevel(const orv::string& name, int kind) : cLevel(name), m_Kind(kind) {}
    int GetLevelKind() const override { return m_Kind; }

private:
    int m_Kind;
};

} // namespace

cLevel* CreateMenuWidget()
{
    return new cMenuLevel;
}

cLevel* CreateImpactWidget()
{
    return new cKindLevel("impact", 1);
}

cLevel* CreateScrollerWidget()
{
    return new cKindLevel("scroller", 2);
}

// The plain levels keep every brick and have no time limit.
void DropOutsideBricks(cLevel&) {}

void SetTimeLeft(cLevel&, float) {}

float GetTimeLeft(const cLevel&)
{
    return 0.0f;
}

// The plain menu draws its background only: it has no preview to show.
void ShowMenuLevel(cLevel&, const orv::string&, unsigned) {}

void EndMenuPreviews(cLevel&) {}
