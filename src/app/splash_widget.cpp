#include "app/splash_widget.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <lua.hpp>

#include "app/fsdata.h"
#include "app/middle.h"
#include "core/color.h"
#include "core/file_system.h"
#include "core/filename.h"
#include "core/game.h"
#include "core/log.h"
#include "core/script.h"
#include "graphics/data_manager_middle.h"
#include "graphics/image.h"
#include "graphics/render.h"
#include "graphics/sprite_batch.h"
#include "graphics/texture.h"

namespace
{

constexpr float c_fScreenWidth = 800.0f;
constexpr float c_fScreenHeight = 600.0f;
// A picture fades out over its last half second, so at the fade's speed it ends exactly black.
constexpr float c_fFadeOutTime = 0.5f;
constexpr unsigned c_nFlashSide = 512;

} // namespace

void cSplashWidget::cNode::AddImage(const orv::string& texture, float x, float y, float width, float height)
{
    const unsigned index = orv::g_pTextureManager ? orv::g_pTextureManager->Find(texture) : 0;
    // Without its picture the node would show the default texture: it is skipped instead.
    if (index == 0) fTime = 0.0f;
    arrTextures.push_back(static_cast<int>(index));
    arrRects.push_back(rectf(x, y, width, height));
}

cSplashWidget::cSplashWidget(cMiddle* game) : orv::cWidget(c_Name), m_pGame(game)
{
    LoadPictures();
    RunScript();
    m_Fade.Start(1.0f);
}

cSplashWidget::~cSplashWidget() = default;

void cSplashWidget::LoadPictures()
{
    // Beside the data folder, relative to the working folder.
    cDataManagerMiddle::ReadTexture(FsDataFile("splash2.jpg"));
    cDataManagerMiddle::ReadTexture(FsDataFile("splash1.jpg"));
    orv::cFileSystem fs;
    for (orv::filename entry = fs.GetFirst(orv::filename("{StaticPath}/texture/splash/")); !entry.empty();
         entry = fs.GetNext())
        if (!fs.IsFolder(entry)) cDataManagerMiddle::ReadTexture(entry);
}

void cSplashWidget::RunScript()
{
    lua_State* L = orv::g_pScript ? orv::g_pScript->GetState() : nullptr;
    if (!L) return;
    const orv::filename script("{StaticPath}/conf/splash.lua");
    if (!orv::cFileSystem().Exist(script)) return;
    // A FillSplash left by another script must not describe this splash.
    lua_pushnil(L);
    orv::SetRawGlobal(L, "FillSplash");
    if (!orv::g_pScript->LoadFile(script)) return;
    const int top = lua_gettop(L);
    orv::PushRawGlobal(L, "FillSplash");
    if (lua_isfunction(L, -1))
    {
        orv::push_pointer(L, this);
        // An error was reported by the script host where it was raised; the nodes made so far stay.
        orv::ProtectedCall(L, 1, 1);
    }
    lua_settop(L, top);
}

void cSplashWidget::SetBackColor(float r, float g, float b)
{
    if (m_pGame) m_pGame->m_BackColor = color4(r, g, b, 1.0f);
}

cSplashWidget::cNode* cSplashWidget::AddNode(float seconds)
{
    m_Nodes.emplace_back();
    cNode& node = m_Nodes.back();
    // Neither NaN nor infinity ever counts down to the end: the splash, and loading, would never come.
    node.fTime = std::isfinite(seconds) ? seconds : 0.0f;
    return &node;
}

cSplashWidget::cNode* cSplashWidget::PlayFlash(const orv::string& movie, float seconds)
{
    if (m_nFlashTexture == 0 && orv::g_pTextureManager)
    {
        const bool bits16 = orv::g_pGame && orv::g_pGame->m_nColorBits == 16;
        orv::cImage image(bits16 ? orv::cImage::e_R5G6B5 : orv::cImage::e_RGBA, c_nFlashSide, c_nFlashSide, 1);
        if (uint8_t* pixels = image.GetLevel(0)) std::memset(pixels, 0, image.GetLevelBytes(0));
        new orv::cTexture(c_FlashTexture, std::move(image)); // owned by the manager
        m_nFlashTexture = static_cast<int>(orv::g_pTextureManager->Find(c_FlashTexture));
    }
    orv::LogWarn("cSplashWidget", "PlayFlash: no Flash player on this platform, %s is not played\n", movie);
    cNode* node = AddNode(seconds);
    node->AddImage(c_FlashTexture, 0.0f, 0.0f, c_fScreenWidth, c_fScreenHeight);
    node->strMovie = movie;
    return node;
}

void cSplashWidget::Tick()
{
    if (m_nNode >= m_Nodes.size())
    {
        if (m_pGame) m_pGame->EndSplash();
        return;
    }
    Step();
}

void cSplashWidget::Update(float dt)
{
    // Frame time minus the steps run is what the engine still holds for its next ticks plus what
    // its at-most-one-tick rule dropped; the dropped steps are run here. The hand-over stays with
    // the engine's tick.
    if (std::isfinite(dt) && dt > 0.0f) m_fBehind += dt;
    const float pending = std::max(orv::g_fStepAccumulator, 0.0f);
    while (m_fBehind - pending >= orv::c_fFixedStep * 0.999f && m_nNode < m_Nodes.size())
        Step();
}

void cSplashWidget::Step()
{
    m_fBehind -= orv::c_fFixedStep;
    cNode& node = m_Nodes[m_nNode];
    m_Fade.Update(orv::c_fFixedStep);
    node.fTime -= orv::c_fFixedStep;
    if (!m_bFadeOut && node.fTime <= c_fFadeOutTime)
    {
        m_Fade.Start(0.0f);
        m_bFadeOut = true;
    }
    if (node.fTime <= 0.0f)
    {
        ++m_nNode;
        m_Fade.Start(1.0f);
        m_bFadeOut = false;
    }
}

void cSplashWidget::Render()
{
    if (orv::cRender* render = orv::g_pRender)
    {
        const color4 back = m_pGame ? m_pGame->m_BackColor : color4();
        render->SetClearColor(back.r, back.g, back.b, back.a);
        render->Clear(orv::cRender::e_ClearTarget | orv::cRender::e_ClearZBuffer);
    }
    orv::cSpriteBatch* batch = orv::g_pGame ? orv::g_pGame->m_pSpriteBatch : nullptr;
    if (batch && m_nNode < m_Nodes.size())
    {
        const cNode& node = m_Nodes[m_nNode];
        const uint32_t colour = PackColor(1.0f, 1.0f, 1.0f, m_Fade.Get());
        batch->Begin(c_fScreenWidth, c_fScreenHeight);
        batch->SetBlendMode(1, 0.0f);
        batch->SetColor(0xFFFFFFFFu);
        batch->Reset();
        for (size_t i = 0; i < node.arrTextures.size() && i < node.arrRects.size(); ++i)
        {
            const unsigned texture = static_cast<unsigned>(node.arrTextures[i]);
            // The Flash control painted its bitmap top row first.
            const bool flash = m_nFlashTexture != 0 && node.arrTextures[i] == m_nFlashTexture;
            batch->AddQuad(texture, node.arrRects[i], colour,
                           flash ? rectf(0.0f, 0.0f, 1.0f, -1.0f) : rectf(0.0f, 0.0f, 1.0f, 1.0f));
        }
        batch->Flush();
        batch->Reset();
        batch->SetBlendMode(0, 0.0f);
        batch->End();
    }
    orv::cWidget::Render();
}
