#pragma once
// One HTTP/1.0 POST of a form body on a worker thread of its own, over the socket layer of
// platform/socket.h. The main thread only polls; the worker never logs (the logger belongs to the
// main thread), it records its failure state and the main thread logs that state's warning once.
#include <atomic>
#include <cstddef>
#include <thread>

#include "core/string.h"

namespace orv
{

class cTransferHTTP
{
public:
    enum eState
    {
        e_Done = 0,
        e_Idle = 1,
        e_Running = 2,
        e_NotFound = 3,
        e_Invalid = 4,
        e_Unknown = 5,
        e_Socket = 6,
        e_Resolve = 7,
        e_Connect = 8,
        e_Disconnected = 9,
    };

    // A reply body above this ends the transfer as e_Invalid.
    static constexpr size_t kMaxReply = 1024 * 1024;

    cTransferHTTP() = default;
    // Cancels and waits for a running worker, as Reset does.
    virtual ~cTransferHTTP();
    cTransferHTTP(const cTransferHTTP&) = delete;
    cTransferHTTP& operator=(const cTransferHTTP&) = delete;

    // Resets, parses the URL, builds the request and starts the worker. 0 when the worker started;
    // -1 when no thread could be started (the state is then e_Socket).
    int Post(const string& url, const string& body);
    // Cancels a running transfer, waits for its worker to end, and goes back to e_Idle.
    void Reset();
    // Asks a running worker to stop without waiting for it; the next Reset or Post waits.
    void RequestCancel();

    // The state, polled by the main thread; a failure state's warning is logged the first time it
    // is seen.
    eState GetState();
    // The body received; complete only once the state has left e_Running.
    const string& GetResponse() const { return strResponse; }
    // What the last Post parsed from its URL; written only while no worker runs.
    const string& GetHost() const { return strHost; }
    const string& GetPath() const { return strPath; }
    int GetPort() const { return nPort; }

    // How long one wait for the socket may last before the exchange counts as silent (e_Socket).
    // Set only while no worker runs.
    void SetSilenceLimit(int milliseconds) { m_nSilenceMs = milliseconds; }

    // The request text of a POST of body to path on host, byte for byte.
    static string BuildRequest(const string& host, const string& path, const string& body);

protected:
    // Starts the worker thread on Run; throws std::system_error when no thread can be made.
    virtual void StartWorker();
    void Run();

private:
    enum eDetail
    {
        e_detNone = 0,
        e_detTooLarge = 1,
        e_detSilent = 2,
    };
    // Host, port and path; resets first and enters e_Running. False when the port is not 1..65535.
    bool ParseURL(const string& url);
    // Worker side: enters a failure state and stops the loops.
    void Fail(eState state, eDetail detail = e_detNone);
    bool WaitSocket(bool forWriting);
    void SendRequest();
    void ReceiveReply();
    // One step of the reply parser over m_Buffer from m_nParsePos; true when the body has ended.
    bool ParseStep();
    bool ParseHeaderLine(const string& line);
    bool AppendBody(size_t count);
    // Main side: logs the warning of a failure state not yet reported.
    void Report(int state);
    void JoinWorker();

    int nSocket = -1;
    int nPort = 80;
    string strRequest;
    string strHost;
    string strPath;
    string strResponse;
    std::atomic<bool> bRunning{false};
    std::atomic<bool> bStarted{false};
    std::atomic<bool> bStop{false};
    std::atomic<bool> bCancel{false};
    // The state word (an eState); named apart from its type.
    std::atomic<int> m_eState{e_Idle};
    // Written by the worker before the failure state, read by the main thread after it.
    std::atomic<int> m_nDetail{e_detNone};
    // Main thread only: the failure state whose warning was logged.
    bool m_bReported = false;
    int m_nSilenceMs = 30000;
    bool m_bPortValid = true;
    std::thread m_Worker;

    // Reply parser, worker only.
    string m_Buffer;
    size_t m_nParsePos = 0;
    enum eMode
    {
        e_modeHeader,
        e_modeChunked,
        e_modePlain,
    } m_Mode = e_modeHeader;
    bool m_bChunked = false;
    long long m_nContentLength = 0;
    long long m_nChunkLeft = 0;
    bool m_bChunkOpen = false;
};

} // namespace orv
