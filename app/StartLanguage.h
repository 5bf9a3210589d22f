#pragma once

class QuorvelConfig;

/// Language rows as stored in the "Language" setting.
constexpr int kPolishLanguage = 0;
constexpr int kEnglishLanguage = 1;

/// The row the desktop asks for: Polish when the locale that picks messages
/// (LC_ALL, else LC_MESSAGES, else LANG; the first one set and not empty)
/// begins with "pl", English otherwise. Null means unset.
int DesktopLanguage(const char* lcAll, const char* lcMessages, const char* lang);

/// The stored language, or the desktop's when none was ever stored.
int StartLanguage(QuorvelConfig& settings);
