#pragma once

class QuorvelConfig;

/// Installs a settings object as the program's settings (none when null)
/// for a scope, and puts back the one that was there before.
class ScopedConfig
{
public:
    explicit ScopedConfig(QuorvelConfig* config);
    ~ScopedConfig();
    ScopedConfig(const ScopedConfig&) = delete;
    ScopedConfig& operator=(const ScopedConfig&) = delete;

private:
    QuorvelConfig* m_previous;
};
