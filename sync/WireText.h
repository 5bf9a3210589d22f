#pragma once

#include <string>

/// XML 1.0 cannot carry C0 control characters other than tab, LF and CR:
/// returns the text without them, everything else unchanged.
std::string WithoutXmlControlChars(const std::string& text);

/// True when the text is well-formed UTF-8 (no overlong forms, surrogates
/// or code points past U+10FFFF).
bool IsUtf8(const std::string& text);
