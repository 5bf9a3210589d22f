/*
 * Builds a vertical strip of command buttons from a local table and lets its owner enable or
 * disable them together. Each button carries a command id, so a click reaches the window's
 * handlers as an ordinary command event.
 */
#include "ui/QuorvelToolBar.h"

#include "ui/CommandIds.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(QuorvelToolBar, wxToolBar);

QuorvelToolBar::QuorvelToolBar() = default;

QuorvelToolBar::QuorvelToolBar(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxToolBar(parent, ID_TOOLBAR, pos, size, wxTB_VERTICAL | wxTB_NODIVIDER, "toolbar")
{
    SetToolBitmapSize(wxSize(22, 16));

    struct Tool
    {
        int id;
        wxString label;
        const char* image;
        wxString shortHelp;
        wxString longHelp;
    };
    const Tool tools[] = {
        // The synchronise tooltip stays English in every language.
        {wxID_SAVE, _("Synch"), "art/arrow_refresh.png", "Synchronize", _("Synchronize notes")},
        {ID_ADD_NOTE, _("New"), "art/note_add.png", _("Add note"), _("Create new note")},
        {ID_NOTE_PROPERTIES, _("Change"), "art/note_edit.png", _("Properties"), _("Change note properties")},
        {ID_DELETE_NOTE, _("Del"), "art/note_delete.png", _("Delete note"), _("Delete this note")},
    };
    for (const Tool& tool : tools)
    {
        // The path is relative, so the pictures are looked up from the working directory.
        wxBitmap bitmap(tool.image, wxBITMAP_TYPE_ANY);
        AddTool(tool.id, tool.label, bitmap, wxNullBitmap, wxITEM_NORMAL, tool.shortHelp, tool.longHelp);
    }
    AddSeparator();
    // Must follow the last added tool: it is what lays the buttons out.
    Realize();
}

void QuorvelToolBar::EnableAllTools(bool enable)
{
    for (size_t i = 0; i < GetToolsCount(); ++i)
    {
        const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(i));
        // Separators take up positions too: the five positions filled by the constructor hold four
        // buttons.
        if (tool && !tool->IsSeparator())
            EnableTool(tool->GetId(), enable);
    }
}
