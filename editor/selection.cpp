/*
 * Keeps the selected items in an ItemSet keyed by id, alongside an order list of the same ids, and
 * keeps each item's own selected flag in step. Every mutator calls notify, except that
 * clearSelection and forget skip it when nothing was selected. appendToOrder has to run before
 * selected takes the new items, because it appends only ids that are not yet in selected.
 */
#include "editor/selection.h"

#include "model/designeritem.h"

bool Selection::contains(const DesignerItem *item) const
{
    // Matches by id and by pointer: an item whose id now maps to another object is not contained.
    return item && selected.value(item->id()) == item;
}

void Selection::clearSelection()
{
    if (selected.isEmpty())
        return;
    for (DesignerItem *item : std::as_const(selected))
        item->setSelected(false);
    selected.clear();
    order.clear();
    notify();
}

void Selection::forget()
{
    const bool wasEmpty = selected.isEmpty();
    selected.clear();
    order.clear();
    if (!wasEmpty)
        notify();
}

void Selection::addToSelection(DesignerItem *item)
{
    // A re-added item keeps its place in the order, while its entry in selected is replaced.
    if (!selected.contains(item->id()))
        order.append(item->id());
    selected.insert(item->id(), item);
    notify();
}

void Selection::removeFromSelection(DesignerItem *item)
{
    // Removes and deselects even an item that was not selected, and notifies either way.
    selected.remove(item->id());
    order.removeAll(item->id());
    item->setSelected(false);
    notify();
}

void Selection::appendToOrder(const ItemSet &items)
{
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (!selected.contains(it.key()))
            order.append(it.key());
    }
}

void Selection::setSelection(const ItemSet &items, bool selectMembers)
{
    for (auto it = selected.cbegin(); it != selected.cend(); ++it) {
        if (!items.contains(it.key()))
            it.value()->setSelected(false);
    }
    // Kept ids keep their relative order; new ones follow in the set's iteration order.
    order.removeIf([&items](int id) { return !items.contains(id); });
    appendToOrder(items);
    selected = items;
    if (selectMembers) {
        for (DesignerItem *item : std::as_const(selected))
            item->setSelected(true);
    }
    notify();
}

void Selection::selectItem(DesignerItem *item, bool selectMembers)
{
    ItemSet single;
    single.insert(item->id(), item);
    setSelection(single, selectMembers);
}

void Selection::mergeIntoSelection(const ItemSet &items, const QRectF &rect)
{
    for (DesignerItem *item : items)
        item->setSelected(true, rect);
    appendToOrder(items);
    // insert replaces any entry with the same id, so the order gets no duplicate.
    selected.insert(items);
    notify();
}

void Selection::removeItemsFromSelection(const ItemSet &items)
{
    for (DesignerItem *item : items) {
        selected.remove(item->id());
        item->setSelected(false);
    }
    // One pass over the order: removing each id on its own takes time with the square of a
    // large selection (the undo of a paste of thousands).
    order.removeIf([&items](int id) { return items.contains(id); });
    notify();
}
