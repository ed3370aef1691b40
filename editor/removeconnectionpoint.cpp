#include "editor/removeconnectionpoint.h"

#include "editor/editingcontext.h"
#include "editor/selection.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/windowtexts.h"

RemoveConnectionPoint::RemoveConnectionPoint(EditingContext *context, Connection *connection, const QPointF &pointPos)
    : context(context)
    , connection(connection)
    , pointPos(pointPos)
{
    setActionText(WindowTexts::tr("Remove Point"));
}

void RemoveConnectionPoint::redo()
{
    connection->removePoint(pointPos, &mergeMidpoint);
    context->selection().clearSelection();
    done = true;
}

void RemoveConnectionPoint::undo()
{
    done = false;
    if (!pointPos.isNull()) {
        connection->addPoint(mergeMidpoint, pointPos);
        return;
    }
    // To addPoint a final position of (0, 0) means none; a point at the scene origin (where a
    // drag clamped to the corner puts it) is split in at the middle and then moved there.
    connection->addPoint(mergeMidpoint);
    connection->setMovablePoints({mergeMidpoint});
    connection->moveBy(-mergeMidpoint.x(), -mergeMidpoint.y());
}
