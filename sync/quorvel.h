// Operation table of the note web service, read by soapcpp2 at build time.
// Every part is an xsd:string; RPC style with SOAP 1.1 encoding.

//gsoap ns1 service name: quorvel
//gsoap ns1 service style: rpc
//gsoap ns1 service encoding: encoded
//gsoap ns1 service namespace: urn:quorvel
//gsoap ns1 service location: http://localhost/quorvel/index.php
//gsoap ns1 service method-action: getVerApi "urn:quorvel#getVerApi"
//gsoap ns1 service method-action: getList "urn:quorvel#getList"
//gsoap ns1 service method-action: getNote "urn:quorvel#getNote"
//gsoap ns1 service method-action: setNote "urn:quorvel#setNote"

int ns1__getVerApi(std::string version, std::string& result);

struct ns1__getListResponse
{
    std::string result;
    std::string extra1;
};
int ns1__getList(std::string login, std::string password, std::string extra,
                 struct ns1__getListResponse& response);

struct ns1__getNoteResponse
{
    std::string title;
    std::string content;
    std::string cat;
    std::string date;
    std::string extra1;
};
int ns1__getNote(std::string login, std::string password, std::string id, std::string extra,
                 struct ns1__getNoteResponse& response);

int ns1__setNote(std::string login, std::string password, std::string id, std::string deleted,
                 std::string title, std::string content, std::string cat, std::string date,
                 std::string extra1, std::string& extra);
