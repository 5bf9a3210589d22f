#pragma once

#include "app/QuorvelConfig.h"

#include <gtest/gtest.h>

#include <functional>

class QuorvelFrame;

/// Starts and stops the real application in-process, as a person would,
/// with private settings (no splash, no first-run wizard unless asked).
class AppTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Changes stored settings before the next start.
    void Seed(const std::function<void(QuorvelConfig&)>& change);
    /// Runs the application's start-up and returns the main window.
    QuorvelFrame* Start();
    /// Closes the main window as the close box does and runs the shutdown.
    void Stop();
    /// Sends a menu or accelerator command to the main window.
    void Command(int id);

    QuorvelFrame* m_frame = nullptr;
};
