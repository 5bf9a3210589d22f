// The request log line: every field in one line, client text unable to forge another.
#include "tools/syncd/RequestLog.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestLog, LineHoldsTimeAddressOperationLoginResultAndDuration)
{
    RequestRecord record;
    record.address = "192.0.2.7";
    record.operation = "setNote";
    record.login = "żółw";
    record.result = "Wrong login or password";
    // The duration is printed with one decimal, so 12.34 comes out as 12.3.
    record.milliseconds = 12.34;
    EXPECT_EQ(RequestLog::Line("2026-12-14T11:42:00.123Z", record),
              "2026-12-14T11:42:00.123Z 192.0.2.7 setNote login=\"żółw\" result=\"Wrong login or password\" "
              "ms=12.3\n");
}

TEST(RequestLog, ClientTextIsEscapedAndCut)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // A newline turns into the text \x0a, so a login cannot start a second log line. The length 5
    // is needed because a string built from the bare literal would stop at the NUL. The cut keeps
    // 64 characters and puts the dots inside the quotes.
    const Case cases[] = {
        {"ala\nfake line", "\"ala\\x0afake line\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("nul\0x", 5), "\"nul\\x00x\""},
        {"", "\"\""},
        {std::string(70, 'x'), "\"" + std::string(64, 'x') + "...\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestLog::Quoted(c.in), c.out);
}

TEST(RequestLog, EmptyFieldsStillKeepTheColumns)
{
    // An empty address or operation prints as a dash, because a blank there would shift the later
    // columns.
    const std::string line = RequestLog::Line("T", RequestRecord());
    EXPECT_EQ(line, "T - - login=\"\" result=\"\" ms=0.0\n");
}

} // namespace
