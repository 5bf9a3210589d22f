#pragma once

/// Has the toolkit start finding the system's fonts (its font configuration
/// and caches) on its own thread now. The first text measured waits for
/// that; started before the toolkit itself, it is done by then.
void StartFontSearch();
