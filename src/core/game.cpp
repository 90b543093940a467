// The application object's start-up and shut-down.
#include "core/game.h"

#include "core/console.h"
#include "core/engine_api.h"
#include "core/engine_managers.h"
#include "core/input.h"
#include "core/locale.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/script.h"
#include "core/sound.h"
#include "core/widget.h"
#include "graphics/render.h"
#include "graphics/sprite_batch.h"
#include "gui/gui.h"
#include "platform/counter.h"
#include "platform/sysinfo.h"

namespace orv
{

// Brings the engine up in one constructor and takes it down in one destructor. The constructor
// makes the GUI with its batch, sets the path variables, opens the log, records the desktop's
// mode, copies the settings and registers the window class; only then does it create the managers
// and show itself to scripts. The window is not made here: CreateWindow makes it later from the
// class and the copied settings. If the class cannot be registered, the constructor returns early,
// with m_nClassAtom at 0 and the manager calls skipped.
cGame* g_pGame = nullptr;
wnd::HWND g_hWnd = nullptr;
std::int64_t g_nCounterFrequency = 0;
std::int64_t g_nCounterPrevious = 0;
float g_fStepAccumulator = 0.0f;

// The 100 zeros form the ring that UpdateTime writes into and averages, so the mean frame time
// starts too low until 100 frames have filled it. The ring must not be empty, as its size is the
// divisor.
cGame::cGame(const cSettings& settings) : m_FrameTimes(100, 0.0f)
{
    m_pGUI = new cGUI(settings.fWidth, settings.fHeight);
    m_pSpriteBatch = NewSpriteBatch();
    m_pGUI->SetBatch(m_pSpriteBatch);
    m_pGUI->SetCursorReader(&GetClientCursorPos);
    g_pGame = this;

    // {ExePath}, {StaticPath} "data", {AppPath} under the user's data folder, {UserPath} the home.
    SetDefaultPathVars(settings.strClassName);

    m_OldConsoleFactory = SetConsoleFactory(&cConsole::Make);
    CreateLog();
    g_nCounterFrequency = wnd::QueryPerformanceFrequency();
    m_strUserName = wnd::GetUserName();
    if (m_strUserName.empty()) m_strUserName = g_Locale.Player;

    LogText("cGame", "User name: %s\n", m_strUserName);
    LogText("cGame", "System paths:\n");
    // Indexed by the path enumeration, so the four formats must stand in its order.
    static const char* const lines[e_PathVarCount] = {"  {ExePath} = %s\n", "  {StaticPath} = %s\n",
                                                      "  {AppPath} = %s\n", "  {UserPath} = %s\n"};
    for (int i = 0; i < e_PathVarCount; ++i)
    {
        const cFormatArg value(GetPathVar(i));
        LogPrint(lines[i], &value);
    }
    LogText("cGame", "Enum current display settings: ");
    if (wnd::EnumDisplaySettings(wnd::ENUM_CURRENT_SETTINGS, &g_DesktopMode))
    {
        // Until a mode is asked for, the working mode is the desktop's; RestoreDisplaySettings
        // returns to this same record.
        g_WorkingMode = g_DesktopMode;
        const cFormatArg w(g_DesktopMode.width), h(g_DesktopMode.height), b(g_DesktopMode.bitsPerPel),
            f(g_DesktopMode.frequency);
        LogPrint("(%i, %i, %i, %i)\n", &w, &h, &b, &f);
    }
    else
        LogPrint("Failed!\n");
    EnumDisplayModes();
    LogText("cGame", "Enum all graphics modes... Ok\n");

    m_strTitle = settings.strTitle;
    m_strClassName = settings.strClassName;
    m_nColorBits = settings.nColorBits;
    m_bDepthBuffer = settings.bDepthBuffer;
    m_bStencilBuffer = settings.bStencilBuffer;
    m_nMultisample = settings.nMultisample;
    m_bVSync = settings.bVSync;
    m_fWidth = settings.fWidth;
    m_fHeight = settings.fHeight;

    // The class stands for the video system here: without a display it cannot be registered.
    wnd::cWindowClass wc;
    wc.proc = WndProc;
    wc.className = m_strClassName.c_str();
    m_nClassAtom = wnd::RegisterClass(wc);
    if (!m_nClassAtom)
    {
        LogError("cGame", "Registering Class... Failed\n");
        return;
    }
    LogText("cGame", "Registering Class... Ok. Atom: 0x%X\n", m_nClassAtom);
    CreateScript();
    CreateRender();
    CreateBufferManager();
    CreateTextureManager();
    CreateInput();
    CreateSoundManager();
    CreateFontManager();
    if (g_pScript)
    {
        RegisterEngineAPI(g_pScript);
        g_pScript->RegisterVar("theEngine", this);
        g_pScript->RegisterVar("theGUI", m_pGUI);
    }
}

cGame::~cGame()
{
    // Widgets first, while every manager they may hold resources of still exists.
    for (cWidget*& widget : m_Widgets)
    {
        delete widget;
        widget = nullptr;
    }
    m_pFocusWidget = nullptr;
    // The managers go in the reverse order of their creation, the script last.
    DestroyFontManager();
    DestroySoundManager();
    DestroyInput();
    DestroyTextureManager();
    DestroyBufferManager();
    DestroyRender();
    DestroyScript();
    // The GUI lets go of the batch before it is deleted, so it never holds a dangling pointer.
    m_pGUI->SetBatch(nullptr);
    DeleteSpriteBatch(m_pSpriteBatch);
    m_pSpriteBatch = nullptr;
    delete m_pGUI;
    m_pGUI = nullptr;
    RestoreDisplaySettings();
    if (m_nClassAtom) wnd::UnregisterClass(m_strClassName.c_str());
    // RestoreDisplaySettings still writes to the log, so the log is destroyed after it.
    DestroyLog();
    SetConsoleFactory(m_OldConsoleFactory);
}

void cGame::SetLocale(const string& locale)
{
    m_strLocale = locale;
    // The qualifier is needed: a plain SetLocale would find this member and call itself without
    // end.
    orv::SetLocale(locale);
}

} // namespace orv
