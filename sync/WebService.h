#pragma once

#include "sync/ServiceFailure.h"
#include "sync/ServiceMessages.h"

#include <string>

/// How the server treated the connection of the last call.
enum class ConnectionUse
{
    Unknown, ///< failed, or not a connection of its own
    Kept,    ///< the connection stayed open for the next call
    Closed,  ///< the server closed it after its answer (said so, or was found closed)
};

/// The four operations of the note web service. Every call returns 0 on
/// success or the SOAP runtime's non-zero error code; outputs are written
/// only on success. All text is UTF-8.
class WebService
{
public:
    virtual ~WebService() = default;

    virtual int GetVerApi(const std::string& version, std::string& result) = 0;
    virtual int GetList(const std::string& login, const std::string& password, const std::string& extra,
                        ListAnswer& answer) = 0;
    virtual int GetNote(const std::string& login, const std::string& password, const std::string& id,
                        const std::string& extra, NoteAnswer& answer) = 0;
    virtual int SetNote(const NoteUpload& note, std::string& extra) = 0;

    /// Readable reason of the last failed call ("" after a success).
    virtual std::string GetLastError() const = 0;
    /// The server's own fault text when the last call failed with a SOAP
    /// Fault ("Wrong login or password"); "" otherwise.
    virtual std::string GetLastFault() const { return std::string(); }
    /// What went wrong in the last failed call (kind None after a success).
    /// Services that cannot tell more report their fault text, or the error
    /// text as Other.
    virtual ServiceFailure GetLastFailure() const
    {
        ServiceFailure failure;
        failure.fault = GetLastFault();
        failure.detail = GetLastError();
        if (!failure.fault.empty())
            failure.kind = ServiceFailure::Kind::ServiceFault;
        else if (!failure.detail.empty())
            failure.kind = ServiceFailure::Kind::Other;
        return failure;
    }

    /// May be called from another thread: makes the call in progress (and
    /// any later one until ClearAbort) fail soon instead of waiting for its
    /// time-outs.
    virtual void Abort() {}
    virtual void ClearAbort() {}

    /// Whether the server kept the last successful call's connection.
    virtual ConnectionUse LastConnection() const { return ConnectionUse::Unknown; }
    /// Closes a connection kept open for later calls, so the server holds
    /// nothing for this client; the next call opens a new one.
    virtual void CloseConnection() {}
};
