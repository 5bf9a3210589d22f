/*
 * Makes ContainsFolded callable from SQL: SQLite calls the wrapper with its values, which are
 * viewed as text and answered with 1 or 0.
 */
#include "store/SqlFunctions.h"

#include "store/CaseFold.h"

#include <sqlite3.h>

#include <string_view>

const char* const kContainsFoldedFunction = "brindlet_contains_folded";

namespace {

std::string_view TextOf(sqlite3_value* value)
{
    // The text is fetched before its length, as the fetch may convert the value. The view points
    // into SQLite's memory and must not outlive the call.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, sqlite3_value_bytes(value)) : std::string_view();
}

void ContainsFoldedSql(sqlite3_context* context, int, sqlite3_value** args)
{
    // NULL text gives 0 whatever the needle; a NULL needle is passed on as empty.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL)
    {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int(context, ContainsFolded(TextOf(args[0]), TextOf(args[1])) ? 1 : 0);
}

} // namespace

bool RegisterSqlFunctions(sqlite3* db)
{
    // Direct only: not callable from triggers or views a foreign file might hold.
    return sqlite3_create_function_v2(db, kContainsFoldedFunction, 2,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                      &ContainsFoldedSql, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}
