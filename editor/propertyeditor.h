#pragma once

class GridNode;
class Link;
class Netsmith;

// Runs the property dialogs of the drawn network: a grid node's or a link's values, applied as
// an undoable command, and the network's name, which is not part of the undo history.
// Invalid input never closes a dialog: the error is shown over it and the dialog runs again
// with what the user typed, until the input is acceptable or the user cancels.
class PropertyEditor
{
public:
    // Edits the first selected item (lowest id) when it is a grid node or a link.
    static void editComponent(Netsmith *window);
    static void editNetwork(Netsmith *window);

private:
    static void editGridNode(Netsmith *window, GridNode *node);
    static void editLink(Netsmith *window, Link *link);
};
