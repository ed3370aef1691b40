#include "editor/deleteitems.h"

#include <QGraphicsScene>

#include "app/netsmith.h"
#include "editor/selection.h"
#include "model/designeritem.h"
#include "model/itemqueries.h"

DeleteItems::DeleteItems(Netsmith *window, const ItemSet &items)
    : window(window)
    , items(items)
    , reselection(items)
{
    ItemQueries::attachedConnections(window->scene(), this->items);
}

DeleteItems::~DeleteItems()
{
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
    window->selection().removeItemsFromSelection(items);
    done = true;
}

void DeleteItems::undo()
{
    items.addToScene(window->scene());
    window->selection().setSelection(reselection, true);
    done = false;
}
