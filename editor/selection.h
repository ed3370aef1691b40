#pragma once

#include <QRectF>

#include <functional>

#include "model/itemset.h"

class DesignerItem;

// The editor's own selection: the selected items by id. Items show their selection through
// their own selected flag and markers (setSelected); Qt's selection machinery is not used.
// Selecting an item with a null rectangle selects a connection with all its points.
class Selection
{
public:
    const ItemSet &items() const { return selected; }
    // The ids of the selected items in the order they were selected; items selected together
    // come in ascending id.
    const QList<int> &selectionOrder() const { return order; }
    bool isEmpty() const { return selected.isEmpty(); }
    int size() const { return int(selected.size()); }
    bool contains(int id) const { return selected.contains(id); }
    bool contains(const DesignerItem *item) const;

    // Deselects every member and empties the selection.
    void clearSelection();
    // Inserts the item without touching its selected flag.
    void addToSelection(DesignerItem *item);
    void removeFromSelection(DesignerItem *item);
    // Deselects the members that are not in the new set, which becomes the selection; with
    // selectMembers, every member of it is selected.
    void setSelection(const ItemSet &items, bool selectMembers);
    void selectItem(DesignerItem *item, bool selectMembers);
    // Selects every member within the rectangle (a connection only its points inside it), then
    // adds them all to the selection.
    void mergeIntoSelection(const ItemSet &items, const QRectF &rect);
    void removeItemsFromSelection(const ItemSet &items);
    // Empties the selection without deselecting anything: for when its items are about to go.
    void forget();

    // Called after every change of the selection (EditingContext makes a signal of it).
    void setChangeHandler(std::function<void()> handler) { changed = std::move(handler); }

private:
    // Appends the ids of the items that are not in the order yet.
    void appendToOrder(const ItemSet &items);

    void notify()
    {
        if (changed)
            changed();
    }

    ItemSet selected;
    QList<int> order;
    std::function<void()> changed;
};
