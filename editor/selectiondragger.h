#pragma once

#include <QPointF>

#include "model/itemset.h"

class Connection;
class DesignerItem;
class EditingContext;
class QGraphicsItemGroup;
class QGraphicsRectItem;
class Selection;

// What the left button does in pointer mode: clicks that select items and single points of
// connections, the rubber band, and dragging. While the mouse moves, copies of the selected
// items follow it and the items themselves stay put; the release records one command.
class SelectionDragger
{
public:
    explicit SelectionDragger(EditingContext *context);
    ~SelectionDragger();

    SelectionDragger(const SelectionDragger &) = delete;
    SelectionDragger &operator=(const SelectionDragger &) = delete;

    void pointerPress(const QPointF &pos, bool ctrl);
    // firstMoveAfterPress: a drag starts only on the first move event after a press.
    void pointerMove(const QPointF &pos, bool firstMoveAfterPress);
    void pointerRelease(const QPointF &pos, bool ctrl);

    void selectAll();

    // The selected items as a move takes them: each selected connection moves exactly its
    // selected points, one without selected points none.
    static ItemSet movingItems(const Selection &selection);

    QGraphicsRectItem *rubberBand() const { return band; }
    void removeRubberBand();
    bool isDragging() const { return !copies.isEmpty(); }
    const ItemSet &dragCopies() const { return copies; }
    void discardDragCopies();

private:
    void pressOnItem(DesignerItem *hit, const QPointF &pos, bool ctrl);
    void startDrag();
    bool startBending();
    void copySelection();
    void adopt(DesignerItem *copy);

    EditingContext *context;
    // The copies that follow the mouse; empty when no drag is in progress.
    ItemSet copies;
    // Owns the copies, drawn above everything else; null when no drag is in progress. As
    // children of one item the copies are never taken for network items by a hit test, and
    // they leave the scene at once, not one by one from its list of top-level items.
    QGraphicsItemGroup *copyLayer = nullptr;
    // While a straight connection is being bent: its copy, also a member of copies.
    Connection *pointInsertCopy = nullptr;
    // Where the bend splits the connection: the press position, put onto the segment.
    QPointF insertPos;
    // The selection rectangle while it is drawn, owned; its rectangle is kept normalised and
    // spans from bandOrigin, the press position, to the pointer.
    QGraphicsRectItem *band = nullptr;
    QPointF bandOrigin;
    // Scene position of the last press that hit an item.
    QPointF pressPos;
    // Scene position up to which the copies have been moved.
    QPointF dragOrigin;
};
