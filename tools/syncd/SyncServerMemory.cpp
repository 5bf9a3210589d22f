// Serving a request from memory: the same runtime context settings and the
// same operations as the listener, with the socket callbacks replaced.
#include "tools/syncd/SyncServer.h"

#include "soapH.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

struct MemoryExchange
{
    const std::string* request = nullptr;
    std::size_t position = 0;
    std::string reply;
};

// The context's user pointer belongs to the operations (it carries the
// service), so the exchange of the request being served is found here.
thread_local MemoryExchange* t_exchange = nullptr;

MemoryExchange& ExchangeOf(struct soap*)
{
    return *t_exchange;
}

std::size_t Receive(struct soap* soap, char* buffer, std::size_t size)
{
    MemoryExchange& exchange = ExchangeOf(soap);
    const std::size_t n = std::min(size, exchange.request->size() - exchange.position);
    std::memcpy(buffer, exchange.request->data() + exchange.position, n);
    exchange.position += n;
    return n;
}

int Send(struct soap* soap, const char* data, std::size_t size)
{
    ExchangeOf(soap).reply.append(data, size);
    return SOAP_OK;
}

int Close(struct soap*)
{
    return SOAP_OK;
}

int Shutdown(struct soap*, SOAP_SOCKET, int)
{
    return SOAP_OK;
}

} // namespace

std::string SyncServer::ServeFromMemory(const std::string& request)
{
    if (!m_soap)
        return {};
    struct soap* soap = soap_copy(m_soap);
    if (!soap)
        return {};
    MemoryExchange exchange;
    exchange.request = &request;
    t_exchange = &exchange;
    soap->frecv = Receive;
    soap->fsend = Send;
    soap->fclose = Close;
    soap->fshutdownsocket = Shutdown;
    // The runtime wants a descriptor it believes connected; it never uses it here.
    const int placeholder = ::socket(AF_UNIX, SOCK_STREAM, 0);
    soap->socket = placeholder;
    soap->master = SOAP_INVALID_SOCKET;
    Serve(soap, false);
    t_exchange = nullptr;
    soap->socket = SOAP_INVALID_SOCKET;
    if (placeholder >= 0)
        ::close(placeholder);
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
    return exchange.reply;
}
