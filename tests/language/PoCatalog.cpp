/*
 * Turns the text of a gettext catalog into PoEntry records, one line at a time, and tells which
 * records are fit for use. The keyword of a line picks the string to fill, and ReadQuoted appends
 * the unescaped text to it. That string is remembered, so the bare quoted lines that follow extend
 * it. A line that cannot be read ends the parsing with its number in the error, and the messages
 * finished before it stay in the list.
 */
#include "tests/language/PoCatalog.h"

#include <sstream>

bool PoEntry::IsTranslated() const
{
    // The empty list is tested here because the loop below would accept a message with no msgstr
    // at all.
    if (fuzzy || obsolete || translations.empty())
        return false;
    for (const std::string& t : translations)
        if (t.empty())
            return false;
    return true;
}

namespace {
// Reads one C-style quoted string at s[pos] ('"'); appends it unescaped.
bool ReadQuoted(const std::string& s, size_t pos, std::string& out)
{
    if (pos >= s.size() || s[pos] != '"')
        return false;
    for (size_t i = pos + 1; i < s.size(); ++i)
    {
        const char c = s[i];
        // After the closing quote only blanks may follow. A carriage return counts as one, so
        // files with Windows line ends are read too.
        if (c == '"')
            return s.find_first_not_of(" \t\r", i + 1) == std::string::npos;
        if (c != '\\')
        {
            out += c;
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i])
        {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return false;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}
} // namespace

bool ReadPoCatalog(const std::string& text, std::vector<PoEntry>& entries, std::string& error)
{
    entries.clear();
    std::istringstream in(text);
    std::string raw;
    PoEntry current;
    bool inEntry = false;
    bool pendingFuzzy = false;
    std::string* target = nullptr; // string continued by a bare "..." line
    int lineNo = 0;
    std::string lastWord;

    auto finish = [&] {
        if (inEntry)
            entries.push_back(current);
        current = PoEntry();
        inEntry = false;
        target = nullptr;
    };

    while (std::getline(in, raw))
    {
        ++lineNo;
        std::string line = raw;
        bool obsolete = false;
        if (StartsWith(line, "#~"))
        {
            obsolete = true;
            line = line.substr(2);
            line.erase(0, line.find_first_not_of(' '));
        }
        else if (StartsWith(line, "#,"))
        {
            // The flag line stands before its message, so the mark waits here until the next
            // message starts and takes it over.
            if (line.find("fuzzy") != std::string::npos)
                pendingFuzzy = true;
            continue;
        }
        else if (StartsWith(line, "#"))
        {
            continue;
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos)
        {
            if (!obsolete)
                finish();
            continue;
        }

        // A line without a blank gives the whole line as the word, because substr then receives
        // npos.
        const std::string word = line.substr(0, line.find_first_of(" \t"));
        std::string* next = nullptr;
        size_t quote = line.find('"');
        // A message starts with msgctxt, or with msgid unless its msgctxt came just before.
        if (word == "msgctxt" || (word == "msgid" && lastWord != "msgctxt"))
        {
            finish();
            inEntry = true;
            current.fuzzy = pendingFuzzy;
            current.obsolete = obsolete;
            pendingFuzzy = false;
        }
        if (word == "msgctxt")
        {
            next = &current.context;
        }
        else if (word == "msgid")
        {
            current.line = lineNo;
            next = &current.id;
        }
        else if (word == "msgid_plural")
        {
            next = &current.idPlural;
        }
        else if (StartsWith(word, "msgstr"))
        {
            // Forms are added in the order they appear. The number in "msgstr[1]" is not read.
            current.translations.emplace_back();
            next = &current.translations.back();
        }
        else if (StartsWith(line, "\"") && target)
        {
            next = target;
            quote = 0;
        }
        else
        {
            error = "line " + std::to_string(lineNo) + ": cannot read: " + raw;
            return false;
        }
        // Continuation lines leave the last keyword alone, so a msgid after a msgctxt of several
        // lines still joins the same message.
        if (!word.empty() && word[0] != '"')
            lastWord = word;
        // Catches, for example, a msgstr that follows a blank line, since the blank line has
        // already closed its message.
        if (!inEntry)
        {
            error = "line " + std::to_string(lineNo) + ": text outside a message";
            return false;
        }
        if (quote == std::string::npos || !ReadQuoted(line, quote, *next))
        {
            error = "line " + std::to_string(lineNo) + ": bad quoted string: " + raw;
            return false;
        }
        target = next;
    }
    // The last message may have no blank line after it, so it is stored here.
    finish();
    return true;
}
