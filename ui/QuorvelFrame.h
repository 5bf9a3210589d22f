#pragma once

#include "store/Entry.h"
#include "store/NoteList.h"
#include "store/NotepadDb.h"
#include "store/RecoveryOffer.h"
#include "store/ReopenedNotepad.h"
#include "ui/StoredSyncSettings.h"

#include <wx/frame.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

enum class StoreTask;
class FrameAutosave;
class FrameJournal;
class FrameSyncUserInterface;
class QuorvelPanel;
class QuorvelToolBar;
class Synchronizer;
class wxHtmlEasyPrinting;
class wxLocale;
class wxMenu;
class wxMenuBar;
class wxTreeEvent;

/// The program's only top-level window: owns the open notepad, the current
/// note, the note pane, the tool bar, the menus and the status line, and
/// routes every command.
class QuorvelFrame : public wxFrame
{
public:
    /// reopened: the last session's notepad, opened and listed since the
    /// program started; without it the frame starts that itself.
    QuorvelFrame(const wxString& title, const wxPoint& pos, const wxSize& size, wxLocale* locale,
                 std::unique_ptr<ReopenedNotepad> reopened = nullptr);
    ~QuorvelFrame() override;

    /// Closes as the close box does when nobody may be there to answer (a
    /// signal, the end of the session): open dialogs are cancelled, and a
    /// run under way is cancelled and the window closes once it has ended.
    void CloseFromOutside();

    /// Builds all menus anew and installs the five-menu bar.
    void CreateMenus();
    /// Menu bar for an open notepad: five menus, tool bar enabled.
    void ShowNotepadMenuBar();
    /// Menu bar without a notepad: "Notepad" and "Help", tool bar disabled.
    void ShowEmptyMenuBar();
    /// Titles the fourth menu "Account: <login>" or "Account".
    void UpdateAccountMenu();
    void CreateAccelerators();
    /// Shows text in a status field; fields after the first widen to fit
    /// their text, the first takes the rest (FrameStatusLine.cpp).
    void SetStatusText(const wxString& text, int number = 0) override;
    /// Shares the status line's width out again: a message in the first
    /// field is shown whole first, the other fields get what is left.
    void FitStatusFields();

    // Notepad commands (FrameNotepadCommands.cpp).
    /// Opens the notepad file as Open Notepad does after its dialog.
    void OpenNotepad(const wxString& path);
    /// The same for a file chosen outside the dialog: the current note is
    /// stored and synchronised first.
    void OpenNotepadChosen(const wxString& path);
    /// Stores the editor's text into the current note when it changed (or
    /// always, when forced). False when the store failed: the text stays in
    /// the editor and the note stays current.
    bool SaveEntry(bool force);
    /// Lists every note again and makes selection current ("" none, "first"
    /// the last note of the previous session or the first listed).
    void ListEntries(const wxString& selection);
    /// After one note changed (renamed, added, deleted): only its row of the
    /// list is put right, and the note with the selection's id becomes
    /// current (none when it is no live note). Lists everything when the
    /// list cannot be updated so.
    void ListEntry(const wxString& changed, const wxString& selection);
    void ListEntry(const wxString& id) { ListEntry(id, id); }
    void ShowEntry(const wxString& id);

    // Note commands (FrameNoteCommands.cpp).
    /// True when a note is current; otherwise an error box says there is none.
    bool CheckEntryLoaded();

    // Printing (FramePrinting.cpp).
    /// The HTML page header of a printed note: site, title and creation time.
    wxString MakePrintHeader() const;
    /// The HTML the printer is handed: the editor's text as typed.
    wxString MakePrintPage() const;

    NotepadDb& GetDb() { return m_db; }
    /// The file of the notepad opened last.
    const wxString& GetNotepadPath() const { return m_notepadPath; }
    const Entry& GetCurrentEntry() const { return m_entry; }
    QuorvelPanel* GetPanel() const { return m_panel; }
    QuorvelToolBar* GetQuorvelToolBar() const { return m_toolBar; }

    /// True while a synchronisation run waits and the commands that would
    /// clash with it are held (FrameSyncRun.cpp).
    bool IsHoldingForRun() const { return m_holdingForRun; }
    /// Whether a command would clash with a synchronisation run under way:
    /// another run, replacing or closing the notepad, the account, deleting,
    /// importing or changing the properties of a note, the language.
    static bool ClashesWithRun(int id);

protected:
    /// A held command that still arrives (an accelerator) is dropped.
    bool TryBefore(wxEvent& event) override;

private:
    void BuildMenus();
    wxMenuBar* BuildMenuBar(bool withNotepadMenus);
    void InstallMenuBar(wxMenuBar* bar);
    void ShowSplash();
    /// Has the notepad of the last session opened and listed on a worker
    /// (unless reopened already does that); FinishReopening takes it over and
    /// shows the notes, or opens it here to report why it cannot be opened.
    void StartReopening(std::unique_ptr<ReopenedNotepad> reopened);
    void FinishReopening();
    void RunFirstStart();
    void SaveShutdownState();
    /// The close decision: the text being edited is stored, kept in a file,
    /// or dropped by the user's own choice; false keeps the window open.
    /// Nothing is asked when the close cannot be refused.
    bool KeepTextBeforeClosing(bool canRefuse);

    void OnClose(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnAltArrow(wxCommandEvent& event);

    // Notepad commands (FrameNotepadCommands.cpp).
    void CreatePane();
    void BindNotepadCommands();
    /// The automatic (non-interactive) synchronisation of the open notepad.
    void SynchronizeQuietly();
    /// Marks the window built and runs the synchronisation asked for meanwhile.
    void FinishConstruction();
    /// "private" or "public", ", created " and the creation time.
    wxString NoteStatusText() const;
    /// True when the open notepad's file is no longer where it was opened.
    bool NotepadGone() const;
    /// The notepad's last error during task, in words, in a box over the
    /// frame; notepad names the file (by default the one opened last).
    void ShowDbError(StoreTask task, const wxString& notepad = wxString());
    /// Why the notepad refused a write, in words that fit what happened.
    wxString StoreFailureReason() const;
    /// The status field of the current note, or the number of notes.
    void ShowListStatus(int count);
    /// The selection that makes the last session's note current.
    static constexpr const char* kFirstNote = "first";
    /// Shows notes listed (count -1: the listing failed) with the note that
    /// selection names current ("first": the last session's, else the first).
    void ShowListing(const wxString& selection, int count, NoteList notes);
    /// Makes the note with that id current, loaded whole; a deleted or
    /// missing note leaves none current. False (and the current note
    /// unchanged) when it cannot be read.
    bool LoadEntry(const std::string& id);
    /// Asks once (after the current event) for the title of the current note
    /// when it has none; a note written without one by another program or
    /// the service is asked about once a session.
    void AskForMissingTitle();
    /// Forgets the current note, as when the notepad changes.
    void ClearEntry();
    /// True when another writer changed the current note's stored row since
    /// it was loaded (another copy of the program on the same notepad).
    bool ChangedElsewhere();
    /// Stores the typed text as a new note beside one changed elsewhere.
    bool StoreConflictCopy(const std::string& text);
    /// One box for a failing store, then a lasting status line until a
    /// store succeeds again; the text goes to its recovery file meanwhile.
    /// The box offers to save the notepad elsewhere: true when the text was
    /// stored there after all.
    bool ReportStoreFailure();
    void ReportStoreSuccess();
    /// Opens an existing notepad at path in place of the current one; a file
    /// that is missing or not a notepad leaves the current one open.
    bool OpenExistingNotepad(const wxString& path);
    /// What follows a notepad opened or created at path: the setting, the
    /// title and the name its failures are reported under.
    void NotepadOpened(const wxString& path);
    void ForwardToEditor(wxCommandEvent& event);
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnOpenNotepad(wxCommandEvent& event);
    void OnCloseNotepad(wxCommandEvent& event);

    // Save Notepad As, and text kept in recovery files (FrameRecovery.cpp).
    void OnSaveNotepadAs(wxCommandEvent& event);
    /// Asks for a file, copies the whole open notepad there and goes on
    /// working on the copy, the text on screen then stored into it. True once
    /// the program works on the copy.
    bool SaveNotepadAs();
    /// Whether path names the file the open notepad is in.
    bool IsOpenNotepadFile(const wxString& path) const;
    /// Offers back, one by one, the texts that recovery files of earlier runs
    /// keep for the open notepad.
    void OfferRecoveredTexts();
    /// Puts a recovered text into its note or a new note as offered; false
    /// (the file kept) when it cannot be stored.
    bool RestoreRecoveredText(const RecoveredText& recovered, RecoveryOffer offer);

    // Notes holding bytes that are not text (FrameForeignBytes.cpp).
    void BindForeignBytesCommands();
    /// Stores a new note (copy) with original's title and a suffix and its
    /// text byte for byte; false when it cannot be stored.
    bool KeepOriginalBytes(const Entry& original, Entry& copy);
    void ReportBytesNotKept();
    /// Keeps the current note's bytes in a copy, then stores the text shown
    /// as UTF-8 and lets it be edited.
    void OnEditAsText(wxCommandEvent& event);

    // Language, About and web links (FrameHelpCommands.cpp).
    void BindHelpCommands();
    void OnLanguage(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnWebLink(wxCommandEvent& event);

    // New notepad, synchronisation, account and preferences (FrameSyncCommands.cpp).
    void CreateSynchronizer();
    /// One run; afterwards the editor and the tree show what the notepad
    /// holds. With windowUsable the user works on meanwhile; otherwise (a
    /// command waits for the run before it replaces the notepad) the windows
    /// wait but repaint. True as Synchronize.
    bool RunSynchronization(bool interactive, bool windowUsable = false);
    void ShowSyncChanges();

    // While a run waits (FrameSyncRun.cpp).
    void BindRunHolds();
    /// Greys the commands that would clash with a run, or gives them back
    /// the state they had.
    void HoldCommandsForRun(bool hold);
    /// The note the editor shows, "" when none.
    std::string NoteInEditor() const;
    /// Stores the editor's text before the run writes its note; false when
    /// there is typed text that cannot be stored now.
    bool StoreTypedText();
    /// Shows the note again as the run stored it, if it is the current one,
    /// the cursor kept where it was in the text around it.
    void FollowNoteWritten(const std::string& id);
    void BindSyncCommands();
    void OnNewNotepad(wxCommandEvent& event);
    void OnSynchronize(wxCommandEvent& event);
    void OnAccountSettings(wxCommandEvent& event);
    void OnSettings(wxCommandEvent& event);

    // Editor settings, recent notepads, file dialogs' folder (FrameEditorCommands.cpp).
    void BindEditorCommands();
    /// Spell checking and font of the editor as the settings say.
    void ApplyEditorSettings();
    void AppendRecentNotepads(wxMenu* menu);
    void OnRecentNotepad(wxCommandEvent& event);
    /// Where a file dialog starts: the last folder used, else the documents folder.
    wxString FileDialogFolder() const;
    void RememberFileDialogFolder(const wxString& path);

    // Note commands (FrameNoteCommands.cpp).
    void BindNoteCommands();
    void OnAddNote(wxCommandEvent& event);
    void OnDeleteNote(wxCommandEvent& event);
    /// The id of the note listed after the one with id, else before it; "".
    wxString NeighbourInList(const wxString& id) const;
    void OnNoteProperties(wxCommandEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    /// Asks for a file and writes the editor's text there; true once written.
    bool ExportTextToChosenFile();

    // Printing (FramePrinting.cpp).
    /// The printer with the paper and orientation of the last session.
    void CreatePrinting();
    void BindPrintCommands();
    /// Keeps the paper and orientation for the next session.
    void StorePrintSettings();
    void OnPrint(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnPrintSetup(wxCommandEvent& event);

    QuorvelPanel* m_panel = nullptr;
    wxHtmlEasyPrinting* m_printing = nullptr;
    NotepadDb m_db;
    /// The last session's notepad while a worker opens and lists it.
    std::unique_ptr<ReopenedNotepad> m_reopened;
    /// The file of the notepad opened last.
    wxString m_notepadPath;
    Entry m_entry;
    /// A store of the current note failed and has not succeeded since.
    bool m_storeFailing = false;
    /// The tree is being put back on the current note after a failed store.
    bool m_restoringSelection = false;
    QuorvelToolBar* m_toolBar = nullptr;
    std::unique_ptr<FrameSyncUserInterface> m_syncUi;
    StoredSyncSettings m_syncSettings;
    std::unique_ptr<Synchronizer> m_synchronizer;
    std::string m_syncUrl;
    bool m_constructed = false;
    // The status fields' widths last set, so resizing sets them only on a change.
    std::vector<int> m_statusWidths;
    /// A quiet run was asked for before the window was built.
    bool m_syncPending = false;
    /// CloseFromOutside waits for the run under way to end.
    bool m_closeWanted = false;
    /// The run under way lets the user work on.
    bool m_runWindowUsable = false;
    /// The user closed the window during a run, which was cancelled for it:
    /// the close starts no other.
    bool m_closeStoppedRun = false;
    /// The commands that clash with a run are held; their states before.
    bool m_holdingForRun = false;
    std::map<int, bool> m_heldMenuStates;
    std::map<int, bool> m_heldToolStates;
    /// The run deleted the current note.
    bool m_currentGoneInRun = false;
    /// The window is closing: its own dialog speaks for a failed save.
    bool m_closing = false;
    /// The user chose to close without the text that could not be stored.
    bool m_dropUnsaved = false;
    /// The close handler stored what a session leaves behind.
    bool m_shutdownSaved = false;
    /// A listing is selecting its current note in the tree.
    bool m_listing = false;
    /// Notes without a title whose title was asked for this session.
    std::set<std::string> m_titleAsked;
    /// A login the wizard asked to create, until the first run after it.
    wxString m_newAccount;
    std::unique_ptr<FrameAutosave> m_autosave;
    std::unique_ptr<FrameJournal> m_journal;
    /// A signal or the session's end closes the window: nobody may answer.
    bool m_closingFromOutside = false;
    wxLocale* m_locale = nullptr;
    wxMenuBar* m_menuBar = nullptr;
    wxMenu* m_formatMenu = nullptr;
    wxMenu* m_notepadMenu = nullptr;
    wxMenu* m_noteMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;
    wxMenu* m_editMenu = nullptr;
    wxMenu* m_accountMenu = nullptr;
    wxMenu* m_insertMenu = nullptr;
};
