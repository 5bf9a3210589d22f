// The GTK text view under a multi-line wxTextCtrl, reached through its
// handle (a scrolled window holding the view).
#include "ui/TextViewPlatform.h"

#include <gspell/gspell.h>
#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <chrono>
#include <future>
#include <string>
#include <system_error>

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

void RaiseIfMisspellingTag(GtkTextTag* tag, gpointer table)
{
    // Above the toolkit's font tags, whose "no underline" would hide it.
    if (IsMisspellingTag(tag))
        gtk_text_tag_set_priority(tag, gtk_text_tag_table_get_size(GTK_TEXT_TAG_TABLE(table)) - 1);
}

// Tags come and go (gspell adds its own once checking starts, the toolkit
// one per font): keep the misspelling tag on top whenever one is added.
void OnTagAdded(GtkTextTagTable* table, GtkTextTag*, gpointer)
{
    gtk_text_tag_table_foreach(table, RaiseIfMisspellingTag, table);
}

const char* const kWatched = "brindlet-watches-tags";

// A checker with its dictionary loaded; nullptr when the language has none.
GspellChecker* NewChecker(const std::string& language)
{
    const GspellLanguage* dictionary = gspell_language_lookup(language.c_str());
    return dictionary ? gspell_checker_new(dictionary) : nullptr;
}

/// The checker of language loading on a worker; one never taken (the window
/// closed before it was in) is released at exit.
struct PreparedSlot
{
    std::future<GspellChecker*> future;
    std::string language;
    ~PreparedSlot()
    {
        if (future.valid())
            if (GspellChecker* checker = future.get())
                g_object_unref(checker);
    }
};
PreparedSlot g_prepared;

// A view that asked for checking while its prepared checker was still
// loading: the main loop attaches the checker once it is loaded, so the
// window is shown meanwhile (a large dictionary takes a noticeable time).
GtkTextView* g_waitingView = nullptr; // cleared by GLib when the view goes
guint g_waitingSource = 0;

void StopWaiting()
{
    if (g_waitingSource)
        g_source_remove(g_waitingSource);
    g_waitingSource = 0;
    if (g_waitingView)
        g_object_remove_weak_pointer(G_OBJECT(g_waitingView), reinterpret_cast<gpointer*>(&g_waitingView));
    g_waitingView = nullptr;
}

bool PreparedIsLoading()
{
    return g_prepared.future.valid()
           && g_prepared.future.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// The checker to use: the one prepared on a worker when it is for this
// language, else a new one; none when checking is off (a prepared one is
// released then, as is one prepared for another language).
GspellChecker* TakeChecker(const std::string& language, bool on)
{
    if (g_prepared.future.valid())
    {
        GspellChecker* prepared = g_prepared.future.get();
        if (on && g_prepared.language == language)
            return prepared;
        if (prepared)
            g_object_unref(prepared);
    }
    return on ? NewChecker(language) : nullptr;
}

// Checks the view's text with checker from now on (taking over its
// reference); none turns checking off. False without a checker.
bool Attach(GtkTextView* view, GspellChecker* checker)
{
    GspellTextView* spellView = gspell_text_view_get_from_gtk_text_view(view);
    if (!checker)
    {
        gspell_text_view_set_inline_spell_checking(spellView, FALSE);
        return false;
    }
    GspellTextBuffer* spellBuffer =
        gspell_text_buffer_get_from_gtk_text_buffer(gtk_text_view_get_buffer(view));
    gspell_text_buffer_set_spell_checker(spellBuffer, checker);
    g_object_unref(checker); // the buffer holds its own reference
    gspell_text_view_set_inline_spell_checking(spellView, TRUE);
    GtkTextTagTable* table = gtk_text_buffer_get_tag_table(gtk_text_view_get_buffer(view));
    if (!g_object_get_data(G_OBJECT(table), kWatched))
    {
        g_object_set_data(G_OBJECT(table), kWatched, GINT_TO_POINTER(1));
        g_signal_connect(table, "tag-added", G_CALLBACK(OnTagAdded), nullptr);
    }
    gtk_text_tag_table_foreach(table, RaiseIfMisspellingTag, table);
    return true;
}

constexpr guint kLoadingPollMs = 20;

gboolean AttachWhenLoaded(gpointer)
{
    if (PreparedIsLoading())
        return G_SOURCE_CONTINUE;
    g_waitingSource = 0; // removed by returning
    GtkTextView* view = g_waitingView;
    StopWaiting();
    GspellChecker* prepared = g_prepared.future.get();
    if (view)
        Attach(view, prepared);
    else if (prepared)
        g_object_unref(prepared);
    return G_SOURCE_REMOVE;
}
} // namespace

namespace TextViewPlatform {

bool SetSpellChecking(wxTextCtrl* text, bool on, const wxString& language)
{
    GtkTextView* view = ViewOf(text);
    if (!view)
        return false;
    StopWaiting();
    if (on && PreparedIsLoading() && g_prepared.language == language.utf8_string())
    {
        // Checking starts when the dictionary is in; nothing is marked till then.
        gspell_text_view_set_inline_spell_checking(gspell_text_view_get_from_gtk_text_view(view), FALSE);
        g_waitingView = view;
        g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&g_waitingView));
        g_waitingSource = g_timeout_add(kLoadingPollMs, AttachWhenLoaded, nullptr);
        return true;
    }
    return Attach(view, TakeChecker(language.utf8_string(), on));
}

void PrepareSpellChecking(const wxString& language)
{
    if (g_prepared.future.valid())
        return;
    try
    {
        g_prepared.language = language.utf8_string();
        g_prepared.future =
            std::async(std::launch::async, [name = g_prepared.language] { return NewChecker(name); });
    }
    catch (const std::system_error&)
    {
        // No thread: SetSpellChecking loads the dictionary itself.
    }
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
    // Underlined as drawn: no other tag may take the underline away.
    GtkTextAttributes* shown = gtk_text_view_get_default_attributes(view);
    gtk_text_iter_get_attributes(&iter, shown);
    marked = marked && shown->appearance.underline != PANGO_UNDERLINE_NONE;
    gtk_text_attributes_unref(shown);
    return marked;
}

} // namespace TextViewPlatform
