#pragma once
// The loading screen: the widget "loading" runs {StaticPath}/conf/loading.lua when it is focused and
// then works the loaders that script queued off across frames, one step per update: it takes the
// next loader and shows its file and the progress, then on a later update runs it. When the queue is
// empty it tells its host once that loading is complete. Under software drawing a frame of the screen
// costs more than reading most files, so it is not drawn anew for every file.
#include <deque>
#include <memory>

#include "core/widget.h"

class cLoadData;
namespace orv
{
class cImagePrefetch;
class cLoadingHost;
class cLoadingView;
} // namespace orv

class cLoadingWidget : public orv::cWidget
{
public:
    // Becomes the current loading widget. The host must outlive the widget; with no view given the
    // widget shows its progress through the application object's GUI.
    explicit cLoadingWidget(orv::cLoadingHost* host, std::unique_ptr<orv::cLoadingView> view = nullptr);
    // Deletes the loaders that did not run, warning when there were any.
    ~cLoadingWidget() override;

    void Render() override;
    // True between two changes of the shown file or progress once the picture was drawn, and while a
    // new file or progress waits for its frame: files come faster than frames are worth drawing, so
    // the screen is drawn again at most every c_fRedrawPeriod seconds of updates. Opening and closing
    // it are drawn at once.
    bool IsPictureUnchanged() const override
    {
        return m_nDrawnPicture == m_nPicture || (!m_bRedrawNow && m_fSinceDrawn < c_fRedrawPeriod);
    }
    static constexpr float c_fRedrawPeriod = 0.1f;
    void Update(float dt) override;
    void OnActivate() override;
    void OnDeactivate() override;
    // Takes ownership; the new queue length.
    virtual unsigned AddLoader(cLoadData* loader);

    size_t GetQueueLength() const { return m_Queue.size(); }
    bool IsCompletionPending() const { return m_bCompletionPending; }

private:
    // Decodes the pictures of the queued loaders ahead on worker threads; stopped when done.
    void StartPrefetch();
    void StopPrefetch();

    orv::cLoadingHost* m_pHost;
    std::unique_ptr<orv::cLoadingView> m_pView;
    std::deque<cLoadData*> m_Queue; // owned, in order of construction
    float m_fDone = 0.0f;           // loaders taken since the last activation
    float m_fTotal = 0.0f;          // the queue length after the latest append
    bool m_bCompletionPending = true;
    int m_nLabelFrames = 0; // updates spent waiting while a loader is shown; never reset
    unsigned m_nPicture = 1;      // counts the changes of what the screen shows
    unsigned m_nDrawnPicture = 0; // m_nPicture at the last Render
    float m_fSinceDrawn = 0.0f;   // seconds of updates since the last Render
    bool m_bRedrawNow = true;     // opened or closed since the last Render
    std::unique_ptr<orv::cImagePrefetch> m_pPrefetch; // while the queue is worked off
};

// The current loading widget, null before the first and after it is destroyed.
extern cLoadingWidget* g_pLoadingWidget;
