// Writes the simple models, bound files and scenes of the bundled data, one file per call:
//
//   model_gen box OUT.3ds [size=X,Y,Z] [texture=NAME] [reflection=NAME]
//   model_gen sphere OUT.3ds [radius=R] [texture=NAME] [reflection=NAME]
//   model_gen bound-box OUT.phs [size=X,Y,Z]
//   model_gen bound-sphere OUT.phs [radius=R]
//   model_gen scene OUT.3ds
//   model_gen bundle DATA LIST   every model, bound file, animation script and scene of the game into
//                                the data folder DATA; LIST gets the written files, one a line
//
// Objects and materials are named after the output's base name; missing folders are made.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>

#include "graphics/file3ds_writer.h"
#include "catalogue.h"
#include "graphics/model_shapes.h"

namespace
{

// Exit code 2 marks a wrong call, while 1 means that a file could not be written.
int Usage()
{
    std::fprintf(stderr, "usage: model_gen box|sphere|bound-box|bound-sphere|scene OUT [key=value ...]\n"
                         "       model_gen bundle DATA LIST\n");
    return 2;
}

// The dot is searched only after the last slash, so dots in folder names don't count, and only the
// last extension goes: "out/Wall.A.3ds" gives "wall.a".
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// Makes each folder on the way to the file but not the last component: "a/b/c.3ds" makes "a", then
// "a/b". The search starts at index 1 so that the leading slash of an absolute path doesn't yield
// an empty folder name.
bool MakeParents(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string dir = path.substr(0, slash);
        if (mkdir(dir.c_str(), 0755) != 0)
        {
            // mkdir also fails when the folder is already there, so only a path that isn't a
            // directory counts as an error.
            struct stat st;
            if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        }
    }
    return true;
}

bool Vector(const std::string& text, vec3& out)
{
    float v[3];
    char tail;
    // The extra %c catches trailing text: "4,2,1.6" converts three items and passes, "4,2,1.6x"
    // converts four and is refused. On failure `out` keeps its old value.
    if (std::sscanf(text.c_str(), "%f,%f,%f%c", &v[0], &v[1], &v[2], &tail) != 3) return false;
    out = vec3(v[0], v[1], v[2]);
    return true;
}

bool Number(const std::string& text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // Refuses text with no number, text after the number, zero, negative values and NaN, which
    // fails the comparison. `out` is overwritten even then, so it is only to be used after a true
    // result.
    return end && *end == 0 && end != text.c_str() && out > 0.0f;
}

file3ds::cFileDesc Scene()
{
    file3ds::cFileDesc desc;
    file3ds::cCameraDesc camera;
    camera.strName = "camera";
    // Tilted: a camera looking straight down its up vector (0, 0, 1) has no right vector.
    camera.vPosition = vec3(0.0f, -60.0f, 45.0f);
    camera.vTarget = vec3(0.0f, 0.0f, 0.0f);
    desc.Cameras.push_back(camera);
    file3ds::cLightDesc key;
    key.strName = "key";
    key.bSpot = true;
    key.vPosition = vec3(30.0f, -40.0f, 60.0f);
    key.vColour = vec3(1.0f, 0.95f, 0.9f);
    key.bAttenuate = true;
    key.fOuterRange = 400.0f;
    desc.Lights.push_back(key);
    file3ds::cLightDesc fill;
    fill.strName = "fill";
    fill.vPosition = vec3(-40.0f, 20.0f, 50.0f);
    fill.vColour = vec3(0.45f, 0.5f, 0.55f);
    desc.Lights.push_back(fill);
    return desc;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // When the parents can't be made, f stays null and the failure is reported by the same message
    // as a failed open.
    FILE* f = MakeParents(path) ? std::fopen(path.c_str(), "wb") : nullptr;
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here after a
    // successful fwrite.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "model_gen: cannot write %s\n", path.c_str());
    return ok;
}

// The Add calls fix the order of the files and so of the lines in the list. The first failed write
// ends the run with 1: files already written stay, and the list, written last, is not touched.
int Bundle(const std::string& data, const std::string& list)
{
    catalogue::cCatalogue c;
    catalogue::AddObjects(c);
    catalogue::AddBricks(c);
    catalogue::AddRobots(c);
    catalogue::AddScenes(c);
    std::string names;
    for (const auto& out : c.Outputs())
    {
        if (!WriteFile(data + "/" + out.strPath, out.Bytes)) return 1;
        names += out.strPath + "\n";
    }
    return WriteFile(list, std::vector<unsigned char>(names.begin(), names.end())) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    const std::string kind = argv[1], out = argv[2];
    // Handled before the options are read, because the list's path is a plain argument and would
    // be refused for having no '='.
    if (kind == "bundle") return argc == 4 ? Bundle(out, argv[3]) : Usage();
    std::map<std::string, std::string> options;
    for (int i = 3; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos) return Usage();
        // Splits at the first '=', so a value may hold further ones; a repeated key keeps its last
        // value.
        options[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
    vec3 size(2.0f, 2.0f, 2.0f);
    float radius = 1.0f;
    // An absent option leaves the default in place. Both are checked whatever the kind, so a
    // malformed size also stops a sphere.
    if (options.count("size") && !Vector(options["size"], size)) return Usage();
    if (options.count("radius") && !Number(options["radius"], radius)) return Usage();

    const std::string name = BaseName(out);
    const vec3 centre;
    file3ds::cFileDesc desc;
    if (kind == "box")
        desc.Meshes.push_back(shapes::MakeBox(name, centre, size));
    else if (kind == "sphere")
        desc.Meshes.push_back(shapes::MakeSphere(name, centre, radius, 12, 24));
    else if (kind == "bound-box")
        desc.Meshes.push_back(shapes::MakeBoundBox(name, centre, size));
    else if (kind == "bound-sphere")
        desc.Meshes.push_back(shapes::MakeBoundSphere(name, centre, radius));
    else if (kind == "scene")
        desc = Scene();
    else
        return Usage();
    // Bounds and scenes get no material. An option that wasn't given reads as an empty string
    // here, since operator[] inserts one.
    if (kind == "box" || kind == "sphere")
        desc.Materials.push_back({name, options["texture"], options["reflection"]});

    return WriteFile(out, file3ds::Write(desc)) ? 0 : 1;
}
