/*
 * Command that creates one connection with a given id between two components. Redo sets its ends,
 * adds it to the scene and makes it the selection; undo removes it. The destructor deletes the
 * item unless the command is done.
 */
#include "editor/newconnection.h"

#include <QGraphicsScene>

#include "editor/editingcontext.h"
#include "editor/selection.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/windowtexts.h"

NewConnection::NewConnection(EditingContext *context, DesignerComponent *source, DesignerComponent *destination,
                             int id)
    : context(context)
    , item(new Connection(nullptr, id))
    , source(source)
    , destination(destination)
{
    setActionText(WindowTexts::tr("New Connection"));
}

NewConnection::~NewConnection()
{
    if (!done)
        delete item;
}

void NewConnection::redo()
{
    item->setSource(source);
    item->setDestination(destination);
    context->scene()->addItem(item);
    context->selection().selectItem(item, true);
    item->setSelected(true);
    done = true;
}

void NewConnection::undo()
{
    done = false;
    context->selection().removeFromSelection(item);
    context->scene()->removeItem(item);
}
