#pragma once

#include "sync/ServiceFailure.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// A failed web-service call in the user's words.
struct ServiceFailureMessage
{
    /// What failed, naming the server's address.
    wxString what;
    /// What the user can do about it ("" when there is nothing to add).
    wxString advice;
    /// The runtime's own reason, when the words above cannot say enough.
    wxString detail;

    /// All of it, as one text for a message box.
    wxString Text() const;
};

/// The one place that words failures of the web service, in the interface
/// language. A fault is given in the service's own words.
ServiceFailureMessage DescribeServiceFailure(const ServiceFailure& failure);

/// A note whose transfer failed in a run, for the run's closing words.
struct FailedNote
{
    /// The title as shown in the notes list ("" for an untitled note).
    wxString title;
    ServiceFailure failure;
};

/// What a run says after its end when notes failed: how many (failed may
/// count notes that failed here, not on the way), which ones the server
/// refused as too large (with its limit, when it said), and the other
/// reasons once each. The first line stands alone in a status line.
wxString DescribeFailedNotes(int failed, const std::vector<FailedNote>& notes);

/// A size as people read it: "640 bytes", "64 KB", "9.5 MB".
wxString ReadableSize(std::uint64_t bytes);
