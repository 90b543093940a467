#pragma once
// Menu controls that light up under the mouse: the button's frames, the check box's images and the
// slider's thumb and track are dimmed to 0.9 grey until the mouse enters and again when it leaves.
// A press on the button or the check box clicks; the captions keep their own colours.
#include "gui/button_ctrl.h"
#include "gui/check_box_ctrl.h"
#include "gui/slider_ctrl.h"

class cButtonHighlightCtrl : public orv::cButtonSysCtrl
{
public:
    cButtonHighlightCtrl(orv::cWindow* parent, const orv::string& name);
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    const char* GetTypeName() const override;
};

class cSliderHighlightCtrl : public orv::cSliderSysCtrl
{
public:
    cSliderHighlightCtrl(orv::cWindow* parent, const orv::string& name);
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    const char* GetTypeName() const override;
};

class cCheckBoxHighlightCtrl : public orv::cCheckBoxSysCtrl
{
public:
    cCheckBoxHighlightCtrl(orv::cWindow* parent, const orv::string& name);
    int OnMessage(unsigned msg, unsigned wparam, unsigned lparam) override;
    const char* GetTypeName() const override;
};
