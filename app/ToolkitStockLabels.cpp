#include "app/ToolkitStockLabels.h"

#include <wx/translation.h>

#include <set>
#include <string>

#ifdef __WXGTK__
// Stock items are deprecated in GTK 3 but are what wxGTK's message boxes use.
#define GDK_DISABLE_DEPRECATION_WARNINGS
#include <gtk/gtk.h>

namespace {

const char* const kGtkDomain = "gtk30";

gchar* TranslateStockLabel(const gchar* msgid, gpointer)
{
    // GTK marks mnemonics with "_", the toolkit's catalog with "&".
    wxString key = wxString::FromUTF8(msgid);
    key.Replace("_", "&");
    const wxString translated = wxGetTranslation(key);
    if (translated == key)
        return const_cast<gchar*>(g_dpgettext2(kGtkDomain, "Stock label", msgid));
    wxString label = translated;
    label.Replace("&", "_");
    // GTK keeps the pointer: the labels live as long as the program.
    static std::set<std::string> labels;
    return const_cast<gchar*>(labels.insert(label.utf8_string()).first->c_str());
}

} // namespace

void TranslateToolkitStockLabels()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The first look-up registers GTK's own translator; ours must come after it.
    GtkStockItem item;
    gtk_stock_lookup(GTK_STOCK_OK, &item);
    gtk_stock_set_translate_func(kGtkDomain, &TranslateStockLabel, nullptr, nullptr);
}

#else

void TranslateToolkitStockLabels() {}

#endif
