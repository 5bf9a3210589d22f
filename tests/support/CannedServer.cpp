/*
 * Serves canned replies from one background thread, one connection at a time. The constructor
 * opens the listener and starts the thread; Serve accepts and picks the reply by connection
 * number, and Answer reads the request, stores it and then acts by mode. Waits for the socket are
 * cut into 20 ms polls so that m_stop is noticed soon. Tests read the counters as atomics and the
 * last request under m_mutex. The two free functions at the end build reply texts to feed it.
 */
#include "tests/support/CannedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace {

/// True once the headers and the Content-Length body have arrived.
bool RequestComplete(const std::string& data)
{
    // For "POST / HTTP/1.1", "Content-Length: 5" and the body "hello", the blank line is found at
    // 34, so the request is complete at 34 + 4 + 5 = 43 bytes. Without the header the length stays
    // 0 and the blank line ends the request.
    const std::string::size_type end = data.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    std::string::size_type length = 0;
    const std::string key = "content-length:";
    // Header names ignore case, so the search runs on a lower-case copy.
    std::string lower = data.substr(0, end);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string::size_type at = lower.find(key);
    if (at != std::string::npos)
        length = std::strtoul(lower.c_str() + at + key.size(), nullptr, 10);
    return data.size() >= end + 4 + length;
}

} // namespace

CannedServer::CannedServer(std::string reply, Mode mode, int dripMs)
    : CannedServer(std::vector<std::string>{std::move(reply)}, mode, dripMs)
{}

CannedServer::CannedServer(std::vector<std::string> replies, Mode mode, int dripMs)
    : m_replies(std::move(replies)), m_mode(mode), m_dripMs(dripMs)
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    // On failure the port stays 0 and no thread starts; the destructor copes with both. On success
    // the listener already queues connections, so a client may connect before the thread first
    // accepts.
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 8) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

CannedServer::~CannedServer()
{
    // The thread must be joined before the listener is closed, or it could poll a descriptor that
    // is closed or already reused.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
}

std::string CannedServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::string CannedServer::LastRequest() const
{
    // The serving thread may be storing a request meanwhile; the copy is made under the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastRequest;
}

void CannedServer::Serve()
{
    while (!m_stop)
    {
        pollfd listening{m_listener, POLLIN, 0};
        if (poll(&listening, 1, 20) <= 0)
            continue;
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // The old count is the index: with two replies, connections 0, 1 and 2 get replies 0, 1
        // and 0.
        const int index = m_connections++;
        Answer(client, m_replies[static_cast<std::size_t>(index) % m_replies.size()]);
        close(client);
    }
}

void CannedServer::Answer(int client, const std::string& reply)
{
    std::string request;
    char buffer[4096];
    // Greet mode skips the reading, so it stores an empty request. If the client hangs up early,
    // the part received is stored and the mode still runs.
    while (!m_stop && m_mode != Mode::Greet && !RequestComplete(request))
    {
        pollfd readable{client, POLLIN, 0};
        if (poll(&readable, 1, 20) <= 0)
            continue;
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    {
        // Stored before the first reply byte, so a client that has its answer can already look at
        // LastRequest.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastRequest = request;
    }
    switch (m_mode)
    {
    case Mode::Reply:
    case Mode::Greet:
    {
        std::size_t sent = 0;
        while (sent < reply.size() && !m_stop)
        {
            // The call may take only part of the data, hence the loop. MSG_NOSIGNAL turns a
            // vanished client into an error return instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        // Ends only the sending side: the client sees the end of the reply while this side can
        // still read.
        shutdown(client, SHUT_WR);
        ++m_answered;
        // Let the client read everything before the socket goes away.
        pollfd closing{client, POLLIN, 0};
        // Closing a socket with unread input can reset the connection and lose reply bytes, so
        // input is drained until the client closes. A quiet client is given 100 polls of 20 ms,
        // about 2 seconds.
        for (int i = 0; i < 100 && !m_stop; ++i)
        {
            if (poll(&closing, 1, 20) > 0 && recv(client, buffer, sizeof buffer, 0) <= 0)
                break;
        }
        break;
    }
    case Mode::Silent:
        // Holds the connection open until the client gives up or the server stops, so the client's
        // own timeout is what gets tested.
        while (!m_stop)
        {
            pollfd closing{client, POLLIN, 0};
            if (poll(&closing, 1, 20) > 0 && recv(client, buffer, sizeof buffer, 0) <= 0)
                break;
        }
        break;
    case Mode::Drip:
        // A reply of 100 bytes at 50 ms each takes about 5 seconds. The stop flag is checked
        // between bytes, so the destructor waits for one pause at most.
        for (std::size_t i = 0; i < reply.size() && !m_stop; ++i)
        {
            if (send(client, reply.data() + i, 1, MSG_NOSIGNAL) != 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(m_dripMs));
        }
        break;
    }
}

std::string HttpResponse(const std::string& status, const std::string& body, const std::string& contentType)
{
    // The length is in bytes, not characters, as HTTP counts it.
    return "HTTP/1.1 " + status + "\r\n"
           "Content-Type: " + contentType + "\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n"
           "Connection: close\r\n"
           "\r\n" + body;
}

// The body goes in unescaped, so it must be well-formed XML; it may use the prefixes declared
// here. Only the envelope's own namespace changes with envelopeNs.
std::string SoapEnvelope(const std::string& body, const std::string& envelopeNs)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" + envelopeNs + "\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
           " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
           " xmlns:ns1=\"urn:quorvel\">"
           "<SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
