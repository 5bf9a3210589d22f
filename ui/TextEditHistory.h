#pragma once

#include <wx/string.h>

#include <chrono>
#include <cstddef>
#include <vector>

/// One change to a text: at pos, removed was replaced by inserted.
struct TextEdit
{
    long pos = 0;
    wxString removed;
    wxString inserted;
};

/// The undo and redo stacks of one text. Changes are gathered into steps:
/// typing joins the current step until a pause or the start of a new word,
/// so does a run of single-character deletions; anything else starts a step
/// of its own unless the caller says it belongs to the current one.
class TextEditHistory
{
public:
    using Clock = std::chrono::steady_clock;
    using Step = std::vector<TextEdit>;

    /// The pause after which typing starts a new step.
    static constexpr std::chrono::milliseconds kPause{1500};
    /// Older steps are forgotten beyond this many.
    static constexpr std::size_t kMaxSteps = 500;

    /// The change between two whole texts, found by their common start and end.
    static TextEdit Difference(const wxString& before, const wxString& after);
    /// Where a position in the text before the change lies after it: before
    /// the change it stays, after it moves with the text, and inside it keeps
    /// its distance from the change's start as far as the new text reaches.
    static long PositionAfter(const TextEdit& edit, long pos);

    void Clear();
    /// Records a change; join puts it into the newest step whatever it is.
    void Add(const TextEdit& edit, bool join, Clock::time_point when = Clock::now());
    /// Makes the next change start a step of its own.
    void Seal();

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    /// Moves the newest step to the redo stack and returns it (edits in the
    /// order they were made); an empty step when there is none.
    Step Undo();
    /// Moves the newest undone step back and returns it.
    Step Redo();

private:
    bool Continues(const TextEdit& edit, Clock::time_point when) const;
    /// Moves the newest step of from onto to and returns it; the next change
    /// starts a step of its own.
    Step MoveNewest(std::vector<Step>& from, std::vector<Step>& to);

    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    Clock::time_point m_last;
    bool m_sealed = true;
    /// The newest step is a run of typing or of single deletions.
    bool m_run = false;
};
