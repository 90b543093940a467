// libFuzzer target: a .3ds file from arbitrary bytes, opened and read by every reader of its contents.
#include "graphics/camera.h"
#include "graphics/data_manager_middle.h"
#include "graphics/file3ds.h"
#include "graphics/material.h"
#include "graphics/mesh.h"
#include "image_reader_fuzz.h"

// Opens the input as a 3DS file held in memory, runs the mesh reader once, then repeats the
// material, camera and light readers until each returns non-zero, and closes the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, because the sink stays installed after this call returns.
    static orv_fuzz::cQuietSink sink;
    orv::SetLogSink(&sink);
    orv::cFile3DS* file = orv::OpenFile3DSBytes("input.3ds", std::vector<unsigned char>(data, data + size));
    // Without a file object there is nothing to read or close.
    if (!file) return 0;
    cMesh mesh;
    cDataManagerMiddle::ReadMesh3DS(&mesh, file);
    cMaterial material;
    while (cDataManagerMiddle::ReadMaterial3DS(file, &material) == 0)
    {
    }
    cCamera camera;
    while (cDataManagerMiddle::ReadCamera3DS(&camera, file) == 0)
        camera.GetView(0.5f);
    cScene::cLight light;
    while (cDataManagerMiddle::ReadLight3DS(file, &light) == 0)
    {
    }
    cDataManagerMiddle::CloseFile3DS(file);
    return 0;
}
