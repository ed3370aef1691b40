#pragma once

class EditingContext;
class GridNode;
class Link;
class QWidget;

// Runs the property dialogs of the drawn network: a grid node's or a link's values, applied as
// an undoable command, and the network's name, which is not part of the undo history.
// Invalid input never closes a dialog: the error is shown over it and the dialog runs again
// with what the user typed, until the input is acceptable or the user cancels.
class PropertyEditor
{
public:
    // Edits the first selected item (lowest id) when it is a grid node or a link.
    // The dialogs and their messages are shown over parent.
    static void editComponent(EditingContext *context, QWidget *parent);
    static void editNetwork(EditingContext *context, QWidget *parent);

private:
    static void editGridNode(EditingContext *context, QWidget *parent, GridNode *node);
    static void editLink(EditingContext *context, QWidget *parent, Link *link);
};
