#include "editor/sceneeditor.h"

#include <QDebug>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QMenu>

#include "app/netsmith.h"
#include "editor/addconnectionpoint.h"
#include "editor/deleteitems.h"
#include "editor/newconnection.h"
#include "editor/newgridnode.h"
#include "editor/newlink.h"
#include "editor/removeconnectionpoint.h"
#include "editor/selection.h"
#include "editor/selectiondragger.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/link.h"

namespace {

// Points nearer than this to an intermediate point of a connection are on that point.
constexpr qreal PointReach = 4;

Connection *asConnection(DesignerItem *item)
{
    return item && item->type() == Connection::Type ? static_cast<Connection *>(item) : nullptr;
}

QPointF nearestOnLine(const QLineF &line, const QPointF &pos)
{
    const QPointF d = line.p2() - line.p1();
    const qreal lengthSquared = QPointF::dotProduct(d, d);
    if (lengthSquared <= 0)
        return line.p1();
    const qreal t = qBound(0.0, QPointF::dotProduct(pos - line.p1(), d) / lengthSquared, 1.0);
    return line.p1() + t * d;
}

} // namespace

SceneEditor::SceneEditor(Netsmith *window, SelectionDragger *dragger)
    : window(window)
    , dragger(dragger)
{
}

SceneEditor::~SceneEditor()
{
    deleteDrawing();
}

QGraphicsScene *SceneEditor::scene() const
{
    return window->scene();
}

bool SceneEditor::sceneEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        mousePress(static_cast<QGraphicsSceneMouseEvent *>(event));
        return true;
    case QEvent::GraphicsSceneMouseMove:
        mouseMove(static_cast<QGraphicsSceneMouseEvent *>(event));
        return true;
    case QEvent::GraphicsSceneMouseRelease:
        mouseRelease(static_cast<QGraphicsSceneMouseEvent *>(event));
        return true;
    case QEvent::GraphicsSceneContextMenu:
        contextMenu(static_cast<QGraphicsSceneContextMenuEvent *>(event));
        return false;
    default:
        return false;
    }
}

// Every gesture works with the pointer's own position (scenePos): the rubber band, the loose
// end and the drag copies stay under the pointer. (lastScenePos lags one event behind; a band
// drawn with a single quick move would select nothing.)
void SceneEditor::mousePress(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only a left press arms a drag: another button pressed during a drag ends it, and the
    // moves that follow must not start a new one.
    pressPending = true;
    switch (mode) {
    case PointerMode:
        dragger->pointerPress(event->scenePos(), event->modifiers() & Qt::ControlModifier);
        break;
    case ConnectionMode:
        startDrawing(event->scenePos());
        break;
    case GridNodeMode:
    case LinkMode:
        break;
    }
}

void SceneEditor::mouseMove(QGraphicsSceneMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        if (mode == PointerMode) {
            dragger->pointerMove(event->scenePos(), pressPending);
        } else if (mode == ConnectionMode && drawing) {
            drawing->setLooseEnd(event->scenePos());
            scene()->update();
        }
    }
    pressPending = false;
}

void SceneEditor::mouseRelease(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPointF pos = event->scenePos();
        switch (mode) {
        case PointerMode:
            dragger->pointerRelease(pos, event->modifiers() & Qt::ControlModifier);
            break;
        case GridNodeMode: {
            const int id = window->takeNextId();
            window->executeCommand(new NewGridNode(window, pos.x(), pos.y(), id, newGridNodeName()));
            break;
        }
        case LinkMode: {
            const int id = window->takeNextId();
            window->executeCommand(new NewLink(window, pos.x(), pos.y(), id, newLinkName()));
            break;
        }
        case ConnectionMode:
            finishDrawing(pos);
            break;
        }
    }
    if (dragger->isDragging()) {
        dragger->discardDragCopies();
        scene()->update();
    }
}

QString SceneEditor::newGridNodeName()
{
    return tr("NewGridNode%1").arg(gridNodeNameCounter++);
}

QString SceneEditor::newLinkName()
{
    return tr("NewLink%1").arg(linkNameCounter++);
}

// ---- Drawing a connection ---------------------------------------------------------------

void SceneEditor::startDrawing(const QPointF &pos)
{
    // A press without the release of the previous one (the grab was lost) starts afresh.
    deleteDrawing();
    auto *source = static_cast<DesignerComponent *>(itemAt(scene(), pos, true));
    if (!source)
        return;
    drawing = new Connection(scene(), window->takeNextId());
    drawing->setSource(source);
    drawing->setLooseEnd(pos);
    scene()->update();
}

void SceneEditor::finishDrawing(const QPointF &pos)
{
    if (!drawing)
        return;
    DesignerComponent *source = drawing->source();
    auto *target = static_cast<DesignerComponent *>(itemAt(scene(), pos, true));
    // A link at one end at least: grid nodes are joined through links, never directly.
    const bool accepted = source && target && target != source
        && (source->type() == Link::Type || target->type() == Link::Type);
    if (accepted) {
        const int id = window->takeNextId();
        auto *command = new NewConnection(window, source, target, id);
        deleteDrawing();
        window->executeCommand(command);
    } else {
        deleteDrawing();
        scene()->update();
    }
}

void SceneEditor::deleteDrawing()
{
    delete drawing;
    drawing = nullptr;
}

// ---- Context menu ------------------------------------------------------------------------

void SceneEditor::contextMenu(QGraphicsSceneContextMenuEvent *event)
{
    // A right click during a drag or a drawing ends it: the copies and the loose connection
    // must never become menu targets.
    abandonGesture();
    QGraphicsItem *hit = nullptr;
    DesignerItem *item = itemAt(scene(), event->scenePos(), false, &hit);
    if (!item)
        return;
    contextItem = hit;
    contextPos = event->scenePos();

    NetsmithUi &ui = window->ui();
    Selection &selection = window->selection();
    QMenu menu(window);
    if (selection.contains(item->id()) && selection.size() > 1) {
        contextTargets = selection.items();
        if (!contextTargets.isEmpty())
            menu.addAction(ui.actionDelete_Components);
    } else {
        contextTargets.clear();
        contextTargets.insert(item->id(), item);
        if (!selection.contains(item->id())) {
            selection.selectItem(item, true);
            scene()->update();
        }
        if (Connection *connection = asConnection(item)) {
            QPointF found;
            const bool onPoint = connection->findPoint(contextPos, &found);
            menu.addAction(onPoint ? ui.actionRemove_Point : ui.actionAdd_Point);
            menu.addAction(ui.actionDelete_Components);
        } else {
            menu.addAction(ui.actionDelete_Components);
            menu.addAction(ui.action_Properties);
        }
    }
    if (!menu.actions().isEmpty())
        menu.exec(event->screenPos());
}

void SceneEditor::forgetContext()
{
    contextTargets.clear();
    contextItem = nullptr;
    contextPos = QPointF();
}

// ---- Edit slots ---------------------------------------------------------------------------

void SceneEditor::deleteSelection()
{
    abandonGesture();
    const Selection &selection = window->selection();
    if (selection.isEmpty())
        return;
    window->executeCommand(new DeleteItems(window, selection.items()));
}

void SceneEditor::addConnectionPoint()
{
    if (contextTargets.isEmpty() || !contextItem)
        return;
    Connection *connection = asConnection(contextTargets.first());
    if (!connection)
        return;
    // The menu opens within reach of the line, not always on it; the point goes onto it.
    window->executeCommand(
        new AddConnectionPoint(window, connection, pointOnConnection(connection, contextPos), QPointF()));
    scene()->update();
}

void SceneEditor::removeConnectionPoint()
{
    if (contextTargets.isEmpty() || !contextItem)
        return;
    Connection *connection = asConnection(contextTargets.first());
    if (!connection)
        return;
    QPointF point;
    if (connection->findPoint(contextPos, &point)) {
        window->executeCommand(new RemoveConnectionPoint(window, connection, point));
        scene()->update();
    } else {
        qDebug("Netsmith::removeConnectionPoint: Cannot remove point %d %d", int(contextPos.x()),
               int(contextPos.y()));
    }
}

// ---- Cancel -------------------------------------------------------------------------------

void SceneEditor::cancel()
{
    if (dragger->rubberBand()) {
        dragger->removeRubberBand();
    } else if (dragger->isDragging()) {
        dragger->discardDragCopies();
    } else if (drawing) {
        deleteDrawing();
    } else {
        window->clearSimulation();
        return;
    }
    scene()->update();
}

void SceneEditor::abandonGesture()
{
    if (!dragger->isDragging() && !drawing)
        return;
    dragger->discardDragCopies();
    deleteDrawing();
    scene()->update();
}

// ---- Scene geometry ----------------------------------------------------------------------

DesignerItem *SceneEditor::itemAt(QGraphicsScene *scene, const QPointF &pos, bool componentsOnly,
                                  QGraphicsItem **hit)
{
    const QRectF square(pos.x() > 2 ? pos.x() - 2 : 0, pos.y() > 2 ? pos.y() - 2 : 0, 4, 4);
    QGraphicsItem *first = nullptr;
    const QList<QGraphicsItem *> found =
        scene->items(square, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : found) {
        if (!item->data(DesignerItem::MarkerDataKey).toBool()) {
            first = item;
            break;
        }
    }
    if (hit)
        *hit = first;
    if (!first)
        return nullptr;
    // Only the topmost unmarked item counts: an item lying under it is never found.
    QGraphicsItem *top = first->topLevelItem();
    if (!DesignerItem::isNetworkItem(top))
        return nullptr;
    if (componentsOnly && !DesignerItem::isComponentItem(top))
        return nullptr;
    return static_cast<DesignerItem *>(top);
}

QPointF SceneEditor::clampToScene(QGraphicsScene *scene, const QPointF &pos)
{
    const QRectF rect = scene->sceneRect();
    return QPointF(qBound(rect.left(), pos.x(), rect.right()), qBound(rect.top(), pos.y(), rect.bottom()));
}

QPointF SceneEditor::pointOnConnection(const Connection *connection, const QPointF &pos)
{
    QPointF best = pos;
    qreal bestDistance = -1;
    for (QGraphicsLineItem *segment : connection->segments()) {
        if (segment->contains(segment->mapFromScene(pos)))
            return pos;
        const QPointF candidate = nearestOnLine(segment->line(), pos);
        const qreal distance = QLineF(candidate, pos).length();
        if (bestDistance < 0 || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}
