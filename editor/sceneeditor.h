#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointF>

#include "model/itemset.h"

class Connection;
class DesignerItem;
class EditingContext;
class QAction;
class QEvent;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneMouseEvent;
class QWidget;
class SelectionDragger;

// Turns the mouse events of the network scene into edits: the four editing modes, placing
// components, drawing connections, the context menu of items, the double-click that opens a
// component's properties and cancelling a gesture. In pointer mode the left button is handed
// to the SelectionDragger.
class SceneEditor
{
public:
    enum EditMode { PointerMode, GridNodeMode, LinkMode, ConnectionMode };

    // The actions that the item context menu offers; their slots act on contextTargets().
    struct MenuActions
    {
        QAction *deleteItems = nullptr;
        QAction *properties = nullptr;
        QAction *addPoint = nullptr;
        QAction *removePoint = nullptr;
    };

    // The context menu is shown over menuParent.
    SceneEditor(EditingContext *context, SelectionDragger *dragger, const MenuActions &actions,
                QWidget *menuParent);
    ~SceneEditor();

    SceneEditor(const SceneEditor &) = delete;
    SceneEditor &operator=(const SceneEditor &) = delete;

    // Handles a scene event; true when it is consumed (mouse press, move and release).
    bool sceneEvent(QEvent *event);

    EditMode editMode() const { return mode; }
    // Changes only the mode: neither the selection nor a gesture in progress.
    void setEditMode(EditMode newMode) { mode = newMode; }

    // Escape: ends the gesture in progress (rubber band, drag, drawing). False when there was
    // none: the caller then clears the simulation display.
    bool cancel();
    // Drops the drag copies and the connection being drawn. Called before anything changes the
    // network or looks it up, so that no copy or half-drawn connection is ever taken for a
    // network item.
    void abandonGesture();
    // Forgets the context menu's items; for when the network is cleared.
    void forgetContext();

    // Slots of the Edit menu and the item context menu.
    void deleteSelection();
    void addConnectionPoint();
    void removeConnectionPoint();

    Connection *drawingConnection() const { return drawing; }

private:
    void mousePress(QGraphicsSceneMouseEvent *event);
    void mouseMove(QGraphicsSceneMouseEvent *event);
    void mouseRelease(QGraphicsSceneMouseEvent *event);
    void contextMenu(QGraphicsSceneContextMenuEvent *event);
    bool doubleClick(QGraphicsSceneMouseEvent *event);
    void startDrawing(const QPointF &pos);
    void finishDrawing(const QPointF &pos);
    void deleteDrawing();
    QGraphicsScene *scene() const;

    EditingContext *context;
    SelectionDragger *dragger;
    MenuActions menuActions;
    QWidget *menuParent;
    QList<QMetaObject::Connection> contextConnections;
    EditMode mode = PointerMode;
    // The connection shown while one is drawn, owned; null otherwise.
    Connection *drawing = nullptr;
    // Set by every left press, cleared at the end of every move.
    bool pressPending = false;
    // What the context menu's actions act on; kept after the menu closes.
    ItemSet contextTargets;
    QGraphicsItem *contextItem = nullptr;
    QPointF contextPos;
};
