// Lua binding of file names, files and folder utilities.
#include <luabind/luabind.hpp>

#include "core/engine_api.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/filename.h"

namespace orv
{

// luabind::open must have run on L before this call. The quoted names are what scripts see, so
// renaming one breaks them even though the C++ still compiles. DeleteFolder is not bound, so
// cFileSystem lets scripts create folders but not remove them.
void BindFileLua(lua_State* L)
{
    using namespace luabind;
    // No implicit conversion from string is declared, so a script wraps its text first, as in
    // Exist(filename("a/b")). A listing starts with GetFirst and repeats GetNext on the same
    // object until empty() is true.
    module(L)[class_<cFileSystem>("cFileSystem")
                  .def(constructor<>())
                  .def("GetFirst", &cFileSystem::GetFirst)
                  .def("GetNext", &cFileSystem::GetNext)
                  .def("Exist", &cFileSystem::Exist)
                  .def("FullAccess", &cFileSystem::FullAccess)
                  .def("IsFolder", &cFileSystem::IsFolder)
                  .def("CreateFolder", &cFileSystem::CreateFolder),
              class_<cFile>("cFile")
                  .def(constructor<>())
                  .def("Open", &cFile::Open)
                  .def("IsOpen", &cFile::IsOpen)
                  .def("Close", &cFile::Close),
              class_<filename>("filename")
                  .def(constructor<>())
                  .def(constructor<const string&>())
                  .def("c_str", &filename::c_str)
                  .def("empty", &filename::empty)
                  .def("path", &filename::path)
                  .def("dir", &filename::dir)
                  .def("file", &filename::file)
                  .def("name", &filename::name)
                  .def("ext", &filename::ext)
                  .def("replace_ext", &filename::replace_ext)];
}

} // namespace orv
