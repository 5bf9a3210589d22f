// The one source file of the server that sees the generated skeleton and the
// namespace map.
#include "SyncServer.h"

#include "SyncService.h"

#include "soapH.h"
#include "quorvel.nsmap"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>

namespace
{

SyncService& ServiceOf(struct soap* soap)
{
    return *static_cast<SyncService*>(soap->user);
}

} // namespace

SyncServer::SyncServer(SyncService& service)
    : m_service(service)
{
    m_soap = soap_new1(SOAP_C_UTFSTRING);
    if (!m_soap)
        return;
    soap_set_namespaces(m_soap, namespaces);
    m_soap->user = &m_service;
    m_soap->bind_flags = SO_REUSEADDR;
    m_soap->socket_flags = MSG_NOSIGNAL;
    // Short accept waits so a stop request is seen quickly; bounded requests
    // so one stuck client cannot hold the server.
    m_soap->accept_timeout = -200000;
    m_soap->recv_timeout = 10;
    m_soap->send_timeout = 10;
    m_soap->transfer_timeout = 30;
    m_soap->recv_maxlength = 64u * 1024u * 1024u;
}

SyncServer::~SyncServer()
{
    if (!m_soap)
        return;
    soap_destroy(m_soap);
    soap_end(m_soap);
    soap_free(m_soap);
}

bool SyncServer::Listen(const std::string& address, int port)
{
    if (!m_soap)
    {
        m_error = "out of memory";
        return false;
    }
    if (!soap_valid_socket(soap_bind(m_soap, address.c_str(), port, 16)))
    {
        char text[1024] = {};
        soap_sprint_fault(m_soap, text, sizeof text);
        m_error = text;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    if (getsockname(m_soap->master, reinterpret_cast<sockaddr*>(&bound), &size) != 0)
    {
        m_error = "cannot read the bound port";
        return false;
    }
    if (bound.ss_family == AF_INET)
        m_port = ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    else if (bound.ss_family == AF_INET6)
        m_port = ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    return true;
}

void SyncServer::Run(const volatile std::sig_atomic_t& stop)
{
    while (!stop)
    {
        if (!soap_valid_socket(soap_accept(m_soap)))
            continue; // time-out, or interrupted by a signal: check the flag again
        if (soap_serve(m_soap) != SOAP_OK && m_soap->error != SOAP_EOF)
        {
            char text[1024] = {};
            soap_sprint_fault(m_soap, text, sizeof text);
            std::fprintf(stderr, "brindlet-syncd: request failed: %s\n", text);
        }
        soap_destroy(m_soap);
        soap_end(m_soap);
    }
}

int ns1__getVerApi(struct soap* soap, std::string version, std::string& result)
{
    result = ServiceOf(soap).VersionAnswer(version);
    return SOAP_OK;
}

int ns1__getList(struct soap* soap, std::string login, std::string password, std::string,
                 struct ns1__getListResponse& response)
{
    ListAnswer answer;
    std::string fault;
    if (!ServiceOf(soap).List(login, password, answer, fault))
        return soap_sender_fault(soap, fault.c_str(), nullptr);
    response.result = answer.result;
    response.extra1 = answer.extra1;
    return SOAP_OK;
}

int ns1__getNote(struct soap* soap, std::string login, std::string password, std::string id, std::string,
                 struct ns1__getNoteResponse& response)
{
    NoteAnswer answer;
    std::string fault;
    if (!ServiceOf(soap).Fetch(login, password, id, answer, fault))
        return soap_sender_fault(soap, fault.c_str(), nullptr);
    response.title = answer.title;
    response.content = answer.content;
    response.cat = answer.cat;
    response.date = answer.date;
    response.extra1 = answer.extra1;
    return SOAP_OK;
}

int ns1__setNote(struct soap* soap, std::string login, std::string password, std::string id,
                 std::string deleted, std::string title, std::string content, std::string cat,
                 std::string date, std::string extra1, std::string& extra)
{
    NoteUpload note{login, password, id, deleted, title, content, cat, date, extra1};
    std::string fault;
    if (!ServiceOf(soap).Store(note, fault))
        return soap_sender_fault(soap, fault.c_str(), nullptr);
    extra.clear();
    return SOAP_OK;
}
