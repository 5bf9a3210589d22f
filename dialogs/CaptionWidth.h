#pragma once

class wxTopLevelWindow;

/// Widens a fitted window so the window manager has room for its whole
/// caption beside the icon and the title bar's buttons: a short dialog with
/// a long translated title would show it cut ("Brindlet... gramie").
void WidenToCaption(wxTopLevelWindow* window);
