#pragma once
// The user-level settings record: the bat's mouse speed, the online high-score exchange and two debug
// switches. The game application fills it from its settings file; the level and the objects read it.
#include "core/string.h"

class cSettings
{
public:
    // Factor of a horizontal mouse movement before it moves the bat.
    float fMouseSpeed = 0.3f;
    // Address of the online high-score script; empty hides the online view.
    orv::string strLinkHiscores;
    // Coder chain of the online exchange; never stored in the settings file.
    orv::string strCoderChain;
    // Non-zero: the level draws its objects' debug information.
    int iRenderInfo = 0;
    // Non-zero: the level's cheat mode (developer keys, free camera, no lives lost).
    int iCheatMode = 0;
};
