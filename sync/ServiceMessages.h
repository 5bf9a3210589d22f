#pragma once

#include <cstdint>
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

/// The longest note text every part of the system carries: 32 MB.
constexpr std::uint64_t kLargestNoteText = 32u << 20;
/// The most one byte of text grows in a message: XML escaping writes DEL as
/// "&#x7F;" and CR as "&#xD;" (other control characters are never sent),
/// '&' as "&amp;", '<' as "&lt;".
constexpr std::uint64_t kWorstTextGrowth = 6;
/// Room for the rest of a setNote or getNote message: the envelope, the
/// title, login, password, id and date.
constexpr std::uint64_t kMessageRoom = 8u << 20;
/// A message that carries any note of up to kLargestNoteText: 200 MB.
constexpr std::uint64_t kLargestNoteMessage = kLargestNoteText * kWorstTextGrowth + kMessageRoom;

/// The header of an HTTP 413 answer by which a server tells the largest
/// request it accepts, in bytes. Plain HTTP: clients that do not know it
/// skip it.
constexpr const char* kMaxRequestHeader = "Max-Request-Bytes";
