#pragma once
// Everything the loading widget needs of its neighbours: the game application, which is told once
// that loading is complete and whose background colour the loading screen clears to, and the GUI
// window "loading" with its label and progress bar. The game and the GUI implement these; tests
// replace them with recording fakes.
#include "core/string.h"

namespace orv
{

class cLoadingHost
{
public:
    virtual ~cLoadingHost() = default;
    // Called once, on the first update that finds the queue empty and no loader taken.
    virtual void OnLoadingComplete() = 0;
    // The colour the loading screen clears to, each channel 0..1.
    virtual void GetBackgroundColor(float& r, float& g, float& b) const = 0;
};

class cLoadingView
{
public:
    virtual ~cLoadingView() = default;
    // Looks up the window "loading" and its controls "progress" (whose value is then set to 0) and
    // "label", then shows the window. A missing window or control only leaves that part undisplayed.
    virtual void Open() = 0;
    // Hides the window.
    virtual void Close() = 0;
    // Found by the last Open.
    virtual bool HasLabel() const = 0;
    virtual bool HasProgress() const = 0;
    virtual void SetLabel(const string& text) = 0;
    // 0..1.
    virtual void SetProgress(float value) = 0;
};

} // namespace orv
