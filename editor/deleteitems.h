#pragma once

#include "editor/command.h"
#include "model/itemset.h"

class EditingContext;

// Deletes items together with every connection attached to a deleted component. Undo puts
// them all back and selects again what was selected.
class DeleteItems : public Command
{
public:
    DeleteItems(EditingContext *context, const ItemSet &items);
    ~DeleteItems() override;

    void redo() override;
    void undo() override;

    const ItemSet &deletedItems() const { return items; }

private:
    EditingContext *context;
    // Owned while the command is done; they are then outside the scene.
    ItemSet items;
    ItemSet reselection;
};
