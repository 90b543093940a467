#include "app/splash_stand_in.h"

#include "app/middle.h"

cSplashStandIn::cSplashStandIn(cMiddle* owner) : cClearWidget(c_Name), m_pOwner(owner) {}

void cSplashStandIn::Update(float dt)
{
    cClearWidget::Update(dt);
    // EndSplash runs once and changes the focus; the frame that runs this update is left as it is.
    if (m_pOwner) m_pOwner->EndSplash();
}
