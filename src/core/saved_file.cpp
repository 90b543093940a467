/*
 * Preserves damaged files before they are overwritten and clears away temporaries of saves that
 * never finished. SaveTempName and IsSaveTemp are two sides of one name format: a change to the
 * first must be followed in the second, or leftovers stop being recognised. Failures are logged
 * and not thrown.
 */
#include "core/saved_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/bit_stream.h"
#include "core/file.h"
#include "core/log.h"
#include "core/native_path.h"

namespace orv
{

namespace
{

const char* const kSender = "File";
constexpr int kMaxDamagedCopies = 9;

bool Exists(const string& native)
{
    struct stat st;
    return lstat(native.c_str(), &st) == 0;
}

// "<name>.<digits>-<digits>.tmp"
bool IsSaveTemp(const string& name)
{
    const size_t tail = name.size() >= 4 ? name.size() - 4 : string::npos;
    if (tail == string::npos || name.compare(tail, 4, ".tmp") != 0) return false;
    // Reads the name from the right. In "scores.dat.4312-0.tmp" it passes "0", the dash and
    // "4312", then needs a dot with at least one character before it, so ".4312-0.tmp" is refused.
    size_t i = tail;
    size_t digits = 0;
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9')
        --i, ++digits;
    if (digits == 0 || i == 0 || name[i - 1] != '-') return false;
    --i;
    digits = 0;
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9')
        --i, ++digits;
    return digits > 0 && i > 1 && name[i - 1] == '.';
}

} // namespace

string SaveTempName(const string& target, int attempt)
{
    return target + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

bool KeepDamagedCopy(const filename& file)
{
    const string native = ResolvePath(file);
    // Nothing to lose, so the caller may go on and save.
    if (!Exists(native)) return true;
    for (int n = 1; n <= kMaxDamagedCopies; ++n)
    {
        const string copy = native + ".damaged" + (n == 1 ? string() : std::to_string(n));
        if (Exists(copy)) continue;
        // A second name of the same file: the save then replaces only the first one.
        bool kept = link(native.c_str(), copy.c_str()) == 0;
        // Hard links are not possible on some file systems; the bytes are then read and written
        // out as a separate file.
        if (!kept)
        {
            cBitStream bytes;
            kept = LoadBitStream(&bytes, file) == 0 && SaveBitStream(&bytes, filename(copy)) == 0;
        }
        // A failed copy ends the search; the remaining numbers are not tried.
        if (!kept)
        {
            LogWarn(kSender, "Can't keep the damaged file %s as %s (%s)\n", ShownPath(file), copy,
                    std::strerror(errno));
            return false;
        }
        LogWarn(kSender, "The damaged file %s is kept as %s\n", ShownPath(file), copy);
        return true;
    }
    LogWarn(kSender, "Can't keep the damaged file %s: %d damaged copies are there already\n", ShownPath(file),
            kMaxDamagedCopies);
    return false;
}

void RemoveInterruptedSaves(const filename& folder)
{
    string native = ResolvePath(folder);
    // An empty path stays empty, so that it means the working folder and does not turn into the
    // root.
    if (!native.empty() && native.back() != '/') native += '/';
    std::vector<string> names;
    if (!ListFolder(native, names)) return;
    for (const string& name : names)
    {
        if (!IsSaveTemp(name)) continue;
        struct stat st;
        const string path = native + name;
        // Only regular files are removed: a folder or a link with such a name stays, as lstat
        // looks at the link itself.
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlink(path.c_str()) == 0)
            LogText(kSender, "Removed %s, left by a save that was interrupted\n", path);
        else
            LogWarn(kSender, "Can't remove %s (%s)\n", path, std::strerror(errno));
    }
}

} // namespace orv
