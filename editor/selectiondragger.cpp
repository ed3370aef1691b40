#include "editor/selectiondragger.h"

#include <QGraphicsItemGroup>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>

#include "editor/editingcontext.h"
#include "editor/addconnectionpoint.h"
#include "editor/moveitems.h"
#include "editor/scenegeometry.h"
#include "editor/selection.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/itemqueries.h"

SelectionDragger::SelectionDragger(EditingContext *context)
    : context(context)
{
}

SelectionDragger::~SelectionDragger()
{
    discardDragCopies();
    removeRubberBand();
}

// ---- Press ----------------------------------------------------------------------------------

void SelectionDragger::pointerPress(const QPointF &pos, bool ctrl)
{
    QGraphicsScene *scene = context->scene();
    // A press without the release of the previous one (the grab was lost) starts afresh.
    removeRubberBand();
    discardDragCopies();

    if (DesignerItem *hit = SceneGeometry::itemAt(scene, pos, false)) {
        pressOnItem(hit, pos, ctrl);
        pressPos = pos;
        dragOrigin = pos;
    } else {
        band = new QGraphicsRectItem(QRectF(pos.x(), pos.y(), 1, 1));
        QPen pen = band->pen();
        pen.setStyle(Qt::DashDotLine);
        band->setPen(pen);
        scene->addItem(band);
        bandOrigin = pos;
    }
    scene->update();
}

void SelectionDragger::pressOnItem(DesignerItem *hit, const QPointF &pos, bool ctrl)
{
    Selection &selection = context->selection();
    Connection *connection = qgraphicsitem_cast<Connection *>(hit);
    QPointF point;
    const bool onPoint = connection && connection->findPoint(pos, &point);

    if (!selection.contains(hit->id())) {
        if (onPoint)
            connection->selectPoint(point);
        else
            hit->setSelected(true); // a connection with all its points
        if (!ctrl || (!connection && selection.isEmpty()))
            selection.selectItem(hit, !onPoint);
        else
            selection.addToSelection(hit);
        return;
    }

    if (!connection) {
        // A selected component stays selected, ready to be dragged with the rest.
        if (ctrl)
            selection.removeFromSelection(hit);
        return;
    }
    if (!ctrl) {
        if (!onPoint) {
            selection.clearSelection();
            hit->setSelected(true);
            selection.selectItem(hit, true);
        } else if (!connection->isPointSelected(point)) {
            selection.clearSelection();
            connection->selectPoint(point);
            selection.addToSelection(hit);
        }
        return;
    }
    if (onPoint) {
        if (connection->isPointSelected(point)) {
            connection->deselectPoint(point);
            if (connection->selectedPoints().isEmpty())
                selection.removeFromSelection(hit);
        } else {
            connection->selectPoint(point);
        }
    } else if (connection->selectedPoints().isEmpty() && !connection->points().isEmpty()) {
        hit->setSelected(true);
    } else {
        selection.removeFromSelection(hit);
    }
}

// ---- Move -----------------------------------------------------------------------------------

void SelectionDragger::pointerMove(const QPointF &pos, bool firstMoveAfterPress)
{
    if (band) {
        band->setRect(QRectF(bandOrigin, pos).normalized());
        return;
    }
    if (!context->selection().isEmpty() && copies.isEmpty() && firstMoveAfterPress) {
        startDrag();
        return;
    }
    if (!copies.isEmpty()) {
        const QPointF p = SceneGeometry::clampToScene(context->scene(), pos);
        copies.moveBy(p - dragOrigin);
        dragOrigin = p;
    }
}

void SelectionDragger::startDrag()
{
    // The copies do not move on this first event; dragOrigin stays at the press position, so
    // that the next move puts them where the release would put the items.
    discardDragCopies();
    copyLayer = new QGraphicsItemGroup;
    copyLayer->setZValue(20000);
    context->scene()->addItem(copyLayer);
    if (!startBending())
        copySelection();
    context->scene()->update();
}

// What ItemSet::cloneSet(true) makes, each copy handed to the copy layer as soon as it exists:
// the newest top-level item leaves the scene's list of them without a search.
void SelectionDragger::copySelection()
{
    const ItemSet &selected = context->selection().items();
    for (DesignerItem *item : selected) {
        if (DesignerItem::isComponentItem(item))
            adopt(item->clone());
    }
    const auto copyOfEnd = [this](DesignerComponent *end) -> DesignerComponent * {
        DesignerComponent *clone = end ? DesignerComponent::fromItem(copies.value(end->id())) : nullptr;
        return clone ? clone : end;
    };
    for (DesignerItem *item : selected) {
        if (Connection *connection = qgraphicsitem_cast<Connection *>(item))
            adopt(connection->copy(copyOfEnd(connection->source()), copyOfEnd(connection->destination()), true));
    }
}

void SelectionDragger::adopt(DesignerItem *copy)
{
    copy->setParentItem(copyLayer);
    copies.insert(copy->id(), copy);
}

// Dragging the middle marker of a selected straight connection bends it: a copy with a new
// point at the press position follows the mouse with only that point movable.
bool SelectionDragger::startBending()
{
    const ItemSet &selected = context->selection().items();
    if (selected.size() != 1)
        return false;
    Connection *connection = qgraphicsitem_cast<Connection *>(selected.first());
    QPointF point;
    if (!connection || !connection->markerContains(pressPos) || connection->findPoint(pressPos, &point))
        return false;

    // The marker reaches beyond the line's thin shape: the split goes onto the line.
    insertPos = SceneGeometry::pointOnConnection(connection, pressPos);
    pointInsertCopy = connection->copy(connection->source(), connection->destination(), false);
    adopt(pointInsertCopy);
    const QList<QPointF> existing = pointInsertCopy->points();
    pointInsertCopy->addPoint(insertPos);
    pointInsertCopy->pinPoints(existing);
    return true;
}

// ---- Release --------------------------------------------------------------------------------

void SelectionDragger::pointerRelease(const QPointF &pos, bool ctrl)
{
    QGraphicsScene *scene = context->scene();
    Selection &selection = context->selection();
    if (band) {
        const QRectF rect = band->rect();
        if (!ctrl)
            selection.clearSelection();
        ItemSet touched;
        const QList<QGraphicsItem *> found = scene->items(rect, Qt::IntersectsItemShape);
        for (QGraphicsItem *item : found) {
            QGraphicsItem *top = item->topLevelItem();
            if (DesignerItem::isNetworkItem(top)) {
                auto *networkItem = static_cast<DesignerItem *>(top);
                touched.insert(networkItem->id(), networkItem);
            }
        }
        if (!touched.isEmpty())
            selection.mergeIntoSelection(touched, rect);
        removeRubberBand();
        return;
    }
    if (copies.isEmpty())
        return;

    Command *command = nullptr;
    if (pointInsertCopy) {
        if (Connection *connection = qgraphicsitem_cast<Connection *>(selection.items().value(pointInsertCopy->id())))
            command = new AddConnectionPoint(context, connection, insertPos, pos);
    } else {
        const ItemSet moving = movingItems(selection);
        if (moving.hasMovableContent())
            command = new MoveItems(context, moving, SceneGeometry::clampToScene(scene, pos) - pressPos);
    }
    discardDragCopies();
    if (command)
        context->executeCommand(command);
}

// ---- Select all, cleanup --------------------------------------------------------------------

void SelectionDragger::selectAll()
{
    context->selection().setSelection(ItemQueries::itemsOfType(context->scene(), 0), true);
}

ItemSet SelectionDragger::movingItems(const Selection &selection)
{
    ItemSet moving = selection.items();
    moving.pinPoints(moving.selectedPointsByConnection());
    return moving;
}

void SelectionDragger::removeRubberBand()
{
    delete band;
    band = nullptr;
}

void SelectionDragger::discardDragCopies()
{
    pointInsertCopy = nullptr;
    copies.clear();
    if (copyLayer) {
        // Newest first: a child leaves the end of its parent's list at once; deleting the
        // layer itself would take its children from the front, moving all the others each time.
        const QList<QGraphicsItem *> children = copyLayer->childItems();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            delete *it;
        delete copyLayer;
        copyLayer = nullptr;
    }
}
