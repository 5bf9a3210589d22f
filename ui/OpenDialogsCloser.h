#pragma once

/// Cancels every dialog waiting for an answer: the program's own and the
/// ones the toolkit runs natively (message boxes), which would otherwise
/// keep a closing program alive with nobody there to answer.
void CancelOpenDialogs();
