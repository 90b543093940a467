#pragma once
// The application base as the splash widget's owner, its abstract parts left empty; it counts the
// ends of the splash.
#include "app/middle.h"

namespace orv_test
{

class cSplashHost : public cMiddle
{
public:
    cPlayer* CreatePlayer(const orv::string&) override { return nullptr; }
    cHighscoreNode* CreateHighscoreNode() override { return nullptr; }
    const orv::string& GetMessageText(int) const override { return m_strNone; }
    void EndSplash() override { ++ends; }

    int ends = 0;

private:
    orv::string m_strNone;
};

} // namespace orv_test
