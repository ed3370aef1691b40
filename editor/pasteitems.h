#pragma once

#include "editor/command.h"
#include "model/itemset.h"
#include "model/networkcontent.h"

class EditingContext;

// Puts items made outside the scene into it, a pasted or duplicated part of a network, and
// makes them the selection; undo takes them out again.
class PasteItems : public Command
{
public:
    // Takes ownership of the items, which must not be in a scene; text names the command.
    PasteItems(EditingContext *context, const ItemSet &items, const QString &text);
    ~PasteItems() override;

    // Puts the items into the scene, shown selected, ahead of the first redo, which then only
    // makes them the selection, telling progress how far it has come; false, with the items
    // out of the scene again, when progress cancels.
    bool addToScene(const LoadProgress &progress);

    void redo() override;
    void undo() override;

    const ItemSet &pastedItems() const { return items; }

private:
    void takeOutOfScene();

    EditingContext *context;
    // Owned while the command is not done; they are then outside the scene.
    ItemSet items;
};
