#pragma once
// The game's start-up until the game application exists: the widgets scripts can make, and the
// configuration script run once the window is there, so that scripts drive the program.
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

// Registers the widget classes with Lua and runs "{StaticPath}/conf/system.lua"; false when the
// script is missing or failed.
bool RunStartUp();
