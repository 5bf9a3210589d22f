// The request on the wire, byte for byte, for one operation.
#include "sync/ServiceClient.h"
#include "tests/support/CannedServer.h"

#include <gtest/gtest.h>

namespace {

// Compares the whole body as one string, so a change in namespaces, element order, escaping or
// white space fails here even if a tolerant server would still accept the request.
TEST(ServiceClientWire, SetNoteRequestMatchesTheContract)
{
    CannedServer server(
        HttpResponse("200 OK", SoapEnvelope("<ns1:setNoteResponse><extra/></ns1:setNoteResponse>")));
    ServiceClient client(server.BaseUrl());
    std::string extra;
    // The content mixes the characters that need escaping, both kinds of quotes, two control
    // characters that XML forbids and a tab, which it allows.
    const NoteUpload note{
        "ala", "kot", "n1", "0", "Zażółć", std::string("a<b>&'\"\x01\x1f\tc"), "1", "2009-03-14 17:05:09",
        ""};
    ASSERT_EQ(client.SetNote(note, extra), 0) << client.GetLastError();

    const std::string request = server.LastRequest();
    const std::string::size_type split = request.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    // The head keeps the "\r\n" of its last line, so that every header, the last one too, can be
    // looked for as "\r\nName: value\r\n". The body starts four bytes after the split, behind the
    // blank line.
    const std::string head = request.substr(0, split + 2);
    const std::string body = request.substr(split + 4);

    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(head.rfind("POST /api/set_note HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("\r\nSOAPAction: \"urn:quorvel#setNote\"\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nContent-Type: text/xml; charset=utf-8\r\n"), std::string::npos) << head;
    // The connection is offered for reuse; a server may still close it.
    EXPECT_NE(head.find("\r\nConnection: keep-alive\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("Accept-Encoding"), std::string::npos) << "no compression offered";
    // The length counts bytes after escaping, including the line end that closes the body.
    EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos)
        << head;

    // Namespaces in the contract's order, unqualified parts in table order,
    // no type attributes, UTF-8 text as is, control characters left out.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SOAP-ENV:Envelope"
        " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
        " xmlns:ns1=\"urn:quorvel\">"
        "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
        "<ns1:setNote>"
        "<login>ala</login><password>kot</password><id>n1</id><deleted>0</deleted>"
        "<title>Zażółć</title><content>a&lt;b&gt;&amp;'\"\tc</content><cat>1</cat>"
        "<date>2009-03-14 17:05:09</date><extra1/>"
        "</ns1:setNote></SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
    // In element text only <, > and & are escaped; quotes go out as they are. The empty extra1 is
    // still sent, as an empty element, so the server sees all nine parts.
    EXPECT_EQ(body, expected);
}

TEST(ServiceClientWire, EachOperationUsesItsPathAndAction)
{
    struct Case
    {
        const char* path;
        const char* action;
        const char* element;
    };
    const Case cases[] = {
        {"/api/get_ver_api", "urn:quorvel#getVerApi",
         "<ns1:getVerApi><version>ver@1.1.0.0</version></ns1:getVerApi>"},
        {"/api/get_list", "urn:quorvel#getList",
         "<ns1:getList><login>a</login><password>p</password><extra>today@x</extra></ns1:getList>"},
        {"/api/get_note", "urn:quorvel#getNote",
         "<ns1:getNote><login>a</login><password>p</password><id>n1</id><extra/></ns1:getNote>"},
    };
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(cases[i].path);
        // Only the request is of interest here. The answer is not valid HTTP, so the calls'
        // results are not looked at.
        CannedServer server("garbage\r\n\r\n");
        // The address has a path of its own, which shows that the operation's path is appended to
        // it: "/base" and "/api/get_list" give "/base/api/get_list".
        ServiceClient client(server.BaseUrl() + "/base");
        std::string result;
        ListAnswer list;
        NoteAnswer note;
        // The order of these branches must match the rows of the table above, since only the index
        // links a call to its expected path, action and element.
        if (i == 0)
            client.GetVerApi("ver@1.1.0.0", result);
        else if (i == 1)
            client.GetList("a", "p", "today@x", list);
        else
            client.GetNote("a", "p", "n1", "", note);
        const std::string request = server.LastRequest();
        EXPECT_EQ(request.rfind(std::string("POST /base") + cases[i].path + " HTTP/1.1\r\n", 0), 0u)
            << request;
        EXPECT_NE(request.find(std::string("\r\nSOAPAction: \"") + cases[i].action + "\"\r\n"),
                  std::string::npos);
        EXPECT_NE(request.find(cases[i].element), std::string::npos) << request;
    }
}

} // namespace
