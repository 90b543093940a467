// libFuzzer target: the coder chain. The input's first line is the chain, the rest the text; a
// valid chain must give back every text it encoded, and decoding any text must stay in bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/net/coder.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv_fuzz::QuietLog();
    const orv::string input(reinterpret_cast<const char*>(data), size);
    const size_t eol = input.find('\n');
    const orv::string chain = input.substr(0, eol);
    const orv::string text = eol == orv::string::npos ? orv::string() : input.substr(eol + 1);
    const orv::cCoder coder(chain);
    // Every base64 step adds a third: the game's chain has two steps, and long chains only measure
    // the growth of the text.
    if (coder.GetSteps().size() > 8) return 0;

    orv::string round = text;
    if (coder.Encode(round) != !coder.IsEmpty()) std::abort();
    if (!coder.IsEmpty())
    {
        if (!coder.Decode(round) || round != text) std::abort();
    }
    orv::string bytes = text;
    coder.DecodeBytes(bytes);
    bytes = text;
    coder.EncodeBytes(bytes);
    return 0;
}
