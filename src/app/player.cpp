/*
 * Keeps one player's profile and per-theme level progress as files in a folder named after the
 * player's id, and finds a free id for a new player. Load and LoadProgress read those files and
 * remember the ones they could not read; Save and SaveProgress then refuse to overwrite them, so
 * loading has to come before saving. During play, RestoreLevelState copies a level's record into
 * the live fields and StoreLevelState copies them back. Paths are built through ProfileFolder,
 * whose empty result makes loading, saving and deleting stop.
 */
#include "app/player.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/bit_stream.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/game.h"
#include "core/log.h"

namespace
{

const char kProfileRoot[] = "{AppPath}/profile/";

// An id or theme name that stays one entry of its folder: no separator, no path variable, no
// "." or "..".
bool IsPathComponent(const orv::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\{}") == orv::string::npos;
}

} // namespace

orv::string cPlayerHost::GetUserName() const
{
    return orv::g_pGame ? orv::g_pGame->m_strUserName : orv::string();
}

unsigned NextPlayerCounter(unsigned counter)
{
    // Wraps after 999 (998 gives 999, 999 gives 0), which keeps the number in FormatProfileId at
    // three digits.
    return counter >= 999 ? 0 : counter + 1;
}

orv::string FormatProfileId(unsigned counter)
{
    // Sixteen bytes also hold a counter outside 0..999: three letters, up to ten digits of a
    // 32-bit value and the terminator. Counter 7 gives "plr007".
    char id[16];
    std::snprintf(id, sizeof id, "plr%03u", counter);
    return id;
}

std::vector<orv::string> ListProfileIds()
{
    std::vector<orv::string> ids;
    orv::cFileSystem fs;
    for (orv::filename entry = fs.GetFirst(orv::filename(kProfileRoot)); !entry.empty(); entry = fs.GetNext())
    {
        const orv::string& id = entry.name();
        if (id.empty()) continue;
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
        {
            orv::LogWarn("cKV", "Profile %s skipped: an earlier entry has the id %s\n", entry.path(), id);
            continue;
        }
        ids.push_back(id);
    }
    return ids;
}

cPlayer::cPlayer(const orv::string& id, cPlayerHost* host) : m_pHost(host)
{
    // Only the first six bytes of the user name are taken; a shorter or empty name is used whole.
    if (m_pHost) strName = m_pHost->GetUserName().substr(0, 6);
    strBat = FirstBat();
    if (m_pHost && m_pHost->GetFirstBat().empty())
        orv::LogWarn("cProfileAddWF", "Insert player. Bats not found!\n");
    // A given id is taken unchecked here; ProfileFolder tests it at each use. Without a host there
    // is no counter to draw from, so the id may stay empty.
    if (!id.empty() || !m_pHost)
    {
        strId = id;
        return;
    }
    // The counter comes back only through settings.lua and wraps, so it can point at a taken id.
    const orv::cFileSystem fs;
    // A thousand tries match the thousand three-digit ids. The counter is advanced before the
    // test, so a taken id is not offered again on the next try.
    for (int tries = 0; tries < 1000; ++tries)
    {
        const orv::string candidate = FormatProfileId(m_pHost->GetPlayerCounter());
        m_pHost->IncPlayerCounter();
        // Both places are asked because a player who was never saved has no folder yet: GetFolder
        // creates it only when something is written.
        if (!m_pHost->IsProfileIdUsed(candidate) && !fs.Exist(orv::filename(kProfileRoot + candidate)))
        {
            strId = candidate;
            return;
        }
    }
    // The id stays empty here, so ProfileFolder returns an empty path and both save methods write
    // nothing.
    orv::LogWarn("cKV", "No free profile id: the new player is not saved\n");
}

orv::string cPlayer::FirstBat() const
{
    return m_pHost ? m_pHost->GetFirstBat() : orv::string();
}

orv::filename cPlayer::ProfileFolder() const
{
    // This check also protects DeleteProfile, which removes the whole folder: an empty id would
    // otherwise name the profile root itself, and ".." the folder above it.
    if (!IsPathComponent(strId)) return orv::filename();
    return orv::filename(kProfileRoot + strId + "/");
}

// Used by the save methods only. Loading and deleting call ProfileFolder, so they never create a
// folder as a side effect.
orv::filename cPlayer::GetFolder() const
{
    const orv::filename folder = ProfileFolder();
    if (folder.empty()) return folder;
    const orv::cFileSystem fs;
    if (!fs.Exist(folder)) fs.CreateFolder(folder);
    return folder;
}

// The fields carry no tags or version, so position alone identifies them: ReadProfile must read
// the same types in the same order, and a change to either breaks existing files.
void cPlayer::WriteProfile(orv::cBitStream& stream) const
{
    stream.WriteString(strName);
    stream.WriteInt(nDifficulty);
    stream.WriteInt(nLives);
    stream.WriteInt(nRobots);
    stream.WriteString(strBat);
    stream.WriteString(strTheme);
    stream.WriteInt(nLevel);
}

void cPlayer::ReadProfile(orv::cBitStream& stream)
{
    strName = stream.ReadString();
    nDifficulty = stream.ReadInt();
    nLives = stream.ReadInt();
    nRobots = stream.ReadInt();
    strBat = stream.ReadString();
    strTheme = stream.ReadString();
    nLevel = stream.ReadInt();
}

void cPlayer::WriteLevel(orv::cBitStream& stream, const cLevelProgress& level)
{
    stream.WriteInt(level.iShowTip);
    stream.WriteInt(level.nScore);
    stream.WriteInt(level.nLives);
    stream.WriteInt(level.nRobots);
    stream.WriteString(level.strBat);
    // The count goes before the values so that ReadLevel knows where this record ends and the next
    // one starts.
    stream.WriteInt(static_cast<int>(level.arrRpg.size()));
    for (const int rpg : level.arrRpg)
        stream.WriteInt(rpg);
}

void cPlayer::ReadLevel(orv::cBitStream& stream, cLevelProgress& level)
{
    level.iShowTip = stream.ReadInt();
    level.nScore = stream.ReadInt();
    level.nLives = stream.ReadInt();
    level.nRobots = stream.ReadInt();
    level.strBat = stream.ReadString();
    const int count = stream.ReadInt();
    // A damaged count ends the record at the end of the data, as reading on would (missing bytes
    // read as 0), without billions of reads past it.
    const int bytesLeft = std::max(0, stream.GetSize() - stream.GetReadPos()) / 8;
    // Rounds up so that a cut last int is still read: with 10 bytes left, (10 + 3) / 4 allows 3
    // values even if the count says a million. A negative count becomes 0.
    const int n = std::clamp(count, 0, (bytesLeft + 3) / 4);
    // The list gets its fixed length filled with zeros first, so a record with fewer values leaves
    // the rest at 0.
    level.arrRpg.assign(kRpgCount, 0);
    for (int i = 0; i < n; ++i)
    {
        // Values past kRpgCount are still read and then discarded; skipping the read would start
        // the next record in the middle of this one.
        const int rpg = stream.ReadInt();
        if (i < kRpgCount) level.arrRpg[static_cast<size_t>(i)] = rpg;
    }
}

void cPlayer::ReadLevels(orv::cBitStream& stream, std::vector<cLevelProgress>& levels)
{
    // Every record reads at least its four ints, so this ends at the end of the data.
    while (stream.GetReadPos() < stream.GetSize())
    {
        levels.emplace_back();
        ReadLevel(stream, levels.back());
    }
}

void cPlayer::Load()
{
    const orv::filename folder = ProfileFolder();
    if (folder.empty()) return;
    const orv::filename file = folder + "player.dat";
    // With no file yet, the values set by the constructor stay in place.
    if (!orv::cFileSystem().Exist(file)) return;
    orv::cBitStream stream;
    // Code 3 leaves the fields alone and still allows saving. Any other nonzero code sets the flag
    // that makes Save keep its hands off the file.
    const int rc = orv::LoadBitStream(&stream, file);
    if (rc == 0)
        ReadProfile(stream);
    else if (rc != 3)
    {
        m_bProfileUnreadable = true;
        orv::LogWarn("cKV", "Can't read %s; it is kept as it is\n", file.path());
    }
}

void cPlayer::Save()
{
    const orv::filename folder = GetFolder();
    if (folder.empty()) return;
    const orv::filename file = folder + "player.dat";
    // The refusal lasts only while the unreadable file is there; once it has been removed, a new
    // one may be written.
    if (m_bProfileUnreadable && orv::cFileSystem().Exist(file))
    {
        orv::LogWarn("cKV", "Can't save %s: it could not be read\n", file.path());
        return;
    }
    orv::cBitStream stream;
    WriteProfile(stream);
    orv::SaveBitStream(&stream, file);
}

void cPlayer::LoadProgress()
{
    if (!m_pHost) return;
    const orv::filename folder = ProfileFolder();
    if (folder.empty()) return;
    const orv::cFileSystem fs;
    for (const orv::string& theme : m_pHost->GetThemeNames())
    {
        if (!IsPathComponent(theme)) continue;
        const orv::filename file = folder + (theme + ".dat").c_str();
        if (!fs.Exist(file)) continue;
        orv::cBitStream stream;
        const int rc = orv::LoadBitStream(&stream, file);
        if (rc != 0)
        {
            if (rc != 3)
            {
                // Remembered by theme, so one unreadable file blocks the saving of that theme
                // only.
                m_UnreadableThemes.push_back(theme);
                orv::LogWarn("cKV", "Can't read %s; it is kept as it is\n", file.path());
            }
            continue;
        }
        cThemeProgress progress;
        progress.strTheme = theme;
        ReadLevels(stream, progress.arrLevels);
        // Appended without looking for an entry of the same theme, so this expects an empty list;
        // with duplicates, GetThemeProgress would return the first.
        arrThemes.push_back(std::move(progress));
    }
}

void cPlayer::SaveProgress()
{
    // Without progress to write, GetFolder is not called and no empty folder appears.
    const orv::filename folder = arrThemes.empty() ? orv::filename() : GetFolder();
    for (const cThemeProgress& progress : arrThemes)
    {
        if (folder.empty()) break;
        if (!IsPathComponent(progress.strTheme))
        {
            orv::LogWarn("cKV", "Progress of theme '%s' not saved: not a file name\n", progress.strTheme);
            continue;
        }
        const orv::filename file = folder + (progress.strTheme + ".dat").c_str();
        if (std::find(m_UnreadableThemes.begin(), m_UnreadableThemes.end(), progress.strTheme) !=
                m_UnreadableThemes.end() &&
            orv::cFileSystem().Exist(file))
        {
            orv::LogWarn("cKV", "Can't save %s: it could not be read\n", file.path());
            continue;
        }
        orv::cBitStream stream;
        for (const cLevelProgress& level : progress.arrLevels)
            WriteLevel(stream, level);
        orv::SaveBitStream(&stream, file);
    }
    // Drops the progress from memory, including themes skipped above. LoadProgress has to run
    // before it is used again, or GetThemeProgress starts the theme with no levels.
    arrThemes.clear();
}

bool cPlayer::DeleteProfile()
{
    const orv::filename folder = ProfileFolder();
    if (folder.empty())
    {
        orv::LogWarn("cKV", "Profile '%s' not deleted: not a profile folder\n", strId);
        return false;
    }
    const orv::cFileSystem fs;
    // A player who was never saved has no folder, and that counts as deleted.
    if (!fs.Exist(folder)) return true;
    return fs.DeleteFolder(folder);
}

orv::string cPlayer::GetDisplayName() const
{
    return strName + " (" + DifficultyText(m_pHost ? m_pHost->GetDifficultyTexts() : nullptr, nDifficulty) + ")";
}

cPlayer::cThemeProgress& cPlayer::GetThemeProgress(const orv::string& theme)
{
    for (cThemeProgress& progress : arrThemes)
        if (progress.strTheme == theme) return progress;
    // Adding a theme may move the vector's elements, so a reference returned earlier must not be
    // kept across a call with another theme.
    arrThemes.push_back(cThemeProgress{theme, {}});
    return arrThemes.back();
}

cPlayer::cLevelProgress& cPlayer::GetLevelProgress(const orv::string& theme, int n)
{
    cThemeProgress& progress = GetThemeProgress(theme);
    // A negative level number is treated as 0. With one level stored and n = 2, wanted is 3, and
    // the loop adds level 1 as a copy of level 0 and level 2 as a copy of level 1.
    const size_t wanted = static_cast<size_t>(std::max(n, 0)) + 1;
    for (size_t k = progress.arrLevels.size(); k < wanted; ++k)
    {
        cLevelProgress level;
        if (k == 0)
        {
            level.nLives = 5;
            level.strBat = FirstBat();
        }
        else
        {
            // This reference points into the vector that grows below, so everything is copied out
            // of it before the push_back. The tip flag is not carried over.
            const cLevelProgress& before = progress.arrLevels[k - 1];
            level.nScore = before.nScore;
            level.nLives = before.nLives;
            level.nRobots = before.nRobots;
            level.strBat = before.strBat;
            level.arrRpg = before.arrRpg;
        }
        progress.arrLevels.push_back(std::move(level));
    }
    return progress.arrLevels[wanted - 1];
}

int cPlayer::GetRpgTotal() const
{
    // Damaged files can hold any ints here; the sum must not overflow.
    long long total = 0;
    for (const int rpg : arrRpg)
        total += rpg;
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

void cPlayer::RestoreLevelState(int n, const orv::string& theme)
{
    // A level that was not reached before is created by this call, so restoring level 0 of a new
    // theme gives 5 lives and the first bat.
    const cLevelProgress& level = GetLevelProgress(theme, n);
    nScore = level.nScore;
    nLives = level.nLives;
    nRobots = level.nRobots;
    strBat = level.strBat;
    arrRpg = level.arrRpg;
}

void cPlayer::StoreLevelState(int n, const orv::string& theme)
{
    // Changes this level only. Later levels that already exist keep their own values, since
    // GetLevelProgress derives just the missing ones.
    cLevelProgress& level = GetLevelProgress(theme, n);
    level.nScore = nScore;
    level.nLives = nLives;
    level.nRobots = nRobots;
    level.strBat = strBat;
    level.arrRpg = arrRpg;
}
