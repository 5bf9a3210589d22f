// The client's in-memory reply seam that the fuzz target relies on: it must
// read exactly what a socket would have delivered, and the client must refuse
// replies whose text is not UTF-8 instead of storing bytes no one can show.
#include "sync/ServiceClient.h"
#include "tests/support/CannedServer.h"

#include <gtest/gtest.h>

namespace {

std::string Ok(const std::string& body)
{
    return HttpResponse("200 OK", SoapEnvelope(body));
}

const std::string kNote =
    "<ns1:getNoteResponse><title>Zażółć gęślą jaźń</title><content>a &amp; b</content>"
    "<cat>1</cat><date>2009-03-14 17:05:09</date><extra1>x</extra1></ns1:getNoteResponse>";

} // namespace

TEST(ServiceClientMemory, ReadsTheSameAnswerAsFromASocket)
{
    CannedServer server(Ok(kNote));
    ServiceClient network(server.BaseUrl());
    NoteAnswer fromSocket;
    ASSERT_EQ(network.GetNote("l", "p", "id", "", fromSocket), 0) << network.GetLastError();

    ServiceClient memory("http://127.0.0.1:9");
    memory.ReadRepliesFromMemory(Ok(kNote));
    for (int call = 0; call < 3; ++call)
    { // the reply is read afresh by every call
        NoteAnswer fromMemory;
        ASSERT_EQ(memory.GetNote("l", "p", "id", "", fromMemory), 0) << memory.GetLastError();
        EXPECT_EQ(fromMemory.title, fromSocket.title);
        EXPECT_EQ(fromMemory.title, "Zażółć gęślą jaźń");
        EXPECT_EQ(fromMemory.content, "a & b");
        EXPECT_EQ(fromMemory.cat, fromSocket.cat);
        EXPECT_EQ(fromMemory.extra1, "x");
    }
}

TEST(ServiceClientMemory, EveryOperationFailsOnAFaultAndKeepsItsOutputs)
{
    ServiceClient client("http://127.0.0.1:9");
    client.ReadRepliesFromMemory(HttpResponse(
        "500 Internal Server Error", SoapEnvelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                                  "<faultstring>nope</faultstring></SOAP-ENV:Fault>")));
    std::string result = "kept";
    EXPECT_NE(client.GetVerApi("ver@1.1.0.0", result), 0);
    EXPECT_EQ(result, "kept");
    ListAnswer list{"kept", "kept"};
    EXPECT_NE(client.GetList("l", "p", "", list), 0);
    EXPECT_EQ(list.result, "kept");
    std::string extra = "kept";
    EXPECT_NE(
        client.SetNote(NoteUpload{"l", "p", "id", "0", "t", "c", "0", "2009-03-14 17:05:09", ""}, extra), 0);
    EXPECT_EQ(extra, "kept");
    EXPECT_FALSE(client.GetLastError().empty());
}

TEST(ServiceClientMemory, RepliesThatAreNotUtf8AreRefusedOrReadAsLatin1)
{
    // The runtime reads a byte that cannot start a UTF-8 sequence as Latin-1;
    // well-formed sequences of code points UTF-8 forbids it passes through,
    // and those the client must refuse.
    struct Case
    {
        const char* name;
        std::string title;
        const char* read; // nullptr: the call fails
    };
    const Case cases[] = {
        {"stray byte 0xFF", "Za\xff", "Za\xc3\xbf"},
        {"cut sequence", "Za\xc5", "Za\xc3\x85"},
        {"surrogate", "\xed\xa0\x80", nullptr},
        {"past U+10FFFF", "\xf4\x90\x80\x80", nullptr},
        {"Polish", "Zażółć", "Zażółć"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ServiceClient client("http://127.0.0.1:9");
        client.ReadRepliesFromMemory(Ok("<ns1:getNoteResponse><title>" + c.title
                                        + "</title><content>c</content></ns1:getNoteResponse>"));
        NoteAnswer answer{"kept", "kept", "kept", "kept", "kept"};
        const int rc = client.GetNote("l", "p", "id", "", answer);
        if (c.read)
        {
            EXPECT_EQ(rc, 0) << client.GetLastError();
            EXPECT_EQ(answer.title, c.read);
        }
        else
        {
            EXPECT_NE(rc, 0);
            EXPECT_EQ(answer.title, "kept");
            EXPECT_EQ(client.GetLastError(), "The reply is not valid UTF-8");
        }
    }
}
