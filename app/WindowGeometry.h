#pragma once

#include "app/WindowPosition.h"

/// Keeps a stored geometry from hiding the window: a width or height under
/// 100 falls back to the default size, and a position whose title area lies
/// on no display falls back to the default position.
WindowGeometry MakeVisible(const WindowGeometry& geometry);
