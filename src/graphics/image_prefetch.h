#pragma once
// Texture pictures decoded ahead on worker threads while the main thread makes textures of the ones
// before: on software drawing the loading screen's main thread is busy uploading, and decoding PNG
// and JPEG and putting the pixels in the device's order is the other half of a texture's cost.
// Files are decoded in the order given. A decode that fails or has anything to say in the log is
// dropped, so the main thread's own read logs it in its place.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/filename.h"

namespace orv
{

class cImage;

class cImagePrefetch
{
public:
    // Starts decoding at once on up to `threads` workers (at least one).
    cImagePrefetch(const std::vector<filename>& files, unsigned threads);
    // Decodes not begun are dropped; the ones under way are waited for.
    ~cImagePrefetch();
    cImagePrefetch(const cImagePrefetch&) = delete;
    cImagePrefetch& operator=(const cImagePrefetch&) = delete;

    // The decoded picture of the file (named by its full path) into `image`, in the device's order
    // (cTexture::ToDeviceOrder), waiting while a worker decodes it and decoding it here when no
    // worker has begun it. False when the file was not asked for, was taken before, or failed or
    // logged anything: the caller then reads it itself.
    bool Take(const filename& file, cImage* image);

    // Workers for a machine of `cores`: the main thread and the GL driver's threads keep theirs.
    static unsigned ThreadsFor(unsigned cores);

private:
    enum eState
    {
        e_Waiting,
        e_Decoding,
        e_Ready,
        e_Dropped, // failed, logged, a repeat, or taken
    };
    struct cSlot
    {
        filename file;
        eState state = e_Waiting;
        std::unique_ptr<cImage> image;
    };

    void Work();
    // Reads and orders the picture with the log held; false when it failed or logged.
    static bool Decode(const filename& file, std::unique_ptr<cImage>& image);

    std::vector<cSlot> m_Slots;
    std::unordered_map<string, size_t> m_Index; // full path -> first slot of it
    size_t m_nNext = 0;                         // the next slot a worker takes
    size_t m_nFront = 0;                        // one past the last slot taken
    bool m_bStop = false;
    std::mutex m_Mutex;
    std::condition_variable m_Done; // a decode ended
    std::condition_variable m_Room; // a picture was taken, or the workers are to stop
    std::vector<std::thread> m_Workers;
};

// The prefetch the texture reader asks before it reads a file; null when none runs.
extern cImagePrefetch* g_pImagePrefetch;

} // namespace orv
