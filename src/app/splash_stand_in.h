#pragma once
// The splash screen until it has pictures of its own: on its first frame it ends, which opens the
// loading screen. It clears to black meanwhile.
#include "app/startup.h"

class cMiddle;

class cSplashStandIn : public cClearWidget
{
public:
    static constexpr const char* c_Name = "splash";

    // Not owned; the application outlives its widgets' frames.
    explicit cSplashStandIn(cMiddle* owner);
    void Update(float dt) override;

private:
    cMiddle* m_pOwner;
};
