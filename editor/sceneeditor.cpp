/*
 * Dispatches the network scene's mouse events by edit mode and turns finished gestures into
 * commands run through EditingContext. In pointer mode, presses, moves and releases go to
 * SelectionDragger. The placing modes create a grid node or link at the release point, and
 * connection mode keeps a Connection it owns in drawing from press to release. The context menu
 * stores its targets, the hit graphics item and the position, which the menu slots read later.
 */
#include "editor/sceneeditor.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>

#include "editor/addconnectionpoint.h"
#include "editor/deleteitems.h"
#include "editor/editingcontext.h"
#include "editor/newconnection.h"
#include "editor/newgridnode.h"
#include "editor/newlink.h"
#include "editor/removeconnectionpoint.h"
#include "editor/scenegeometry.h"
#include "editor/selection.h"
#include "editor/selectiondragger.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/link.h"

using SceneGeometry::itemAt;

SceneEditor::SceneEditor(EditingContext *context, SelectionDragger *dragger, const MenuActions &actions,
                         QWidget *menuParent)
    : context(context)
    , dragger(dragger)
    , menuActions(actions)
    , menuParent(menuParent)
{
    // The connections are kept so that the destructor can break them: the lambdas capture this,
    // and context may outlive the editor.
    contextConnections = {
        QObject::connect(context, &EditingContext::gesturesInterrupted, context, [this] { abandonGesture(); }),
        QObject::connect(context, &EditingContext::aboutToClear, context,
                         [this] {
                             forgetContext();
                             this->dragger->removeRubberBand();
                         }),
    };
}

SceneEditor::~SceneEditor()
{
    for (const QMetaObject::Connection &connection : contextConnections)
        QObject::disconnect(connection);
    deleteDrawing();
}

QGraphicsScene *SceneEditor::scene() const
{
    return context->scene();
}

bool SceneEditor::sceneEvent(QEvent *event)
{
    // Press, move and release are always consumed; a double-click only when it opened properties;
    // the context menu is never reported as consumed.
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
    case QEvent::GraphicsSceneMouseDoubleClick:
        return doubleClick(static_cast<QGraphicsSceneMouseEvent *>(event));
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
    // Components are placed on release, not on press.
    case GridNodeMode:
    case LinkMode:
        break;
    }
}

void SceneEditor::mouseMove(QGraphicsSceneMouseEvent *event)
{
    // Moves without the left button held only clear pressPending.
    if (event->buttons() & Qt::LeftButton) {
        if (mode == PointerMode) {
            // pressPending tells the dragger this is the first move after a press, the only move
            // that may start a drag.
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
            // A placement happens on every left release in these modes, at the release position,
            // with the name the context gives.
            const int id = context->takeNextId();
            context->executeCommand(new NewGridNode(context, pos.x(), pos.y(), id, context->newGridNodeName()));
            break;
        }
        case LinkMode: {
            const int id = context->takeNextId();
            context->executeCommand(new NewLink(context, pos.x(), pos.y(), id, context->newLinkName()));
            break;
        }
        case ConnectionMode:
            finishDrawing(pos);
            break;
        }
    }
    // Runs after the release of any button: a drag that another button's release interrupts loses
    // its copies without moving anything.
    if (dragger->isDragging()) {
        dragger->discardDragCopies();
        scene()->update();
    }
}

// In pointer mode a double-click on a grid node or a link opens its properties; in the placing
// modes the double-click is left alone, and its two releases place two components.
bool SceneEditor::doubleClick(QGraphicsSceneMouseEvent *event)
{
    if (mode != PointerMode || event->button() != Qt::LeftButton)
        return false;
    // true asks for components only, so a double-click on a connection returns false.
    DesignerItem *item = itemAt(scene(), event->scenePos(), true);
    if (!item)
        return false;
    // The double-click's first press may have started a drag; its copies are dropped before the
    // selection changes.
    abandonGesture();
    context->selection().selectItem(item, true);
    scene()->update();
    // Triggered with this item as the only selection.
    menuActions.properties->trigger();
    return true;
}

// ---- Drawing a connection ---------------------------------------------------------------

void SceneEditor::startDrawing(const QPointF &pos)
{
    // A press without the release of the previous one (the grab was lost) starts afresh.
    deleteDrawing();
    // With componentsOnly set, itemAt returns only components, so the cast holds; a press on empty
    // space or on a connection starts nothing.
    auto *source = static_cast<DesignerComponent *>(itemAt(scene(), pos, true));
    if (!source)
        return;
    // The shown connection gets its own id from takeNextId; the command built on release asks for
    // another.
    drawing = new Connection(scene(), context->takeNextId());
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
    // Grid node to link and link to link are accepted; grid node to grid node, a release over the
    // source or a release over nothing is not.
    if (accepted) {
        const int id = context->takeNextId();
        auto *command = new NewConnection(context, source, target, id);
        // The drawn connection is deleted before the command runs, so the scene never holds it
        // next to the new one.
        deleteDrawing();
        context->executeCommand(command);
    } else {
        deleteDrawing();
        scene()->update();
    }
}

void SceneEditor::deleteDrawing()
{
    // delete on null does nothing, so this works whether or not a drawing exists.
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
    // hit receives the graphics item actually under the pointer, which may be a child of item.
    DesignerItem *item = itemAt(scene(), event->scenePos(), false, &hit);
    if (!item)
        return;
    contextItem = hit;
    contextPos = event->scenePos();

    Selection &selection = context->selection();
    QMenu menu(menuParent);
    // A right click on a member of a multiple selection offers only Delete, which acts on the
    // whole selection.
    if (selection.contains(item->id()) && selection.size() > 1) {
        contextTargets = selection.items();
        if (!contextTargets.isEmpty())
            menu.addAction(menuActions.deleteItems);
    } else {
        contextTargets.clear();
        contextTargets.insert(item->id(), item);
        // Otherwise the item becomes the only selection, unless it is already selected, in which
        // case the selection stays as it is.
        if (!selection.contains(item->id())) {
            selection.selectItem(item, true);
            scene()->update();
        }
        if (auto *connection = qgraphicsitem_cast<Connection *>(item)) {
            QPointF found;
            // On an existing point the menu offers to remove it; elsewhere on the line it offers
            // to add one.
            const bool onPoint = connection->findPoint(contextPos, &found);
            menu.addAction(onPoint ? menuActions.removePoint : menuActions.addPoint);
            menu.addAction(menuActions.deleteItems);
        } else {
            menu.addAction(menuActions.deleteItems);
            menu.addAction(menuActions.properties);
        }
    }
    if (!menu.actions().isEmpty())
        menu.exec(event->screenPos());
}

void SceneEditor::forgetContext()
{
    // Run when the network is about to be cleared, so that no later slot acts on an item that is
    // gone.
    contextTargets.clear();
    contextItem = nullptr;
    contextPos = QPointF();
}

// ---- Edit slots ---------------------------------------------------------------------------

void SceneEditor::deleteSelection()
{
    abandonGesture();
    const Selection &selection = context->selection();
    if (selection.isEmpty())
        return;
    // DeleteItems receives the selection's items as they are at this moment.
    context->executeCommand(new DeleteItems(context, selection.items()));
}

void SceneEditor::addConnectionPoint()
{
    // contextItem is null before any context menu and after forgetContext; in either case the slot
    // does nothing.
    if (contextTargets.isEmpty() || !contextItem)
        return;
    // Only the first target is used; the menu offers point actions only when there is a single
    // target.
    auto *connection = qgraphicsitem_cast<Connection *>(contextTargets.first());
    if (!connection)
        return;
    // The menu opens within reach of the line, not always on it; the point goes onto it.
    context->executeCommand(
        new AddConnectionPoint(context, connection, SceneGeometry::pointOnConnection(connection, contextPos), QPointF()));
    scene()->update();
}

void SceneEditor::removeConnectionPoint()
{
    if (contextTargets.isEmpty() || !contextItem)
        return;
    auto *connection = qgraphicsitem_cast<Connection *>(contextTargets.first());
    if (!connection)
        return;
    QPointF point;
    // The point is looked up again at the position where the menu opened; if no point lies there
    // any more, only a debug message is logged.
    if (connection->findPoint(contextPos, &point)) {
        context->executeCommand(new RemoveConnectionPoint(context, connection, point));
        scene()->update();
    } else {
        qDebug("Netsmith::removeConnectionPoint: Cannot remove point %d %d", int(contextPos.x()),
               int(contextPos.y()));
    }
}

// ---- Cancel -------------------------------------------------------------------------------

bool SceneEditor::cancel()
{
    // Ends a single gesture, the first that exists of rubber band, drag copies and drawing, then
    // repaints; returns false when none was under way.
    if (dragger->rubberBand())
        dragger->removeRubberBand();
    else if (dragger->isDragging())
        dragger->discardDragCopies();
    else if (drawing)
        deleteDrawing();
    else
        return false;
    scene()->update();
    return true;
}

void SceneEditor::abandonGesture()
{
    // Unlike cancel, this leaves a rubber band in place and drops the copies and the drawing
    // together; it returns without repainting when there is nothing to drop.
    if (!dragger->isDragging() && !drawing)
        return;
    dragger->discardDragCopies();
    deleteDrawing();
    scene()->update();
}
