/*
 * Turns the outcome of failed web-service calls into translated text for the user.
 * DescribeServiceFailure picks the words for one failure by its kind, and Text() joins them into
 * one block. DescribeFailedNotes does the same for a whole run: it gathers the notes refused as
 * too large under one heading and passes other failures through DescribeServiceFailure and Text(),
 * using the finished text to drop repeats. No state is kept between calls, so the result depends
 * on the arguments and the current interface language.
 */
#include "sync/ServiceFailureMessage.h"

#include <wx/intl.h>
#include <wx/numformatter.h>

#include <algorithm>
#include <cctype>

namespace {

using Kind = ServiceFailure::Kind;

/// Too-large notes named one by one; the rest are counted.
constexpr std::size_t kNamedNotes = 5;
/// Distinct other reasons given after the count.
constexpr std::size_t kReasons = 3;

// The length is passed along, so a zero byte inside the text does not cut it short.
// wxString::FromUTF8 gives an empty string when the bytes are not valid UTF-8.
wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// A function rather than a constant, so the translation is looked up at each call, after the
// interface language has been set. It returns a whole sentence, which callers join to others with
// a space.
wxString CheckAddress()
{
    return _("Check the web service address in Notepad > Preferences.");
}

/// What to do about an HTTP error: the server's trouble, or a wrong address.
wxString HttpAdvice(int status)
{
    // 408 (request timeout) and 429 (too many requests) are 4xx codes, but waiting can cure them,
    // so they get the same advice as 5xx. A 404 or 401 falls through to the advice about the
    // address.
    if (status >= 500 || status == 408 || status == 429)
        return _(
            "The trouble is on the server's side. Try again later; if it keeps happening, ask the "
            "server's administrator.");
    return _(
        "The address may not lead to the notes web service. Check the web service address in Notepad > "
        "Preferences; if it is right, ask the server's administrator.");
}

// Compares only the first nine characters, the length of "text/html", so parameters after the type
// do not matter: "Text/HTML; charset=utf-8" counts as a web page. An empty or shorter type is
// simply not equal.
bool IsWebPage(const std::string& contentType)
{
    std::string type = contentType.substr(0, 9);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type == "text/html";
}

} // namespace

// Advice follows on the next line, details after a blank line. An empty part brings no separator
// with it, so a message with only "what" comes back unchanged, and an entirely empty one gives an
// empty string.
wxString ServiceFailureMessage::Text() const
{
    wxString text = what;
    if (!advice.empty())
        text += "\n" + advice;
    // The technical reason last: the person reads what it means first.
    if (!detail.empty())
        text += "\n\n" + wxString::Format(_("Details: %s"), detail);
    return text;
}

ServiceFailureMessage DescribeServiceFailure(const ServiceFailure& failure)
{
    const wxString address = FromUtf8(failure.address);
    ServiceFailureMessage message;
    // Each case fills only the parts it needs; the others stay empty and Text() skips them. There
    // is no default label, so compilers that check enum switches can point out a kind added later
    // without words.
    switch (failure.kind)
    {
    case Kind::Refused:
        message.what =
            wxString::Format(_("Cannot reach the server at %s: the connection was refused."), address);
        message.advice =
            _("No synchronization service is running at that address, or the address or its port "
              "number is wrong. Check the web service address in Notepad > Preferences; if it is "
              "right, try again later or ask the server's administrator.");
        break;
    case Kind::NameNotFound:
        message.what = wxString::Format(_("Cannot reach the server at %s: the name \"%s\" was not found."),
                                        address, FromUtf8(failure.host));
        message.advice =
            _("Check the web service address in Notepad > Preferences for a typing error, and check "
              "that this computer is connected to the network.");
        break;
    case Kind::TimedOut:
        message.what =
            wxString::Format(_("Cannot reach the server at %s: it did not answer in time."), address);
        message.advice =
            _("Check that this computer is connected to the network, then try again later. If it "
              "keeps happening, ask the server's administrator.");
        break;
    case Kind::NoRoute:
        message.what =
            wxString::Format(_("Cannot reach the server at %s: the network cannot get to it."), address);
        message.advice = _("Check that this computer is connected to the network, then try again.");
        break;
    case Kind::ClosedWithoutAnswer:
        message.what =
            wxString::Format(_("The server at %s closed the connection without answering."), address);
        message.advice =
            _("Try again later. If it keeps happening, check the web service address in Notepad > "
              "Preferences or ask the server's administrator.");
        break;
    case Kind::SecureConnection:
        message.what =
            wxString::Format(_("No secure connection could be made to the server at %s."), address);
        message.advice =
            _("Check the web service address in Notepad > Preferences and this computer's date and "
              "time; if both are right, ask the server's administrator.");
        // The sentences above fit many causes, so the runtime's own text is added to tell them
        // apart.
        message.detail = FromUtf8(failure.detail);
        break;
    case Kind::HttpError:
    {
        wxString status = wxString::Format("%d", failure.httpStatus);
        // The reason phrase is optional: the result is "503 Service Unavailable" with one and
        // plain "503" without, leaving no trailing space.
        if (!failure.httpReason.empty())
            status += " " + FromUtf8(failure.httpReason);
        message.what =
            wxString::Format(_("The server at %s answered with an error: HTTP %s."), address, status);
        message.advice = HttpAdvice(failure.httpStatus);
        break;
    }
    case Kind::RequestTooLarge:
        // A limit of 0 means the server did not state one, so the sentence leaves it out instead
        // of claiming "0 bytes".
        message.what =
            failure.limitBytes > 0
                ? wxString::Format(
                    _("The server at %s refused the request as too large: it accepts at most %s."), address,
                    ReadableSize(failure.limitBytes))
                : wxString::Format(_("The server at %s refused the request as too large."), address);
        message.advice = _("Ask the server's administrator to raise the limit.");
        break;
    case Kind::NotWebService:
        message.what =
            IsWebPage(failure.contentType)
                ? wxString::Format(
                    _("The server at %s answered with a web page, not as the notes web service "
                      "does."),
                    address)
                : wxString::Format(_("The server at %s answered, but not as the notes web service does."),
                                   address);
        message.advice =
            _("The address probably leads to another web site or service.") + " " + CheckAddress();
        break;
    case Kind::WrongAnswer:
        message.what =
            wxString::Format(_("The server at %s answered with a web-service message that does not "
                               "answer this program's request."),
                             address);
        message.advice =
            _("The address probably leads to another web site or service.") + " " + CheckAddress();
        break;
    case Kind::AnswerTooLarge:
        message.what =
            wxString::Format(_("The answer from the server at %s is larger than this program accepts "
                               "(%s)."),
                             address, ReadableSize(failure.limitBytes));
        message.advice = CheckAddress() + " " + _("If it is right, ask the server's administrator.");
        break;
    // The service's words stand alone, without address or advice. An empty fault makes Text()
    // empty, and DescribeFailedNotes then leaves it out.
    case Kind::ServiceFault: message.what = FromUtf8(failure.fault); break;
    case Kind::Cancelled: message.what = _("The synchronization was cancelled."); break;
    // None shares the general words, so a caller that wants silence on success must test the
    // failure before asking for a message.
    case Kind::None:
    case Kind::Other:
        message.what = wxString::Format(_("The web service at %s could not be used."), address);
        message.advice = _("Try again later. If it keeps happening, ask the server's administrator.");
        message.detail = FromUtf8(failure.detail);
        break;
    }
    return message;
}

// The count in the first line comes from "failed" alone, never from the size of "notes". With
// failed = 3 and two entries, the text says 3 and explains two.
wxString DescribeFailedNotes(int failed, const std::vector<FailedNote>& notes)
{
    wxString text = wxString::Format(
        wxPLURAL("%s note could not be transferred; it will be tried again at the next synchronisation.",
                 "%s notes could not be transferred; they will be tried again at the next synchronisation.",
                 failed),
        wxNumberFormatter::ToString(static_cast<long>(failed)));

    // These point into the caller's vector, which stays unchanged for the whole call, so no note
    // is copied.
    std::vector<const FailedNote*> tooLarge;
    std::uint64_t limit = 0;
    std::vector<wxString> reasons;
    for (const FailedNote& note : notes)
    {
        if (note.failure.kind == Kind::RequestTooLarge)
        {
            tooLarge.push_back(&note);
            // The maximum keeps a stated limit when other answers gave none: 0, 1048576, 0 yields
            // 1048576, shown as "1 MB". If the stated limits differ, the largest is shown.
            limit = std::max(limit, note.failure.limitBytes);
            continue;
        }
        const wxString reason = DescribeServiceFailure(note.failure).Text();
        // Whole texts are compared, so HTTP 500 and HTTP 503 from one server count as two reasons,
        // while two identical refusals count as one. The first kReasons distinct texts are kept in
        // note order; later ones are dropped without mention.
        if (!reason.empty() && reasons.size() < kReasons
            && std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
            reasons.push_back(reason);
    }

    if (!tooLarge.empty())
    {
        const int count = static_cast<int>(tooLarge.size());
        text += "\n\n";
        text += limit > 0
                    ? wxString::Format(wxPLURAL("The server refused this note as too large; it accepts at "
                                                "most %s:",
                                                "The server refused these notes as too large; it accepts "
                                                "at most %s:",
                                                count),
                                       ReadableSize(limit))
                    : wxString(wxPLURAL("The server refused this note as too large:",
                                        "The server refused these notes as too large:", count));
        for (std::size_t i = 0; i < tooLarge.size() && i < kNamedNotes; ++i)
        {
            const FailedNote& note = *tooLarge[i];
            const wxString title = note.title.empty() ? _("(untitled)") : note.title;
            text += "\n";
            // A size of 0 means unknown, so only the title is shown.
            text += note.failure.requestBytes > 0 ? wxString::Format(_("\"%s\" (%s to send)"), title,
                                                                     ReadableSize(note.failure.requestBytes))
                                                  : wxString::Format(_("\"%s\""), title);
        }
        // With seven such notes, five are named and the line reads "and 2 more notes"; with
        // exactly five there is no such line.
        if (tooLarge.size() > kNamedNotes)
        {
            const int more = static_cast<int>(tooLarge.size() - kNamedNotes);
            text += "\n"
                    + wxString::Format(wxPLURAL("and %s more note", "and %s more notes", more),
                                       wxNumberFormatter::ToString(static_cast<long>(more)));
        }
        text += "\n";
        text += wxPLURAL(
            "Split it into smaller notes, or ask the server's administrator to raise the limit.",
            "Split them into smaller notes, or ask the server's administrator to raise the limit.", count);
    }
    for (const wxString& reason : reasons)
        text += "\n\n" + reason;
    return text;
}

wxString ReadableSize(std::uint64_t bytes)
{
    constexpr double kKilo = 1024.0;
    constexpr double kMega = kKilo * 1024.0;
    // One decimal while it tells something, none for large figures.
    auto number = [](double value) {
        // Passing this style alone replaces the default one, so there is no thousands separator.
        // Examples: 1536 bytes gives "1.5 KB", 65536 gives "64 KB" rather than "64.0 KB", and
        // 209715200 gives "200 MB".
        return wxNumberFormatter::ToString(value, value < 100 ? 1 : 0,
                                           wxNumberFormatter::Style_NoTrailingZeroes);
    };
    if (bytes >= kMega)
        return wxString::Format(_("%s MB"), number(bytes / kMega));
    if (bytes >= kKilo)
        return wxString::Format(_("%s KB"), number(bytes / kKilo));
    // Fewer than 1024 bytes remain here, so the narrowing casts cannot lose anything.
    return wxString::Format(wxPLURAL("%s byte", "%s bytes", static_cast<int>(bytes)),
                            wxNumberFormatter::ToString(static_cast<long>(bytes)));
}
