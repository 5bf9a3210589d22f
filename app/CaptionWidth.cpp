/*
 * Measures a window's title in bold and widens the window when the title plus a fixed allowance
 * does not fit. Both routes use WidthForCaption: a wxWidgets window is passed in and resized at
 * once, while GTK's message dialogs are caught by a hook on the "show" signal. Neither route makes
 * a window narrower.
 */
#include "app/CaptionWidth.h"

#include <wx/font.h>
#include <wx/toplevel.h>

namespace {

/// The width a window needs for a caption this wide (measured in bold, as
/// title bars draw it): the title bar's icon, its three buttons and their
/// spacing come on top.
int WidthForCaption(int caption)
{
    return caption + 120;
}

} // namespace

void WidenToCaption(wxTopLevelWindow* window)
{
    wxFont bold = window->GetFont().Bold();
    int caption = 0;
    window->GetTextExtent(window->GetTitle(), &caption, nullptr, nullptr, nullptr, &bold);
    const int wanted = WidthForCaption(caption);
    const wxSize size = window->GetSize();
    // A caption 300 wide wants 420: a window of 350 grows to 420, one of 500 is left alone.
    if (size.x >= wanted)
        return;
    // The minimum rises too, so later sizing can't go back below the caption.
    window->SetMinSize(wxSize(wanted, window->GetMinSize().y));
    window->SetSize(wanted, size.y);
    window->Layout();
}

#ifdef __WXGTK__
#include <gtk/gtk.h>

namespace {

int BoldTextWidth(GtkWidget* widget, const char* title)
{
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, title);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    g_object_unref(layout);
    return width;
}

// Runs for every widget's "show", so anything but a message dialog leaves early. Returning FALSE
// would remove the hook.
gboolean OnShow(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    auto* widget = GTK_WIDGET(g_value_get_object(&params[0]));
    if (!GTK_IS_MESSAGE_DIALOG(widget))
        return TRUE;
    const char* title = gtk_window_get_title(GTK_WINDOW(widget));
    if (!title || !*title)
        return TRUE;
    const int wanted = WidthForCaption(BoldTextWidth(widget, title));
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &minimum, &natural);
    if (natural < wanted)
        gtk_widget_set_size_request(widget, wanted, -1);
    return TRUE; // stays installed
}

} // namespace

void WidenMessageBoxesToCaption()
{
    // LanguageChooser::Load calls this each time it runs; the flag keeps it to one hook.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, &OnShow, nullptr, nullptr);
}
#else
void WidenMessageBoxesToCaption() {}
#endif
