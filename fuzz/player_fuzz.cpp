// libFuzzer target: the readers of "player.dat" and of a theme's progress file on arbitrary bytes,
// and the level state a player takes from what they read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/saves/player.h"
#include "core/bit_stream.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv_fuzz::QuietLog();
    orv::cBitStream stream;
    stream.SetData(data, size);
    cPlayer player("plr001", nullptr);
    player.ReadProfile(stream);

    stream.SetData(data, size);
    std::vector<cPlayer::cLevelProgress> levels;
    cPlayer::ReadLevels(stream, levels);
    for (const cPlayer::cLevelProgress& level : levels)
        if (level.arrRpg.size() != static_cast<size_t>(cPlayer::kRpgCount)) std::abort();
    player.arrThemes.push_back({"fuzz", levels});
    for (int n = 0; n < static_cast<int>(levels.size()) && n < 4; ++n)
    {
        player.RestoreLevelState(n, "fuzz");
        player.GetRpgTotal();
        player.StoreLevelState(n, "fuzz");
    }
    // What was read writes back and reads again as the same records.
    orv::cBitStream written;
    for (const cPlayer::cLevelProgress& level : levels)
        cPlayer::WriteLevel(written, level);
    std::vector<cPlayer::cLevelProgress> again;
    orv::cBitStream reread;
    reread.SetData(written.GetData().data(), written.GetByteCount());
    cPlayer::ReadLevels(reread, again);
    if (again.size() != levels.size()) std::abort();
    for (size_t i = 0; i < levels.size(); ++i)
        if (again[i].nScore != levels[i].nScore || again[i].strBat != levels[i].strBat ||
            again[i].arrRpg != levels[i].arrRpg)
            std::abort();
    return 0;
}
