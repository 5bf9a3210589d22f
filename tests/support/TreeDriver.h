#pragma once

#include <wx/mousestate.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class QuorvelTreeCtrl;

/// Labels of the notes tree's nodes, in order, as the list shows them.
std::vector<wxString> TreeLabels(const QuorvelTreeCtrl* tree);

/// Scrolls the node into view and clicks it through the system's input, as a
/// person would. With the left button, waits until the node is selected (the
/// selection notification has run); false when it did not get selected.
bool ClickNode(QuorvelTreeCtrl* tree, int node, wxMouseButton button = wxMOUSE_BTN_LEFT);

/// Clicks the node like ClickNode, and waits until handled() says the click
/// has had its effect. For clicks whose handling moves the rows, so the
/// clicked node does not end up selected.
bool ClickNodeUntil(QuorvelTreeCtrl* tree, int node, const std::function<bool()>& handled);

/// Clicks the first node whose label is subject. False when there is no such
/// node or the click did not select it.
bool SelectNode(QuorvelTreeCtrl* tree, const wxString& subject);
