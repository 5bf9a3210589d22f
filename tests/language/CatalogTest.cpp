// The Polish catalog against the program's own texts: every text the
// program can show must have a usable Polish entry, and the entries must
// keep what the program relies on (shortcuts, placeholders, plural forms,
// help pages).
#include "tests/language/PoCatalog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

namespace {
// The root to which the paths of the extraction script, the catalog and the help pages are joined.
const std::string kSource = BRINDLET_SOURCE_DIR;

// Problems are recorded as non-fatal failures, so the caller still gets whatever was read,
// possibly nothing, and has to cope with an empty list.
std::vector<PoEntry> Read(const std::string& path)
{
    std::vector<PoEntry> entries;
    std::string error;
    const std::string text = ReadFileBytes(path);
    EXPECT_FALSE(text.empty()) << "cannot read " << path;
    EXPECT_TRUE(ReadPoCatalog(text, entries, error)) << path << ": " << error;
    return entries;
}

// The extraction the catalog workflow uses, run over today's sources.
std::vector<PoEntry> ExtractProgramTexts(const TempDir& dir)
{
    const std::string pot = dir.File("brindlet.pot");
    // The quotes keep a path with spaces together as one shell word.
    const std::string command = "'" + kSource + "/tools/update-catalog' --pot-only '" + pot + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return Read(pot);
}

std::string Key(const PoEntry& e)
{
    // Gettext's own separator between context and id. "Edit" under the context "menu" and "Edit"
    // without one thus get different keys; an empty context still puts the separator in front.
    return e.context + '\x04' + e.id;
}

// Drops the header and obsolete entries but keeps fuzzy and untranslated ones, so that callers can
// tell a missing entry from an unusable one.
std::vector<PoEntry> PolishMessages()
{
    std::vector<PoEntry> usable;
    for (const PoEntry& e : Read(kSource + "/language/pl.po"))
        if (!e.IsHeader() && !e.obsolete)
            usable.push_back(e);
    return usable;
}

std::string Printable(std::string s)
{
    // Each replaced character becomes two, so the search moves on by two: in "a<tab>b" the tab at
    // 1 turns into a backslash and a "t", and the search resumes at 3, on the "b".
    for (const auto& [raw, shown] : {std::pair<char, const char*>{'\t', "\\t"}, {'\n', "\\n"}})
        for (size_t i = 0; (i = s.find(raw, i)) != std::string::npos; i += 2)
            s.replace(i, 1, shown);
    return s;
}

// printf conversions in order ("%s", "%d", "%u", ...), "%%" left out.
std::vector<std::string> Placeholders(const std::string& text)
{
    // The pattern matches "%%" too, so that its second percent sign cannot begin a conversion:
    // "100%%d" yields "%%", dropped below, and not "%d".
    static const std::regex conversion(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?(hh|h|ll|l|z)?[diouxXeEfgGcsp%])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator();
         ++it)
        if (it->str() != "%%")
            found.push_back(it->str());
    return found;
}
} // namespace

// Goes from the program's texts to the catalog, so a catalog entry that the program no longer uses
// does not fail here.
TEST(PolishCatalog, EveryProgramTextHasAUsableTranslation)
{
    TempDir dir;
    const std::vector<PoEntry> program = ExtractProgramTexts(dir);
    // With an empty extraction the loop below would check nothing and the test would pass.
    ASSERT_GT(program.size(), 50u) << "extraction found almost nothing; is the source folder right?";

    std::map<std::string, PoEntry> polish;
    // If two entries share a key, the later one replaces the earlier.
    for (const PoEntry& e : PolishMessages())
        polish[Key(e)] = e;

    for (const PoEntry& text : program)
    {
        if (text.IsHeader())
            continue;
        // A missing entry has to be ruled out first, as the later branches read through the
        // iterator. The failures are non-fatal, so one run lists every gap, with one failure for
        // each text.
        const auto found = polish.find(Key(text));
        if (found == polish.end())
            ADD_FAILURE() << "no Polish entry for \"" << Printable(text.id) << "\"";
        else if (!found->second.IsTranslated())
            ADD_FAILURE() << "Polish entry for \"" << Printable(text.id) << "\" is "
                          << (found->second.fuzzy ? "fuzzy" : "not translated");
        else if (found->second.idPlural != text.idPlural)
            ADD_FAILURE() << "plural of \"" << text.id << "\" differs from the program's";
    }
}

TEST(PolishCatalog, EntriesKeepWhatTheProgramRelies)
{
    for (const PoEntry& e : PolishMessages())
    {
        SCOPED_TRACE("msgid \"" + Printable(e.id) + "\" (pl.po line " + std::to_string(e.line) + ")");
        // There is nothing to compare in an unusable entry; the test above reports those that the
        // program needs.
        if (!e.IsTranslated())
            continue;

        // Polish has three plural forms (1; 2-4, 22-24...; the rest).
        if (!e.idPlural.empty())
        {
            EXPECT_EQ(e.translations.size(), 3u);
        }

        for (size_t form = 0; form < e.translations.size(); ++form)
        {
            const std::string& translated = e.translations[form];
            // The shortcut after the tab is what the toolkit binds: it must not change.
            const size_t tab = e.id.find('\t');
            if (tab != std::string::npos)
            {
                const size_t ttab = translated.find('\t');
                // Fatal, because substr would throw on npos; the remaining entries then go
                // unchecked in this run.
                ASSERT_NE(ttab, std::string::npos) << "translation lost the shortcut";
                // Compares from the tab to the end: for "Open<tab>Ctrl-O" the translation must
                // also end in "<tab>Ctrl-O", whatever stands before it.
                EXPECT_EQ(translated.substr(ttab), e.id.substr(tab));
            }
            // wxString::Format reads the arguments in the order of the English
            // text; the singular form may leave the number out as English does.
            const auto found = Placeholders(translated);
            // With the id "one note" and the plural "%d notes", form 0 may have no placeholder,
            // like the id, or "%d", like the plural; forms 1 and 2 must have exactly "%d".
            if (e.idPlural.empty())
            {
                EXPECT_EQ(found, Placeholders(e.id)) << "\"" << Printable(translated) << "\"";
            }
            else if (!(form == 0 && found == Placeholders(e.id)))
            {
                EXPECT_EQ(found, Placeholders(e.idPlural)) << "form " << form;
            }
            // An '&' would turn the next letter into a mnemonic and hide itself.
            EXPECT_EQ(translated.find('&') == std::string::npos, e.id.find('&') == std::string::npos)
                << "\"" << translated << "\"";
        }
    }
}

TEST(PolishCatalog, TranslatedHelpPagesExist)
{
    // Counted so that a catalog without help entries fails instead of passing through a loop that
    // checked nothing.
    int pages = 0;
    for (const PoEntry& e : PolishMessages())
    {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (e.id.rfind("help/", 0) != 0)
            continue;
        ++pages;
        // Stops the test before the first translation is used as a path.
        ASSERT_TRUE(e.IsTranslated()) << e.id;
        EXPECT_NE(e.translations[0], e.id) << "Polish readers would get the English page";
        EXPECT_TRUE(std::filesystem::is_regular_file(kSource + "/" + e.translations[0]))
            << e.id << " -> " << e.translations[0] << " is not a file of help/";
        EXPECT_TRUE(std::filesystem::is_regular_file(kSource + "/" + e.id)) << e.id;
    }
    EXPECT_GE(pages, 1) << "the wizard page has no Polish entry";
}

TEST(PoCatalogReader, ReadsTheFormsTheCatalogUses)
{
    // Six messages: a header, a shortcut, a fuzzy one, one with a context, a plural and an
    // obsolete one. The doubled backslashes put the escapes themselves into the text, so the
    // reader has to turn them into real tabs and newlines.
    const std::string text =
        "msgid \"\"\nmsgstr \"\"\n\"Language: pl\\n\"\n\n"
        "#: a.cpp:1\nmsgid \"Open\\tCtrl-O\"\nmsgstr \"Otw\xC3\xB3rz\\tCtrl-O\"\n\n"
        "#, fuzzy, c-format\nmsgid \"%d notes\"\nmsgstr \"%d notatek\"\n\n"
        "msgctxt \"menu\"\nmsgid \"Edit\"\nmsgstr \"\"\n\"Edycja\"\n\n"
        "msgid \"one note\"\nmsgid_plural \"%d notes\"\nmsgstr[0] \"notatka\"\nmsgstr[1] \"\"\nmsgstr[2] "
        "\"notatek\"\n\n"
        "#~ msgid \"Gone\"\n#~ msgstr \"Nie ma\"\n";
    std::vector<PoEntry> entries;
    std::string error;
    ASSERT_TRUE(ReadPoCatalog(text, entries, error)) << error;
    // Fatal, since the checks below index up to entry 5.
    ASSERT_EQ(entries.size(), 6u);

    EXPECT_TRUE(entries[0].IsHeader());
    // The header's value starts with an empty string and goes on in the next line; the reader must
    // join the pieces.
    EXPECT_EQ(entries[0].translations[0], "Language: pl\n");

    EXPECT_EQ(entries[1].id, "Open\tCtrl-O");
    EXPECT_EQ(entries[1].translations[0], "Otw\xC3\xB3rz\tCtrl-O");
    EXPECT_TRUE(entries[1].IsTranslated());

    EXPECT_TRUE(entries[2].fuzzy);
    EXPECT_FALSE(entries[2].IsTranslated());

    EXPECT_EQ(entries[3].context, "menu");
    EXPECT_EQ(entries[3].id, "Edit");
    EXPECT_EQ(entries[3].translations[0], "Edycja");
    EXPECT_FALSE(entries[3].fuzzy) << "the fuzzy mark belongs to the message before";

    EXPECT_EQ(entries[4].idPlural, "%d notes");
    ASSERT_EQ(entries[4].translations.size(), 3u);
    EXPECT_FALSE(entries[4].IsTranslated()) << "an empty plural form is not usable";

    EXPECT_TRUE(entries[5].obsolete);
    EXPECT_EQ(entries[5].id, "Gone");

    // Here the line ends before the closing quote.
    EXPECT_FALSE(ReadPoCatalog("msgid \"unterminated\n", entries, error));
    // One stray line makes the whole read fail, even after a complete message.
    EXPECT_FALSE(ReadPoCatalog("msgid \"a\"\nmsgstr \"b\"\nnonsense\n", entries, error));
}
