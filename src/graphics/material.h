#pragma once
// Materials: how a mesh surface is textured (a diffuse texture, possibly an animated atlas, and a
// sphere-mapped reflection), programmed into the renderer's first two texture stages.
#include "core/container.h"
#include "core/string.h"

namespace orv
{
class cTexture;
}
class cTextureInfo;

class cMaterial
{
public:
    explicit cMaterial(const orv::string& name = orv::string()) : m_strName(name) {}
    // A plain value: copies share the textures and the texture info.
    cMaterial(const cMaterial&) = default;
    cMaterial& operator=(const cMaterial&) = default;

    // Looks the texture (and the texture info of the same name) up; null when the manager has none.
    void SetDiffuse(const orv::string& textureName);
    void SetReflection(const orv::string& textureName);

    // Programs culling, the alpha test, the texture stages and the frame's texture transform for
    // drawing with this material. A frame index outside the texture info's frames is held to them.
    int Apply(int frame) const;
    // Binds only the texture and the frame's texture transform of the current stage.
    int ApplyTexture(int frame) const;

    orv::string m_strName;
    // The material's slot in the manager, written by the loader that appends it.
    int m_nId = 0;
    orv::cTexture* m_pDiffuse = nullptr;          // not owned
    orv::cTexture* m_pReflection = nullptr;       // not owned
    const cTextureInfo* m_pTextureInfo = nullptr; // of the diffuse texture; not owned
    orv::string m_strDiffuse;
    orv::string m_strReflection;
};

class cMaterialManager : public orv::cContainerPtr<cMaterial>
{
public:
    cMaterialManager() : orv::cContainerPtr<cMaterial>(50) {}

    // Writes the table of every slot to the log; always true.
    bool Dump() const;
};

// The one manager with its default material "unnamed"; a second creation warns and changes nothing.
void CreateMaterialManager();
void DestroyMaterialManager();
// Null before CreateMaterialManager.
cMaterialManager* GetMaterials();

// Forgets what the material state believes the texture stages hold, as after the renderer set its
// defaults (a new device, or a reset).
void ResetMaterialState();
