#pragma once

#include <string>

/// Answer of getList: the note list and a key list carrying server messages.
struct ListAnswer
{
    std::string result;
    std::string extra1;
};

/// Answer of getNote.
struct NoteAnswer
{
    std::string title;
    std::string content;
    std::string cat;
    std::string date;
    std::string extra1;
};

/// Request of setNote, parts in wire order.
struct NoteUpload
{
    std::string login;
    std::string password;
    std::string id;
    std::string deleted;
    std::string title;
    std::string content;
    std::string cat;
    std::string date;
    std::string extra1;
};
