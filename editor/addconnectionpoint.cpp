/*
 * Adds one point to a connection as an undoable step. Redo inserts the point, moves it to its
 * target and leaves it the only selection; undo removes the point at that same target and clears
 * the selection.
 */
#include "editor/addconnectionpoint.h"

#include <QDebug>

#include "editor/editingcontext.h"
#include "editor/selection.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/windowtexts.h"

AddConnectionPoint::AddConnectionPoint(EditingContext *context, Connection *connection, const QPointF &insertPos,
                                       const QPointF &finalPos)
    : context(context)
    , connection(connection)
    , insertPos(insertPos)
    , finalPos(finalPos)
{
    setActionText(WindowTexts::tr("Add Point"));
}

void AddConnectionPoint::redo()
{
    Selection &selection = context->selection();
    selection.clearSelection();
    connection->addPoint(insertPos, finalPos);
    // Undo looks the point up by this same position, so redo and undo must agree on targetPos.
    connection->selectPoint(targetPos());
    selection.addToSelection(connection);
    done = true;
}

void AddConnectionPoint::undo()
{
    done = false;
    if (!connection->removePoint(targetPos()))
        qDebug("AddConnectionPoint::undo: Cannot delete point\n");
    context->selection().clearSelection();
}
