/*
 * Cuts separator-delimited texts into key pairs and note items. Both list readers build on
 * SplitPieces, which drops trailing separators, so each fills in "" for pieces that are not there.
 */
#include "sync/ListReaders.h"

std::vector<std::string> SplitPieces(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    // For "a,,b,," last is 3, the body is "a,,b" and the pieces are "a", "" and "b".
    const std::string::size_type last = text.find_last_not_of(separator);
    if (last == std::string::npos)
    {
        pieces.emplace_back();
        return pieces;
    }
    // With the trailing separators gone, every empty piece left has other
    // characters after it, so all of them count.
    const std::string body = text.substr(0, last + 1);
    std::string::size_type start = 0;
    for (;;)
    {
        const std::string::size_type end = body.find(separator, start);
        if (end == std::string::npos)
        {
            pieces.push_back(body.substr(start));
            break;
        }
        pieces.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::pair<std::string, std::string>> ReadKeyList(const std::string& text)
{
    const std::vector<std::string> pieces = SplitPieces(text, '@');
    std::vector<std::pair<std::string, std::string>> pairs;
    // Three pieces "k1", "v1", "k2" give two pairs; at i = 2 there is no piece 3, so the value is
    // "".
    for (std::size_t i = 0; i < pieces.size(); i += 2)
        pairs.emplace_back(pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string());
    return pairs;
}

std::vector<NoteListItem> ReadNoteList(const std::string& text)
{
    std::vector<NoteListItem> items;
    for (const std::string& raw : SplitPieces(text, '|'))
    {
        // An empty item, as in "a||b", has no pieces but is still pushed, with all three fields
        // "".
        const std::vector<std::string> pieces = SplitPieces(raw, ',');
        NoteListItem item;
        if (pieces.size() <= 3)
        {
            if (pieces.size() > 0)
                item.id = pieces[0];
            if (pieces.size() > 1)
                item.date = pieces[1];
            if (pieces.size() > 2)
                item.deleted = pieces[2];
        }
        else
        {
            // Integer division drops an incomplete tail: 7 pieces give (2 - 1) * 3 = 3, so pieces
            // 3 to 5 are used. At least 4 pieces are present here, so the subtraction cannot wrap
            // below zero.
            const std::size_t first = (pieces.size() / 3 - 1) * 3;
            item.id = pieces[first];
            item.date = pieces[first + 1];
            item.deleted = pieces[first + 2];
        }
        items.push_back(item);
    }
    return items;
}
