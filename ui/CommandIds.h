#pragma once

#include <wx/defs.h>

/// The program's own command ids; stock ids (wxID_OPEN, wxID_SAVE, ...) are used for the rest.
enum CommandId
{
    ID_CHECK_UPDATES = 7,
    ID_ONLINE_ACCOUNT = 8,
    ID_REPORT_PROBLEM = 9,
    ID_ONLINE_HELP = 10,
    ID_INSERT_LINE = 12,
    ID_ACCOUNT_SETTINGS = 15,
    ID_ALT_UP = 16,
    ID_ALT_DOWN = 17,
    ID_ALT_LEFT = 18,
    ID_ALT_RIGHT = 19,
    ID_ADD_NOTE = 20,
    ID_DELETE_NOTE = 21,
    ID_NOTE_PROPERTIES = 22,
    ID_PRINT_SETUP = 23,
    ID_SETTINGS = 24,
    ID_INSERT_DATE = 25,
    ID_INSERT_TIME = 26,
    ID_INSERT_DATE_TIME = 27,
    ID_SELECT_ALL = 28,
    ID_REPLACE = 29,
    ID_SEARCH = 30,
    ID_LANGUAGE = 31,
    ID_INSERT_MENU = 32,
    ID_EDIT_MENU = 33,
    ID_IMPORT = 5051,
    ID_EXPORT = 5052,
    // Kept apart from the stock wxID_NEW, which brings the toolkit's Ctrl+N.
    ID_NEW_NOTEPAD = 6101,
    ID_SPELL_CHECK = 6102,
    /// The button above a note shown read-only for its foreign bytes.
    ID_EDIT_AS_TEXT = 6103,
    ID_SAVE_NOTEPAD_AS = 6104,
    /// The recent notepads' menu items, newest first.
    ID_RECENT_NOTEPAD_FIRST = 6110,
    ID_RECENT_NOTEPAD_LAST = 6114
};

/// Fixed window ids of the main window's parts.
enum WindowId
{
    ID_TREE = 2,
    ID_EDITOR = 3,
    ID_PANE = 4,
    ID_TOOLBAR = 6
};
