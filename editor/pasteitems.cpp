/*
 * Command that owns pasted items until the history takes them. addToScene puts the items in the
 * scene ahead of time, so the first redo only selects them. Redo and undo then move the whole set
 * in and out, and the destructor deletes the items only while the command is undone.
 */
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

bool PasteItems::addToScene(const LoadProgress &progress)
{
    QGraphicsScene *scene = context->scene();
    qint64 done = 0;
    for (DesignerItem *item : std::as_const(items)) {
        scene->addItem(item);
        // Shown selected already: the markers of thousands of items take time too.
        item->setSelected(true);
        // Checked every 1024 items; on a cancel, the items already added are taken out again and
        // stay owned by the command.
        if (++done % 1024 == 0 && !progress(done, items.size())) {
            takeOutOfScene();
            return false;
        }
    }
    return true;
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
    takeOutOfScene();
}

void PasteItems::takeOutOfScene()
{
    for (DesignerItem *item : std::as_const(items))
        item->setSelected(false);
    // Newest first: the scene drops its last items at once, others after a search.
    for (auto it = items.cend(); it != items.cbegin();) {
        DesignerItem *item = *--it;
        // After a cancel, items never added have no scene and are skipped.
        if (QGraphicsScene *scene = item->scene())
            scene->removeItem(item);
    }
}
