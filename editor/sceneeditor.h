#pragma once

#include <QCoreApplication>
#include <QPointF>

#include "model/itemset.h"

class Connection;
class DesignerItem;
class Netsmith;
class QEvent;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneMouseEvent;
class SelectionDragger;

// Turns the mouse events of the network scene into edits: the four editing modes, placing
// components, drawing connections, the context menu of items and cancelling a gesture. In
// pointer mode the left button is handed to the SelectionDragger.
class SceneEditor
{
    Q_DECLARE_TR_FUNCTIONS(Netsmith)

public:
    enum EditMode { PointerMode, GridNodeMode, LinkMode, ConnectionMode };

    SceneEditor(Netsmith *window, SelectionDragger *dragger);
    ~SceneEditor();

    SceneEditor(const SceneEditor &) = delete;
    SceneEditor &operator=(const SceneEditor &) = delete;

    // Handles a scene event; true when it is consumed (mouse press, move and release).
    bool sceneEvent(QEvent *event);

    EditMode editMode() const { return mode; }
    // Changes only the mode: neither the selection nor a gesture in progress.
    void setEditMode(EditMode newMode) { mode = newMode; }

    QString newGridNodeName();
    QString newLinkName();

    // Escape: ends the gesture in progress (rubber band, drag, drawing); with none, clears the
    // simulation display.
    void cancel();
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

    // The network item under a scene position (a component only, with componentsOnly), found
    // through the topmost graphics item there that is not a selection marker; hit receives that
    // graphics item. Null when there is none.
    static DesignerItem *itemAt(QGraphicsScene *scene, const QPointF &pos, bool componentsOnly,
                                QGraphicsItem **hit = nullptr);
    static QPointF clampToScene(QGraphicsScene *scene, const QPointF &pos);
    // The position on the connection's polyline where a click at pos splits it: pos itself when
    // it lies on a segment, otherwise the nearest point of the nearest segment.
    static QPointF pointOnConnection(const Connection *connection, const QPointF &pos);

private:
    void mousePress(QGraphicsSceneMouseEvent *event);
    void mouseMove(QGraphicsSceneMouseEvent *event);
    void mouseRelease(QGraphicsSceneMouseEvent *event);
    void contextMenu(QGraphicsSceneContextMenuEvent *event);
    void startDrawing(const QPointF &pos);
    void finishDrawing(const QPointF &pos);
    void deleteDrawing();
    QGraphicsScene *scene() const;

    Netsmith *window;
    SelectionDragger *dragger;
    EditMode mode = PointerMode;
    int gridNodeNameCounter = 0;
    int linkNameCounter = 0;
    // The connection shown while one is drawn, owned; null otherwise.
    Connection *drawing = nullptr;
    // Set by every left press, cleared at the end of every move.
    bool pressPending = false;
    // What the context menu's actions act on; kept after the menu closes.
    ItemSet contextTargets;
    QGraphicsItem *contextItem = nullptr;
    QPointF contextPos;
};
