#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

/// Finds a text in a note as the editor's Find and Replace do. Letters are
/// compared as the notes search compares them (Unicode case folding, so
/// "WESOŁY" finds "wesoły" and "STRASSE" finds "Straße") unless case must
/// match. Positions are counted in characters (code points), as the editor
/// counts them, never in bytes or in folded letters. A match is always made
/// of whole characters: "s" does not find half of "ß".
class TextFinder
{
public:
    struct Match
    {
        size_t from = 0; ///< first character
        size_t to = 0;   ///< one past the last character
        bool operator==(const Match& other) const { return from == other.from && to == other.to; }
    };

    /// text and what are UTF-8; a byte that is not UTF-8 counts as one
    /// character and matches only itself.
    TextFinder(std::string_view text, std::string_view what, bool matchCase, bool wholeWord);

    /// Every place a match starts, left to right (matches may overlap:
    /// "aa" is found at 0 and at 1 in "aaa"). Empty when what is empty.
    const std::vector<Match>& Matches() const { return m_matches; }
    /// The matches Replace All replaces: left to right, each search going
    /// on after the previous match, so none overlaps another.
    std::vector<Match> SeparateMatches() const;

    /// The first match starting at or after position; else, when wrap is
    /// allowed, the first of the text (wrapped then tells so).
    bool FindForward(size_t position, bool wrap, Match& match, bool& wrapped) const;
    /// The last match starting before position; else, when wrap is
    /// allowed, the last of the text.
    bool FindBackward(size_t position, bool wrap, Match& match, bool& wrapped) const;
    /// Whether [from, to) is exactly one of the matches.
    bool IsMatch(size_t from, size_t to) const;

private:
    std::vector<Match> m_matches;
};
