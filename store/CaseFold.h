#pragma once

#include <string>
#include <string_view>

/// Unicode full case folding of UTF-8 text (the folding Unicode defines for
/// caseless matching: "Ż" and "ż" fold alike, "ß" folds to "ss", final "ς" to
/// "σ"). Bytes that are not valid UTF-8 are kept as they are.
std::string FoldCase(std::string_view utf8);

/// Appends the folding of utf8 to out (see FoldCase).
void AppendFoldCase(std::string_view utf8, std::string& out);

/// True when text, once folded, contains foldedNeedle (which the caller has
/// folded already, once per search). An empty needle is found in any text.
bool ContainsFolded(std::string_view text, std::string_view foldedNeedle);

/// Where foldedNeedle first occurs in text once folded: the bytes [begin, end)
/// of text, whole characters, that fold to a stretch holding the match.
/// Returns false when there is none (an empty needle matches at 0, empty).
bool FindFolded(std::string_view text, std::string_view foldedNeedle, size_t& begin, size_t& end);
