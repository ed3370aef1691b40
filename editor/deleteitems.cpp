/*
 * Removes a set of items from the scene and puts them back. The constructor widens the set with
 * the connections attached to its components, while the selection to restore keeps only the items
 * that were given.
 */
#include "editor/deleteitems.h"

#include <QGraphicsScene>

#include "editor/editingcontext.h"
#include "editor/selection.h"
#include "model/designeritem.h"
#include "model/itemqueries.h"
#include "model/windowtexts.h"

DeleteItems::DeleteItems(EditingContext *context, const ItemSet &items)
    : context(context)
    , items(items)
    , reselection(items)
{
    setActionText(WindowTexts::tr("Delete"));
    ItemQueries::attachedConnections(context->scene(), this->items);
}

DeleteItems::~DeleteItems()
{
    // Only a done command holds its items outside the scene, so only then does it delete them.
    if (done)
        items.deleteAll();
}

void DeleteItems::redo()
{
    // Newest first: the scene drops its last items at once, others after a search.
    for (auto it = items.cend(); it != items.cbegin();) {
        DesignerItem *item = *--it;
        if (QGraphicsScene *scene = item->scene())
            scene->removeItem(item);
    }
    context->selection().removeItemsFromSelection(items);
    done = true;
}

void DeleteItems::undo()
{
    items.addToScene(context->scene());
    context->selection().setSelection(reselection, true);
    done = false;
}
