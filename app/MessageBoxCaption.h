#pragma once

/// wxGTK's message boxes are GTK's own dialogs, as wide as their text and
/// buttons; a short message under a long translated caption ("Nie udało się
/// otworzyć notatnika!") got a window too narrow for the window manager to
/// draw the caption whole. This widens every message box to its caption as it
/// is shown. Installed once.
void WidenMessageBoxesToCaption();
