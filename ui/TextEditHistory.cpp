/*
 * Reduces two versions of a text to one replaced span and gathers such spans into steps that can
 * be undone and redone. Add grows the newest undo step or starts another, and Undo and Redo move
 * whole steps between the two stacks. No stored step is empty, so its last edit can be read
 * without a check.
 */
#include "ui/TextEditHistory.h"

#include <wx/crt.h>

#include <algorithm>

namespace {
bool IsSpace(wxUniChar c)
{
    return wxIsspace(c) != 0;
}

bool IsSingleInsert(const TextEdit& edit)
{
    return edit.removed.empty() && edit.inserted.length() == 1;
}

bool IsDeletionOnly(const TextEdit& edit)
{
    return edit.inserted.empty() && !edit.removed.empty();
}
} // namespace

TextEdit TextEditHistory::Difference(const wxString& before, const wxString& after)
{
    // Compared as UTF-32 code points: positions are the editor's characters.
    const std::wstring a = before.ToStdWstring();
    const std::wstring b = after.ToStdWstring();
    size_t start = 0;
    const size_t shorter = std::min(a.size(), b.size());
    while (start < shorter && a[start] == b[start])
        ++start;
    size_t endA = a.size();
    size_t endB = b.size();
    // Stopping at start keeps the common end from overlapping the common beginning: "aa" to "aaa"
    // gives start 2, endA 2 and endB 3, so one "a" inserted at 2.
    while (endA > start && endB > start && a[endA - 1] == b[endB - 1])
    {
        --endA;
        --endB;
    }
    TextEdit edit;
    edit.pos = static_cast<long>(start);
    edit.removed = wxString(a.substr(start, endA - start));
    edit.inserted = wxString(b.substr(start, endB - start));
    return edit;
}

long TextEditHistory::PositionAfter(const TextEdit& edit, long pos)
{
    const long removed = static_cast<long>(edit.removed.length());
    const long inserted = static_cast<long>(edit.inserted.length());
    if (pos <= edit.pos)
        return pos;
    if (pos >= edit.pos + removed)
        return pos - removed + inserted;
    // Inside the removed text: with pos 4, five characters removed and two inserted, 7 becomes 4 +
    // min(3, 2) = 6.
    return edit.pos + std::min(pos - edit.pos, inserted);
}

void TextEditHistory::Clear()
{
    m_undo.clear();
    m_redo.clear();
    m_sealed = true;
}

void TextEditHistory::Seal()
{
    m_sealed = true;
}

bool TextEditHistory::Continues(const TextEdit& edit, Clock::time_point when) const
{
    if (m_sealed || !m_run || m_undo.empty() || when - m_last > kPause)
        return false;
    const TextEdit& last = m_undo.back().back();
    if (IsSingleInsert(edit) && !last.inserted.empty())
    {
        if (edit.pos != last.pos + static_cast<long>(last.inserted.length()))
            return false;
        // A new word after a space or line break is a new step, once the
        // step holds a word of its own.
        const bool hasWord = last.inserted.find_first_not_of(" \t\n") != wxString::npos;
        // After "ab " a typed "c" starts a step, but after a lone " " it stays in the same one.
        return !(hasWord && IsSpace(last.inserted.Last()) && !IsSpace(edit.inserted[0]));
    }
    // Backspacing "c" at 2 and then "b" at 1 matches 1 + 1 == 2; the Delete key removes at an
    // unchanged position.
    if (edit.removed.length() == 1 && IsDeletionOnly(edit) && IsDeletionOnly(last))
        return edit.pos + 1 == last.pos || edit.pos == last.pos; // Backspace or Delete
    return false;
}

void TextEditHistory::Add(const TextEdit& edit, bool join, Clock::time_point when)
{
    if (edit.removed.empty() && edit.inserted.empty())
        return;
    // Undone steps hold positions in a text this change has just altered, so they can no longer be
    // replayed.
    m_redo.clear();
    // join overrides both the seal and the pause, but with nothing to undo a step is still
    // started.
    if (!m_undo.empty() && (join || Continues(edit, when)))
    {
        TextEdit& last = m_undo.back().back();
        // Typing and deleting runs fold into one edit, so a long run stays small.
        if (edit.removed.empty() && edit.pos == last.pos + static_cast<long>(last.inserted.length()))
            last.inserted += edit.inserted;
        else if (last.inserted.empty() && edit.inserted.empty()
                 && edit.pos + static_cast<long>(edit.removed.length()) == last.pos)
        {
            last.pos = edit.pos;
            last.removed = edit.removed + last.removed;
        }
        else if (last.inserted.empty() && edit.inserted.empty() && edit.pos == last.pos)
            last.removed += edit.removed;
        else
            m_undo.back().push_back(edit);
    }
    else
    {
        m_undo.push_back(Step{edit});
        if (m_undo.size() > kMaxSteps)
            m_undo.erase(m_undo.begin());
    }
    // Set for joined edits too, so the pause runs from the latest change, not from the step's
    // start.
    m_last = when;
    m_sealed = false;
    // Only typing and single deletions are continued by the next keystroke.
    // Typing over a selection starts a run as well.
    m_run = edit.inserted.length() == 1 || (edit.removed.length() == 1 && IsDeletionOnly(edit));
}

TextEditHistory::Step TextEditHistory::Undo()
{
    return MoveNewest(m_undo, m_redo);
}

TextEditHistory::Step TextEditHistory::Redo()
{
    return MoveNewest(m_redo, m_undo);
}

TextEditHistory::Step TextEditHistory::MoveNewest(std::vector<Step>& from, std::vector<Step>& to)
{
    if (from.empty())
        return {};
    to.push_back(std::move(from.back()));
    from.pop_back();
    // Without this, a keystroke within the pause could fold into the step now on top of the undo
    // stack.
    m_sealed = true;
    return to.back();
}
