#include "app/TerminationSignals.h"

#include <glib-unix.h>

#include <csignal>

namespace {
gboolean OnSignal(gpointer data)
{
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_CONTINUE;
}
} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : m_onSignal(std::move(onSignal))
{
    // GLib turns the signal into an event of the main loop, where the
    // toolkit may be used.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        m_sources.push_back(g_unix_signal_add(signal, OnSignal, &m_onSignal));
}

TerminationSignals::~TerminationSignals()
{
    for (unsigned source : m_sources)
        g_source_remove(source);
}
