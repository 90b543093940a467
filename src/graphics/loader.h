#pragma once
// Loaders: small command objects, one per resource file, that the loading script creates. Each
// queues itself on the loading widget when it is made; the widget runs one per step (Read) and then
// deletes it. The key under which a resource is registered is the file's base name.
#include <vector>

#include "core/filename.h"
#include "core/string.h"

struct lua_State;

class cLoadData
{
public:
    // Queues the loader on the loading widget, which then owns it. Without a widget it is warned
    // about and kept, never run, until the program ends. Never delete a loader yourself.
    explicit cLoadData(const orv::string& file, bool asDefault = false);
    virtual ~cLoadData();
    cLoadData(const cLoadData&) = delete;
    cLoadData& operator=(const cLoadData&) = delete;

    // Performs the load; the readers it calls log their own failures.
    virtual void Read();
    // Appends the image files Read will read, as far as they are known before it runs, so they can
    // be decoded ahead. None by default.
    virtual void ListPictures(std::vector<orv::filename>& files) const;

    const orv::filename& GetFile() const { return m_File; }
    // The file's base name: the name the resource is registered under.
    const orv::string& GetKey() const { return m_File.name(); }
    bool IsDefault() const { return m_bDefault; }

protected:
    orv::filename m_File;
    bool m_bDefault;
};

class cLoadTexture : public cLoadData
{
public:
    explicit cLoadTexture(const orv::string& file);
    // Reads the texture unless one of the key exists.
    void Read() override;
    void ListPictures(std::vector<orv::filename>& files) const override;
    // Kept for scripts; textures take no parameters.
    virtual void SetParameters(int parameters) { m_nParameters = parameters; }

private:
    int m_nParameters = 0;
};

class cLoadScene : public cLoadData
{
public:
    explicit cLoadScene(const orv::string& file);
    // Makes and reads the scene unless one of the key exists.
    void Read() override;
};

class cLoadSound : public cLoadData
{
public:
    cLoadSound(const orv::string& file, bool asDefault);
    // Reads the sample into a new sound buffer of the key.
    void Read() override;
    // The greatest number of simultaneous playbacks of the sample (1).
    virtual void SetParameters(unsigned parameters) { m_nParameters = parameters; }
    unsigned GetParameters() const { return m_nParameters; }

private:
    unsigned m_nParameters = 1;
};

class cLoadMusic : public cLoadData
{
public:
    // A module played whole under its own key.
    cLoadMusic(const orv::string& file, bool asDefault);
    // One named tune of a module: several loaders may name the same file, which is read once.
    cLoadMusic(const orv::string& musicName, const orv::string& file, int startOrder, int length,
               bool asDefault);
    void Read() override;

private:
    orv::string m_strMusic;
    int m_nStart = 0;
    int m_nLength = 0;
};

class cLoadMesh : public cLoadData
{
public:
    // Flag bits of the parameters; other bits are ignored.
    enum eFlags
    {
        e_NoMaterial = 1,
        e_NoMesh = 2,
        e_NoTextures = 4,
    };

    explicit cLoadMesh(const orv::string& file);
    // The model with its material and textures, then its bound file and its script beside it.
    void Read() override;
    virtual void SetParameters(int flags) { m_nFlags = flags; }
    int GetParameters() const { return m_nFlags; }

private:
    int m_nFlags = 0;
};

class cLoadBrickMesh : public cLoadMesh
{
public:
    explicit cLoadBrickMesh(const orv::string& file);
    // The mesh loader's Read, then the key joins g_BrickMeshes.
    void Read() override;
};

class cLoadBrickMaterial : public cLoadData
{
public:
    explicit cLoadBrickMaterial(const orv::string& file);
    // A material of the key (a trailing "_" dropped) with the textures "key" and "key_" beside the file.
    void Read() override;
    void ListPictures(std::vector<orv::filename>& files) const override;

private:
    // The material's name: the key without a trailing "_"; empty when there is none.
    orv::string MaterialKey() const;
};

// The loader taken off the queue and not yet run; null when none.
extern cLoadData* g_pCurrentLoader;

// The names of the brick meshes and brick materials the brick loaders loaded, in loading order, for
// the game application to look up in the mesh and material managers.
extern std::vector<orv::string> g_BrickMeshes;
extern std::vector<orv::string> g_BrickMaterials;

// Deletes the loaders made while no loading widget existed (at shut-down, or in tests).
void DeleteUnqueuedLoaders();

// Lua classes cLoadData, cLoadTexture, cLoadMesh, cLoadScene, cLoadSound, cLoadMusic,
// cLoadBrickMesh and cLoadBrickMaterial. Lua never deletes a loader.
void BindLoaderLua(lua_State* L);
