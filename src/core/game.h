#pragma once
// The engine's application object: start-up and shut-down of the engine's managers, the game window
// with its display modes and gamma, the main loop with its frame and frame timing, and the widgets.
#include <cstdint>
#include <vector>

#include "core/input.h"
#include "core/log.h"
#include "core/string.h"
#include "platform/window.h"

namespace orv
{

class cGUI;
class cSpriteBatch;
class cWidget;

class cGame
{
public:
    // The start-up record the entry function fills.
    struct cSettings
    {
        string strTitle;
        string strClassName;
        int nColorBits = 32;
        bool bDepthBuffer = true;
        bool bStencilBuffer = false;
        int nMultisample = 0;
        bool bVSync = false;
        float fWidth = 800.0f;
        float fHeight = 600.0f;
    };

    // One entry of the display-mode list.
    struct cDisplayMode
    {
        unsigned width = 0;
        unsigned height = 0;
        unsigned bits = 0;
        int frequency = 0;
    };

    // A handler of a registered window message: the message's parameters in, the window
    // procedure's result out.
    using MessageHandler = wnd::LRESULT (*)(wnd::WPARAM wParam, wnd::LPARAM lParam);
    struct cHandler
    {
        unsigned id = 0;
        MessageHandler handler = nullptr;
    };

    explicit cGame(const cSettings& settings);
    ~cGame();
    cGame(const cGame&) = delete;
    cGame& operator=(const cGame&) = delete;

    // Window and display modes.
    static void EnumDisplayModes();
    // Replaces the request by the greatest listed mode not above it: 0; unchanged when every
    // listed mode is above it or the list is empty: 1.
    static int FindDisplayMode(unsigned& width, unsigned& height, unsigned& bits, int& frequency);
    // Full screen in the mode nearest to the arguments (0 keeps the working mode's value). Where the
    // display refuses to switch, the window covers the desktop in its own mode instead.
    void ChangeDisplaySettings(int width, int bits, int height);
    void RestoreDisplaySettings();
    static void DumpResolutions();
    bool CreateWindow(bool windowed, int width, int height, int bits);
    void DestroyWindow();
    void ResizeWindow(int width, int height);
    void GetClientSize(int* width, int* height) const;
    bool IsWindowed() const { return m_bWindowed; }
    void SetWindowTitle(const string& title);
    // The exponent of the device's ramp: the one last set while the ramp is still the one it made
    // (an estimate from the ramp would drift at every save and load), else estimated.
    float GetGamma() const;
    bool SetGamma(float gamma) const;
    void OnSize(int width, int height);

    // Main loop and frame.
    int Run();
    void UpdateTime();
    void Frame();
    void OnChar(int c);
    void SetFocusWidget(const string& name);
    int PauseWidget(bool pause);
    bool SetMessageHandler(unsigned id, MessageHandler handler);
    void EnableConsole(bool enable) { m_bConsoleEnabled = enable; }
    void SetLocale(const string& locale);
    // A registered message through the handler table; false when no handler answers it.
    bool OnRegisteredMessage(unsigned message, wnd::WPARAM wParam, wnd::LPARAM lParam, wnd::LRESULT* result);
    // Seconds since local midnight, milliseconds included.
    static float GetTimeOfDay();

    bool m_bActive = true;
    bool m_bRunInactive = false;
    std::vector<cHandler> m_Handlers;
    bool m_bWindowed = true;
    // The client size the window was made with; a windowed window is kept at it.
    int m_nAskedWidth = 0;
    int m_nAskedHeight = 0;
    string m_strTitle;
    string m_strClassName;
    int m_nColorBits = 32;
    bool m_bDepthBuffer = true;
    bool m_bStencilBuffer = false;
    int m_nMultisample = 0;
    bool m_bVSync = false;
    float m_fWidth = 800.0f;
    float m_fHeight = 600.0f;
    cWidget* m_pFocusWidget = nullptr;
    int m_nPause = 0;
    std::vector<cWidget*> m_Widgets; // owned, in order of construction
    bool m_bConsoleEnabled = false;
    cGUI* m_pGUI = nullptr;                 // owned
    cSpriteBatch* m_pSpriteBatch = nullptr; // owned
    float m_fFrameTime = 0.0f;
    float m_fMeanFrameTime = 0.0f;
    std::vector<float> m_FrameTimes;
    unsigned m_nFrameTimeIndex = 0;
    float m_fTotalTime = 0.0f;
    string m_strLocale;
    string m_strUserName;
    int m_nFPS = 0;
    int m_nFrames = 0;

private:
    // Offers one input event as the frame routine does; `update` says whether the widget gets it.
    void OfferEvent(const cInput::cEvent& event, bool update);

    double m_dTotalTime = 0.0; // m_fTotalTime's sum, kept exact over long runs
    unsigned m_nClassAtom = 0;
    ConsoleFactory m_OldConsoleFactory = nullptr; // given back when the application object goes
    int m_nCursorX = 0; // the last known cursor position, for frames where it cannot be read
    int m_nCursorY = 0;
    cInput::cEventList m_Events; // the frame's events, kept to spare an allocation per frame
    bool m_bFrameHadInput = true; // the last frame's poll gave events: the next frame is drawn
    mutable float m_fGammaSet = 0.0f; // the exponent SetGamma last made a ramp of; 0 before any
};

// The application object; set by its constructor, cleared by the entry function after deleting it.
extern cGame* g_pGame;
// The game window, null while there is none.
extern wnd::HWND g_hWnd;

// Performance-counter frequency and the counter value at the previous frame.
extern std::int64_t g_nCounterFrequency;
extern std::int64_t g_nCounterPrevious;
// The fixed 1/30 s step and its accumulator, seconds.
constexpr float c_fFixedStep = 0.033333335f;
extern float g_fStepAccumulator;

// The display-mode list (ascending), the mode last asked for and the desktop's mode at start-up.
extern std::vector<cGame::cDisplayMode> g_DisplayModes;
extern wnd::cDevMode g_WorkingMode;
extern wnd::cDevMode g_DesktopMode;

// The window procedure of the game window.
wnd::LRESULT WndProc(wnd::HWND hwnd, unsigned message, wnd::WPARAM wParam, wnd::LPARAM lParam);

// The gamma exponent a ramp of 3 x 256 entries stands for, and the ramp of an exponent.
float EstimateGamma(const std::uint16_t* ramp);
void MakeGammaRamp(float gamma, std::uint16_t* ramp);

} // namespace orv
