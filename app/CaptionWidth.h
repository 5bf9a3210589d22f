#pragma once

class wxTopLevelWindow;

/// Widens a fitted window so the window manager has room for its whole
/// caption beside the icon and the title bar's buttons: a short dialog with
/// a long translated title would show it cut ("Brindlet... gramie").
void WidenToCaption(wxTopLevelWindow* window);

/// wxGTK's message boxes are GTK's own dialogs, as wide as their text and
/// buttons; a short message under a long translated caption ("Nie udało się
/// otworzyć notatnika!") got a window too narrow for the window manager to
/// draw the caption whole. This widens every message box to its caption as it
/// is shown. Installed once.
void WidenMessageBoxesToCaption();
