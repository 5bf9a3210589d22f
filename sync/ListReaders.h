#pragma once

#include <string>
#include <utility>
#include <vector>

/// Splits at every separator. Separators at the end add no pieces and an
/// empty text has none, but a text made only of separators is one empty
/// piece; an empty piece between two separators counts only when some other
/// character follows later.
std::vector<std::string> SplitPieces(const std::string& text, char separator);

/// "key1@value1@key2@value2" as (key, value) pairs in order; a missing last
/// value reads as "".
std::vector<std::pair<std::string, std::string>> ReadKeyList(const std::string& text);

/// One item of the server's note list.
struct NoteListItem
{
    std::string id;
    std::string date;
    std::string deleted;
};

/// "id,date,deleted|id,date,deleted". An item of more than three pieces is
/// read three at a time and its last complete group counts; missing pieces
/// read as "".
std::vector<NoteListItem> ReadNoteList(const std::string& text);
