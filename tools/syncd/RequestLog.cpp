/*
 * Turns a request record into one text line and appends it to a stream. Write takes the current
 * UTC time, has Line assemble the fields with client text passed through Quoted, then writes and
 * flushes under a mutex.
 */
#include "tools/syncd/RequestLog.h"

#include <chrono>
#include <ctime>

namespace {

std::string UtcNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Both parts come from the same clock reading, so they agree: 1700000000123 ms leaves 123,
    // printed as ".123Z".
    const long millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03ldZ", millis);
    return text;
}

} // namespace

RequestLog::RequestLog(std::FILE* stream) : m_stream(stream) {}

std::string RequestLog::Quoted(const std::string& text)
{
    const std::size_t kMax = 64;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kMax; ++i)
    {
        // Unsigned, because bytes from 0x80 up could be negative as plain char and be escaped as
        // control characters. UTF-8 text therefore passes unchanged, while a newline becomes \x0a.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20 || c == 0x7f)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
        else
        {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > kMax)
        out += "...";
    out += '"';
    return out;
}

std::string RequestLog::Line(const std::string& time, const RequestRecord& record)
{
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", record.milliseconds);
    // A dash stands in for an empty field, keeping the later fields in their columns.
    return time + ' ' + (record.address.empty() ? std::string("-") : record.address) + ' '
           + (record.operation.empty() ? std::string("-") : record.operation)
           + " login=" + Quoted(record.login) + " result=" + Quoted(record.result) + " ms=" + ms + '\n';
}

void RequestLog::Write(const RequestRecord& record)
{
    if (!m_stream)
        return;
    // Formatting happens before the lock, so threads wait for each other only during output.
    const std::string line = Line(UtcNow(), record);
    std::lock_guard<std::mutex> lock(m_mutex);
    std::fwrite(line.data(), 1, line.size(), m_stream);
    std::fflush(m_stream);
}
