#pragma once

#include <string>
#include <vector>

/// One message of a gettext catalog (.po or .pot), strings unescaped.
struct PoEntry
{
    std::string context;
    std::string id;
    std::string idPlural;
    std::vector<std::string> translations; ///< msgstr, or msgstr[0..n]
    bool fuzzy = false;
    bool obsolete = false;
    int line = 0; ///< where its msgid starts

    bool IsHeader() const { return id.empty() && context.empty(); }
    /// Usable at run time: not fuzzy, not obsolete, every form filled.
    bool IsTranslated() const;
};

/// Reads a catalog; false (with a reason) when the text is not a catalog.
bool ReadPoCatalog(const std::string& text, std::vector<PoEntry>& entries, std::string& error);
