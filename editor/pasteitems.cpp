#include "editor/pasteitems.h"

#include <QGraphicsScene>

#include "editor/editingcontext.h"
#include "editor/selection.h"
#include "model/designeritem.h"

PasteItems::PasteItems(EditingContext *context, const ItemSet &items, const QString &text)
    : context(context)
    , items(items)
{
    setActionText(text);
}

PasteItems::~PasteItems()
{
    if (!done)
        items.deleteAll();
}

void PasteItems::redo()
{
    items.addToScene(context->scene());
    context->selection().setSelection(items, true);
    done = true;
}

void PasteItems::undo()
{
    done = false;
    context->selection().removeItemsFromSelection(items);
    // Newest first: the scene drops its last items at once, others after a search.
    for (auto it = items.cend(); it != items.cbegin();) {
        DesignerItem *item = *--it;
        if (QGraphicsScene *scene = item->scene())
            scene->removeItem(item);
    }
}
