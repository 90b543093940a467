#include "graphics/image_prefetch.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "core/log.h"
#include "graphics/data_manager.h"
#include "graphics/image.h"
#include "graphics/texture.h"

namespace orv
{

cImagePrefetch* g_pImagePrefetch = nullptr;

namespace
{
// How far the workers run ahead of the last picture taken: the pictures wait in memory until then.
constexpr size_t c_nAhead = 12;
} // namespace

cImagePrefetch::cImagePrefetch(const std::vector<filename>& files, unsigned threads)
{
    m_Slots.resize(files.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        m_Slots[i].file = files[i];
        // A file asked twice is decoded once; the second slot is never taken.
        if (!m_Index.emplace(files[i].path(), i).second) m_Slots[i].state = e_Dropped;
    }
    const unsigned count = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(files.size())));
    for (unsigned i = 0; i < count && !files.empty(); ++i)
    {
        try
        {
            m_Workers.emplace_back(&cImagePrefetch::Work, this);
        }
        catch (const std::system_error&)
        {
            // Fewer workers, or none: the main thread reads whatever no worker took.
            break;
        }
    }
}

cImagePrefetch::~cImagePrefetch()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
    }
    m_Room.notify_all();
    for (std::thread& worker : m_Workers)
        worker.join();
}

unsigned cImagePrefetch::ThreadsFor(unsigned cores)
{
    return std::max(1u, std::min(3u, cores / 4));
}

bool cImagePrefetch::Decode(const filename& file, std::unique_ptr<cImage>& image)
{
    // A failing file says why in the log when the main thread reads it again, in its place.
    const cLogHold hold;
    try
    {
        image = std::make_unique<cImage>();
        if (cDataManager::ReadImage(file, image.get()) != 0 || hold.Held()) return false;
        cTexture::ToDeviceOrder(*image);
        return !hold.Held();
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void cImagePrefetch::Work()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        while (m_nNext < m_Slots.size() && m_Slots[m_nNext].state != e_Waiting)
            ++m_nNext;
        if (m_bStop || m_nNext >= m_Slots.size()) return;
        if (m_nNext >= m_nFront + c_nAhead)
        {
            m_Room.wait(lock);
            continue;
        }
        cSlot& slot = m_Slots[m_nNext++];
        slot.state = e_Decoding;
        const filename file = slot.file;
        lock.unlock();

        std::unique_ptr<cImage> image;
        const bool kept = Decode(file, image);
        lock.lock();
        slot.state = kept ? e_Ready : e_Dropped;
        if (kept) slot.image = std::move(image);
        m_Done.notify_all();
    }
}

bool cImagePrefetch::Take(const filename& file, cImage* image)
{
    if (!image) return false;
    std::unique_lock<std::mutex> lock(m_Mutex);
    const auto found = m_Index.find(file.path());
    if (found == m_Index.end()) return false;
    cSlot& slot = m_Slots[found->second];
    if (found->second + 1 > m_nFront)
    {
        m_nFront = found->second + 1;
        m_Room.notify_all();
    }
    if (slot.state == e_Waiting)
    {
        // No worker got to it yet: decoded here rather than waited for behind the others.
        slot.state = e_Dropped;
        lock.unlock();
        std::unique_ptr<cImage> own;
        if (!Decode(slot.file, own)) return false;
        *image = std::move(*own);
        return true;
    }
    m_Done.wait(lock, [&] { return slot.state != e_Decoding; });
    const bool ready = slot.state == e_Ready;
    if (ready) *image = std::move(*slot.image);
    slot.image.reset();
    slot.state = e_Dropped;
    return ready;
}

} // namespace orv
