#include "editor/moveitems.h"

#include "editor/editingcontext.h"
#include "editor/selection.h"

MoveItems::MoveItems(EditingContext *context, const ItemSet &items, const QPointF &displacement)
    : context(context)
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
    context->selection().setSelection(items, true);
    items.pinPoints(movablePoints);
    items.selectPoints(selectedPoints);
    items.moveBy(delta);
    movablePoints = items.movablePointsByConnection();
    selectedPoints = items.selectedPointsByConnection();
}
