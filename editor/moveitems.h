#pragma once

#include <QPointF>

#include "editor/command.h"
#include "model/itemset.h"

class EditingContext;

// Moves a group of items by a displacement: components whole, connections by their movable
// points. Undo moves them back and restores which points were selected.
class MoveItems : public Command
{
public:
    // The points of the set's connections that move, and those that are selected, are taken
    // from the set as it is now, before anything has moved.
    MoveItems(EditingContext *context, const ItemSet &items, const QPointF &displacement);

    void redo() override;
    void undo() override;

    // Moves the items on by delta, for a command that is done and still the newest one of
    // the history (a burst of arrow keys grows one move); undo then takes them back by the
    // whole displacement.
    void moveFurther(const QPointF &delta);

private:
    void moveBy(const QPointF &delta);

    EditingContext *context;
    ItemSet items;
    QPointF displacement;
    // Both maps hold positions, re-read after every move so that the next step finds them.
    PointsByConnection movablePoints;
    PointsByConnection selectedPoints;
};
