#pragma once

#include <gtest/gtest.h>

#include <memory>

class TempDir;

/// Gives every test its own HOME, XDG config, data and state folders and TMPDIR-like
/// scratch folder, so no test reads or writes the real user's settings, keys
/// or documents.
class IsolatedEnvironment : public testing::EmptyTestEventListener
{
public:
    IsolatedEnvironment();
    ~IsolatedEnvironment() override;

    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;

    /// The current test's private home folder.
    static std::string Home();

private:
    std::unique_ptr<TempDir> m_home;
};

/// Installs the listener (called by the test mains).
void InstallIsolatedEnvironment();
