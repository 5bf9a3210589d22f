#pragma once

#include "BrindletVersion.h"

/// Facts about the program shown in the About box and used in web addresses.
/// The web site itself is kSiteAddress (dialogs/WebAddress.h).
namespace product {

const char* const kName = "Brindlet";
constexpr unsigned kVersion[4] = {BRINDLET_VERSION_MAJOR, BRINDLET_VERSION_MINOR, BRINDLET_VERSION_PATCH,
                                  BRINDLET_VERSION_TWEAK};
const char* const kLicense = "GNU GPL v2 or later";
const char* const kAuthor = "Brindlet developers";
/// A plain address; the About page puts "mailto:" in front of it.
const char* const kContact = "hello@brindlet.example";
const char* const kNotice = "Provided as is, without warranty.";

} // namespace product
