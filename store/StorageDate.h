#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

/// A point in time; empty when the time is invalid (never set, or read from "").
using StorageTime = std::optional<std::chrono::system_clock::time_point>;

/// Writes a time as "%Y-%m-%d %H:%M:%S" in local time; milliseconds are dropped,
/// an invalid time gives "".
std::string FormatStorageDate(const StorageTime& time);

/// Reads "%Y-%m-%d %H:%M:%S" (local time, exactly 19 characters). Returns false and
/// leaves time unchanged when the text does not parse (including "").
bool ParseStorageDate(const std::string& text, StorageTime& time);

/// The current time from the storage clock (the system clock unless a test replaced it).
std::chrono::system_clock::time_point StorageNow();

/// The current local time as storage date text.
std::string StorageNowText();

/// Replaces the clock behind StorageNow; an empty function restores the system clock.
void SetStorageClock(std::function<std::chrono::system_clock::time_point()> clock);
