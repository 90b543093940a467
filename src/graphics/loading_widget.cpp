/*
 * Works off a queue of resource loaders across updates, so the screen can show each file's name
 * before the read stalls the program. Activation opens the view, runs the script that queues
 * loaders and starts decoding their pictures ahead. Each later update then takes a loader, waits,
 * runs one, or reports completion. The taken loader sits in the global g_pCurrentLoader between
 * those steps and belongs to the widget until it is deleted. Changes of the picture are counted,
 * and Render notes the count it drew.
 */
#include "graphics/loading_widget.h"

#include <exception>
#include <new>
#include <thread>
#include <vector>

#include "core/filename.h"
#include "core/game.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/script.h"
#include "graphics/image_prefetch.h"
#include "graphics/loader.h"
#include "graphics/loading_host.h"
#include "graphics/render.h"
#include "gui/loading_view.h"

cLoadingWidget* g_pLoadingWidget = nullptr;

namespace
{
// With a label, a taken loader waits this many counted updates, so the label is drawn before the
// frame stalls in the read.
constexpr int c_nLabelFrames = 6;
} // namespace

cLoadingWidget::cLoadingWidget(orv::cLoadingHost* host, std::unique_ptr<orv::cLoadingView> view)
    : orv::cWidget("loading"), m_pHost(host), m_pView(std::move(view))
{
    // The other methods use m_pView without a null check, so a view has to exist from here on.
    if (!m_pView)
        m_pView = std::make_unique<orv::cGUILoadingView>(orv::g_pGame ? orv::g_pGame->m_pGUI : nullptr);
    g_pLoadingWidget = this;
}

cLoadingWidget::~cLoadingWidget()
{
    StopPrefetch();
    if (!m_Queue.empty() || g_pCurrentLoader)
        orv::LogWarn("cLoadingWidget", "~cLoadingWidget: not all data was loaded.\n");
    for (cLoadData* loader : m_Queue)
        delete loader;
    m_Queue.clear();
    // The taken loader came off this widget's queue (there is only ever one widget at work).
    delete g_pCurrentLoader;
    g_pCurrentLoader = nullptr;
    // A widget made later may already have taken the global over; it is cleared only while it
    // still names this one.
    if (g_pLoadingWidget == this) g_pLoadingWidget = nullptr;
}

unsigned cLoadingWidget::AddLoader(cLoadData* loader)
{
    // A null loader is ignored, but the total is still set to the present queue length.
    if (loader) m_Queue.push_back(loader);
    m_fTotal = static_cast<float>(m_Queue.size());
    return static_cast<unsigned>(m_Queue.size());
}

void cLoadingWidget::Update(float dt)
{
    m_fSinceDrawn += dt;
    if (m_Queue.empty() && !g_pCurrentLoader)
    {
        if (m_bCompletionPending)
        {
            // Cleared first: the host may run scripts that update widgets again.
            m_bCompletionPending = false;
            StopPrefetch();
            if (m_pHost) m_pHost->OnLoadingComplete();
        }
        return;
    }
    if (g_pCurrentLoader && m_pView->HasLabel())
    {
        // The count runs on from file to file. Counts 1 to 5 return and 6 reads, then 7 to 11
        // return and 12 reads, so each file gets the same wait.
        if (++m_nLabelFrames % c_nLabelFrames != 0) return;
    }
    if (g_pCurrentLoader)
    {
        // Ownership moves here, so the loader is deleted on return, after the handlers have used
        // its file name and the global has been cleared.
        std::unique_ptr<cLoadData> loader(g_pCurrentLoader);
        // A resource that cannot be had is skipped like a broken one: loading goes on.
        try
        {
            loader->Read();
        }
        catch (const std::bad_alloc&)
        {
            orv::LogWarn("cLoadingWidget", "Out of memory reading %s\n", orv::ShownPath(loader->GetFile()));
        }
        catch (const std::exception& e)
        {
            orv::LogWarn("cLoadingWidget", "Reading %s failed: %s\n", orv::ShownPath(loader->GetFile()), e.what());
        }
        g_pCurrentLoader = nullptr;
        return;
    }
    g_pCurrentLoader = m_Queue.front();
    m_Queue.pop_front();
    if (m_pView->HasLabel()) m_pView->SetLabel(g_pCurrentLoader->GetFile().path());
    // The share is set before this loader is counted: with four queued, the bar shows 0, 0.25, 0.5
    // and 0.75.
    if (m_pView->HasProgress()) m_pView->SetProgress(m_fTotal > 0.0f ? m_fDone / m_fTotal : 0.0f);
    m_fDone += 1.0f;
    ++m_nPicture;
}

void cLoadingWidget::Render()
{
    m_nDrawnPicture = m_nPicture;
    m_fSinceDrawn = 0.0f;
    m_bRedrawNow = false;
    if (orv::cRender* render = orv::g_pRender)
    {
        float r = 0.0f, g = 0.0f, b = 0.0f;
        if (m_pHost) m_pHost->GetBackgroundColor(r, g, b);
        render->SetClearColor(r, g, b, 1.0f);
        render->Clear(orv::cRender::e_ClearTarget);
        render->SetMaterialColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    orv::cWidget::Render();
}

void cLoadingWidget::OnActivate()
{
    // The order matters: the view must have found its controls before updates ask for them, and
    // the script must have queued its loaders before StartPrefetch walks the queue.
    m_pView->Open();
    if (orv::g_pScript) orv::g_pScript->LoadFile(orv::filename("{StaticPath}/conf/loading.lua"));
    StartPrefetch();
    m_fDone = 0.0f;
    m_bCompletionPending = true;
    ++m_nPicture;
    m_bRedrawNow = true;
}

void cLoadingWidget::OnDeactivate()
{
    m_pView->Close();
    ++m_nPicture;
    m_bRedrawNow = true;
}

void cLoadingWidget::StartPrefetch()
{
    StopPrefetch();
    std::vector<orv::filename> files;
    for (const cLoadData* loader : m_Queue)
        loader->ListPictures(files);
    if (files.empty()) return;
    m_pPrefetch = std::make_unique<orv::cImagePrefetch>(
        files, orv::cImagePrefetch::ThreadsFor(std::thread::hardware_concurrency()));
    orv::g_pImagePrefetch = m_pPrefetch.get();
}

void cLoadingWidget::StopPrefetch()
{
    // The global only borrows the object, so it is cleared before the object is destroyed; one
    // that points elsewhere is left alone.
    if (orv::g_pImagePrefetch == m_pPrefetch.get()) orv::g_pImagePrefetch = nullptr;
    m_pPrefetch.reset();
}
