#pragma once
// Start-up pieces of the game application: a widget that clears the screen, the folders it needs
// and the system textures.
#include "core/widget.h"

// A widget that clears the screen to its colour and draws the GUI over it.
class cClearWidget : public orv::cWidget
{
public:
    explicit cClearWidget(const orv::string& name);
    void SetColor(float r, float g, float b);
    void Render() override;

private:
    float m_fRed = 0.0f;
    float m_fGreen = 0.0f;
    float m_fBlue = 0.0f;
};

// "{AppPath}/cache/", "{AppPath}/conf/" and "{UserPath}/Desktop/" when missing.
void MakeFolders();
// Removes what interrupted saves left in "{AppPath}/conf/", "{AppPath}/cache/" and every profile
// folder; the instance lock is held, so no save of this profile is running.
void ClearInterruptedSaves();
// The system textures in their fixed order (the font is texture 3), "{StaticPath}/conf/sys_font.lua"
// and the console's textures.
void LoadSystemTextures();
