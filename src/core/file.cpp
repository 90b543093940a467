/*
 * Reads disk files and ZIP entries through one open, read and close sequence, and builds
 * whole-file loads and crash-resistant saves on top of it. An open file is one heap record: a
 * failed open deletes it again, and closing releases whatever it holds. Loads run in a fixed
 * order: open and check the size, read, close, and only then judge the result, because an
 * archive's checksum verdict comes with the close. Saves bypass that record and work on a raw
 * descriptor: a temporary file is written, optionally synced, closed and then renamed over the
 * target.
 */
#include "core/file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <vector>

#include "core/bit_stream.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/saved_file.h"

namespace orv
{

// What the archive branch of cFile::Open raises internally: the warning to log and the result.
struct cZipCatch
{
    const char* format;
    int code;
    // Points at a string local to Open, so that string must be declared outside the try block to
    // outlive the throw. A format with %s needs it set.
    const string* arg; // null when the warning has no argument
};

// State of one open file. Either archive or file is set once Open succeeds, and Close decides what
// to release from those pointers rather than from kind, so a half-filled record can be closed too.
struct cFile::cRecord
{
    enum eKind
    {
        e_None = 0,
        e_Disk = 1,
        e_Zip = 2,
    };
    int kind = e_None;
    unzFile archive = nullptr;
    // Filled for archive entries only; GetSize answers from its uncompressed size.
    unz_file_info64 info{};
    bool bEntryOpen = false;
    std::FILE* file = nullptr;
    // Stays false for archive entries, whatever mode was asked for.
    bool bText = false;
    bool bWritable = false;
};

namespace
{

const char* const kSender = "File";

// 0 and the entry made current; 1 no such entry; -1 the archive's directory is broken.
// The exact name wins; an entry stored with '/' (as archives made here are) is taken otherwise.
int LocateEntry(unzFile archive, const string& entry)
{
    string slashed = entry;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    // The scan goes on after a slashed match because an exact one may still follow. Asked for
    // a\b.txt, an archive listing a/b.txt and then a\b.txt yields the second; with a/b.txt alone,
    // its saved position is revisited after the loop.
    bool bSlashed = false;
    unz64_file_pos slashedPos{};
    char name[1024];
    int err = unzGoToFirstFile(archive);
    while (err == UNZ_OK)
    {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
            return -1;
        const size_t n = info.size_filename;
        // A name of 1024 bytes or more does not fit the buffer whole, so such an entry is passed
        // over instead of being compared by its truncated start.
        if (n < sizeof(name))
        {
            if (EqualNoCase(name, n, entry.data(), entry.size())) return 0;
            if (!bSlashed && EqualNoCase(name, n, slashed.data(), slashed.size()))
                bSlashed = unzGetFilePos64(archive, &slashedPos) == UNZ_OK;
        }
        err = unzGoToNextFile(archive);
    }
    // The walk must have ended at the end of the list. After any other error even a remembered
    // slashed match is dropped.
    if (err != UNZ_END_OF_LIST_OF_FILE) return -1;
    if (bSlashed) return unzGoToFilePos64(archive, &slashedPos) == UNZ_OK ? 0 : -1;
    return 1;
}

// Uses stat, which follows symbolic links, so a link to a regular file passes. A missing path
// gives false.
bool IsRegularFile(const string& native)
{
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// open(2) flags of an fopen mode; -1 for a mode this layer does not open.
int OpenFlags(const string& mode)
{
    // The plus sign may stand anywhere, so r+b and rb+ give the same flags.
    const bool plus = mode.find('+') != string::npos;
    int flags = 0;
    switch (mode[0])
    {
    case 'r':
        flags = plus ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        return -1;
    }
    if (mode.find('x') != string::npos) flags |= O_EXCL;
    return flags | O_CLOEXEC;
}

// Opens a regular file only: glibc would open a folder, whose size then reads as 2^63 - 1, and a
// FIFO would block. Without O_NONBLOCK a FIFO open waits for the other side.
std::FILE* OpenRegular(const string& native, const string& mode)
{
    // Open has already refused modes that do not begin with a, r or w, so the -1 result does not
    // reach open here.
    const int flags = OpenFlags(mode);
    const int fd = open(native.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    // The check is made on the descriptor, not the path, so it describes the very file that was
    // opened even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(fd);
        return nullptr;
    }
    // O_NONBLOCK was needed only to get past the open; the stream gets an ordinary blocking
    // descriptor.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The mode is rebuilt for fdopen from its first letter and the plus sign: truncation and
    // exclusive creation already happened in open, and line ends are converted by ReadText, not by
    // the stream.
    string fdMode(1, mode[0]);
    if (mode.find('+') != string::npos) fdMode += '+';
    fdMode += 'b';
    std::FILE* f = fdopen(fd, fdMode.c_str());
    if (!f) close(fd);
    return f;
}

// A text-mode read: CR LF becomes LF, as the platform's C library did for text streams.
size_t ReadText(std::FILE* f, unsigned char* out, size_t bytes)
{
    size_t n = 0;
    while (n < bytes)
    {
        int c = std::getc(f);
        if (c == EOF) break;
        if (c == '\r')
        {
            // One character of lookahead decides: a lone CR is kept and the character after it is
            // pushed back. The bytes a CR LF b come out as a LF b, three from four, and a CR at
            // the end of the file stays a CR.
            const int next = std::getc(f);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, f);
        }
        out[n++] = static_cast<unsigned char>(c);
    }
    return n;
}

} // namespace

int cFile::Open(const filename& file, const string& mode)
{
    // An open file is left untouched by a second Open; it has to be closed first.
    if (m_pRecord) return 5;
    if (file.empty()) return 1;
    // From here on each failing return calls Close first, so IsOpen is false after a failure and
    // the object can be opened again.
    m_pRecord = new cRecord;
    const char first = mode.empty() ? '\0' : mode[0];

    if (!file.archive().empty())
    {
        if (first != 'r')
        {
            Close();
            return 3;
        }
        m_pRecord->kind = cRecord::e_Zip;
        // Both paths live outside the try block because the handler still reads them through the
        // thrown pointer.
        const string archivePath = file.archive_path();
        const string entryPath = file.entry_path();
        try
        {
            const string native = ResolvePath(archivePath);
            if (!IsRegularFile(native)) throw cZipCatch{"ZIP file %s not found\n", 2, &archivePath};
            m_pRecord->archive = unzOpen64(native.c_str());
            if (!m_pRecord->archive) throw cZipCatch{"ZIP file %s cannot be read\n", 2, &archivePath};
            const int located = LocateEntry(m_pRecord->archive, entryPath);
            if (located > 0) throw cZipCatch{"File %s not found in ZIP file\n", 1, &entryPath};
            if (located < 0 || unzGetCurrentFileInfo64(m_pRecord->archive, &m_pRecord->info, nullptr, 0,
                                                       nullptr, 0, nullptr, 0) != UNZ_OK)
                throw cZipCatch{"Internal error in ZIP file - couldn't get file info\n", 4, nullptr};
            // Applies to each archive open, not just whole-file loads. The limit of 268435456
            // bytes also keeps the later conversions of this size to long and int in range.
            if (m_pRecord->info.uncompressed_size > static_cast<ZPOS64_T>(kMaxLoadSize))
                throw cZipCatch{"File %s in ZIP file is too large\n", 4, &entryPath};
            if (unzOpenCurrentFile(m_pRecord->archive) != UNZ_OK)
                throw cZipCatch{"Internal error in ZIP file - couldn't open file\n", 4, nullptr};
            m_pRecord->bEntryOpen = true;
            return 0;
        }
        catch (const cZipCatch& e)
        {
            if (e.arg)
                LogWarn(kSender, e.format, *e.arg);
            else
                LogWarn(kSender, e.format);
            Close();
            return e.code;
        }
    }

    if (first != 'a' && first != 'r' && first != 'w')
    {
        Close();
        return 3;
    }
    m_pRecord->kind = cRecord::e_Disk;
    const string native = ResolvePath(file);
    m_pRecord->file = OpenRegular(native, mode);
    if (!m_pRecord->file)
    {
        // A file that is there but refused (no read permission) is not a missing one.
        if (errno == EACCES && access(native.c_str(), F_OK) == 0)
            LogWarn(kSender, "File %s exists but cannot be read (permission denied)\n", orv::ShownPath(file));
        else
            LogWarn(kSender, "File %s not found on disk\n", orv::ShownPath(file));
        Close();
        return 1;
    }
    m_pRecord->bText = mode.find('b') == string::npos;
    m_pRecord->bWritable = first != 'r' || mode.find('+') != string::npos;
    // Failing here only warns; the file stays open and the result is still 0.
    if (first != 'r' && !cFileSystem().FullAccess(file))
        LogWarn(kSender, "File %s security info not changed\n", orv::ShownPath(file));
    return 0;
}

int cFile::Read(void* buffer, int itemSize, int itemCount)
{
    if (!m_pRecord || !buffer || itemSize <= 0 || itemCount <= 0) return 0;
    // Widened before multiplying, since the product of two ints can exceed int: 65536 items of
    // 65536 bytes would.
    const size_t bytes = static_cast<size_t>(itemSize) * static_cast<size_t>(itemCount);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    if (m_pRecord->kind == cRecord::e_Disk)
    {
        if (!m_pRecord->bText)
            return static_cast<int>(std::fread(buffer, static_cast<size_t>(itemSize),
                                               static_cast<size_t>(itemCount), m_pRecord->file));
        // Whole items only: 10 bytes read with an item size of 4 count as 2 items, though the 2
        // spare bytes are consumed and lie in the buffer.
        return static_cast<int>(ReadText(m_pRecord->file, out, bytes) / static_cast<size_t>(itemSize));
    }
    size_t done = 0;
    while (done < bytes)
    {
        // unzReadCurrentFile reports its count as an int, so one call asks for at most INT_MAX
        // bytes and the loop collects the rest.
        const size_t chunk = std::min<size_t>(bytes - done, INT_MAX);
        const int n = unzReadCurrentFile(m_pRecord->archive, out + done, static_cast<unsigned>(chunk));
        // An error voids the whole call: 0 is returned even if earlier rounds delivered bytes.
        if (n < 0)
        {
            LogWarn(kSender, "Internal error in ZIP file - couldn't read file\n");
            return 0;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int>(done / static_cast<size_t>(itemSize));
}

// Bytes go out unchanged in text mode too; LF is not expanded to CR LF.
int cFile::Write(const void* buffer, int itemSize, int itemCount)
{
    if (!m_pRecord || m_pRecord->kind != cRecord::e_Disk || !buffer || itemSize <= 0 || itemCount <= 0)
        return 0;
    return static_cast<int>(
        std::fwrite(buffer, static_cast<size_t>(itemSize), static_cast<size_t>(itemCount), m_pRecord->file));
}

long cFile::GetSize() const
{
    if (!m_pRecord) return 0;
    if (m_pRecord->kind == cRecord::e_Zip) return static_cast<long>(m_pRecord->info.uncompressed_size);
    // fstat sees only what has reached the descriptor, so bytes still in the stream's buffer are
    // flushed first to be counted. For a text-mode file the size includes CRs that Read drops, so
    // it is an upper limit on what can be read.
    if (m_pRecord->bWritable) std::fflush(m_pRecord->file);
    struct stat st;
    return fstat(fileno(m_pRecord->file), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Calling it again returns 0, so the destructor may follow an explicit Close. The entry is closed
// before its archive, and an entry read only in part reports no CRC error.
int cFile::Close()
{
    if (!m_pRecord) return 0;
    int result = 0;
    if (m_pRecord->archive)
    {
        // minizip checks the entry's CRC when it is closed after a complete read.
        if (m_pRecord->bEntryOpen && unzCloseCurrentFile(m_pRecord->archive) == UNZ_CRCERROR)
        {
            LogWarn(kSender, "Internal error in ZIP file - CRC error\n");
            result = 4;
        }
        unzClose(m_pRecord->archive);
    }
    if (m_pRecord->file) std::fclose(m_pRecord->file);
    delete m_pRecord;
    m_pRecord = nullptr;
    return result;
}

namespace
{

// Opens the file for a whole-file load and checks its size; 0 and the size, or the result code.
int OpenForLoad(cFile& f, const filename& file, const char* mode, long& size, long maxSize = kMaxLoadSize)
{
    if (f.Open(file, mode) != 0) return 2;
    size = f.GetSize();
    if (size < 1)
    {
        f.Close();
        return 3;
    }
    if (size > std::min(maxSize, kMaxLoadSize))
    {
        LogWarn(kSender, "File %s is too large to load (%ld bytes)\n", ShownPath(file), size);
        f.Close();
        return 2;
    }
    return 0;
}

// Reads the opened file whole and closes it; n is the byte count. An archive entry knows its exact
// size, so a short read or a failed check means damage: that is a failure, not a short file.
bool ReadWhole(cFile& f, const filename& file, void* buffer, long size, long request, int& n)
{
    n = f.Read(buffer, 1, static_cast<int>(request));
    // Closed before the verdict, because a CRC mismatch shows only in the result of Close. A short
    // count from a disk file is accepted: text conversion shrinks it.
    const int closed = f.Close();
    if (!file.archive().empty() && (n != size || closed != 0))
    {
        LogWarn(kSender, "File %s not loaded: the ZIP entry is damaged\n", orv::ShownPath(file));
        return false;
    }
    return true;
}

} // namespace

int LoadTextFile(string* target, const filename& file)
{
    if (!target) return 4;
    cFile f;
    long size = 0;
    if (const int code = OpenForLoad(f, file, "rt", size)) return code;
    // The extra byte leaves room for the terminator.
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    int n = 0;
    if (!ReadWhole(f, file, buffer.data(), size, size + 1, n)) return 2;
    // The terminator goes after the bytes read: a 6-byte file holding ab CR LF cd gives n = 5. The
    // minimum keeps the index inside the buffer if the file grew after it was measured and size +
    // 1 bytes arrived.
    buffer[static_cast<size_t>(std::min<long>(n, size))] = '\0';
    // Assigned as a C string, so the text ends at the first zero byte in the file. On failure the
    // target is not touched.
    target->assign(buffer.data());
    return 0;
}

int LoadBitStream(cBitStream* stream, const filename& file, long maxSize)
{
    if (!stream) return 4;
    cFile f;
    long size = 0;
    if (const int code = OpenForLoad(f, file, "rb", size, maxSize)) return code;
    std::vector<unsigned char> buffer(static_cast<size_t>(size));
    int n = 0;
    if (!ReadWhole(f, file, buffer.data(), size, size, n)) return 2;
    // Reached only after a successful read, so a failed load leaves the stream as it was. The
    // count is n, not size, as a disk file may have shrunk since it was measured.
    stream->SetData(buffer.data(), static_cast<size_t>(n));
    return 0;
}

namespace
{

// write may take only part of the data, so the loop continues from where it stopped. An
// interrupted call is repeated, and a result of 0 counts as failure so the loop cannot spin.
bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure only weakens that, so it is not reported.
void SyncFolder(const string& native)
{
    const size_t slash = native.rfind('/');
    // The folder of /a/b.sav is /a, that of /b.sav is /, and a bare b.sav lies in the current
    // folder.
    const string folder = slash == string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        fsync(fd);
        close(fd);
    }
}

} // namespace

int SaveBitStream(const cBitStream* stream, const filename& file, eSaveSync sync)
{
    if (!stream) return 4;
    if (file.empty() || !file.archive().empty())
    {
        LogWarn(kSender, "File %s cannot be written\n", ShownPath(file));
        return 2;
    }
    if (stream->IsOverflowed())
    {
        LogWarn(kSender, "File %s cannot be written: the data outgrew the stream; the old file is kept\n",
                ShownPath(file));
        return 2;
    }
    // Written beside the target and renamed over it, so the old file survives any failure.
    const string target = ResolvePath(file);
    string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = SaveTempName(target, attempt);
        // O_EXCL refuses a name that already exists, so a leftover or another writer's temporary
        // file is not overwritten; the next attempt tries another name. Any other error ends the
        // search at once.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
    {
        LogWarn(kSender, "File %s cannot be written: %s\n", ShownPath(file), std::strerror(errno));
        return 2;
    }
    // A replaced file keeps its permissions; a new one follows the umask.
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
    const size_t bytes = std::min(stream->GetByteCount(), stream->GetData().size());
    // The data is synced before the rename; otherwise a system crash could leave the new name on a
    // file whose contents never reached the disk.
    bool ok = WriteAll(fd, stream->GetData().data(), bytes) && (sync == e_SaveUnsynced || fsync(fd) == 0);
    // Saved at once, because the close below may change errno; the first error is the one
    // reported.
    int error = ok ? 0 : errno;
    // close stands first so that it runs even when writing failed.
    ok = close(fd) == 0 && ok;
    if (!ok && error == 0) error = errno;
    // rename replaces the target in one step: other programs see the old file or the new one, not
    // a mixture.
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok && error == 0) error = errno;
    if (!ok)
    {
        unlink(temp.c_str());
        LogWarn(kSender, "File %s cannot be written (%s); the old file is kept\n", ShownPath(file),
                std::strerror(error ? error : EIO));
        return 2;
    }
    // Comes after the rename, since the folder entry it changed is what has to be made durable.
    if (sync == e_SaveSynced) SyncFolder(target);
    return 0;
}

} // namespace orv
