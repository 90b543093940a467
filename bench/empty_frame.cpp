// The floor of a frame: a window opened as the program opens its own (1024 x 768 unless given), the
// renderer made on it as the program makes it, and every frame only cleared and presented. Runs until
// it is ended, or for the seconds given; bench/impact_vs_briquolo.sh measures it with gl-fps beside
// the game's levels, whose frames cost this much before anything is drawn.
// usage: bench_empty_frame [SECONDS [WIDTH HEIGHT]]
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench_util.h"
#include "graphics/render.h"
#include "platform/window.h"

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    const int width = argc > 3 ? std::atoi(argv[2]) : 1024, height = argc > 3 ? std::atoi(argv[3]) : 768;
    orv_bench::cSilentSink sink;
    orv::SetLogSink(&sink);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !orv_bench::OpenBenchWindow("EmptyFrame", width, height))
    {
        std::fprintf(stderr, "bench_empty_frame: no window (%s)\n", SDL_GetError());
        return 1;
    }
    orv::CreateRender();
    if (orv::g_pRender->Init(orv::cRender::cSettings()) != 0)
    {
        std::fprintf(stderr, "bench_empty_frame: no renderer\n");
        return 1;
    }
    orv::g_pRender->m_Viewport = recti(0, 0, width, height);
    orv::g_pRender->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    const auto start = std::chrono::steady_clock::now();
    long frames = 0;
    // The signals that end it arrive as a close (or quit) message, as in the program.
    for (bool running = true; running; ++frames)
    {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > 0.0 && elapsed >= seconds)
        {
            std::printf("frames %ld in %.1f s: %.1f fps\n", frames, elapsed, frames / elapsed);
            break;
        }
        orv::g_pRender->Begin();
        orv::g_pRender->Clear(orv::cRender::e_ClearTarget | orv::cRender::e_ClearZBuffer |
                              orv::cRender::e_ClearStencil);
        orv::g_pRender->End();
        orv::g_pRender->SwapBuffers();
        wnd::cMessage msg;
        while (wnd::PeekMessage(&msg, true))
            if (msg.message == wnd::WM_CLOSE || msg.message == wnd::WM_QUIT) running = false;
    }
    orv::g_pRender->Free();
    orv::DestroyRender();
    orv::SetLogSink(nullptr);
    return 0;
}
