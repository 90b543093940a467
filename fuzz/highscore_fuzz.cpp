// libFuzzer target: "highscore.dat"'s reader on arbitrary bytes, the table made of what it read,
// and the exchange text of that table parsed back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/saves/highscore.h"
#include "app/saves/highscore_table.h"
#include "core/bit_stream.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv_fuzz::QuietLog();
    orv::cBitStream stream;
    stream.SetData(data, size);
    cHighscoreTable file;
    file.Read(stream, [] { return new cHighscoreNode; });

    // The game keeps the best entries of what it read.
    cHighscoreTable table;
    for (size_t i = 0; i < file.GetCount(); ++i)
    {
        cHighscoreNode* copy = new cHighscoreNode(static_cast<const cHighscoreNode&>(file.GetAt(i)));
        table.AddHighscore(copy);
    }
    if (table.GetCount() > cHighscoreTable::kMaxEntries) std::abort();
    table.GetHighscores();

    // The exchange text holds one entry per row, and parses back into as many.
    orv::string text = table.FormatText();
    size_t parsed = 0;
    cHighscoreNode node;
    while (node.Parse(text))
        ++parsed;
    if (parsed != table.GetCount()) std::abort();

    // Arbitrary exchange text, as a reply of the online table would bring it.
    orv::string reply(reinterpret_cast<const char*>(data), size);
    while (node.Parse(reply))
        node.GetText();
    return 0;
}
