#pragma once
// The online half of the high-score table: the local table is posted, encoded, to the web script
// at the address of the setting strLinkHiscores, and the script's encoded answer becomes the
// online list. cMiddle's SendOnlineHighscores, IsTransferStarted, IsTransferFinished,
// ReceiveOnlineHighscores and ResetTransfer are calls into these, with what the application
// supplies: its table, the settings fields strLinkHiscores and strCoderChain, its one transfer
// object (cMiddle::m_pTransfer) and its CreateHighscoreNode. All of it runs on the main thread.
#include <vector>

#include "app/net/transfer_http.h"
#include "app/saves/highscore_table.h"

// The one-byte key of the xor step of the default coder chain. The high-score web script decodes
// with the same key, so changing it breaks the exchange with a server that was not changed too.
constexpr int kHighscoreXorKey = 107;
// The chain the game application puts into cSettings::strCoderChain at construction:
// "xor(107) base64".
orv::string DefaultCoderChain();

// Stops a running transfer, encodes the table's text with the chain and posts "Data=" and the
// encoded text to the address. False, sending nothing, when the table is empty, the chain is empty
// or invalid, or the worker could not start.
bool SendOnlineHighscores(const cHighscoreTable& table, const orv::string& strLinkHiscores,
                          const orv::string& strCoderChain, orv::cTransferHTTP& transfer);
// The transfer has been started (its state is not idle).
bool IsTransferStarted(orv::cTransferHTTP& transfer);
// The transfer is not running (it ended, failed, or never started).
bool IsTransferFinished(orv::cTransferHTTP& transfer);
// The display texts of the first 20 complete entries of the decoded answer; the transfer is reset.
// Empty when the answer is empty or cannot be decoded, or when the transfer is still running
// (it is then cancelled).
std::vector<orv::string> ReceiveOnlineHighscores(orv::cTransferHTTP& transfer, const orv::string& strCoderChain,
                                                 const cHighscoreTable::NodeFactory& create);
// Resets the transfer (waiting for a running worker); always true.
bool ResetTransfer(orv::cTransferHTTP& transfer);
