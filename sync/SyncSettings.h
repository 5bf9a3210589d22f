#pragma once

/// The settings a synchronisation run reads, each at the moment it uses it,
/// so a change made in Preferences (or by another running copy) counts.
class SyncSettings
{
public:
    virtual ~SyncSettings() = default;
    virtual bool WorkingOffline() const = 0;
    /// The user chose on-line mode when asked at the start of a run.
    virtual void SetWorkingOffline(bool offline) = 0;
    /// The interface language's index, reported to the server.
    virtual int LanguageIndex() const = 0;
};

/// Settings held in memory, for runs outside the program's window.
class FixedSyncSettings : public SyncSettings
{
public:
    explicit FixedSyncSettings(bool offline = false, int language = 1)
        : m_offline(offline), m_language(language)
    {}
    bool WorkingOffline() const override { return m_offline; }
    void SetWorkingOffline(bool offline) override { m_offline = offline; }
    int LanguageIndex() const override { return m_language; }

private:
    bool m_offline;
    int m_language;
};
