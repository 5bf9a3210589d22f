// The one source file that sees the generated serializers and the namespace map.
#include "sync/ServiceClient.h"

#include "sync/WireText.h"

#include "soapH.h"
// The namespace table needs the generated declarations above it.
#include "quorvel.nsmap"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <mutex>

#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kCaPath = "/etc/ssl/certs";

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

/// gSOAP takes negative socket time-outs as microseconds.
int ToSoapTimeout(int ms)
{
    if (ms <= 0)
        ms = 1;
    return -ms * 1000;
}

/// The whole-transfer bound is honoured only in whole seconds (a negative
/// value is ignored by the runtime): round up.
int ToTransferSeconds(int ms)
{
    return ms <= 1000 ? 1 : (ms + 999) / 1000;
}

/// The generated receivers accept a response element of any name in any
/// namespace; this one insists on the operation's own, in "urn:quorvel".
/// bodyReached tells a message of the wrong operation from no message at all.
template <class Response>
int ReceiveResponse(struct soap* soap, const char* tag, Response& out,
                    Response* (*get)(struct soap*, Response*, const char*, const char*), bool& bodyReached)
{
    if (soap_begin_recv(soap) || soap_envelope_begin_in(soap) || soap_recv_header(soap)
        || soap_body_begin_in(soap))
        return soap_closesock(soap);
    bodyReached = true;
    if (soap_recv_fault(soap, 1))
        return soap->error;
    Response* response = get(soap, &out, tag, nullptr);
    if (!response || soap->error)
    {
        const int rc = soap_recv_fault(soap, 0);
        return rc != SOAP_OK ? rc : SOAP_TAG_MISMATCH;
    }
    if (soap_body_end_in(soap) || soap_envelope_end_in(soap) || soap_end_recv(soap))
        return soap_closesock(soap);
    return soap_closesock(soap);
}

/// The runtime's own header writer, wrapped so the request does not offer
/// compression: the contract uses none, and a compressed reply would slip
/// past the size bound while it expands.
int (*g_writeHeader)(struct soap*, const char*, const char*) = nullptr;

int WriteHeaderWithoutCompression(struct soap* soap, const char* key, const char* value)
{
    if (key && std::string(key) == "Accept-Encoding")
        return SOAP_OK;
    return g_writeHeader(soap, key, value);
}

/// The runtime's own header reader, wrapped so no length or format from a
/// reply reaches an allocation unchecked. The runtime matches header names
/// loosely ('-' in its own names stands for any character, so
/// "Content+Length" counts as the length) and reads the length as unsigned:
/// "-452" would become a huge allocation before any byte of the body is read.
int (*g_parseHeader)(struct soap*, const char*, const char*) = nullptr;

bool IsAcceptableLength(const char* value, std::uint64_t maxBytes)
{
    while (*value == ' ' || *value == '\t')
        ++value;
    std::uint64_t length = 0;
    const char* digit = value;
    for (; *digit >= '0' && *digit <= '9'; ++digit)
    {
        const auto next = static_cast<std::uint64_t>(*digit - '0');
        if (next > maxBytes || length > (maxBytes - next) / 10)
            return false;
        length = length * 10 + next;
    }
    if (digit == value)
        return false;
    while (*digit == ' ' || *digit == '\t')
        ++digit;
    return *digit == '\0';
}

bool ValueStartsWith(const char* value, const char* prefix)
{
    while (*value == ' ' || *value == '\t')
        ++value;
    return strncasecmp(value, prefix, std::strlen(prefix)) == 0;
}

/// The contract's replies are plain XML: attachments (DIME, MIME) carry
/// their own sizes that the runtime allocates up front, and an encoded body
/// would expand past the size bound.
bool IsAcceptableFormat(const char* key, const char* value)
{
    if (soap_tag_cmp(key, "Content-Type") == 0)
        return !ValueStartsWith(value, "application/dime") && !ValueStartsWith(value, "multipart/");
    if (soap_tag_cmp(key, "Content-Encoding") == 0)
        return ValueStartsWith(value, "identity");
    if (soap_tag_cmp(key, "Transfer-Encoding") == 0)
        return ValueStartsWith(value, "chunked") || ValueStartsWith(value, "identity");
    return true;
}

int ParseHeaderWithCheckedLength(struct soap* soap, const char* key, const char* value)
{
    if (!key || !value)
        return g_parseHeader(soap, key, value);
    const std::uint64_t maxBytes =
        soap->recv_maxlength ? soap->recv_maxlength : std::numeric_limits<std::uint64_t>::max();
    if (soap_tag_cmp(key, "Content-Length") == 0 && !IsAcceptableLength(value, maxBytes))
        return soap->error = SOAP_LENGTH;
    if (!IsAcceptableFormat(key, value))
        return soap->error = SOAP_MIME_ERROR;
    const int rc = g_parseHeader(soap, key, value);
    // Whatever name the runtime took a length from, it must be within bounds.
    if (rc == SOAP_OK && soap->length > maxBytes)
        return soap->error = SOAP_LENGTH;
    return rc;
}

/// A reply part that is not UTF-8 would be stored in the notepad and then
/// shown empty (and saved back empty): refuse the whole reply instead.
bool AllUtf8(std::initializer_list<const std::string*> parts)
{
    return std::all_of(parts.begin(), parts.end(), [](const std::string* part) { return IsUtf8(*part); });
}

/// The host of a base address: "http://[::1]:8080/x" gives "::1".
std::string HostOf(const std::string& address)
{
    std::string::size_type start = address.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    if (start < address.size() && address[start] == '[')
    {
        const std::string::size_type end = address.find(']', start);
        if (end != std::string::npos)
            return address.substr(start + 1, end - start - 1);
    }
    const std::string::size_type end = address.find_first_of(":/?#", start);
    return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

/// "HTTP/1.1 500 Internal Server Error": the status and the reason phrase.
bool ReadStatusLine(const std::string& line, int& status, std::string& reason)
{
    if (!StartsWithNoCase(line, "HTTP/"))
        return false;
    const std::string::size_type space = line.find(' ');
    if (space == std::string::npos)
        return false;
    const char* digits = line.c_str() + space + 1;
    char* end = nullptr;
    const long code = std::strtol(digits, &end, 10);
    if (end != digits + 3 || code < 100 || code > 599)
        return false;
    status = static_cast<int>(code);
    reason = end;
    const std::string::size_type first = reason.find_first_not_of(" \t");
    reason = first == std::string::npos ? std::string() : reason.substr(first);
    // Only printable ASCII of it is shown.
    reason.erase(std::remove_if(reason.begin(), reason.end(), [](char c) { return c < 0x20 || c > 0x7e; }),
                 reason.end());
    return true;
}

/// Types a SOAP 1.1 or 1.2 message comes in; none given counts as one.
bool IsXmlType(const std::string& type)
{
    return type.empty() || StartsWithNoCase(type, "text/xml") || StartsWithNoCase(type, "application/xml")
           || StartsWithNoCase(type, "application/soap+xml");
}

ServiceFailure::Kind ConnectFailure(int errmode, int errnum)
{
    using Kind = ServiceFailure::Kind;
    // The runtime marks a failed name look-up with errmode 2, and a connect
    // time-out with no system error at all.
    if (errmode == 2)
        return Kind::NameNotFound;
    switch (errnum)
    {
    case ECONNREFUSED: return Kind::Refused;
    case 0:
    case ETIMEDOUT: return Kind::TimedOut;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN: return Kind::NoRoute;
    default: return Kind::Other;
    }
}

} // namespace

/// Replaces the runtime's socket callbacks: the request goes nowhere and the
/// reply comes from a buffer. The runtime still wants a valid descriptor to
/// believe it is connected, so an unconnected local socket stands in for one;
/// it is never read, written or closed by the runtime.
struct ServiceClient::MemoryTransport
{
    std::string reply;
    std::size_t position = 0;
    int placeholder = -1;

    ~MemoryTransport()
    {
        if (placeholder >= 0)
            ::close(placeholder);
    }

    static MemoryTransport& Of(struct soap* soap);

    static SOAP_SOCKET Open(struct soap* soap, const char*, const char*, int)
    {
        MemoryTransport& self = Of(soap);
        self.position = 0;
        return self.placeholder;
    }
    static int Close(struct soap*) { return SOAP_OK; }
    static int Send(struct soap*, const char*, std::size_t) { return SOAP_OK; }
    static std::size_t Receive(struct soap* soap, char* buffer, std::size_t size)
    {
        MemoryTransport& self = Of(soap);
        const std::size_t n = std::min(size, self.reply.size() - self.position);
        std::memcpy(buffer, self.reply.data() + self.position, n);
        self.position += n;
        return n;
    }
    static int Shutdown(struct soap*, SOAP_SOCKET, int) { return SOAP_OK; }
};

/// Knows the socket of the call in progress, so another thread can cut it
/// (Cancel of a run whose server stopped answering). The runtime's own open
/// and close go through here under one lock, so a cut never hits a
/// descriptor that was closed and reused meanwhile.
struct ServiceClient::SocketWatch
{
    std::mutex lock;
    SOAP_SOCKET socket = SOAP_INVALID_SOCKET;
    bool aborted = false;
    /// A connection was opened during the call in progress.
    bool opened = false;
    SOAP_SOCKET (*open)(struct soap*, const char*, const char*, int) = nullptr;
    int (*close)(struct soap*, SOAP_SOCKET) = nullptr;
    MemoryTransport* memory = nullptr;

    // What the call in progress has seen, to tell afterwards what went wrong.
    std::size_t (*recv)(struct soap*, char*, std::size_t) = nullptr;
    std::uint64_t received = 0;
    std::string statusLine;
    bool statusLineDone = false;
    bool timedOut = false;
    bool bodyReached = false;
    bool lengthRefused = false;
    std::string contentType;
    std::uint64_t announcedLimit = 0;
    std::uint64_t requestBytes = 0;
    std::chrono::steady_clock::time_point transferDeadline;

    static SocketWatch& Of(struct soap* soap) { return *static_cast<SocketWatch*>(soap->user); }

    void BeginCall(int transferMs)
    {
        received = 0;
        statusLine.clear();
        statusLineDone = false;
        timedOut = false;
        bodyReached = false;
        lengthRefused = false;
        contentType.clear();
        announcedLimit = 0;
        requestBytes = 0;
        transferDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(transferMs);
    }

    /// The runtime reads nothing (0) on a close, an error and a time-out
    /// alike: a socket with nothing to read and no close pending was waited
    /// on in vain.
    static std::size_t Receive(struct soap* soap, char* buffer, std::size_t size)
    {
        SocketWatch& self = Of(soap);
        const std::size_t n = self.recv(soap, buffer, size);
        if (n == 0)
        {
            if (!self.memory && soap_valid_socket(soap->socket))
            {
                pollfd waiting{soap->socket, POLLIN, 0};
                self.timedOut =
                    ::poll(&waiting, 1, 0) == 0 || std::chrono::steady_clock::now() >= self.transferDeadline;
            }
            return 0;
        }
        self.received += n;
        for (std::size_t i = 0; i < n && !self.statusLineDone; ++i)
        {
            if (buffer[i] == '\r' || buffer[i] == '\n' || self.statusLine.size() >= 200)
                self.statusLineDone = true;
            else
                self.statusLine += buffer[i];
        }
        return n;
    }

    static int WriteHeader(struct soap* soap, const char* key, const char* value)
    {
        if (key && value && strcasecmp(key, "Content-Length") == 0)
            Of(soap).requestBytes = std::strtoull(value, nullptr, 10);
        return WriteHeaderWithoutCompression(soap, key, value);
    }

    static int ParseHeader(struct soap* soap, const char* key, const char* value)
    {
        SocketWatch& self = Of(soap);
        if (key && value)
        {
            if (strcasecmp(key, "Content-Type") == 0)
                self.contentType.assign(value, std::min<std::size_t>(std::strlen(value), 200));
            else if (strcasecmp(key, kMaxRequestHeader) == 0
                     && IsAcceptableLength(value, std::numeric_limits<std::uint64_t>::max() / 10))
                self.announcedLimit = std::strtoull(value, nullptr, 10);
        }
        const int rc = ParseHeaderWithCheckedLength(soap, key, value);
        if (rc == SOAP_LENGTH)
            self.lengthRefused = true;
        return rc;
    }

    static SOAP_SOCKET Open(struct soap* soap, const char* endpoint, const char* host, int port)
    {
        SocketWatch& self = Of(soap);
        {
            std::lock_guard<std::mutex> hold(self.lock);
            if (self.aborted)
            {
                soap->error = SOAP_TCP_ERROR;
                return SOAP_INVALID_SOCKET;
            }
        }
        const SOAP_SOCKET socket = self.open(soap, endpoint, host, port);
        std::lock_guard<std::mutex> hold(self.lock);
        self.socket = socket;
        self.opened = true;
        if (self.aborted && soap_valid_socket(socket))
            ::shutdown(socket, SHUT_RDWR);
        return socket;
    }

    static int Close(struct soap* soap, SOAP_SOCKET socket)
    {
        SocketWatch& self = Of(soap);
        std::lock_guard<std::mutex> hold(self.lock);
        if (socket == self.socket)
            self.socket = SOAP_INVALID_SOCKET;
        return self.close(soap, socket);
    }

    void Cut()
    {
        std::lock_guard<std::mutex> hold(lock);
        aborted = true;
        if (soap_valid_socket(socket) && !memory)
            ::shutdown(socket, SHUT_RDWR);
    }
};

ServiceClient::MemoryTransport& ServiceClient::MemoryTransport::Of(struct soap* soap)
{
    return *SocketWatch::Of(soap).memory;
}

ServiceClient::ServiceClient(const std::string& baseUrl, const ServiceLimits& limits)
    : m_baseUrl(baseUrl), m_limits(limits), m_watch(std::make_unique<SocketWatch>())
{
    // Text goes to and from the runtime as UTF-8 untouched; one connection
    // serves many calls where the server keeps it open.
    m_soap = soap_new1(SOAP_C_UTFSTRING | SOAP_IO_KEEPALIVE);
    if (!m_soap)
    {
        m_setupError = SOAP_EOM;
        m_setupErrorText = "Out of memory";
        return;
    }
    soap_set_namespaces(m_soap, namespaces);
    m_soap->socket_flags = MSG_NOSIGNAL;
    g_writeHeader = m_soap->fposthdr;
    m_soap->fposthdr = SocketWatch::WriteHeader;
    g_parseHeader = m_soap->fparsehdr;
    m_soap->fparsehdr = SocketWatch::ParseHeader;
    m_soap->user = m_watch.get();
    m_watch->open = m_soap->fopen;
    m_watch->close = m_soap->fclosesocket;
    m_watch->recv = m_soap->frecv;
    m_soap->fopen = SocketWatch::Open;
    m_soap->fclosesocket = SocketWatch::Close;
    m_soap->frecv = SocketWatch::Receive;
    if (StartsWithNoCase(m_baseUrl, "https://"))
    {
        static std::once_flag sslInit;
        std::call_once(sslInit, [] { soap_ssl_init(); });
        if (soap_ssl_client_context(m_soap, SOAP_SSL_DEFAULT, nullptr, nullptr, nullptr, kCaPath, nullptr))
        {
            m_setupError = m_soap->error;
            char text[1024] = {};
            soap_sprint_fault(m_soap, text, sizeof text);
            m_setupErrorText = text;
        }
    }
}

ServiceClient::~ServiceClient()
{
    if (!m_soap)
        return;
    soap_destroy(m_soap);
    soap_end(m_soap);
    if (m_memory)
        m_soap->socket = SOAP_INVALID_SOCKET; // the placeholder is ours to close
    soap_free(m_soap);
}

void ServiceClient::ReadRepliesFromMemory(const std::string& reply)
{
    if (!m_soap)
        return;
    if (!m_memory)
    {
        m_memory = std::make_unique<MemoryTransport>();
        m_memory->placeholder = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_memory->placeholder < 0)
        {
            m_setupError = SOAP_TCP_ERROR;
            m_setupErrorText = "No socket for the in-memory transport";
        }
        m_watch->memory = m_memory.get();
        m_soap->fopen = MemoryTransport::Open;
        m_soap->fclose = MemoryTransport::Close;
        m_soap->fsend = MemoryTransport::Send;
        m_watch->recv = MemoryTransport::Receive;
        m_soap->fshutdownsocket = MemoryTransport::Shutdown;
    }
    // Every call reads the reply from its start: no kept connection.
    soap_clr_imode(m_soap, SOAP_IO_KEEPALIVE);
    soap_clr_omode(m_soap, SOAP_IO_KEEPALIVE);
    m_memory->reply = reply;
    m_memory->position = 0;
}

void ServiceClient::Abort()
{
    m_watch->Cut();
}

void ServiceClient::ClearAbort()
{
    std::lock_guard<std::mutex> hold(m_watch->lock);
    m_watch->aborted = false;
}

void ServiceClient::CloseConnection()
{
    if (m_soap && !m_memory && soap_valid_socket(m_soap->socket))
        soap_force_closesock(m_soap);
}

void ServiceClient::NoteConnectionUse()
{
    if (m_memory)
        return;
    // The runtime closes the socket after an answer that says
    // "Connection: close", and opens a new one when it finds the kept one
    // closed by the server since the last answer.
    const bool closedAfterAnswer = !soap_valid_socket(m_soap->socket);
    const bool foundClosed = m_hadConnection && m_watch->opened;
    m_lastConnection = closedAfterAnswer || foundClosed ? ConnectionUse::Closed : ConnectionUse::Kept;
}

int ServiceClient::Prepare()
{
    m_lastFault.clear();
    m_lastFailure = ServiceFailure();
    if (m_setupError)
    {
        m_lastError = m_setupErrorText;
        m_lastFailure.kind = m_setupError == SOAP_SSL_ERROR ? ServiceFailure::Kind::SecureConnection
                                                            : ServiceFailure::Kind::Other;
        m_lastFailure.address = m_baseUrl;
        m_lastFailure.host = HostOf(m_baseUrl);
        m_lastFailure.detail = m_lastError;
        return m_setupError;
    }
    m_soap->connect_timeout = ToSoapTimeout(m_limits.connectMs);
    m_soap->send_timeout = ToSoapTimeout(m_limits.sendMs);
    m_soap->recv_timeout = ToSoapTimeout(m_limits.receiveMs);
    m_soap->transfer_timeout = ToTransferSeconds(m_limits.transferMs);
    m_soap->recv_maxlength = m_limits.maxResponseBytes;
    m_lastConnection = ConnectionUse::Unknown;
    m_hadConnection = soap_valid_socket(m_soap->socket);
    {
        std::lock_guard<std::mutex> hold(m_watch->lock);
        m_watch->opened = false;
    }
    m_soap->errnum = 0;
    m_soap->errmode = 0;
    m_watch->BeginCall(m_limits.transferMs);
    return 0;
}

int ServiceClient::Finish(int rc)
{
    if (rc == SOAP_OK && m_soap->error != SOAP_OK)
        rc = m_soap->error;
    if (rc != SOAP_OK)
    {
        char text[1024] = {};
        soap_sprint_fault(m_soap, text, sizeof text);
        m_lastError = text;
        if (m_lastError.empty())
            m_lastError = "SOAP error " + std::to_string(rc);
        if (rc == SOAP_CLI_FAULT || rc == SOAP_SVR_FAULT || rc == SOAP_FAULT)
        {
            const char** fault = soap_faultstring(m_soap);
            if (fault && *fault && IsUtf8(*fault))
                m_lastFault = *fault;
        }
        m_lastFailure = Classify(rc);
        // A broken call may leave half a reply on a kept connection.
        if (!m_memory)
            soap_force_closesock(m_soap);
    }
    else
    {
        m_lastError.clear();
        NoteConnectionUse();
    }
    soap_destroy(m_soap);
    soap_end(m_soap);
    return rc;
}

ServiceFailure ServiceClient::Classify(int rc) const
{
    using Kind = ServiceFailure::Kind;
    const SocketWatch& seen = *m_watch;
    ServiceFailure failure;
    failure.address = m_baseUrl;
    failure.host = HostOf(m_baseUrl);
    failure.detail = m_lastError;
    failure.requestBytes = seen.requestBytes;
    failure.contentType = seen.contentType;
    const bool http = ReadStatusLine(seen.statusLine, failure.httpStatus, failure.httpReason);
    const bool httpError = http && (failure.httpStatus < 200 || failure.httpStatus > 299);
    bool aborted = false;
    {
        std::lock_guard<std::mutex> hold(m_watch->lock);
        aborted = m_watch->aborted;
    }

    if (aborted)
        failure.kind = Kind::Cancelled;
    else if (rc == SOAP_SSL_ERROR)
        failure.kind = Kind::SecureConnection;
    else if (rc == SOAP_TCP_ERROR && seen.received == 0)
        failure.kind = ConnectFailure(m_soap->errmode, m_soap->errnum);
    else if (rc == SOAP_EOF || rc == SOAP_TCP_ERROR)
    {
        // Cut short: by a time-out, by the peer, or after bytes that were
        // no HTTP at all.
        if (seen.timedOut)
            failure.kind = Kind::TimedOut;
        else if (seen.received > 0 && !http)
            failure.kind = Kind::NotWebService;
        else
            failure.kind = m_soap->errnum == ENETUNREACH || m_soap->errnum == EHOSTUNREACH
                               ? Kind::NoRoute
                               : Kind::ClosedWithoutAnswer;
    }
    else if (rc == SOAP_CLI_FAULT || rc == SOAP_SVR_FAULT || rc == SOAP_FAULT)
    {
        failure.kind = Kind::ServiceFault;
        failure.fault = m_lastFault;
    }
    else if (httpError && failure.httpStatus == 413)
    {
        failure.kind = Kind::RequestTooLarge;
        failure.limitBytes = seen.announcedLimit;
    }
    else if (httpError)
        failure.kind = Kind::HttpError;
    else if (seen.lengthRefused
             || ((rc == SOAP_EOM || rc == SOAP_LENGTH) && seen.received >= m_limits.maxResponseBytes))
    {
        failure.kind = Kind::AnswerTooLarge;
        failure.limitBytes = m_limits.maxResponseBytes;
    }
    // A message whose body holds no answer of this operation: the runtime
    // calls it a tag mismatch, or falls back on the HTTP status.
    else if ((rc == SOAP_TAG_MISMATCH || (rc >= 100 && rc < 600)) && seen.bodyReached
             && IsXmlType(seen.contentType))
        failure.kind = Kind::WrongAnswer;
    else if (!http || !IsXmlType(seen.contentType) || soap_xml_error_check(rc) || soap_mime_error_check(rc)
             || soap_dime_error_check(rc) || rc == SOAP_VERSIONMISMATCH || (rc >= 100 && rc < 600))
        failure.kind = Kind::NotWebService;
    else
        failure.kind = Kind::Other;
    return failure;
}

int ServiceClient::CheckReply(int rc, std::initializer_list<const std::string*> parts)
{
    if (rc != SOAP_OK || AllUtf8(parts))
        return rc;
    m_lastError = "The reply is not valid UTF-8";
    m_lastFailure = ServiceFailure();
    m_lastFailure.kind = ServiceFailure::Kind::NotWebService;
    m_lastFailure.address = m_baseUrl;
    m_lastFailure.host = HostOf(m_baseUrl);
    m_lastFailure.detail = m_lastError;
    return SOAP_UTF_ERROR;
}

int ServiceClient::GetVerApi(const std::string& version, std::string& result)
{
    if (const int rc = Prepare())
        return rc;
    const std::string endpoint = m_baseUrl + "/api/get_ver_api";
    ns1__getVerApiResponse response;
    int rc = soap_send_ns1__getVerApi(m_soap, endpoint.c_str(), nullptr, WithoutXmlControlChars(version));
    if (rc == SOAP_OK)
        rc = ReceiveResponse(m_soap, "ns1:getVerApiResponse", response, soap_get_ns1__getVerApiResponse,
                             m_watch->bodyReached);
    rc = CheckReply(Finish(rc), {&response.result});
    if (rc == SOAP_OK)
        result = response.result;
    return rc;
}

int ServiceClient::GetList(const std::string& login, const std::string& password, const std::string& extra,
                           ListAnswer& answer)
{
    if (const int rc = Prepare())
        return rc;
    const std::string endpoint = m_baseUrl + "/api/get_list";
    ns1__getListResponse response;
    int rc = soap_send_ns1__getList(m_soap, endpoint.c_str(), nullptr, WithoutXmlControlChars(login),
                                    WithoutXmlControlChars(password), WithoutXmlControlChars(extra));
    if (rc == SOAP_OK)
        rc = ReceiveResponse(m_soap, "ns1:getListResponse", response, soap_get_ns1__getListResponse,
                             m_watch->bodyReached);
    rc = CheckReply(Finish(rc), {&response.result, &response.extra1});
    if (rc == SOAP_OK)
    {
        answer.result = response.result;
        answer.extra1 = response.extra1;
    }
    return rc;
}

int ServiceClient::GetNote(const std::string& login, const std::string& password, const std::string& id,
                           const std::string& extra, NoteAnswer& answer)
{
    if (const int rc = Prepare())
        return rc;
    const std::string endpoint = m_baseUrl + "/api/get_note";
    ns1__getNoteResponse response;
    int rc = soap_send_ns1__getNote(m_soap, endpoint.c_str(), nullptr, WithoutXmlControlChars(login),
                                    WithoutXmlControlChars(password), WithoutXmlControlChars(id),
                                    WithoutXmlControlChars(extra));
    if (rc == SOAP_OK)
        rc = ReceiveResponse(m_soap, "ns1:getNoteResponse", response, soap_get_ns1__getNoteResponse,
                             m_watch->bodyReached);
    rc = CheckReply(Finish(rc),
                    {&response.title, &response.content, &response.cat, &response.date, &response.extra1});
    if (rc == SOAP_OK)
    {
        answer.title = response.title;
        answer.content = response.content;
        answer.cat = response.cat;
        answer.date = response.date;
        answer.extra1 = response.extra1;
    }
    return rc;
}

int ServiceClient::SetNote(const NoteUpload& note, std::string& extra)
{
    if (const int rc = Prepare())
        return rc;
    const std::string endpoint = m_baseUrl + "/api/set_note";
    ns1__setNoteResponse response;
    int rc = soap_send_ns1__setNote(m_soap, endpoint.c_str(), nullptr, WithoutXmlControlChars(note.login),
                                    WithoutXmlControlChars(note.password), WithoutXmlControlChars(note.id),
                                    WithoutXmlControlChars(note.deleted), WithoutXmlControlChars(note.title),
                                    WithoutXmlControlChars(note.content), WithoutXmlControlChars(note.cat),
                                    WithoutXmlControlChars(note.date), WithoutXmlControlChars(note.extra1));
    if (rc == SOAP_OK)
        rc = ReceiveResponse(m_soap, "ns1:setNoteResponse", response, soap_get_ns1__setNoteResponse,
                             m_watch->bodyReached);
    rc = CheckReply(Finish(rc), {&response.extra});
    if (rc == SOAP_OK)
        extra = response.extra;
    return rc;
}
