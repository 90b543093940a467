#pragma once
// The local high-score table of the application base: at most 20 entries after every insertion,
// best first, kept in "{AppPath}/conf/highscore.dat". cMiddle holds one and its AddHighscore,
// GetLastHighscorePlace and GetHighscores, the loading at loading completion and the saving in its
// destructor, are calls into it.
#include <functional>
#include <memory>
#include <vector>

#include "app/saves/highscore.h"
#include "app/saves/save_limits.h"
#include "core/filename.h"

namespace orv
{
class cBitStream;
}

class cPlayer;

class cHighscoreTable
{
public:
    static constexpr size_t kMaxEntries = 20;
    static constexpr size_t kMaxLoadedRows = save_limits::kMaxHighscoreRows;
    // The largest file that many rows of the longest names can make; a larger one is not read.
    static constexpr long kMaxFileBytes = static_cast<long>(kMaxLoadedRows * (2 * (2 + save_limits::kMaxText) + 12));
    // Makes an empty entry; the application's CreateHighscoreNode.
    using NodeFactory = std::function<cHighscoreNode*()>;

    // Takes the entry, keeps the list best first (entries of equal score reverse their order on
    // every insertion, the new one first among them) and drops entries beyond 20. The entry's
    // place, or -1 when it was dropped; stored as the last place.
    int AddHighscore(cHighscoreNode* entry);
    int GetLastHighscorePlace() const { return m_LastPlace; }
    // The entry of a finished game (the game application's AddPlayerHighscore): the player's name,
    // score and difficulty with the theme and level, added as AddHighscore adds it. -1, adding
    // nothing, when the score is not positive.
    int AddPlayerHighscore(const cPlayer& player, const orv::string& theme, int level, const NodeFactory& create);
    // Takes the entry at the end without sorting, as loading does.
    void Append(cHighscoreNode* entry)
    {
        if (entry) m_Highscores.emplace_back(entry);
    }
    // Display texts, best first.
    std::vector<orv::string> GetHighscores() const;
    // The exchange text of the whole table, best first.
    orv::string FormatText() const;

    // Appends the entries of the file in file order, without sorting, up to kMaxLoadedRows; logs the
    // count, or that there is no file. A file that exists but cannot be read is never overwritten by
    // Save; one read with damage is kept beside it before Save replaces it.
    void Load(const orv::filename& file, const NodeFactory& create);
    // Appends the whole entries of the stream from its read position to the end of its data; their
    // count. Bytes that hold no whole row (a damaged row, a cut end) are dropped and logged, the
    // rows after them are found again (the first position from which whole rows reach the end);
    // rows beyond kMaxLoadedRows are refused, logged. Either marks the table as read with damage.
    size_t Read(orv::cBitStream& stream, const NodeFactory& create);
    // Writes every entry to the file as a whole (an empty table gives an empty file). False, with a
    // warning, when it cannot be written, when Load could not read the file that is there, or when
    // a file read with damage could not be kept beside it.
    bool Save(const orv::filename& file) const;
    // Rows the file had that were not taken (damage or the row limit).
    bool IsDamaged() const { return m_bDamaged; }

    // "{AppPath}/conf/highscore.dat".
    static orv::filename DefaultFile();

    size_t GetCount() const { return m_Highscores.size(); }
    const cHighscoreNode& GetAt(size_t i) const { return *m_Highscores[i]; }
    void Clear() { m_Highscores.clear(); }

private:
    std::vector<std::unique_ptr<cHighscoreNode>> m_Highscores;
    int m_LastPlace = -1;
    bool m_bUnreadable = false;
    // Cleared once the damaged file is kept beside, so a later save does not copy the new one.
    mutable bool m_bDamaged = false;
};
