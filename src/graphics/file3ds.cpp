/*
 * Loads a .3ds file whole into memory and builds from those bytes a record with their size,
 * checksum, chunk index and lib3ds database. OpenFile3DS reads the file and hands the bytes to
 * OpenFile3DSBytes, which indexes the chunk tree first and lets lib3ds parse only if that worked.
 * lib3ds sees the bytes through the callbacks on cMemoryIo. CloseFile3DS releases a record, also
 * one abandoned halfway through opening.
 */
#include "graphics/file3ds.h"

#include <cstring>
#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <zlib.h>

#include "core/file.h"
#include "core/log.h"
#include "core/native_path.h"
#include "graphics/data_manager_middle.h"

namespace
{

const char* const kSender = "cDataManagerMiddle";

// lib3ds reads through callbacks; here they serve a byte buffer. A read or seek past the end is an
// error that stays set, so lib3ds never takes missing bytes for zeros.
struct cMemoryIo
{
    const unsigned char* data;
    size_t size;
    // Stays within 0..size: IoSeek refuses other targets and IoRead stops at the end, so size -
    // pos cannot wrap.
    size_t pos;
    bool bError;
};

Lib3dsBool IoError(void* self)
{
    return static_cast<cMemoryIo*>(self)->bError ? LIB3DS_TRUE : LIB3DS_FALSE;
}

// The end itself is a valid target. With 100 bytes, -10 from the end gives 90, while +1 from the
// end gives 101, which sets the error and leaves pos alone.
long IoSeek(void* self, long offset, Lib3dsIoSeek origin)
{
    cMemoryIo& io = *static_cast<cMemoryIo*>(self);
    long base = 0;
    if (origin == LIB3DS_SEEK_CUR)
        base = static_cast<long>(io.pos);
    else if (origin == LIB3DS_SEEK_END)
        base = static_cast<long>(io.size);
    const long target = base + offset;
    if (target < 0 || static_cast<unsigned long>(target) > io.size)
    {
        io.bError = true;
        return -1;
    }
    io.pos = static_cast<size_t>(target);
    return 0;
}

long IoTell(void* self)
{
    return static_cast<long>(static_cast<cMemoryIo*>(self)->pos);
}

// Delivers what is left and flags the shortage: at 96 of 100 bytes, a read of 8 copies 4, sets
// bError and returns 4.
size_t IoRead(void* self, void* buffer, size_t size)
{
    cMemoryIo& io = *static_cast<cMemoryIo*>(self);
    const size_t left = io.size - io.pos;
    const size_t n = size < left ? size : left;
    if (n < size) io.bError = true;
    if (n) std::memcpy(buffer, io.data + io.pos, n);
    io.pos += n;
    return n;
}

// lib3ds_io_new takes a write callback too; nothing is written here, so it reports 0 bytes.
size_t IoWrite(void*, const void*, size_t)
{
    return 0;
}

} // namespace

namespace orv
{

// Null on failure; otherwise the caller owns the database and frees it with lib3ds_file_free.
// bError is tested as well, so a read past the end fails the load even if lib3ds reports success.
Lib3dsFile* ReadLib3ds(const std::vector<unsigned char>& bytes)
{
    cMemoryIo memory{bytes.data(), bytes.size(), 0, false};
    Lib3dsIo* io = lib3ds_io_new(&memory, IoError, IoSeek, IoTell, IoRead, IoWrite);
    if (!io) return nullptr;
    Lib3dsFile* database = lib3ds_file_new();
    const bool ok = database && lib3ds_file_read(database, io) && !memory.bError;
    lib3ds_io_free(io);
    if (ok) return database;
    if (database) lib3ds_file_free(database);
    return nullptr;
}

// Takes over the bytes and returns a record the caller must give to CloseFile3DS, or null after a
// warning.
cFile3DS* OpenFile3DSBytes(const filename& file, std::vector<unsigned char> bytes)
{
    cFile3DS* record = new cFile3DS();
    record->m_File = file;
    // Size and checksum are taken before the move below, which leaves `bytes` without its
    // contents.
    record->m_nSize = bytes.size();
    record->m_nCrc = static_cast<uint32_t>(
        crc32(0L, bytes.empty() ? Z_NULL : bytes.data(), static_cast<uInt>(bytes.size())));
    record->m_Bytes = std::move(bytes);
    const orv::string& path = file.path();
    orv::string reason;
    if (!IndexFile3DS(record->m_Bytes, record->m_Index, reason))
    {
        orv::LogError(kSender, "[OpenFile3DS] Broken chunk tree (%s): %s\n", reason, path);
        orv::LogWarn(kSender, "[OpenFile3DS] CreateDatabase3ds failed. File: %s\n", path);
        cDataManagerMiddle::CloseFile3DS(record);
        return nullptr;
    }
    record->m_pDatabase = ReadLib3ds(record->m_Bytes);
    if (!record->m_pDatabase)
    {
        orv::LogWarn(kSender, "[OpenFile3DS] CreateDatabase3ds failed. File: %s\n", path);
        // The database is null here, so CloseFile3DS adds its own warning before deleting the
        // record.
        cDataManagerMiddle::CloseFile3DS(record);
        return nullptr;
    }
    return record;
}

} // namespace orv

orv::cFile3DS* cDataManagerMiddle::OpenFile3DS(const orv::filename& file)
{
    std::vector<unsigned char> bytes;
    orv::cFile f;
    bool read = f.Open(file, "rb") == 0;
    if (read)
    {
        const long size = f.GetSize();
        // An empty file passes as read; whether it is acceptable is left to the chunk index.
        read = size >= 0 && size <= orv::kMaxLoadSize;
        if (read && size > 0)
        {
            bytes.resize(static_cast<size_t>(size));
            read = f.Read(bytes.data(), 1, static_cast<int>(size)) == static_cast<int>(size);
        }
        // Close comes first in the condition so that it runs even after a failed read; its result
        // counts because a damaged archive entry shows only then.
        read = f.Close() == 0 && read;
    }
    if (!read)
    {
        orv::LogWarn(kSender, "[OpenFile3DS] File not found: %s\n", orv::ShownPath(file));
        orv::LogWarn(kSender, "[CloseFile3DS] Database sections not exist in file %s\n", orv::ShownPath(file));
        return nullptr;
    }
    return orv::OpenFile3DSBytes(file, std::move(bytes));
}

// Null is tolerated with a warning. The database goes before the record that holds its pointer,
// and neither may be used afterwards.
void cDataManagerMiddle::CloseFile3DS(orv::cFile3DS* file)
{
    if (!file)
    {
        orv::LogWarn(kSender, "[CloseFile3DS] Try to close uncreated 3ds-file\n");
        return;
    }
    if (file->m_pDatabase)
        lib3ds_file_free(file->m_pDatabase);
    else
        orv::LogWarn(kSender, "[CloseFile3DS] Database sections not exist in file %s\n", orv::ShownPath(file->m_File));
    delete file;
}
