#pragma once

#include <cstdio>
#include <mutex>
#include <string>

/// What one request did, for the request log. Never holds a password or note text.
struct RequestRecord
{
    std::string address;
    std::string operation;
    std::string login;
    /// "ok" or the fault sent back.
    std::string result;
    double milliseconds = 0;
};

/// One line per request, written whole so lines of several workers never mix:
///   2026-12-14T11:42:00.123Z 127.0.0.1 getList login="ala" result="ok" ms=3.1
class RequestLog
{
public:
    /// Writes to the stream (not owned); nullptr keeps no log.
    explicit RequestLog(std::FILE* stream);

    void Write(const RequestRecord& record);

    /// The line for a record at the given UTC time text.
    static std::string Line(const std::string& time, const RequestRecord& record);
    /// Login or other client text made safe for one log line: quotes, backslashes
    /// and control characters escaped, cut at 64 bytes.
    static std::string Quoted(const std::string& text);

private:
    std::FILE* m_stream;
    std::mutex m_mutex;
};
