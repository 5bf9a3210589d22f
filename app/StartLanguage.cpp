/*
 * Picks the language row for a start: the stored setting first, then the locale variables.
 */
#include "app/StartLanguage.h"

#include "app/QuorvelConfig.h"

#include <cstdlib>
#include <cstring>

int DesktopLanguage(const char* lcAll, const char* lcMessages, const char* lang)
{
    // "pl_PL.UTF-8" gives 0, "C" gives 1.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return std::strncmp(value, "pl", 2) == 0 ? kPolishLanguage : kEnglishLanguage;
    return kEnglishLanguage;
}

int StartLanguage(QuorvelConfig& settings)
{
    // GetInt alone would return its default, English, and hide the desktop's choice.
    if (settings.HasInt(INT_LANGUAGE))
        return settings.GetInt(INT_LANGUAGE);
    return DesktopLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
