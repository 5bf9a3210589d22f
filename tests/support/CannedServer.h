#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A loopback HTTP peer for client tests: accepts connections on 127.0.0.1,
/// reads each request and answers with fixed bytes, exactly as given.
class CannedServer
{
public:
    enum class Mode
    {
        Reply,  ///< write the reply at once and close
        Silent, ///< read the request, then never answer
        Drip,   ///< write the reply one byte at a time, dripMs apart
        Greet,  ///< write the reply as the connection opens, before any request, and close
    };

    explicit CannedServer(std::string reply, Mode mode = Mode::Reply, int dripMs = 0);
    /// Answers the n-th connection with replies[n % size].
    explicit CannedServer(std::vector<std::string> replies, Mode mode = Mode::Reply, int dripMs = 0);
    ~CannedServer();
    CannedServer(const CannedServer&) = delete;
    CannedServer& operator=(const CannedServer&) = delete;

    int Port() const { return m_port; }
    std::string BaseUrl() const;
    /// Bytes of the last request received (headers and body).
    std::string LastRequest() const;
    int Connections() const { return m_connections; }
    /// Replies written whole with the sending side shut (Reply mode).
    int Answered() const { return m_answered; }

private:
    void Serve();
    void Answer(int client, const std::string& reply);

    std::vector<std::string> m_replies;
    Mode m_mode;
    int m_dripMs;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_answered{0};
    mutable std::mutex m_mutex;
    std::string m_lastRequest;
    std::thread m_thread;
};

/// An HTTP/1.1 response with the given status line ("200 OK") and body.
std::string HttpResponse(const std::string& status, const std::string& body,
                         const std::string& contentType = "text/xml; charset=utf-8");

/// A SOAP envelope around body content; SOAP 1.1 namespaces unless told.
std::string SoapEnvelope(const std::string& body,
                         const std::string& envelopeNs = "http://schemas.xmlsoap.org/soap/envelope/");
