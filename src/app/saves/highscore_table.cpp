/*
 * Owns the high-score entries, ranks them on insertion and moves them between memory and the file.
 * Load passes the file's bytes to Read, which keeps the rows that pass the checks and marks the
 * table when some had to be left out. Save consults the marks set while loading before it replaces
 * anything, so Load belongs before Save on the same table. Sorting and the 20-entry limit apply
 * only in AddHighscore, not while loading.
 */
#include "app/saves/highscore_table.h"

#include <algorithm>

#include "app/saves/player.h"
#include "core/bit_stream.h"
#include "core/byte_cursor.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/native_path.h"
#include "core/saved_file.h"

int cHighscoreTable::AddHighscore(cHighscoreNode* entry)
{
    if (!entry) return m_LastPlace = -1;
    // The table owns the entry from here on; the caller must not delete it or use it once it has
    // been dropped.
    m_Highscores.emplace_back(entry);
    std::stable_sort(m_Highscores.begin(), m_Highscores.end(),
                     [](const std::unique_ptr<cHighscoreNode>& a, const std::unique_ptr<cHighscoreNode>& b) {
                         return a->IsLess(*b);
                     });
    // Ascending order reversed puts the best first and the newest first among equals: adding 30b
    // to 50, 30a sorts to 30a, 30b, 50 and ends as 50, 30b, 30a.
    std::reverse(m_Highscores.begin(), m_Highscores.end());
    if (m_Highscores.size() > kMaxEntries) m_Highscores.resize(kMaxEntries);
    m_LastPlace = -1;
    // Compares addresses only, which stays valid even when the resize has just destroyed the
    // entry.
    for (size_t i = 0; i < m_Highscores.size(); ++i)
        if (m_Highscores[i].get() == entry) m_LastPlace = static_cast<int>(i);
    return m_LastPlace;
}

int cHighscoreTable::AddPlayerHighscore(const cPlayer& player, const orv::string& theme, int level,
                                        const NodeFactory& create)
{
    // Returns before AddHighscore, so the stored last place keeps its earlier value.
    if (player.nScore <= 0) return -1;
    cHighscoreNode* entry = create ? create() : new cHighscoreNode();
    if (!entry) return -1;
    entry->strName = player.strName;
    entry->nScore = player.nScore;
    entry->nDifficulty = player.nDifficulty;
    entry->strTheme = theme;
    entry->nLevel = level;
    return AddHighscore(entry);
}

std::vector<orv::string> cHighscoreTable::GetHighscores() const
{
    std::vector<orv::string> texts;
    texts.reserve(m_Highscores.size());
    for (const auto& node : m_Highscores)
        texts.push_back(node->GetText());
    return texts;
}

orv::string cHighscoreTable::FormatText() const
{
    orv::string text;
    for (const auto& node : m_Highscores)
        node->Format(text);
    return text;
}

orv::filename cHighscoreTable::DefaultFile()
{
    return orv::filename("{AppPath}/conf/highscore.dat");
}

size_t cHighscoreTable::Read(orv::cBitStream& stream, const NodeFactory& create)
{
    const unsigned char* data = stream.GetData().data();
    const size_t size = std::min(stream.GetByteCount(), stream.GetData().size());
    // The read position counts bits. Capping the start at the size keeps the subtraction below
    // from wrapping around.
    const size_t start = std::min(size, static_cast<size_t>(stream.GetReadPos() / 8));
    // whole[i - start]: whole rows lead from position i exactly to the end.
    std::vector<char> whole(size - start + 1, 0);
    // The end of the data is the anchor: no rows are left to read there, so a row that ends
    // exactly here is whole.
    whole[size - start] = 1;
    // Runs backwards because each answer needs the one at the position where its row ends. With
    // rows at 0 and 40 and the end at 80, position 40 is settled first, and 0 relies on it.
    for (size_t i = size; i-- > start;)
    {
        orv::cByteCursor cursor(data, size, i);
        whole[i - start] = cHighscoreNode::ReadChecked(cursor, nullptr) && whole[cursor.Pos() - start];
    }
    size_t rows = 0, dropped = 0, pos = start;
    while (pos < size && rows < kMaxLoadedRows)
    {
        std::unique_ptr<cHighscoreNode> node(create ? create() : new cHighscoreNode());
        if (!node) break;
        orv::cByteCursor cursor(data, size, pos);
        // Tests this row alone, not the table of whole tails, so good rows in front of a damaged
        // one are still kept.
        if (cHighscoreNode::ReadChecked(cursor, node.get()))
        {
            m_Highscores.push_back(std::move(node));
            ++rows;
            pos = cursor.Pos();
            continue;
        }
        // If rows fill 0 to 40 and 80 to 120 with damage between, the search from 41 normally
        // stops at 80 and counts 40 dropped bytes. With no whole tail left it runs to the end.
        size_t next = pos + 1;
        while (next < size && !whole[next - start])
            ++next;
        dropped += next - pos;
        pos = next;
    }
    if (dropped > 0)
    {
        m_bDamaged = true;
        orv::LogWarn("cKV", "Highscores: %i damaged byte(s) that hold no whole row were dropped\n",
                     static_cast<int>(dropped));
    }
    if (pos < size)
    {
        m_bDamaged = true;
        orv::LogWarn("cKV", "Highscores: only the first %i rows are read; %i byte(s) after them are refused\n",
                     static_cast<int>(kMaxLoadedRows), static_cast<int>(size - pos));
    }
    return rows;
}

void cHighscoreTable::Load(const orv::filename& file, const NodeFactory& create)
{
    if (!orv::cFileSystem().Exist(file))
    {
        orv::LogText("cKV", "  Highscores not found\n");
        return;
    }
    orv::cBitStream stream;
    const int rc = orv::LoadBitStream(&stream, file, kMaxFileBytes);
    size_t rows = 0;
    if (rc == 0)
        rows = Read(stream, create);
    else if (rc != 3)
    {
        m_bUnreadable = true;
        orv::LogWarn("cKV", "Can't read highscores from %s file; it is kept as it is\n", orv::ShownPath(file));
    }
    if (m_bDamaged) orv::LogWarn("cKV", "Highscores: %s is damaged\n", orv::ShownPath(file));
    orv::LogText("cKV", "  Highscores loaded. %i row(s) found\n", static_cast<int>(rows));
}

bool cHighscoreTable::Save(const orv::filename& file) const
{
    if (m_bUnreadable && orv::cFileSystem().Exist(file))
    {
        orv::LogWarn("cKV", "Can't save highscores in %s file\n", orv::ShownPath(file));
        return false;
    }
    if (m_bDamaged)
    {
        // The copy has to be made before the write below, which replaces the only file holding the
        // dropped bytes.
        if (!orv::KeepDamagedCopy(file))
        {
            orv::LogWarn("cKV", "Can't save highscores in %s file\n", orv::ShownPath(file));
            return false;
        }
        m_bDamaged = false;
    }
    orv::cBitStream stream;
    // Writes all entries in their present order, so a loaded table of more than 20 rows is saved
    // at full length unless an insertion has trimmed it.
    for (const auto& node : m_Highscores)
        node->Write(stream);
    if (orv::SaveBitStream(&stream, file) != 0)
    {
        orv::LogWarn("cKV", "Can't save highscores in %s file\n", orv::ShownPath(file));
        return false;
    }
    return true;
}
