#pragma once
// Base of the screen-sized states of the program (splash, loading, menu background, levels). The
// application object owns every widget and focuses one by name.
#include "core/string.h"

namespace orv
{

class cWidget
{
public:
    // Lists the widget with the application object, which must exist and which deletes it.
    explicit cWidget(const string& name);
    virtual ~cWidget();
    cWidget(const cWidget&) = delete;
    cWidget& operator=(const cWidget&) = delete;

    // Between the renderer's begin and end, also while paused; the base draws the GUI.
    virtual void Render();
    // True when Render would draw the same picture as at its last call: the frame then draws and
    // presents nothing (input, the fixed step and the update still run). The base: false.
    virtual bool IsPictureUnchanged() const;
    // Once per frame when the fixed 1/30 s step is due.
    virtual void Tick();
    // Every frame with its time in seconds.
    virtual void Update(float dt);
    virtual const string& GetName() const;
    virtual void OnActivate();
    virtual void OnDeactivate();
    // Input the console and the GUI let pass: a kind of cInput::eEvent and its value.
    virtual void OnInput(int kind, int value);
    // True while the widget steers by the mouse's motion (a level being played): the system's
    // pointer is then held inside the window. Asked every frame the widget runs. The base: false.
    virtual bool HoldsPointer() const;

private:
    const string m_strName;
};

} // namespace orv
