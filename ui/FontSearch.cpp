#include "ui/FontSearch.h"

#include <pango/pangocairo.h>

void StartFontSearch()
{
    // The default font map is the one per thread that GTK later uses on this
    // thread; making it starts the font configuration's loading thread.
    pango_cairo_font_map_get_default();
}
