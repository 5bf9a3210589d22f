// The GTK text view under a multi-line wxTextCtrl, reached through its
// handle (a scrolled window holding the view).
#include "ui/TextViewPlatform.h"

#include <gspell/gspell.h>
#include <gtk/gtk.h>
#include <wx/textctrl.h>


namespace {
GtkTextView* ViewOf(wxTextCtrl* text)
{
    GtkWidget* handle = text ? static_cast<GtkWidget*>(text->GetHandle()) : nullptr;
    if (handle && GTK_IS_SCROLLED_WINDOW(handle))
        handle = gtk_bin_get_child(GTK_BIN(handle));
    return handle && GTK_IS_TEXT_VIEW(handle) ? GTK_TEXT_VIEW(handle) : nullptr;
}

// The misspelling tag gspell puts into the buffer: an anonymous underline
// (the toolkit's own tags all have names).
bool IsMisspellingTag(GtkTextTag* tag)
{
    gboolean set = FALSE;
    PangoUnderline underline = PANGO_UNDERLINE_NONE;
    gchar* name = nullptr;
    g_object_get(tag, "underline-set", &set, "underline", &underline, "name", &name, nullptr);
    const bool anonymous = name == nullptr;
    g_free(name);
    return anonymous && set && underline != PANGO_UNDERLINE_NONE;
}
}

namespace TextViewPlatform {

bool SetSpellChecking(wxTextCtrl* text, bool on, const wxString& language)
{
    GtkTextView* view = ViewOf(text);
    if (!view)
        return false;
    GspellTextView* spellView = gspell_text_view_get_from_gtk_text_view(view);
    GspellTextBuffer* spellBuffer = gspell_text_buffer_get_from_gtk_text_buffer(gtk_text_view_get_buffer(view));
    const GspellLanguage* dictionary = on ? gspell_language_lookup(language.utf8_str()) : nullptr;
    if (!dictionary)
    {
        gspell_text_view_set_inline_spell_checking(spellView, FALSE);
        return false;
    }
    GspellChecker* checker = gspell_checker_new(dictionary);
    gspell_text_buffer_set_spell_checker(spellBuffer, checker);
    g_object_unref(checker);  // the buffer holds its own reference
    gspell_text_view_set_inline_spell_checking(spellView, TRUE);
    return true;
}

bool IsMarkedMisspelt(wxTextCtrl* text, long pos)
{
    GtkTextView* view = ViewOf(text);
    if (!view)
        return false;
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_offset(gtk_text_view_get_buffer(view), &iter, static_cast<gint>(pos));
    GSList* tags = gtk_text_iter_get_tags(&iter);
    bool marked = false;
    for (GSList* item = tags; item; item = item->next)
        marked = marked || IsMisspellingTag(GTK_TEXT_TAG(item->data));
    g_slist_free(tags);
    return marked;
}

} // namespace TextViewPlatform
