#include "editor/addconnectionpoint.h"

#include <QDebug>

#include "app/netsmith.h"
#include "editor/selection.h"
#include "model/connection.h"
#include "model/designercomponent.h"

AddConnectionPoint::AddConnectionPoint(Netsmith *window, Connection *connection, const QPointF &insertPos,
                                       const QPointF &finalPos)
    : window(window)
    , connection(connection)
    , insertPos(insertPos)
    , finalPos(finalPos)
{
}

void AddConnectionPoint::redo()
{
    Selection &selection = window->selection();
    selection.clearSelection();
    connection->addPoint(insertPos, finalPos);
    connection->selectPoint(targetPos());
    selection.addToSelection(connection);
    done = true;
}

void AddConnectionPoint::undo()
{
    done = false;
    if (!connection->removePoint(targetPos()))
        qDebug("AddConnectionPoint::undo: Cannot delete point\n");
    window->selection().clearSelection();
}
