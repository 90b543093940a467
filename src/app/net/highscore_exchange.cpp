/*
 * Joins the high-score table, the coder and the transfer object into one round trip and keeps no
 * state of its own. Sending formats, encodes and posts; the caller then polls the transfer's state
 * and at last collects the answer, which is decoded and parsed into display texts.
 */
#include "app/net/highscore_exchange.h"

#include <memory>

#include "app/net/coder.h"

orv::string DefaultCoderChain()
{
    return "xor(" + std::to_string(kHighscoreXorKey) + ") base64";
}

bool SendOnlineHighscores(const cHighscoreTable& table, const orv::string& strLinkHiscores,
                          const orv::string& strCoderChain, orv::cTransferHTTP& transfer)
{
    // This just raises the stop flags; the wait for the old worker comes in Post. A running
    // transfer is stopped even if the table then proves empty.
    transfer.RequestCancel();
    orv::string text = table.FormatText();
    if (text.empty()) return false;
    const orv::cCoder coder(strCoderChain);
    if (!coder.Encode(text)) return false;
    return transfer.Post(strLinkHiscores, "Data=" + text) == 0;
}

bool IsTransferStarted(orv::cTransferHTTP& transfer)
{
    return transfer.GetState() != orv::cTransferHTTP::e_Idle;
}

bool IsTransferFinished(orv::cTransferHTTP& transfer)
{
    return transfer.GetState() != orv::cTransferHTTP::e_Running;
}

std::vector<orv::string> ReceiveOnlineHighscores(orv::cTransferHTTP& transfer, const orv::string& strCoderChain,
                                                 const cHighscoreTable::NodeFactory& create)
{
    std::vector<orv::string> texts;
    // The worker still owns the answer while it runs.
    if (transfer.GetState() == orv::cTransferHTTP::e_Running)
    {
        transfer.Reset();
        return texts;
    }
    // Taken before the Reset, which clears the response.
    orv::string answer = transfer.GetResponse();
    transfer.Reset();
    if (answer.empty()) return texts;
    const orv::cCoder coder(strCoderChain);
    if (!coder.Decode(answer)) return texts;
    std::unique_ptr<cHighscoreNode> node(create ? create() : new cHighscoreNode());
    if (!node) return texts;
    // One node is refilled for each entry, and the first entry that fails to parse ends the list.
    while (texts.size() < cHighscoreTable::kMaxEntries && node->Parse(answer))
        texts.push_back(node->GetText());
    return texts;
}

bool ResetTransfer(orv::cTransferHTTP& transfer)
{
    transfer.Reset();
    return true;
}
