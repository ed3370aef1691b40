#include "editor/newconnection.h"

#include <QGraphicsScene>

#include "app/netsmith.h"
#include "editor/selection.h"
#include "model/connection.h"
#include "model/designercomponent.h"

NewConnection::NewConnection(Netsmith *window, DesignerComponent *source, DesignerComponent *destination,
                             int id)
    : window(window)
    , item(new Connection(nullptr, id))
    , source(source)
    , destination(destination)
{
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
    window->scene()->addItem(item);
    window->selection().selectItem(item, true);
    item->setSelected(true);
    done = true;
}

void NewConnection::undo()
{
    done = false;
    window->selection().removeFromSelection(item);
    window->scene()->removeItem(item);
}
