// The one source file of the server that sees the generated skeleton and the
// namespace map.
#include "tools/syncd/SyncServer.h"

#include "sync/ServiceMessages.h"
#include "tools/syncd/RequestLog.h"
#include "tools/syncd/SyncService.h"

#include "soapH.h"
// The namespace table needs the generated declarations above it.
#include "quorvel.nsmap"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

/// What a worker knows about the connection it serves; the SOAP copy's user data.
struct Connection
{
    SyncService* service = nullptr;
    int (*parseHeaders)(struct soap*) = nullptr;
    std::size_t (*receive)(struct soap*, char*, std::size_t) = nullptr;
    std::string peer;
    /// A request began arriving (its HTTP header was read).
    bool begun = false;
    /// The request was answered 413: larger than the limit.
    bool refused = false;
    /// How long a refused request's body may still be read, and whether the
    /// server is stopping meanwhile; no reading for a request from memory.
    int drainSeconds = 0;
    std::function<bool()> stopping;
    bool fromNetwork = true;
    RequestRecord record;
    Clock::time_point start;
};

Connection& ConnectionOf(struct soap* soap)
{
    return *static_cast<Connection*>(soap->user);
}

std::string TooLargeText(std::uint64_t limit)
{
    return "Request too large: this server accepts at most " + std::to_string(limit) + " bytes";
}

/// Reads and drops what the client still sends, until it closes, the time is
/// up or the server stops. A client busy sending a large body reads the
/// answer only once it is done; closing under it would reset the connection
/// and lose the answer on the way.
void DrainRequest(struct soap* soap, const Connection& connection)
{
    if (!connection.fromNetwork || !soap_valid_socket(soap->socket))
        return;
    ::shutdown(soap->socket, SHUT_WR);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(connection.drainSeconds);
    char buffer[64 * 1024];
    while (Clock::now() < deadline && !connection.stopping())
    {
        pollfd waiting{soap->socket, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, 200);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready > 0 && ::recv(soap->socket, buffer, sizeof buffer, 0) <= 0)
            return;
    }
}

/// Answers HTTP 413 with the limit in a header of its own, for clients that
/// want to tell it, and in a line of text for a person: plain HTTP, no SOAP
/// fault, written before the runtime would close the connection unanswered.
void RefuseTooLarge(struct soap* soap)
{
    Connection& connection = ConnectionOf(soap);
    if (connection.refused)
        return;
    connection.refused = true;
    const std::uint64_t limit = soap->recv_maxlength;
    const std::string body = TooLargeText(limit) + "\n";
    const std::string reply =
        "HTTP/1.1 413 Content Too Large\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n"
        "Content-Length: "
        + std::to_string(body.size()) + "\r\n" + kMaxRequestHeader + ": " + std::to_string(limit)
        + "\r\nConnection: close\r\n\r\n" + body;
    soap->fsend(soap, reply.data(), reply.size());
    DrainRequest(soap, connection);
}

/// Times a request from the end of its HTTP header, not from the wait before it.
int ParseHeadersAndStartClock(struct soap* soap)
{
    Connection& connection = ConnectionOf(soap);
    const int rc = connection.parseHeaders(soap);
    connection.start = Clock::now();
    connection.begun = true;
    // The runtime counts the bytes as they come; refuse an announced excess
    // before the first byte of the body instead of waiting for it.
    if (rc == SOAP_OK && soap->recv_maxlength > 0 && soap->length > soap->recv_maxlength)
    {
        RefuseTooLarge(soap);
        return soap->error = SOAP_STOP;
    }
    return rc;
}

/// Reads never past the limit: the runtime would give up on a request whose
/// bytes exceed it by closing the connection unanswered, and one read can
/// bring a whole small request before its header says its length. A request
/// that needs more (a body sent without a length) is refused there.
std::size_t ReceiveWithinLimit(struct soap* soap, char* buffer, std::size_t size)
{
    Connection& connection = ConnectionOf(soap);
    if (soap->recv_maxlength > 0)
    {
        if (soap->count >= soap->recv_maxlength)
        {
            RefuseTooLarge(soap);
            return 0;
        }
        size = static_cast<std::size_t>(std::min<ULONG64>(size, soap->recv_maxlength - soap->count));
    }
    return connection.receive(soap, buffer, size);
}

std::string PeerAddress(const struct soap* soap)
{
    // gSOAP fills host with the numeric address of the accepted peer.
    return soap->host[0] ? std::string(soap->host) : std::string("-");
}

/// The client a trusted proxy names: the last X-Forwarded-For entry, which the
/// proxy itself added. Only address characters are kept.
std::string ForwardedAddress(const char* header)
{
    std::string text = header ? header : "";
    const std::string::size_type comma = text.rfind(',');
    if (comma != std::string::npos)
        text = text.substr(comma + 1);
    std::string address;
    for (char c : text)
    {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '.'
            || c == ':')
            address += c;
    }
    return address.substr(0, 45);
}

std::string FaultText(struct soap* soap)
{
    const char** text = soap_faultstring(soap);
    return text && *text ? std::string(*text) : "error " + std::to_string(soap->error);
}

void Log(RequestLog& log, Connection& connection, struct soap* soap)
{
    RequestRecord& record = connection.record;
    if (record.result.empty())
        record.result = soap->error == SOAP_OK ? std::string("ok") : FaultText(soap);
    record.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - connection.start).count();
    log.Write(record);
}

} // namespace

SyncServer::SyncServer(SyncService& service, const ServerLimits& limits, RequestLog& log)
    : m_service(service), m_limits(limits), m_log(log)
{
    m_soap = soap_new1(SOAP_C_UTFSTRING | SOAP_IO_KEEPALIVE);
    if (!m_soap)
        return;
    soap_set_namespaces(m_soap, namespaces);
    m_soap->bind_flags = SO_REUSEADDR;
    m_soap->socket_flags = MSG_NOSIGNAL;
    // Short accept waits so a stop request is seen quickly. The copies made for
    // the workers inherit the per-connection bounds.
    m_soap->accept_timeout = -200000;
    m_soap->recv_timeout = m_limits.idleSeconds;
    m_soap->send_timeout = m_limits.idleSeconds;
    m_soap->transfer_timeout = m_limits.transferSeconds;
    m_soap->recv_maxlength = m_limits.maxRequestBytes;
    m_soap->max_keep_alive = m_limits.keepAliveRequests;
}

SyncServer::~SyncServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    for (struct soap* waiting : m_queue)
    {
        soap_force_closesock(waiting);
        soap_free(waiting);
    }
    if (!m_soap)
        return;
    soap_destroy(m_soap);
    soap_end(m_soap);
    soap_free(m_soap);
}

bool SyncServer::Listen(const std::string& address, int port)
{
    if (!m_soap)
    {
        m_error = "out of memory";
        return false;
    }
    if (!soap_valid_socket(soap_bind(m_soap, address.c_str(), port, 128)))
    {
        char text[1024] = {};
        soap_sprint_fault(m_soap, text, sizeof text);
        m_error = text;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    if (getsockname(m_soap->master, reinterpret_cast<sockaddr*>(&bound), &size) != 0)
    {
        m_error = "cannot read the bound port";
        return false;
    }
    if (bound.ss_family == AF_INET)
        m_port = ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    else if (bound.ss_family == AF_INET6)
        m_port = ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    return true;
}

void SyncServer::Run(const volatile std::sig_atomic_t& stop)
{
    for (int i = 0; i < m_limits.workers; ++i)
        m_workers.emplace_back([this] { Work(); });
    const std::size_t queueLimit = static_cast<std::size_t>(m_limits.queue > 0 ? m_limits.queue : 1);
    while (!stop)
    {
        {
            // Full queue: stop accepting; new clients wait in the listen backlog.
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_taken.wait_for(lock, std::chrono::milliseconds(200),
                                  [&] { return m_queue.size() < queueLimit; }))
                continue;
        }
        if (!soap_valid_socket(soap_accept(m_soap)))
            continue; // time-out, or interrupted by a signal: check the flag again
        struct soap* copy = soap_copy(m_soap);
        if (!copy)
        {
            soap_force_closesock(m_soap);
            continue;
        }
        m_soap->socket = SOAP_INVALID_SOCKET; // the copy owns the connection now
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(copy);
        }
        m_queued.notify_one();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
}

void SyncServer::Work()
{
    for (;;)
    {
        struct soap* copy = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            copy = m_queue.front();
            m_queue.pop_front();
        }
        m_taken.notify_one();
        Serve(copy);
        soap_destroy(copy);
        soap_end(copy);
        soap_force_closesock(copy);
        soap_free(copy);
    }
}

void SyncServer::Serve(struct soap* soap, bool fromNetwork)
{
    Connection connection;
    connection.service = &m_service;
    connection.peer = PeerAddress(soap);
    connection.parseHeaders = soap->fparse;
    connection.receive = soap->frecv;
    connection.fromNetwork = fromNetwork;
    connection.drainSeconds = m_limits.transferSeconds;
    connection.stopping = [this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopping;
    };
    connection.start = Clock::now();
    soap->user = &connection;
    soap->fparse = ParseHeadersAndStartClock;
    soap->frecv = ReceiveWithinLimit;

    // The request loop of the generated soap_serve, with a log line per request.
    soap->keep_alive = soap->max_keep_alive + 1;
    do
    {
        if (soap->keep_alive > 0 && soap->max_keep_alive > 0)
            soap->keep_alive--;
        connection.record = RequestRecord();
        connection.begun = false;
        connection.record.address = connection.peer;
        const bool begun = soap_begin_serve(soap) == SOAP_OK;
        if (!m_limits.trustedProxy.empty() && connection.peer == m_limits.trustedProxy && soap->proxy_from)
            connection.record.address = ForwardedAddress(soap->proxy_from);
        // Answered already; the connection ends with it.
        if (connection.refused)
        {
            connection.record.result = TooLargeText(m_limits.maxRequestBytes);
            Log(m_log, connection, soap);
            return;
        }
        if (!begun)
        {
            if (soap->error >= SOAP_STOP)
                continue;
            // A connection closed (or idle too long) between requests is not a request.
            if (soap->error != SOAP_EOF || connection.begun)
            {
                Log(m_log, connection, soap);
                soap_send_fault(soap);
            }
            return;
        }
        if (soap_serve_request(soap) != SOAP_OK && soap->error && soap->error < SOAP_STOP)
        {
            if (connection.refused)
                connection.record.result = TooLargeText(m_limits.maxRequestBytes);
            Log(m_log, connection, soap);
            if (!connection.refused)
                soap_send_fault(soap);
            return;
        }
        Log(m_log, connection, soap);
        soap_destroy(soap);
        soap_end(soap);
    } while (soap->keep_alive && !m_stopping);
}

int ns1__getVerApi(struct soap* soap, std::string version, std::string& result)
{
    Connection& connection = ConnectionOf(soap);
    connection.record.operation = "getVerApi";
    result = connection.service->VersionAnswer(version);
    return SOAP_OK;
}

int ns1__getList(struct soap* soap, std::string login, std::string password, std::string,
                 struct ns1__getListResponse& response)
{
    Connection& connection = ConnectionOf(soap);
    connection.record.operation = "getList";
    connection.record.login = login;
    ListAnswer answer;
    std::string fault;
    if (!connection.service->List(login, password, answer, fault, connection.record.address))
    {
        connection.record.result = fault;
        return soap_sender_fault(soap, fault.c_str(), nullptr);
    }
    response.result = answer.result;
    response.extra1 = answer.extra1;
    return SOAP_OK;
}

int ns1__getNote(struct soap* soap, std::string login, std::string password, std::string id, std::string,
                 struct ns1__getNoteResponse& response)
{
    Connection& connection = ConnectionOf(soap);
    connection.record.operation = "getNote";
    connection.record.login = login;
    NoteAnswer answer;
    std::string fault;
    if (!connection.service->Fetch(login, password, id, answer, fault, connection.record.address))
    {
        connection.record.result = fault;
        return soap_sender_fault(soap, fault.c_str(), nullptr);
    }
    response.title = answer.title;
    response.content = answer.content;
    response.cat = answer.cat;
    response.date = answer.date;
    response.extra1 = answer.extra1;
    return SOAP_OK;
}

int ns1__setNote(struct soap* soap, std::string login, std::string password, std::string id,
                 std::string deleted, std::string title, std::string content, std::string cat,
                 std::string date, std::string extra1, std::string& extra)
{
    Connection& connection = ConnectionOf(soap);
    connection.record.operation = "setNote";
    connection.record.login = login;
    NoteUpload note{login, password, id, deleted, title, content, cat, date, extra1};
    std::string fault;
    if (!connection.service->Store(note, fault, connection.record.address))
    {
        connection.record.result = fault;
        return soap_sender_fault(soap, fault.c_str(), nullptr);
    }
    extra.clear();
    return SOAP_OK;
}
