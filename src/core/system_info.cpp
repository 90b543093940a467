#include "core/system_info.h"

#include "core/engine_managers.h"
#include "core/game.h"
#include "core/log.h"
#include "core/sound.h"
#include "graphics/render.h"
#include "platform/sysinfo.h"

namespace orv
{

namespace
{

void PrintCpu()
{
    const wnd::cProcessorInfo cpu = wnd::GetProcessorInfo();
    const cFormatArg count(cpu.count), name(cpu.name), vendor(cpu.vendor), family(cpu.family),
        mhz(static_cast<double>(cpu.frequency) / 1000000.0);
    LogPrint("CPU:\n  Count: %i\n  Name: %s\n  Vendor: %s\n  Family: %i\n  Frequency: ~%iMGz\n  Extensions: ",
             &count, &name, &vendor, &family, &mhz);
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
    for (const auto& flag : flags)
        if (flag.set) LogPrint(flag.text);
    LogPrint("\n");
}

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
    if (!sections) return true;
    const string text = sections;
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

bool Display(bool windowed, int width, int height, int bits)
{
    if (!g_pGame) return true;
    int clientWidth = 0, clientHeight = 0;
    g_pGame->GetClientSize(&clientWidth, &clientHeight);
    const bool differs = windowed != g_pGame->m_bWindowed || width != clientWidth || height != clientHeight ||
                         (bits != 0 && static_cast<unsigned>(bits) != g_WorkingMode.bitsPerPel);
    if (differs)
    {
        g_pGame->DestroyWindow();
        g_pGame->CreateWindow(windowed, width, height, bits);
    }
    return true;
}

} // namespace orv
