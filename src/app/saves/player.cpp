/*
 * Moves a player between memory and its profile folder, and carries play state from one level
 * record to the next. Load and LoadProgress parse a file through a bounded cursor and remember
 * whether it was damaged or unreadable; Save and SaveProgress consult those marks before replacing
 * it, so loading must come first for the protection to work. The data holds no tags or version, so
 * a writer and its reader must change together. During play RestoreLevelState and StoreLevelState
 * copy between the player and a record in arrThemes, which reaches disk only through SaveProgress.
 */
#include "app/saves/player.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/bit_stream.h"
#include "core/byte_cursor.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/game.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/saved_file.h"

namespace
{

const char kProfileRoot[] = "{AppPath}/profile/";

// An id or theme name that stays one entry of its folder: no separator, no path variable, no
// "." or "..".
bool IsPathComponent(const orv::string& name)
{
    // Dots matter only as the whole name, so "a..b" passes. DeleteProfile removes the folder this
    // test lets through, so loosening it widens what can be deleted.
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
    // The test is >= so that a counter that arrives above the range, say 1500, also wraps to 0.
    return counter >= 999 ? 0 : counter + 1;
}

orv::string FormatProfileId(unsigned counter)
{
    // 7 gives "plr007". A 32-bit counter has at most ten digits, so prefix, digits and terminator
    // need 14 of the 16 bytes.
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
        // A folder "plr001" and a stray file "plr001.txt" both give "plr001"; the first one
        // enumerated wins.
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
        {
            orv::LogWarn("cKV", "Profile %s skipped: an earlier entry has the id %s\n", orv::ShownPath(entry), id);
            continue;
        }
        ids.push_back(id);
    }
    return ids;
}

cPlayer::cPlayer(const orv::string& id, cPlayerHost* host) : m_pHost(host)
{
    // These values are what the player keeps when Load later finds no file for it.
    if (m_pHost) strName = m_pHost->GetUserName().substr(0, 6);
    strBat = FirstBat();
    if (m_pHost && m_pHost->GetFirstBat().empty())
        orv::LogWarn("cProfileAddWF", "Insert player. Bats not found!\n");
    // A given id is stored unchecked; ProfileFolder tests it at each use. Without a host there is
    // no counter to draw from, so an empty id stays empty.
    if (!id.empty() || !m_pHost)
    {
        strId = id;
        return;
    }
    // The counter comes back only through settings.lua and wraps, so it can point at a taken id.
    const orv::cFileSystem fs;
    // The counter has 1000 values, so this many tries visits each once: from 998 it goes 998, 999,
    // 0, 1 and so on.
    for (int tries = 0; tries < 1000; ++tries)
    {
        const orv::string candidate = FormatProfileId(m_pHost->GetPlayerCounter());
        // Advanced before the test, so a taken id is not tried again and a free one is already
        // behind the counter.
        m_pHost->IncPlayerCounter();
        // Both tests are needed: a listed player may have no folder yet, since making one touches
        // no file, and a folder may belong to no listed player.
        if (!m_pHost->IsProfileIdUsed(candidate) && !fs.Exist(orv::filename(kProfileRoot + candidate)))
        {
            strId = candidate;
            return;
        }
    }
    // strId is still empty here, so ProfileFolder gives no path and Save returns early.
    orv::LogWarn("cKV", "No free profile id: the new player is not saved\n");
}

orv::string cPlayer::FirstBat() const
{
    return m_pHost ? m_pHost->GetFirstBat() : orv::string();
}

orv::filename cPlayer::ProfileFolder() const
{
    // Loading, saving and deleting all take their folder from here, so this one test covers them.
    if (!IsPathComponent(strId)) return orv::filename();
    return orv::filename(kProfileRoot + strId + "/");
}

orv::filename cPlayer::GetFolder() const
{
    // Within the class only the saving calls use this. The others use ProfileFolder, because a
    // folder made just by looking would show up in ListProfileIds as a profile.
    const orv::filename folder = ProfileFolder();
    if (folder.empty()) return folder;
    const orv::cFileSystem fs;
    if (!fs.Exist(folder)) fs.CreateFolder(folder);
    return folder;
}

void cPlayer::WriteProfile(orv::cBitStream& stream) const
{
    // The order is the file format and must match ReadProfile. The id is left out because the
    // folder name carries it; score and upgrades are left out because they live in the level
    // records.
    stream.WriteString(strName);
    stream.WriteInt(nDifficulty);
    stream.WriteInt(nLives);
    stream.WriteInt(nRobots);
    stream.WriteString(strBat);
    stream.WriteString(strTheme);
    stream.WriteInt(nLevel);
}

namespace
{

// An int of the record clamped into its range; `clean` turns false when it had to be.
bool TakeInt(orv::cByteCursor& cursor, int& into, int low, int high, bool& clean)
{
    int value = 0;
    // The full int range is allowed here so that a bad value does not end the reading. Lives of
    // 12000 become 9999, `clean` turns false, and the next field is still read; only a missing int
    // returns false.
    if (!cursor.Int(value, INT_MIN, INT_MAX)) return false;
    into = std::clamp(value, low, high);
    clean = clean && into == value;
    return true;
}

} // namespace

bool cPlayer::ReadProfile(orv::cBitStream& stream)
{
    using namespace save_limits;
    // The smaller of the two sizes bounds the cursor, so it cannot run past the buffer. The read
    // position counts bits: 80 becomes byte 10.
    const size_t size = std::min(stream.GetByteCount(), stream.GetData().size());
    orv::cByteCursor cursor(stream.GetData().data(), size, std::min(size, static_cast<size_t>(stream.GetReadPos() / 8)));
    bool clean = true;
    // The && chain stops at the first field that fails. With data ending after the difficulty,
    // name and difficulty are new while lives and everything later keep their earlier values.
    const bool whole = cursor.String(&strName, kMaxText) && TakeInt(cursor, nDifficulty, 0, kMaxDifficulty, clean) &&
                       TakeInt(cursor, nLives, 0, kMaxLives, clean) && TakeInt(cursor, nRobots, 0, kMaxRobots, clean) &&
                       cursor.String(&strBat, kMaxText) && cursor.String(&strTheme, kMaxText) &&
                       TakeInt(cursor, nLevel, 0, kMaxLevel, clean);
    // Bytes left over count as damage even though all the fields were taken.
    return whole && clean && cursor.Left() == 0;
}

void cPlayer::WriteLevel(orv::cBitStream& stream, const cLevelProgress& level)
{
    stream.WriteInt(level.iShowTip);
    stream.WriteInt(level.nScore);
    stream.WriteInt(level.nLives);
    stream.WriteInt(level.nRobots);
    stream.WriteString(level.strBat);
    // The count goes before the upgrades so the reader can find where the record ends; records
    // follow each other with no separator or total.
    stream.WriteInt(static_cast<int>(level.arrRpg.size()));
    for (const int rpg : level.arrRpg)
        stream.WriteInt(rpg);
}

bool cPlayer::ReadLevel(orv::cByteCursor& cursor, cLevelProgress& level, bool& whole)
{
    using namespace save_limits;
    // Read into a local first, so a record that is cut off leaves the caller's `level` untouched.
    cLevelProgress read;
    bool clean = true;
    int count = 0;
    // The upgrade count is checked, not clamped: cutting 20 down to 16 would leave four ints to be
    // misread as the start of the next record.
    whole = TakeInt(cursor, read.iShowTip, 0, 1, clean) && TakeInt(cursor, read.nScore, 0, kMaxScore, clean) &&
            TakeInt(cursor, read.nLives, 0, kMaxLives, clean) && TakeInt(cursor, read.nRobots, 0, kMaxRobots, clean) &&
            cursor.String(&read.strBat, kMaxText) && cursor.Int(count, 0, kMaxRpgCount);
    for (int i = 0; whole && i < count; ++i)
    {
        int rpg = 0;
        whole = TakeInt(cursor, rpg, 0, kMaxRpg, clean);
        // With a count of 6 the last two ints are still consumed, to stay aligned with the next
        // record, but not stored. With a count of 2 the missing upgrades stay 0. Both make the
        // result false.
        if (i < kRpgCount) read.arrRpg[static_cast<size_t>(i)] = rpg;
    }
    if (!whole) return false;
    level = std::move(read);
    return clean && count == kRpgCount;
}

bool cPlayer::ReadLevels(orv::cBitStream& stream, std::vector<cLevelProgress>& levels)
{
    const size_t size = std::min(stream.GetByteCount(), stream.GetData().size());
    orv::cByteCursor cursor(stream.GetData().data(), size, std::min(size, static_cast<size_t>(stream.GetReadPos() / 8)));
    bool clean = true;
    // An empty stream gives no records and counts as undamaged.
    for (size_t n = 0; cursor.Left() > 0; ++n)
    {
        // Reached only when bytes remain after 10000 records; a file of exactly that many ends the
        // loop normally.
        if (n == save_limits::kMaxProgressLevels) return false;
        cLevelProgress level;
        bool whole = false;
        // ReadLevel must stand left of the &&. The other way round, one clamped record would stop
        // later ones from being read, and `whole` would stay false and end the loop.
        clean = ReadLevel(cursor, level, whole) && clean;
        if (!whole) return false;
        levels.push_back(std::move(level));
    }
    return clean;
}

orv::filename cPlayer::ProgressFile(const orv::filename& folder, const orv::string& theme) const
{
    const orv::string name = theme + ".dat";
    // The comparison ignores case because a theme "Player" would give "Player.dat", which is the
    // profile itself on a file system that ignores case. 10 is the length of "player.dat".
    if (!IsPathComponent(theme) || orv::EqualNoCase(name.data(), name.size(), "player.dat", 10))
    {
        orv::LogWarn("cKV", "Theme '%s' has no progress file: its name is not one a profile can give a theme\n", theme);
        return orv::filename();
    }
    return folder + name.c_str();
}

void cPlayer::Load()
{
    const orv::filename folder = ProfileFolder();
    if (folder.empty()) return;
    const orv::filename file = folder + "player.dat";
    if (!orv::cFileSystem().Exist(file)) return;
    orv::cBitStream stream;
    // A result of 3 is treated like a missing file: nothing is taken and no mark is set. Any other
    // nonzero result blocks later saves.
    const int rc = orv::LoadBitStream(&stream, file, kMaxProfileBytes);
    if (rc == 0)
    {
        if (!ReadProfile(stream))
        {
            m_bProfileDamaged = true;
            orv::LogWarn("cKV", "%s is damaged: what was whole and in range is taken\n", orv::ShownPath(file));
        }
    }
    else if (rc != 3)
    {
        m_bProfileUnreadable = true;
        orv::LogWarn("cKV", "Can't read %s; it is kept as it is\n", orv::ShownPath(file));
    }
}

namespace
{

// The stream saved over a file; one read with damage is kept beside it first, else the save is
// given up and the file stays as it is. `damaged` is cleared once the copy is there.
void SaveOver(const orv::cBitStream& stream, const orv::filename& file, bool& damaged)
{
    if (damaged)
    {
        if (!orv::KeepDamagedCopy(file))
        {
            orv::LogWarn("cKV", "Can't save %s: the damaged file could not be kept\n", orv::ShownPath(file));
            return;
        }
        // Cleared before the write is tried, so a failed write does not cause a second copy at the
        // next save.
        damaged = false;
    }
    if (orv::SaveBitStream(&stream, file) != 0) orv::LogWarn("cKV", "Can't save %s\n", orv::ShownPath(file));
}

} // namespace

void cPlayer::Save()
{
    const orv::filename folder = GetFolder();
    if (folder.empty()) return;
    const orv::filename file = folder + "player.dat";
    // The mark blocks saving only while the file is there; once it is gone, nothing can be lost
    // and saving works again.
    if (m_bProfileUnreadable && orv::cFileSystem().Exist(file))
    {
        orv::LogWarn("cKV", "Can't save %s: it could not be read\n", orv::ShownPath(file));
        return;
    }
    orv::cBitStream stream;
    WriteProfile(stream);
    SaveOver(stream, file, m_bProfileDamaged);
}

void cPlayer::LoadProgress()
{
    if (!m_pHost) return;
    const orv::filename folder = ProfileFolder();
    if (folder.empty()) return;
    const orv::cFileSystem fs;
    // The host's theme list drives the loop, so a progress file of a theme not in it is neither
    // read nor marked.
    for (const orv::string& theme : m_pHost->GetThemeNames())
    {
        const orv::filename file = ProgressFile(folder, theme);
        if (file.empty() || !fs.Exist(file)) continue;
        orv::cBitStream stream;
        const int rc = orv::LoadBitStream(&stream, file, kMaxProgressBytes);
        if (rc != 0)
        {
            if (rc != 3)
            {
                m_UnreadableThemes.push_back(theme);
                orv::LogWarn("cKV", "Can't read %s; it is kept as it is\n", orv::ShownPath(file));
            }
            continue;
        }
        cThemeProgress progress;
        progress.strTheme = theme;
        if (!ReadLevels(stream, progress.arrLevels))
        {
            m_DamagedThemes.push_back(theme);
            orv::LogWarn("cKV", "%s is damaged: %i whole level record(s) taken, values clamped into range\n",
                         orv::ShownPath(file), static_cast<int>(progress.arrLevels.size()));
        }
        // Added even when damaged, with the records that were whole. GetThemeProgress returns the
        // first entry of a name, so a theme already in the list would hide the one added here.
        arrThemes.push_back(std::move(progress));
    }
}

void cPlayer::SaveProgress()
{
    // With nothing to write, the folder is not even created.
    const orv::filename folder = arrThemes.empty() ? orv::filename() : GetFolder();
    for (const cThemeProgress& progress : arrThemes)
    {
        if (folder.empty()) break;
        const orv::filename file = ProgressFile(folder, progress.strTheme);
        if (file.empty()) continue;
        if (std::find(m_UnreadableThemes.begin(), m_UnreadableThemes.end(), progress.strTheme) !=
                m_UnreadableThemes.end() &&
            orv::cFileSystem().Exist(file))
        {
            orv::LogWarn("cKV", "Can't save %s: it could not be read\n", orv::ShownPath(file));
            continue;
        }
        orv::cBitStream stream;
        for (const cLevelProgress& level : progress.arrLevels)
            WriteLevel(stream, level);
        const auto damaged = std::find(m_DamagedThemes.begin(), m_DamagedThemes.end(), progress.strTheme);
        // SaveOver works on a bool, while the marks here are a list of names. The bool going from
        // true to false means the copy was kept, and only then is the name removed.
        bool bDamaged = damaged != m_DamagedThemes.end();
        SaveOver(stream, file, bDamaged);
        if (!bDamaged && damaged != m_DamagedThemes.end())
            m_DamagedThemes.erase(std::remove(m_DamagedThemes.begin(), m_DamagedThemes.end(), progress.strTheme),
                                  m_DamagedThemes.end());
    }
    // Cleared even after a failed save. Call LoadProgress before using progress again, or
    // GetLevelProgress starts fresh records that the next save writes over the file.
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
    // A player that was never saved has no folder, and that counts as deleted.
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
    arrThemes.push_back(cThemeProgress{theme, {}});
    return arrThemes.back();
}

cPlayer::cLevelProgress& cPlayer::GetLevelProgress(const orv::string& theme, int n)
{
    cThemeProgress& progress = GetThemeProgress(theme);
    // A negative n is treated as 0. With one record present and n = 2, three are wanted: record 1
    // is copied from 0, then record 2 from 1.
    const size_t wanted = static_cast<size_t>(std::max(n, 0)) + 1;
    for (size_t k = progress.arrLevels.size(); k < wanted; ++k)
    {
        cLevelProgress level;
        if (k == 0)
        {
            // The first record has no predecessor, so it gets a new player's five lives instead of
            // the struct's 0.
            level.nLives = 5;
            level.strBat = FirstBat();
        }
        else
        {
            // `before` points into the vector and is invalid after the push_back below, so copy
            // from it first. iShowTip is left out on purpose of the copy: the new record keeps its
            // default of 1.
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
    // Restoring a level without a record creates it, so the player gets the state inherited from
    // the level before.
    const cLevelProgress& level = GetLevelProgress(theme, n);
    nScore = level.nScore;
    nLives = level.nLives;
    nRobots = level.nRobots;
    strBat = level.strBat;
    arrRpg = level.arrRpg;
}

void cPlayer::StoreLevelState(int n, const orv::string& theme)
{
    // The record's iShowTip is not touched, so storing play state keeps it.
    cLevelProgress& level = GetLevelProgress(theme, n);
    level.nScore = nScore;
    level.nLives = nLives;
    level.nRobots = nRobots;
    level.strBat = strBat;
    level.arrRpg = arrRpg;
}
