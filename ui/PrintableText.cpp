#include "ui/PrintableText.h"

namespace {
constexpr size_t kTabWidth = 8;
const char* const kHardSpace = "&nbsp;";
} // namespace

wxString EscapeHtml(const wxString& text)
{
    wxString html;
    html.reserve(text.length());
    for (const wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '@': html += "&#64;"; break;
        default: html += c; break;
        }
    }
    return html;
}

wxString PlainTextAsHtml(const wxString& text)
{
    wxString html;
    html.reserve(text.length() + text.length() / 8);
    size_t column = 0;
    // HTML folds blanks into one and drops them at a line's start: only a
    // single blank between words stays a plain one, where a line may wrap.
    bool blankBefore = true;
    for (const wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case '\r': break;
        case '\n':
            // An empty line holds a blank, or the page would fold it away.
            html += column == 0 ? "&nbsp;<br>\n" : "<br>\n";
            column = 0;
            blankBefore = true;
            break;
        case '\t':
            do
            {
                html += kHardSpace;
                ++column;
            } while (column % kTabWidth != 0);
            blankBefore = true;
            break;
        case ' ':
            html += blankBefore ? kHardSpace : " ";
            ++column;
            blankBefore = true;
            break;
        default:
            html += EscapeHtml(wxString(c));
            ++column;
            blankBefore = false;
            break;
        }
    }
    return html;
}
