#pragma once

#include "app/WindowPosition.h"

/// Keeps a stored geometry from hiding the window: a width or height under
/// 100 falls back to the default size; a window whose title band lies on no
/// display goes to the default position on the main display; and the window
/// is made to fit inside the free area of its display (moved in where it
/// stuck out, made smaller where it was larger).
WindowGeometry MakeVisible(const WindowGeometry& geometry);
