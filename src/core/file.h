#pragma once
// Files on disk (POSIX) and entries of ZIP archives (minizip), read the same way; the whole-file
// loaders and the safe saver of byte streams.
#include "core/filename.h"

namespace orv
{

class cBitStream;

// Whole-file loads refuse anything larger: a broken archive can claim gigabytes.
constexpr long kMaxLoadSize = 256L * 1024 * 1024;

class cFile
{
public:
    cFile() = default;
    ~cFile() { Close(); }
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    // 0 opened; 1 not found (empty name, disk open failed, or entry missing from the archive);
    // 2 archive not found; 3 mode not allowed; 4 internal error of the archive; 5 already open.
    // Only the first character of the mode matters, as for fopen; without "b" a disk file is read
    // as text, so CR LF reads as LF. Archive entries are always raw bytes.
    int Open(const filename& file, const string& mode);
    // Number of whole items read; 0 when closed.
    int Read(void* buffer, int itemSize, int itemCount);
    // Number of items written; 0 when closed or for an archive entry.
    int Write(const void* buffer, int itemSize, int itemCount);
    // Bytes of a disk file or uncompressed bytes of an entry; 0 when closed.
    long GetSize() const;
    bool IsOpen() const { return m_pRecord != nullptr; }
    // 0; 4 (with a warning) when an archive entry read to its end fails its CRC check.
    int Close();

private:
    struct cRecord;
    cRecord* m_pRecord = nullptr;
};

// 0 loaded; 2 cannot be opened, too large, or a damaged archive entry; 3 empty; 4 no target given.
int LoadTextFile(string* target, const filename& file);
// The same codes; the stream then holds the bytes read, read position 0. A file larger than
// maxSize (what a file of its kind can hold) is refused with a warning.
int LoadBitStream(cBitStream* stream, const filename& file, long maxSize = kMaxLoadSize);
// Saves of what cannot be rebuilt (players, progress, scores) reach the disk, file and folder, before
// the call returns; files that can always be made again (caches) skip those syncs, most of a write's
// cost, and stay whole or absent after a crash of the program (the rename still replaces them).
enum eSaveSync
{
    e_SaveSynced,
    e_SaveUnsynced,
};
// 0 written; 2 cannot be written (also a stream that overflowed, whose bytes are not all there);
// 4 no stream given. The file is replaced only once every byte is written: a failure at any point
// leaves the previous file as it was, and the warning says why.
int SaveBitStream(const cBitStream* stream, const filename& file, eSaveSync sync = e_SaveSynced);

} // namespace orv
