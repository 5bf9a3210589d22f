#pragma once

/// GTK draws the buttons of message boxes (Yes, No, OK, Cancel) from its own
/// stock items, translated in the system's language. This routes their labels
/// through the interface-language catalogs instead, so a Polish interface
/// says "Tak" on a system without a Polish locale. Installed once.
void TranslateToolkitStockLabels();
