/*
 * Base command that places one new component. The constructor names it; redo positions it around
 * the click, adds it to the scene and selects it; undo takes it out again. The destructor deletes
 * the item only while the command is undone.
 */
#include "editor/newcomponent.h"

#include <QGraphicsScene>

#include "editor/editingcontext.h"
#include "editor/selection.h"
#include "model/designercomponent.h"

NewComponent::NewComponent(EditingContext *context, DesignerComponent *component, double x, double y,
                           const QString &name)
    : context(context)
    , item(component)
    , x(x)
    , y(y)
{
    item->setName(name);
}

NewComponent::~NewComponent()
{
    if (!done)
        delete item;
}

void NewComponent::redo()
{
    // Centred horizontally, and on its picture vertically, but never at a negative coordinate.
    const int halfWidth = int(item->layoutWidth()) / 2;
    const int halfHeight = item->iconHeight() / 2;
    item->setPos(qMax(0.0, x - halfWidth), qMax(0.0, y - halfHeight));
    context->scene()->addItem(item);
    context->selection().selectItem(item, true);
    item->setSelected(true);
    done = true;
}

void NewComponent::undo()
{
    done = false;
    context->selection().removeFromSelection(item);
    context->scene()->removeItem(item);
}
