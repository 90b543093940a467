#pragma once
// The splash screen, focused while the program starts: full-screen pictures shown one after another,
// each fading in from black and out to black, as {StaticPath}/conf/splash.lua describes them through
// its function FillSplash; when the last has been shown the application opens the loading screen.
// There is no Flash control on this platform: a movie node shows its empty texture for its time.
#include <deque>
#include <vector>

#include "core/fader.h"
#include "core/rect.h"
#include "core/widget.h"

class cMiddle;

class cSplashWidget : public orv::cWidget
{
public:
    static constexpr const char* c_Name = "splash";
    // The texture a movie node shows.
    static constexpr const char* c_FlashTexture = "ShockwaveFlash";

    // One picture: its images and the time left to show it.
    struct cNode
    {
        float fTime = 0.0f;                // seconds left
        std::vector<int> arrTextures;      // texture manager indices, one per image
        std::vector<rectf> arrRects;       // where each image goes on the virtual 800 x 600 screen
        orv::string strMovie;              // the movie of a node made by PlayFlash, else empty

        // An unknown texture is drawn as the default one and makes the node end at its next tick.
        void AddImage(const orv::string& texture, float x, float y, float width, float height);
    };

    // Reads the splash pictures and runs the splash script, then starts the first fade-in. The
    // application (not owned, may be null) gets EndSplash and holds the back colour.
    explicit cSplashWidget(cMiddle* game);
    ~cSplashWidget() override;

    // The back colour, then the current picture at the fade's brightness, then the GUI.
    void Render() override;
    // Advances the current picture by one fixed step; once all were shown, ends the splash.
    void Tick() override;
    // Runs the steps a slow frame cost beyond the one tick the engine gives a frame, so each picture
    // lasts its seconds of real time on a loaded machine too: every start waits for the splash.
    void Update(float dt) override;

    // The application's back colour becomes (r, g, b, 1).
    virtual void SetBackColor(float r, float g, float b);
    // A picture without images shown for the time; a time that is not a finite number counts as 0.
    // The node stays where it is for the widget's life, so scripts may keep it.
    virtual cNode* AddNode(float seconds);
    // A node showing the texture "ShockwaveFlash" over the whole screen for the time; the texture
    // is made by the first call. The movie is kept but not played: no Flash control here.
    virtual cNode* PlayFlash(const orv::string& movie, float seconds);

    // The picture being shown and the count of pictures; all were shown when they are equal.
    unsigned GetNodeIndex() const { return m_nNode; }
    unsigned GetNodeCount() const { return static_cast<unsigned>(m_Nodes.size()); }
    const cNode& GetNode(unsigned index) const { return m_Nodes[index]; }
    // The current picture's brightness, 0 to 1.
    float GetFade() const { return m_Fade.Get(); }
    bool IsFadingOut() const { return m_bFadeOut; }

private:
    void LoadPictures();
    void RunScript();
    void Step();

    cMiddle* m_pGame;
    std::deque<cNode> m_Nodes; // a deque: nodes handed to scripts never move
    unsigned m_nNode = 0;
    fader<float> m_Fade{0.0f, 2.0f};
    bool m_bFadeOut = false;
    int m_nFlashTexture = 0; // 0 until PlayFlash made the texture
    float m_fBehind = 0.0f;  // frame time not yet stepped through
};

struct lua_State;
// The Lua classes "cSplashWidget" and its picture "cNode"; after the widget base "orv::cWidget".
void BindSplashLua(lua_State* L);
