#pragma once
// The 3D resource managers (texture infos, materials, meshes, bodies, animations) and the texture
// manager made for each test, with the log captured; helpers that make textures and meshes.
#include <gtest/gtest.h>

#include <memory>

#include "core/engine_managers.h"
#include "core/file_test_util.h"
#include "core/script_test_util.h"
#include "graphics/animation.h"
#include "graphics/body_manager.h"
#include "graphics/image.h"
#include "graphics/material.h"
#include "graphics/mesh_manager.h"
#include "graphics/render.h"
#include "graphics/texture.h"
#include "graphics/texture_info.h"

namespace orv_test
{

// Makes and frees the managers around a test; the log starts empty.
class cResourceManagers
{
public:
    explicit cResourceManagers(orv_test::cCaptureSink& log) : m_Log(log)
    {
        m_pOldSink = orv::SetLogSink(&m_Log);
        orv::CreateTextureManager();
        CreateTextureInfos();
        CreateMaterialManager();
        CreateMeshManager();
        CreateBodyManager();
        CreateAnimationManager();
        ResetMaterialState();
        m_Log.entries.clear();
    }
    ~cResourceManagers()
    {
        // Device textures go before the managers, as when the window closes.
        if (orv::g_pRender && orv::g_pRender->HasDevice()) orv::TextureManagerOnDeleteContext();
        DestroyAnimationManager();
        DestroyBodyManager();
        DestroyMeshManager();
        DestroyMaterialManager();
        DestroyTextureInfos();
        orv::DestroyTextureManager();
        orv::SetLogSink(m_pOldSink);
    }
    cResourceManagers(const cResourceManagers&) = delete;
    cResourceManagers& operator=(const cResourceManagers&) = delete;

private:
    orv_test::cCaptureSink& m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
};

// A script host with the managers made after it; each test binds what it needs.
class cResourceScriptTest : public cScriptTest
{
protected:
    void SetUp() override
    {
        cScriptTest::SetUp();
        m_pManagers.reset(new cResourceManagers(m_Log));
    }
    void TearDown() override
    {
        m_pManagers.reset(); // gives the log back to the fixture's sink first
        cScriptTest::TearDown();
    }
    std::unique_ptr<cResourceManagers> m_pManagers;
};

// A texture of one colour registered in the texture manager, which owns it; `alpha` makes it RGBA with
// alpha 128.
inline orv::cTexture* MakeTexture(const orv::string& name, unsigned width, unsigned height,
                                  bool alpha = false, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255)
{
    orv::cImage image;
    image.Create(1, width, alpha ? orv::cImage::e_RGBA : orv::cImage::e_RGB, height);
    uint8_t* p = image.GetLevel(0);
    const unsigned channels = alpha ? 4 : 3;
    for (unsigned i = 0; i < width * height; ++i, p += channels)
    {
        p[0] = r;
        p[1] = g;
        p[2] = b;
        if (alpha) p[3] = 128;
    }
    return new orv::cTexture(name, image, false);
}

// A registered mesh with one surface per name, each a single triangle with `frames` frame matrices.
inline cMesh* MakeMesh(const orv::string& name, std::initializer_list<const char*> surfaces,
                       unsigned frames = 1)
{
    cMesh* mesh = new cMesh(name, false);
    for (const char* s : surfaces)
    {
        cMesh::cSurface surface;
        surface.m_strName = s;
        surface.m_nPrimitive = orv::cRender::e_TriangleList;
        surface.m_Frames.assign(frames, mat4());
        surface.m_Vertices.resize(3);
        surface.m_Vertices[1].vPosition = vec3(1, 0, 0);
        surface.m_Vertices[2].vPosition = vec3(0, 1, 0);
        surface.m_Indices = {0, 1, 2};
        mesh->m_Surfaces.push_back(surface);
    }
    return mesh;
}

} // namespace orv_test
