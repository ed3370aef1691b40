/*
 * Runs a move as an undoable command. Redo and undo both go through moveBy, which reselects the
 * items, pins and reselects the recorded points, moves by the delta and then re-reads both maps.
 * moveFurther grows the stored displacement, so undo takes back the whole burst.
 */
#include "editor/moveitems.h"

#include "editor/editingcontext.h"
#include "editor/selection.h"
#include "model/windowtexts.h"

MoveItems::MoveItems(EditingContext *context, const ItemSet &items, const QPointF &displacement)
    : context(context)
    , items(items)
    , displacement(displacement)
    , movablePoints(items.movablePointsByConnection())
    , selectedPoints(items.selectedPointsByConnection())
{
    setActionText(WindowTexts::tr("Move"));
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

void MoveItems::moveFurther(const QPointF &delta)
{
    moveBy(delta);
    // Added after the move, so undo covers this step too: a move of 10 followed by 5 more is
    // undone by -15.
    displacement += delta;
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
