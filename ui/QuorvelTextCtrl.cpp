#include "ui/QuorvelTextCtrl.h"

#include "ui/CommandIds.h"
#include "ui/TextViewPlatform.h"

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/translation.h>

const char* const QuorvelTextCtrl::kHorizontalLine = "\n_______________________________________________\n\n";
const char* const QuorvelTextCtrl::kDefaultFontFace = "Verdana";

namespace {
bool IsWordChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_';
}

bool IsWholeWord(const wxString& text, size_t at, size_t length)
{
    return (at == 0 || !IsWordChar(text[at - 1]))
           && (at + length >= text.length() || !IsWordChar(text[at + length]));
}

/// The dialog's choices; searches the program starts itself (and events
/// without a dialog) go forward and are case-sensitive.
int SearchFlags(const wxFindDialogEvent& event)
{
    // dynamic_cast: the event object may be any window, and wxDynamicCast's
    // static downcast of another type is undefined behaviour.
    return dynamic_cast<wxFindReplaceDialog*>(event.GetEventObject()) ? event.GetFlags()
                                                                      : (wxFR_DOWN | wxFR_MATCHCASE);
}

/// The match nearest to start in the dialog's direction, or npos.
size_t FindMatch(const wxString& text, const wxString& what, size_t start, int flags)
{
    if (what.empty())
        return wxString::npos;
    const bool down = (flags & wxFR_DOWN) != 0;
    const bool matchCase = (flags & wxFR_MATCHCASE) != 0;
    const wxString haystack = matchCase ? text : text.Lower();
    const wxString needle = matchCase ? what : what.Lower();
    size_t at = start;
    while (true)
    {
        at = down ? haystack.find(needle, at) : haystack.rfind(needle, at);
        if (at == wxString::npos)
            return at;
        if (!(flags & wxFR_WHOLEWORD) || IsWholeWord(text, at, what.length()))
            return at;
        if (down)
            ++at;
        else if (at-- == 0)
            return wxString::npos;
    }
}
} // namespace

QuorvelTextCtrl::QuorvelTextCtrl(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_PROCESS_TAB | wxTE_WORDWRAP | wxBORDER_NONE, wxDefaultValidator,
                 "text")
{
    SetFont(wxFont(kDefaultFontSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                   kDefaultFontFace));
    // Searching starts forward and case-sensitive; the dialog may change both.
    m_findData.SetFlags(wxFR_DOWN | wxFR_MATCHCASE);

    Bind(wxEVT_MENU, &QuorvelTextCtrl::OnInsert, this, ID_INSERT_DATE, ID_INSERT_DATE_TIME);
    Bind(wxEVT_MENU, &QuorvelTextCtrl::OnInsert, this, ID_INSERT_LINE);
    Bind(wxEVT_MENU, &QuorvelTextCtrl::OnSelectAll, this, ID_SELECT_ALL);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ToggleFindDialog(); }, ID_REPLACE);
    Bind(wxEVT_FIND, &QuorvelTextCtrl::FindNext, this);
    Bind(wxEVT_FIND_NEXT, &QuorvelTextCtrl::FindNext, this);
    Bind(wxEVT_FIND_REPLACE, &QuorvelTextCtrl::OnReplace, this);
    Bind(wxEVT_FIND_REPLACE_ALL, &QuorvelTextCtrl::OnReplaceAll, this);
    Bind(wxEVT_FIND_CLOSE, &QuorvelTextCtrl::OnFindClose, this);
    Bind(wxEVT_TEXT, &QuorvelTextCtrl::OnText, this);
}

QuorvelTextCtrl::~QuorvelTextCtrl()
{
    delete m_findDialog;
}

void QuorvelTextCtrl::OnInsert(wxCommandEvent& event)
{
    const wxDateTime now = wxDateTime::Now();
    wxString text;
    switch (event.GetId())
    {
    case ID_INSERT_DATE: text = now.Format("%Y-%m-%d"); break;
    case ID_INSERT_TIME: text = now.Format("%H:%M:%S"); break;
    case ID_INSERT_DATE_TIME: text = now.Format("%Y-%m-%d %H:%M:%S"); break;
    case ID_INSERT_LINE: text = kHorizontalLine; break;
    default: return;
    }
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    ChangeAsOneStep(from, to, text);
}

void QuorvelTextCtrl::OnSelectAll(wxCommandEvent&)
{
    SetSelection(-1, -1);
    SetFocus();
}

void QuorvelTextCtrl::ToggleFindDialog()
{
    if (m_findDialog)
    {
        const bool shown = m_findDialog->IsShown();
        // Deferred: this may run inside the dialog's own close notification.
        m_findDialog->Destroy();
        m_findDialog = nullptr;
        // A dialog hidden by its Cancel button is replaced, not toggled off.
        if (shown)
            return;
    }
    m_findDialog = new wxFindReplaceDialog(this, &m_findData, _("Replace"), wxFR_REPLACEDIALOG);
    // The toolkit gives the dialog the main window as parent, which is
    // where it would send its notifications: take them at the dialog.
    m_findDialog->Bind(wxEVT_FIND, &QuorvelTextCtrl::FindNext, this);
    m_findDialog->Bind(wxEVT_FIND_NEXT, &QuorvelTextCtrl::FindNext, this);
    m_findDialog->Bind(wxEVT_FIND_REPLACE, &QuorvelTextCtrl::OnReplace, this);
    m_findDialog->Bind(wxEVT_FIND_REPLACE_ALL, &QuorvelTextCtrl::OnReplaceAll, this);
    m_findDialog->Bind(wxEVT_FIND_CLOSE, &QuorvelTextCtrl::OnFindClose, this);
    m_findDialog->Show(true);
}

void QuorvelTextCtrl::OnFindClose(wxFindDialogEvent&)
{
    if (m_findDialog)
    {
        m_findDialog->Destroy();
        m_findDialog = nullptr;
    }
}

void QuorvelTextCtrl::FindNext(wxFindDialogEvent& event)
{
    const wxString what = event.GetFindString();
    const wxString text = GetValue();
    const int flags = SearchFlags(event);
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    size_t found = wxString::npos;
    if (flags & wxFR_DOWN)
    {
        const size_t start = static_cast<size_t>(GetInsertionPoint()) + 1;
        if (start <= text.length())
            found = FindMatch(text, what, start, flags);
    }
    else if (from > 0)
    {
        found = FindMatch(text, what, static_cast<size_t>(from) - 1, flags);
    }
    if (found != wxString::npos)
    {
        const long start = static_cast<long>(found);
        const long end = static_cast<long>(found + what.length());
        // Selected backwards so the cursor stays at the match's end
        // and the next search starts after it.
        SetInsertionPoint(end);
        SetSelection(end, start);
    }
    SetFocus();
}

void QuorvelTextCtrl::OnReplace(wxFindDialogEvent& event)
{
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    if (from != to)
        ChangeAsOneStep(from, to, event.GetReplaceString());
    FindNext(event);
}

void QuorvelTextCtrl::OnReplaceAll(wxFindDialogEvent& event)
{
    const wxString what = event.GetFindString();
    const wxString replacement = event.GetReplaceString();
    const wxString text = GetValue();
    const int flags = SearchFlags(event) | wxFR_DOWN;
    wxString result;
    size_t done = 0;
    while (true)
    {
        const size_t at = FindMatch(text, what, done, flags);
        if (at == wxString::npos)
            break;
        result += text.substr(done, at - done) + replacement;
        done = at + what.length();
    }
    if (done == 0)
        return;
    result += text.substr(done);
    ReplaceWholeText(result);
}

void QuorvelTextCtrl::ReplaceWholeText(const wxString& text)
{
    ChangeAsOneStep(0, GetLastPosition(), text);
    SetInsertionPoint(0);
}

void QuorvelTextCtrl::ChangeAsOneStep(long from, long to, const wxString& text)
{
    // A text shown read-only takes no change, the menu commands' neither.
    if (!IsEditable())
        return;
    m_history.Seal();
    ++m_programStep;
    m_stepStarted = false;
    // The toolkit does not mark its own writes as changes; this one is the user's.
    MarkDirty();
    if (from != to)
        Remove(from, to);
    SetInsertionPoint(from);
    WriteText(text);
    --m_programStep;
    m_history.Seal();
}

void QuorvelTextCtrl::DoSetValue(const wxString& value, int flags)
{
    // The program shows another text (another note, an emptied editor): it
    // is no change of the user's, and a fresh history starts from it.
    m_settingValue = true;
    DiscardEdits();
    wxTextCtrl::DoSetValue(value, flags);
    m_settingValue = false;
    DiscardEdits();
    m_history.Clear();
    m_shadow = GetValue();
}

void QuorvelTextCtrl::OnText(wxCommandEvent& event)
{
    event.Skip();
    if (m_applying || m_settingValue)
        return;
    const wxString now = GetValue();
    // One user action (a keystroke, a paste over a selection) arrives as one
    // notification; a change the program makes in parts is grouped here.
    const bool grouped = m_programStep > 0;
    m_history.Add(TextEditHistory::Difference(m_shadow, now), grouped && m_stepStarted);
    if (grouped)
        m_stepStarted = true;
    m_shadow = now;
}

void QuorvelTextCtrl::ApplyStep(const TextEditHistory::Step& step, bool undo)
{
    if (step.empty())
        return;
    m_applying = true;
    long cursor = 0;
    auto apply = [&](const TextEdit& edit, const wxString& out, const wxString& in) {
        const long end = edit.pos + static_cast<long>(out.length());
        if (end != edit.pos)
            Remove(edit.pos, end);
        SetInsertionPoint(edit.pos);
        if (!in.empty())
            WriteText(in);
        cursor = edit.pos + static_cast<long>(in.length());
    };
    if (undo)
        for (auto edit = step.rbegin(); edit != step.rend(); ++edit)
            apply(*edit, edit->inserted, edit->removed);
    else
        for (const TextEdit& edit : step)
            apply(edit, edit.removed, edit.inserted);
    m_applying = false;
    m_shadow = GetValue();
    // Changed like typing changes it, so the note is stored again.
    MarkDirty();
    SetInsertionPoint(cursor);
    ShowPosition(cursor);
}

void QuorvelTextCtrl::Undo()
{
    ApplyStep(m_history.Undo(), true);
}

void QuorvelTextCtrl::Redo()
{
    ApplyStep(m_history.Redo(), false);
}

bool QuorvelTextCtrl::CanUndo() const
{
    return m_history.CanUndo();
}

bool QuorvelTextCtrl::CanRedo() const
{
    return m_history.CanRedo();
}

wxString QuorvelTextCtrl::SpellingLanguage()
{
    wxTranslations* translations = wxTranslations::Get();
    const wxString language = translations ? translations->GetBestTranslation("brindlet") : wxString();
    return language.StartsWith("pl") ? "pl_PL" : "en_US";
}

bool QuorvelTextCtrl::EnableSpellChecking(bool on)
{
    return TextViewPlatform::SetSpellChecking(this, on, SpellingLanguage());
}
