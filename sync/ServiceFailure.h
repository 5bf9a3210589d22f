#pragma once

#include <cstdint>
#include <string>

/// What went wrong in a web-service call, as far as the client could tell,
/// in plain data: the words are chosen where the failure is shown.
struct ServiceFailure
{
    enum class Kind
    {
        None,
        /// Nothing listens at the address (connection refused).
        Refused,
        /// The server's name does not resolve.
        NameNotFound,
        /// No connection, or no answer, within the time allowed.
        TimedOut,
        /// The network could not reach the server (unreachable, reset).
        NoRoute,
        /// The connection closed before any answer came.
        ClosedWithoutAnswer,
        /// The secure (https) connection could not be set up.
        SecureConnection,
        /// The server answered with an HTTP error status.
        HttpError,
        /// The server refused the request as too large (HTTP 413).
        RequestTooLarge,
        /// The answer is not a web-service message (a web page, plain text,
        /// not even HTTP).
        NotWebService,
        /// A web-service message, but not the answer of the operation called.
        WrongAnswer,
        /// The answer is larger than the client accepts.
        AnswerTooLarge,
        /// The service answered with a fault of its own (wrong password...).
        ServiceFault,
        /// The call was cut on request.
        Cancelled,
        /// Anything else; detail says what.
        Other,
    };

    Kind kind = Kind::None;
    /// The base address the call went to, and the host part of it.
    std::string address;
    std::string host;
    /// HTTP status and the reason phrase of the status line (0 and "" when
    /// no status line came).
    int httpStatus = 0;
    std::string httpReason;
    /// The Content-Type of the answer ("" when none came).
    std::string contentType;
    /// The service's own fault text (ServiceFault).
    std::string fault;
    /// RequestTooLarge: the server's limit in bytes, 0 when it did not say;
    /// AnswerTooLarge: the client's own limit.
    std::uint64_t limitBytes = 0;
    /// The size of the request as announced to the server (0 when unknown).
    std::uint64_t requestBytes = 0;
    /// The runtime's or the system's own text, English, for the curious.
    std::string detail;

    explicit operator bool() const { return kind != Kind::None; }
};
