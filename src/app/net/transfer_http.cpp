/*
 * Posts a body to a web address on a worker thread and collects the reply while the owner polls
 * the state. Post waits for any earlier worker, splits the address, builds the request and starts
 * Run, which connects, sends, and feeds what it receives to ParseStep piece by piece. The two
 * threads meet in m_eState and the flags bStop and bCancel: a failure or a cancel raises bStop,
 * and the worker's loops end when they see it. Failures are logged on the owner's side, through
 * Report. Reset joins the worker and makes the object ready for the next transfer.
 */
#include "app/net/transfer_http.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "core/log.h"
#include "platform/socket.h"

namespace orv
{

namespace
{

// Unparsed header bytes allowed on top of the body limit before a reply counts as too large.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
// The consumed front of the receive buffer is dropped once it is this long.
constexpr size_t kCompactAt = 64 * 1024;

// Null for a state that is no failure, which Report takes as nothing to log.
const char* FailureText(int state)
{
    switch (state)
    {
    case cTransferHTTP::e_NotFound: return "Fail: url not found (error 404)\n";
    case cTransferHTTP::e_Invalid: return "Fail: url invalid\n";
    case cTransferHTTP::e_Unknown: return "Fail: unknown reason\n";
    case cTransferHTTP::e_Socket: return "Fail: WinSocket\n";
    case cTransferHTTP::e_Resolve: return "Fail: url transfromation\n";
    case cTransferHTTP::e_Connect: return "Fail: connection failed\n";
    case cTransferHTTP::e_Disconnected: return "Fail: disconnected\n";
    default: return nullptr;
    }
}

// atoi's reading of a decimal number (leading blanks, a sign, digits up to the first other
// character; 0 without digits). False when the value leaves [-limit, limit].
bool ReadDecimal(const string& text, long long limit, long long* value)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        v = v * 10 + (text[i] - '0');
        // Checked after each digit, so v never grows past ten times the limit plus 9 and a long
        // digit string cannot overflow it.
        if (v > limit) return false;
    }
    *value = negative ? -v : v;
    return true;
}

// The leading hexadecimal digits of a chunk-size line (0 without any). False above limit.
bool ReadHex(const string& text, long long limit, long long* value)
{
    long long v = 0;
    for (const char c : text)
    {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // "1A" goes 1, then 1 * 16 + 10 = 26. The first character that is no hex digit, such as
        // the ';' before a chunk extension, ends the number.
        v = v * 16 + digit;
        if (v > limit) return false;
    }
    *value = v;
    return true;
}

bool StartsWith(const string& s, const char* prefix)
{
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

cTransferHTTP::~cTransferHTTP()
{
    if (bStarted || m_Worker.joinable())
    {
        bCancel = true;
        bStop = true;
    }
    // The join must come before the members go away: the worker uses them, and destroying a
    // std::thread that is still joinable ends the program. It may block until the worker notices
    // bStop.
    JoinWorker();
    Report(m_eState);
}

string cTransferHTTP::BuildRequest(const string& host, const string& path, const string& body)
{
    string request = "POST " + path + " HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    request += "User-Agent: Mozilla/4.0 (compatible; tramel)\r\nHost: " + host;
    request += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    // With "Connection: close" the server ends its reply by closing, which is how a plain reply
    // without a length is known to be complete.
    request += "Connection: close\r\n\r\n";
    request += body;
    return request;
}

int cTransferHTTP::Post(const string& url, const string& body)
{
    // ParseURL resets first, and so joins the old worker; strRequest may not be written before
    // that. A bad port does not fail here: Post still returns 0, and the worker reports it as
    // e_Resolve.
    m_bPortValid = ParseURL(url);
    strRequest = BuildRequest(strHost, strPath, body);
    // Both flags go up before the thread exists, because Run clears them at its end and a later
    // write here could undo that.
    bRunning = true;
    bStarted = true;
    try
    {
        StartWorker();
    }
    catch (const std::system_error&)
    {
        // No worker will ever clear the flags, so Reset must not wait for one.
        bRunning = false;
        bStarted = false;
        bStop = true;
        m_eState = e_Socket;
        return -1;
    }
    return 0;
}

void cTransferHTTP::StartWorker()
{
    m_Worker = std::thread(&cTransferHTTP::Run, this);
}

void cTransferHTTP::JoinWorker()
{
    // A worker that has finished stays joinable until it is joined, while one never started or
    // already joined is skipped, so repeated calls do no harm.
    if (m_Worker.joinable()) m_Worker.join();
}

void cTransferHTTP::Reset()
{
    if (bStarted || m_Worker.joinable())
    {
        bCancel = true;
        bStop = true;
    }
    // Blocks until the worker has left Run. From here on no other thread touches the fields, so
    // they can be cleared; lowering the flags any earlier could let the old worker run on.
    JoinWorker();
    // Logged before the state goes back to idle, or a failure nobody polled for would be lost.
    Report(m_eState);
    m_eState = e_Idle;
    m_bReported = false;
    strResponse.clear();
    bStop = false;
    bCancel = false;
    strRequest.clear();
    strPath.clear();
}

void cTransferHTTP::RequestCancel()
{
    // Does not wait. bCancel goes up before bStop because the worker leaves its loops on bStop and
    // then looks at bCancel to choose its final state.
    bCancel = true;
    bStop = true;
}

cTransferHTTP::eState cTransferHTTP::GetState()
{
    // Read once, so the state that is logged and the state that is returned are the same even if
    // the worker changes it in between.
    const int state = m_eState;
    Report(state);
    return static_cast<eState>(state);
}

void cTransferHTTP::Report(int state)
{
    const char* text = FailureText(state);
    // One failure is logged once however often the state is polled; Reset allows the next one.
    if (!text || m_bReported) return;
    m_bReported = true;
    LogWarn("cTransferHTTP", text);
    if (state == e_Invalid && m_nDetail == e_detTooLarge)
        LogWarn("cTransferHTTP", "Fail: reply larger than %i bytes\n", static_cast<int>(kMaxReply));
    else if (state == e_Socket && m_nDetail == e_detSilent)
        LogWarn("cTransferHTTP", "Fail: no answer within %i ms\n", m_nSilenceMs);
}

bool cTransferHTTP::ParseURL(const string& url)
{
    Reset();
    bStop = false;
    bCancel = false;
    // Set before the worker starts, so a poll right after Post does not see idle. Fail also needs
    // it, since it replaces no state but e_Running.
    m_eState = e_Running;
    m_nDetail = e_detNone;
    strResponse.clear();
    nPort = 80;

    const size_t slashes = url.find("//");
    // Without "//" the host starts at the first character. For host:8080/a/b after the slashes,
    // hostPart is "host:8080", strPath "/a/b", strHost "host" and nPort 8080.
    const size_t start = slashes == string::npos ? 0 : slashes + 2;
    const size_t slash = url.find('/', start);
    string hostPart;
    if (slash == string::npos)
    {
        hostPart = url.substr(start);
        strPath = "/";
    }
    else
    {
        hostPart = url.substr(start, slash - start);
        strPath = url.substr(slash);
    }
    const size_t colon = hostPart.find(':');
    strHost = hostPart.substr(0, colon);
    if (colon == string::npos) return true;
    long long port = 0;
    // Text without digits reads as 0, so the test for port < 1 also turns away an empty port.
    if (!ReadDecimal(hostPart.substr(colon + 1), 65535, &port) || port < 1) return false;
    nPort = static_cast<int>(port);
    return true;
}

void cTransferHTTP::Fail(eState state, eDetail detail)
{
    int running = e_Running;
    // Only the first failure counts; the detail is in place before the state shows it.
    if (m_eState == e_Running)
    {
        m_nDetail = detail;
        m_eState.compare_exchange_strong(running, state);
    }
    // Raised even when an earlier failure keeps its place, so the worker stops either way.
    bStop = true;
}

bool cTransferHTTP::WaitSocket(bool forWriting)
{
    // The clock starts anew with each call: m_nSilenceMs limits one silent wait, not the whole
    // transfer.
    const auto start = std::chrono::steady_clock::now();
    while (!bStop)
    {
        // Waiting in slices of 100 ms lets a raised bStop be noticed soon instead of after the
        // full silence limit.
        const net::eWait w = net::WaitSocket(nSocket, forWriting, 100);
        if (w == net::e_WaitError)
        {
            Fail(e_Socket);
            return false;
        }
        if (w == net::e_WaitReady) return true;
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= std::chrono::milliseconds(m_nSilenceMs))
        {
            Fail(e_Socket, e_detSilent);
            return false;
        }
    }
    // Also reached when bStop ended the loop, so true does not prove the socket ready; callers
    // test bStop as well.
    return true;
}

void cTransferHTTP::Run()
{
    m_Buffer.clear();
    m_nParsePos = 0;
    m_Mode = e_modeHeader;
    m_bChunked = false;
    m_nContentLength = 0;
    m_nChunkLeft = 0;
    m_bChunkOpen = false;

    nSocket = net::CreateSocket();
    // A failure does not return. It raises bStop, the later stages skip themselves, and control
    // still reaches the cleanup below.
    if (nSocket == net::kNoSocket) Fail(e_Socket);
    std::uint32_t address = 0;
    if (!bStop && (!m_bPortValid || !net::ResolveIPv4(strHost, &address))) Fail(e_Resolve);
    if (!bStop)
    {
        // A pending connect is settled once the socket turns writable; the pending error then
        // tells success from refusal.
        const net::eConnect c = net::Connect(nSocket, address, static_cast<std::uint16_t>(nPort));
        if (c == net::e_ConnectFailed)
            Fail(e_Connect);
        else if (c == net::e_ConnectPending && WaitSocket(true) && !bStop && net::GetPendingError(nSocket) != 0)
            Fail(e_Socket); // refused: writable with the error pending
    }
    SendRequest();
    if (!bStop) ReceiveReply();

    m_Buffer.clear();
    m_Buffer.shrink_to_fit();
    net::CloseSocket(nSocket);
    nSocket = net::kNoSocket;
    if (bCancel)
    {
        // A cancel overrides whatever state was reached, even a failure already recorded.
        m_eState = e_Unknown;
        bStarted = false;
        bRunning = false;
        return;
    }
    bStarted = false;
    bRunning = false;
    int running = e_Running;
    // Becomes e_Done only if no failure was recorded. It is the worker's last act, so an owner who
    // sees e_Done finds the response complete and no longer written to.
    m_eState.compare_exchange_strong(running, e_Done);
}

void cTransferHTTP::SendRequest()
{
    size_t sent = 0;
    while (sent < strRequest.size() && !bStop)
    {
        if (!WaitSocket(true) || bStop) break;
        // A send may take just part of the data, so the loop goes on from the count sent so far.
        const long n = net::Send(nSocket, strRequest.data() + sent, strRequest.size() - sent);
        if (n < 0)
        {
            Fail(e_Disconnected);
            break;
        }
        sent += static_cast<size_t>(n);
    }
    strRequest.erase(0, sent);
}

void cTransferHTTP::ReceiveReply()
{
    char piece[256];
    size_t received = 0;
    bool moved = false;
    for (;;)
    {
        // The socket is read only when the last parse step used nothing. Several header lines
        // arriving in one piece are thus parsed one by one before the next wait, which might
        // otherwise last until the silence limit.
        if (!moved)
        {
            if (!WaitSocket(false) || bStop) break;
            const long n = net::Receive(nSocket, piece, sizeof piece);
            if (n == net::kWouldBlock) continue;
            if (n < 0)
            {
                Fail(e_Socket); // reset by the peer: not a complete answer
                break;
            }
            // A close is no failure here, so Run goes on to e_Done.
            if (n == 0) break; // closed
            received += static_cast<size_t>(n);
            // Counts raw bytes, header and chunk framing included, so a header that never ends is
            // bounded too.
            if (received > kMaxReply + kMaxHeaderBytes)
            {
                Fail(e_Invalid, e_detTooLarge);
                break;
            }
            // Erasing moves the rest of the buffer, so it is put off until enough is used up. The
            // position can stand up to two bytes past the end after a chunk, and then the erase
            // waits.
            if (m_nParsePos >= kCompactAt && m_nParsePos <= m_Buffer.size())
            {
                m_Buffer.erase(0, m_nParsePos);
                m_nParsePos = 0;
            }
            m_Buffer.append(piece, static_cast<size_t>(n));
        }
        const size_t before = m_nParsePos;
        const bool ended = ParseStep();
        moved = m_nParsePos != before;
        if (ended || bStop) break;
    }
}

bool cTransferHTTP::AppendBody(size_t count)
{
    // Tested before the append, so strResponse never exceeds kMaxReply, whichever mode the body
    // comes in.
    if (strResponse.size() + count > kMaxReply)
    {
        Fail(e_Invalid, e_detTooLarge);
        return false;
    }
    strResponse.append(m_Buffer, m_nParsePos, count);
    m_nParsePos += count;
    return true;
}

bool cTransferHTTP::ParseHeaderLine(const string& line)
{
    if (StartsWith(line, "HTTP/1."))
    {
        // "HTTP/1.x " and three digits, so shorter lines carry no status.
        const string status = line.size() < 12 ? string() : line.substr(9, 3);
        // In "HTTP/1.0 200 OK" the status is the three characters from index 9. A line too short
        // gives an empty status and counts as invalid.
        if (status == "404")
            Fail(e_NotFound);
        else if (status != "200")
            Fail(e_Invalid);
    }
    else if (line == "Transfer-Encoding: chunked" ||
             (StartsWith(line, "Transfer-Encoding: ") && line.substr(19) != "identity"))
        m_bChunked = true;
    else if (StartsWith(line, "Content-Length: "))
    {
        long long length = 0;
        if (!ReadDecimal(line.substr(16), static_cast<long long>(kMaxReply), &length))
        {
            Fail(e_Invalid, e_detTooLarge);
            return false;
        }
        m_nContentLength = length;
    }
    return !bStop;
}

// Takes one step: a header line, a chunk size, or a stretch of body. True means the reply is
// complete. False means call again, after more data if m_nParsePos did not move.
bool cTransferHTTP::ParseStep()
{
    // Guards the subtraction, which would wrap to a huge value while the position is past the end
    // of the buffer.
    const size_t available = m_Buffer.size() > m_nParsePos ? m_Buffer.size() - m_nParsePos : 0;
    switch (m_Mode)
    {
    case e_modeHeader:
    {
        const size_t eol = m_nParsePos <= m_Buffer.size() ? m_Buffer.find("\r\n", m_nParsePos) : string::npos;
        // A line not yet complete leaves the position where it is, so the next search starts from
        // the line's beginning and finds a "\r\n" split over two pieces.
        if (eol == string::npos) return false;
        const string line = m_Buffer.substr(m_nParsePos, eol - m_nParsePos);
        m_nParsePos = eol + 2;
        // The empty line ends the header. Chunked mode wins even if a length was given too.
        if (line.empty())
            m_Mode = m_bChunked ? e_modeChunked : e_modePlain;
        else
            ParseHeaderLine(line);
        return false;
    }
    case e_modeChunked:
    {
        if (!m_bChunkOpen)
        {
            const size_t eol = m_nParsePos <= m_Buffer.size() ? m_Buffer.find("\r\n", m_nParsePos) : string::npos;
            if (eol == string::npos) return false;
            string sizeLine = m_Buffer.substr(m_nParsePos, eol - m_nParsePos);
            m_nParsePos = eol + 2;
            Squeeze(sizeLine, ' ');
            long long size = 0;
            if (!ReadHex(sizeLine, static_cast<long long>(kMaxReply), &size))
            {
                Fail(e_Invalid, e_detTooLarge);
                return false;
            }
            if (size == 0) return true; // trailers are not read
            m_nChunkLeft = size;
            m_bChunkOpen = true;
            return false;
        }
        // A chunk may span many receives. With 100 bytes left and 40 available, 40 are taken and
        // 60 wait in m_nChunkLeft.
        const size_t take = std::min(available, static_cast<size_t>(m_nChunkLeft));
        if (!AppendBody(take)) return false;
        m_nChunkLeft -= static_cast<long long>(take);
        if (m_nChunkLeft == 0)
        {
            m_bChunkOpen = false;
            m_nParsePos += 2; // the chunk's closing "\r\n", which may not have arrived yet
        }
        return false;
    }
    case e_modePlain:
        if (m_nContentLength > 0)
        {
            // Cannot go below zero, because each append takes at most what is left. With a length
            // of 10 and 25 bytes available, 10 are taken and the reply is complete.
            const size_t left = static_cast<size_t>(m_nContentLength) - strResponse.size();
            if (!AppendBody(std::min(available, left))) return false;
            return strResponse.size() == static_cast<size_t>(m_nContentLength);
        }
        // No positive length was given, so the body runs until the peer closes and this step never
        // reports the end itself.
        AppendBody(available);
        return false;
    }
    return false;
}

} // namespace orv
