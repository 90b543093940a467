/*
 * Writes reports on the machine and the engine to the log, and carries out display and volume
 * changes. Both reports turn their text into section choices by substring search and call one
 * printer or manager per chosen section, between two ruler lines. The managers are reached through
 * global pointers that are tested before use, so a report simply leaves out what does not exist.
 * Changing the display destroys the window before making the new one, and therefore first records
 * what is needed to go back.
 */
#include "core/system_info.h"

#include "core/engine_managers.h"
#include "core/game.h"
#include "core/log.h"
#include "core/sound.h"
#include "graphics/buffer_pool.h"
#include "graphics/render.h"
#include "graphics/texture.h"
#include "gui/gui.h"
#include "platform/sysinfo.h"

namespace orv
{

namespace
{

// The report is built from several LogPrint calls: the first ends after "Extensions: " without a
// line break, the loop continues that line and the last call closes it.
void PrintCpu()
{
    const wnd::cProcessorInfo cpu = wnd::GetProcessorInfo();
    // The arguments are named objects because LogPrint takes their addresses. The frequency is
    // divided by a million: 2400000000 is passed as 2400.0.
    const cFormatArg count(cpu.count), name(cpu.name), vendor(cpu.vendor), family(cpu.family),
        mhz(static_cast<double>(cpu.frequency) / 1000000.0);
    LogPrint("CPU:\n  Count: %i\n  Name: %s\n  Vendor: %s\n  Family: %i\n  Frequency: ~%iMGz\n  Extensions: ",
             &count, &name, &vendor, &family, &mhz);
    // Each text after the first brings its own leading comma, so MMX and SSE together give "MMX,
    // SSE".
    const struct
    {
        bool set;
        const char* text;
    } flags[] = {{cpu.bMMX, "MMX"},
                 {cpu.bMMXExt, ", MMX Ext"},
                 {cpu.bSSE, ", SSE"},
                 {cpu.bSSE2, ", SSE2"},
                 {cpu.b3DNow, ", 3DNow!"},
                 {cpu.b3DNowExt, ", 3DNow! Ext"},
                 {cpu.bHyperThreading, ", Hyper-Threading"}};
    // The text itself is the format string here, so an entry added to the table must not contain a
    // percent sign.
    for (const auto& flag : flags)
        if (flag.set) LogPrint(flag.text);
    LogPrint("\n");
}

// Edition and service pack bring their own leading space and are left out when empty, so no stray
// blanks end the line.
void PrintOs()
{
    const wnd::cSystemInfo os = wnd::GetSystemInfo();
    const cFormatArg name(os.name), edition(os.edition), sp(os.servicePack);
    LogPrint("Operating System:\n");
    LogPrint("  %s", &name);
    if (!os.edition.empty()) LogPrint(" %s", &edition);
    if (!os.servicePack.empty()) LogPrint(" %s", &sp);
    LogPrint("\n");
}

void PrintVideo()
{
    const wnd::cVideoInfo video = wnd::GetVideoInfo();
    const cFormatArg adapter(video.adapter), monitor(video.monitor);
    LogPrint("Video:\n  Adapter: %s\n  Monitor: %s\n", &adapter, &monitor);
}

} // namespace

bool Info(const char* sections)
{
    // Tested first because a std::string must not be built from a null pointer.
    if (!sections) return true;
    const string text = sections;
    // The search is case-sensitive: "cpu,video" selects two sections, "CPU" none, which leaves
    // just the title and the rulers.
    auto wanted = [&](const char* key) { return text.empty() || text.find(key) != string::npos; };
    LogPrint("-----------------------------  System Information  ----------------------------\n");
    if (wanted("cpu")) PrintCpu();
    if (wanted("os")) PrintOs();
    if (wanted("video")) PrintVideo();
    if (wanted("res")) cGame::DumpResolutions();
    if (wanted("sound")) cSoundManager::DumpConfig();
    if (wanted("render") && g_pRender) g_pRender->DumpCaps();
    LogPrint("-------------------------------------------------------------------------------\n");
    return true;
}

bool DumpEngine(const char* sections)
{
    if (!sections) return true;
    const string text = sections;
    // Kept apart from the key search, unlike in Info, because the sound tables need to tell
    // "everything" from "both named".
    const bool all = text.empty();
    auto wanted = [&](const char* key) { return text.find(key) != string::npos; };
    LogPrint("-----------------------------  Engine Information  ----------------------------\n");
    if ((all || wanted("vbo")) && g_pBufferManager) g_pBufferManager->Dump();
    if ((all || wanted("texture")) && g_pTextureManager) g_pTextureManager->Dump();
    if ((all || wanted("gui")) && g_pGame && g_pGame->m_pGUI) g_pGame->m_pGUI->Dump();
    if (g_pSoundManager)
    {
        // One e_All call writes the volumes once; separate sound and music calls would each write
        // them.
        if (all)
            g_pSoundManager->Dump(cSoundManager::e_All);
        else
        {
            if (wanted("sound")) g_pSoundManager->Dump(cSoundManager::e_Sound);
            if (wanted("music")) g_pSoundManager->Dump(cSoundManager::e_Music);
        }
    }
    LogPrint("-------------------------------------------------------------------------------\n");
    return true;
}

bool Display(bool windowed, int width, int height, int bits)
{
    if (!g_pGame) return true;
    int clientWidth = 0, clientHeight = 0;
    g_pGame->GetClientSize(&clientWidth, &clientHeight);
    // A depth of 0 means "no preference" and never forces a new window by itself. With a 32-bit
    // mode running, asking for 32 or 0 bits at the same size and windowed flag changes nothing.
    const bool differs = windowed != g_pGame->m_bWindowed || width != clientWidth || height != clientHeight ||
                         (bits != 0 && static_cast<unsigned>(bits) != g_WorkingMode.bitsPerPel);
    if (!differs) return true;
    // Flag and depth are saved before the window goes, since making another one may change both.
    // With the client size read above they describe the display to return to.
    const bool wasWindowed = g_pGame->m_bWindowed;
    const int oldBits = static_cast<int>(g_WorkingMode.bitsPerPel);
    g_pGame->DestroyWindow();
    if (g_pGame->CreateWindow(windowed, width, height, bits))
    {
        // A display that cannot show the size gives the window another one (full screen falls back
        // to the desktop's mode): the GUI would be laid out for a picture the player does not see.
        int gotWidth = 0, gotHeight = 0;
        g_pGame->GetClientSize(&gotWidth, &gotHeight);
        // Success is judged by the client size alone; the depth is not compared.
        if (gotWidth == width && gotHeight == height) return true;
        LogWarn("COM", "Display: the window got %ix%i instead of %ix%i, going back to the previous display\n",
                gotWidth, gotHeight, width, height);
    }
    else
        // Never run on without a window: the previous display, else the end.
        LogError("COM", "Display: no window for (%i, %i, %i), going back to the previous display\n", width,
                 height, bits);
    // After a size mismatch a window is still open and has to go before the old one is remade;
    // after a failed creation there may be none.
    if (g_hWnd) g_pGame->DestroyWindow();
    // Any window counts as success here, whatever its size, so the fallback is tried just once.
    if (g_pGame->CreateWindow(wasWindowed, clientWidth, clientHeight, oldBits)) return true;
    LogError("COM", "Display: the previous display cannot be made again either, quitting\n");
    if (g_hWnd) g_pGame->DestroyWindow();
    wnd::PostQuitMessage(1);
    return true;
}

bool SetVolumes(float sound, float music)
{
    // Without a manager the values are dropped, not kept for a later one.
    if (g_pSoundManager)
    {
        g_pSoundManager->SetVolume(cSoundManager::e_Sound, sound);
        g_pSoundManager->SetVolume(cSoundManager::e_Music, music);
    }
    return true;
}

} // namespace orv
