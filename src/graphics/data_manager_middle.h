#pragma once
// The model reader: textures from image files, models from .3ds files (first material, meshes as
// surfaces with per-frame placements, normals and bounds through the model cache), cameras and lights
// of scene files. No state of its own; results are 0 done, 1 nothing left to read, 2 file missing or
// unreadable, 4 missing argument or missing section.
#include "core/filename.h"
#include "graphics/scene.h"

class cCamera;
class cMaterial;
class cMesh;
namespace orv
{
struct cFile3DS;
}

class cDataManagerMiddle
{
public:
    cDataManagerMiddle() = delete;

    // A texture from an image file; a name without extension tries ".png", then ".jpg". Runs the
    // texture script beside the image (extension "tex") when there is one.
    static int ReadTexture(const orv::filename& file);
    // The image file ReadTexture reads for that name; empty when a name without extension has none.
    static orv::filename FindTextureFile(const orv::filename& file);
    // Fills the material from the file's first material and the mesh from its mesh objects, with normals
    // and bounds from the model cache or computed and cached. 2 when the file cannot be opened.
    static int ReadModel(const orv::filename& file, cMesh* mesh, cMaterial* material);

    // Null (after a warning) when the file cannot be opened or read.
    static orv::cFile3DS* OpenFile3DS(const orv::filename& file);
    static void CloseFile3DS(orv::cFile3DS* file);

    // Each call delivers the file's next object of its kind, 1 once all were delivered.
    static int ReadMaterial3DS(orv::cFile3DS* file, cMaterial* target);
    static int ReadCamera3DS(cCamera* camera, orv::cFile3DS* file);
    // Spot lights first, then omni lights, each in file order.
    static int ReadLight3DS(orv::cFile3DS* file, cScene::cLight* target);
    // Converts every mesh object at once into the surfaces of the mesh.
    static int ReadMesh3DS(cMesh* mesh, orv::cFile3DS* file);

    // Appends the file's cameras and lights to the scene.
    static int ReadScene(cScene* scene, const orv::filename& file);
};
