/*
 * Drives the tree control with simulated mouse input and reads its labels back. SelectNode finds a
 * node by label and passes it to ClickNode; that and ClickNodeUntil share Click, differing in the
 * condition that ends the wait.
 */
#include "tests/support/TreeDriver.h"

#include "tests/support/GuiTestSupport.h"
#include "ui/QuorvelTreeCtrl.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>

std::vector<wxString> TreeLabels(const QuorvelTreeCtrl* tree)
{
    std::vector<wxString> labels;
    for (int node = 0; node < tree->GetNodeCount(); ++node)
        labels.push_back(tree->GetNodeLabel(node));
    return labels;
}

namespace {

// Returns false without clicking for a node out of range or a row with no rectangle. handled is
// consulted for the left button only; with other buttons true means just that the click was sent.
bool Click(QuorvelTreeCtrl* tree, int node, wxMouseButton button, const std::function<bool()>& handled)
{
    if (node < 0 || node >= tree->GetNodeCount())
        return false;
    wxGetTopLevelParent(tree)->Raise();
    // As a person scrolls: the node comes into sight, nothing is selected yet.
    if (!tree->IsRowVisible(node))
        tree->ScrollToRow(node);
    // Scrolling and repainting come before the rectangle is read, since the pointer goes to
    // wherever the row lies then.
    tree->Update();
    YieldForEvents();
    const wxRect rect = tree->GetItemRect(node);
    if (rect.IsEmpty())
        return false;
    wxUIActionSimulator mouse;
    // The simulator takes screen coordinates. A row at y 40 with height 20 is hit at client y 50,
    // 30 pixels in from its left edge.
    mouse.MouseMove(tree->ClientToScreen(wxPoint(rect.x + 30, rect.y + rect.height / 2)));
    YieldForEvents();
    mouse.MouseClick(button);
    if (button != wxMOUSE_BTN_LEFT)
    {
        YieldForEvents();
        return true;
    }
    // System input arrives asynchronously, so events are pumped until handled() holds or three
    // seconds pass.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!handled() && std::chrono::steady_clock::now() < end)
    {
        wxMilliSleep(2);
        YieldForEvents(1);
    }
    YieldForEvents();
    // Asked again after the last events ran, so an effect they undo counts as failure.
    return handled();
}

} // namespace

bool ClickNode(QuorvelTreeCtrl* tree, int node, wxMouseButton button)
{
    return Click(tree, node, button, [tree, node] { return tree->GetSelectedNode() == node; });
}

bool ClickNodeUntil(QuorvelTreeCtrl* tree, int node, const std::function<bool()>& handled)
{
    return Click(tree, node, wxMOUSE_BTN_LEFT, handled);
}

bool SelectNode(QuorvelTreeCtrl* tree, const wxString& subject)
{
    for (int node = 0; node < tree->GetNodeCount(); ++node)
        if (tree->GetNodeLabel(node) == subject)
            return ClickNode(tree, node);
    return false;
}
