#pragma once

#include "sync/ServiceLimits.h"
#include "sync/WebService.h"

#include <initializer_list>
#include <memory>
#include <string>

struct soap;

/// The note web service over SOAP. One runtime context per object, created
/// once and reused; every call leaves it clean. The endpoint of a call is the
/// base address followed by the operation's path. "http://" and "https://"
/// base addresses work; https peers are checked against the system's
/// certificate store. The connection is kept open between calls when the
/// server allows it.
class ServiceClient : public WebService
{
public:
    explicit ServiceClient(const std::string& baseUrl, const ServiceLimits& limits = ServiceLimits());
    ~ServiceClient() override;
    ServiceClient(const ServiceClient&) = delete;
    ServiceClient& operator=(const ServiceClient&) = delete;

    int GetVerApi(const std::string& version, std::string& result) override;
    int GetList(const std::string& login, const std::string& password, const std::string& extra,
                ListAnswer& answer) override;
    int GetNote(const std::string& login, const std::string& password, const std::string& id,
                const std::string& extra, NoteAnswer& answer) override;
    int SetNote(const NoteUpload& note, std::string& extra) override;
    std::string GetLastError() const override { return m_lastError; }
    std::string GetLastFault() const override { return m_lastFault; }
    ServiceFailure GetLastFailure() const override { return m_lastFailure; }
    void Abort() override;
    void ClearAbort() override;
    ConnectionUse LastConnection() const override { return m_lastConnection; }
    void CloseConnection() override;

    const std::string& BaseUrl() const { return m_baseUrl; }

    /// Test seam (fuzzing, canned replies without sockets): from now on no
    /// connection is made, requests are discarded, and every call reads these
    /// bytes (status line, headers, body) as the server's whole reply.
    void ReadRepliesFromMemory(const std::string& reply);

private:
    /// Applies limits before a call; 0 or the error that stops every call.
    int Prepare();
    /// Records the outcome of a call and frees what it allocated.
    int Finish(int rc);
    /// Judges from a successful call whether the server keeps connections.
    void NoteConnectionUse();
    /// What the runtime's state after a failed call says went wrong.
    ServiceFailure Classify(int rc) const;
    /// rc, or SOAP_UTF_ERROR when a part of a good reply is not UTF-8.
    int CheckReply(int rc, std::initializer_list<const std::string*> parts);

    struct MemoryTransport;
    struct SocketWatch;

    struct soap* m_soap = nullptr;
    std::unique_ptr<MemoryTransport> m_memory;
    std::string m_baseUrl;
    ServiceLimits m_limits;
    int m_setupError = 0;
    std::string m_setupErrorText;
    std::string m_lastError;
    std::string m_lastFault;
    ServiceFailure m_lastFailure;
    std::unique_ptr<SocketWatch> m_watch;
    /// A connection kept from an earlier call was open when this call began.
    bool m_hadConnection = false;
    ConnectionUse m_lastConnection = ConnectionUse::Unknown;
};
