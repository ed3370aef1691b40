#include "editor/moveitems.h"

#include "app/netsmith.h"
#include "editor/selection.h"

MoveItems::MoveItems(Netsmith *window, const ItemSet &items, const QPointF &displacement)
    : window(window)
    , items(items)
    , displacement(displacement)
    , movablePoints(items.movablePointsByConnection())
    , selectedPoints(items.selectedPointsByConnection())
{
}

void MoveItems::redo()
{
    moveBy(displacement);
    done = true;
}

void MoveItems::undo()
{
    done = false;
    moveBy(-displacement);
}

void MoveItems::moveBy(const QPointF &delta)
{
    window->selection().setSelection(items, true);
    items.pinPoints(movablePoints);
    items.selectPoints(selectedPoints);
    items.moveBy(delta);
    movablePoints = items.movablePointsByConnection();
    selectedPoints = items.selectedPointsByConnection();
}
