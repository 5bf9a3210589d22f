#include "ui/QuorvelTextCtrl.h"

#include "store/TextFinder.h"
#include "ui/CommandIds.h"
#include "ui/FindDialogLayout.h"
#include "ui/TextViewPlatform.h"

#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/translation.h>

const char* const QuorvelTextCtrl::kHorizontalLine = "\n_______________________________________________\n\n";
const char* const QuorvelTextCtrl::kDefaultFontFace = "Verdana";

namespace {
/// The dialog's choices; searches the program starts itself (and events
/// without a dialog) go forward and are case-sensitive.
int SearchFlags(const wxFindDialogEvent& event)
{
    // dynamic_cast: the event object may be any window, and wxDynamicCast's
    // static downcast of another type is undefined behaviour.
    return dynamic_cast<wxFindReplaceDialog*>(event.GetEventObject()) ? event.GetFlags()
                                                                      : (wxFR_DOWN | wxFR_MATCHCASE);
}

TextFinder MakeFinder(const wxString& text, const wxFindDialogEvent& event)
{
    const int flags = SearchFlags(event);
    return TextFinder(text.utf8_string(), event.GetFindString().utf8_string(), (flags & wxFR_MATCHCASE) != 0,
                      (flags & wxFR_WHOLEWORD) != 0);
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
    AddFindNotice(m_findDialog);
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
    if (what.empty())
        return;
    const TextFinder finder = MakeFinder(GetValue(), event);
    const bool down = (SearchFlags(event) & wxFR_DOWN) != 0;
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    // From the cursor on: a match right at it is found, and after a match
    // (selected) the search goes on past it.
    TextFinder::Match match;
    bool wrapped = false;
    const bool found = down ? finder.FindForward(static_cast<size_t>(to), true, match, wrapped)
                            : finder.FindBackward(static_cast<size_t>(from), true, match, wrapped);
    if (!found)
    {
        TellFindResult(wxString::Format(_("\"%s\" was not found."), what));
        return;
    }
    const long start = static_cast<long>(match.from);
    const long end = static_cast<long>(match.to);
    SetSelection(start, end);
    ShowPosition(down ? end : start);
    TellFindResult(!wrapped ? wxString()
                   : down   ? _("Passed the end of the note; continued from the beginning.")
                            : _("Passed the beginning of the note; continued from the end."));
    SetFocus();
}

void QuorvelTextCtrl::TellFindResult(const wxString& text)
{
    // Said in the status line and in the dialog, where the user looks.
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    if (frame && frame->GetStatusBar())
    {
        if (!text.empty())
            frame->SetStatusText(text, 0);
        else if (!m_findResult.empty() && frame->GetStatusBar()->GetStatusText(0) == m_findResult)
            frame->SetStatusText(wxString(), 0);
    }
    m_findResult = text;
    SetFindNotice(m_findDialog, text);
}

void QuorvelTextCtrl::OnReplace(wxFindDialogEvent& event)
{
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    // Only a match is replaced; otherwise this finds the first one.
    if (from != to
        && MakeFinder(GetValue(), event).IsMatch(static_cast<size_t>(from), static_cast<size_t>(to)))
    {
        ChangeAsOneStep(from, to, event.GetReplaceString());
        // The next search starts past the new text, or before it going up.
        if (!(SearchFlags(event) & wxFR_DOWN))
            SetInsertionPoint(from);
    }
    FindNext(event);
}

void QuorvelTextCtrl::OnReplaceAll(wxFindDialogEvent& event)
{
    const wxString replacement = event.GetReplaceString();
    const wxString text = GetValue();
    const auto matches = MakeFinder(text, event).SeparateMatches();
    if (matches.empty())
    {
        if (!event.GetFindString().empty())
            TellFindResult(wxString::Format(_("\"%s\" was not found."), event.GetFindString()));
        return;
    }
    // The editor's positions are the string's characters.
    wxString result;
    size_t done = 0;
    for (const TextFinder::Match& match : matches)
    {
        result += text.substr(done, match.from - done) + replacement;
        done = match.to;
    }
    result += text.substr(done);
    ReplaceWholeText(result);
    TellFindResult(wxString::Format(_("Replacements made: %d."), static_cast<int>(matches.size())));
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
