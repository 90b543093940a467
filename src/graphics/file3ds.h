#pragma once
// An open .3ds file: its bytes as checked by our chunk walk, the lib3ds database read from them over
// memory, and the object lists in file order with a next-index counter per kind. Made by
// cDataManagerMiddle::OpenFile3DS, freed by CloseFile3DS, within one reader call.
#include <cstdint>
#include <vector>

#include "core/filename.h"
#include "graphics/file3ds_index.h"

struct Lib3dsFile;

namespace orv
{

struct cFile3DS
{
    filename m_File;
    // Size and CRC-32 of the file as read, the model cache's key.
    size_t m_nSize = 0;
    uint32_t m_nCrc = 0;
    // As prepared for lib3ds; mirrored objects read their vertices from them.
    std::vector<unsigned char> m_Bytes;
    Lib3dsFile* m_pDatabase = nullptr;
    // The lists exist exactly when the file has an editor section.
    cFile3DSIndex m_Index;
    unsigned m_nNextMesh = 0;
    unsigned m_nNextMaterial = 0;
    unsigned m_nNextOmni = 0;
    unsigned m_nNextSpot = 0;
    unsigned m_nNextCamera = 0;

    bool HasLists() const { return m_Index.bEditor; }
};

// OpenFile3DS on bytes already read: checks them, reads the database, logs as OpenFile3DS does, and
// gives null when they are not a readable 3D Studio file.
cFile3DS* OpenFile3DSBytes(const filename& file, std::vector<unsigned char> bytes);

// Reads a database over memory: the bytes must have passed IndexFile3DS. Null when lib3ds fails, in
// which case what it had read is freed.
Lib3dsFile* ReadLib3ds(const std::vector<unsigned char>& bytes);

} // namespace orv
