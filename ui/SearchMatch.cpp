#include "ui/SearchMatch.h"

#include "store/CaseFold.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

// GTK lays a new text out a little at a time on idle; scrolling to estimated
// line heights can stop short. GTK's queued scroll waits for the layout.
void ScrollTo(wxTextCtrl* editor, long position)
{
#ifdef __WXGTK__
    GtkWidget* scrolled = static_cast<GtkWidget*>(editor->GetHandle());
    GtkWidget* view = scrolled && GTK_IS_BIN(scrolled) ? gtk_bin_get_child(GTK_BIN(scrolled)) : nullptr;
    if (view && GTK_IS_TEXT_VIEW(view))
    {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
        GtkTextIter at;
        gtk_text_buffer_get_iter_at_offset(buffer, &at, static_cast<gint>(position));
        GtkTextMark* mark = gtk_text_buffer_create_mark(buffer, nullptr, &at, TRUE);
        gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(view), mark, 0.0, TRUE, 0.0, 0.3);
        gtk_text_buffer_delete_mark(buffer, mark);
        return;
    }
#endif
    editor->ShowPosition(position);
}

} // namespace

bool SelectFirstMatch(wxTextCtrl* editor, const wxString& what)
{
    const std::string text = editor->GetValue().utf8_string();
    size_t begin = 0;
    size_t end = 0;
    if (what.empty() || !FindFolded(text, FoldCase(what.utf8_string()), begin, end))
    {
        editor->SetInsertionPoint(0);
        editor->ShowPosition(0);
        editor->SetFocus();
        return false;
    }
    // The control counts characters, the search bytes of UTF-8.
    const long from = static_cast<long>(wxString::FromUTF8(text.data(), begin).length());
    const long to = from + static_cast<long>(wxString::FromUTF8(text.data() + begin, end - begin).length());
    editor->SetSelection(from, to);
    editor->SetFocus();
    ScrollTo(editor, from);
    return true;
}
