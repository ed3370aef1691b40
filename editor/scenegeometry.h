#pragma once

#include <QPointF>
#include <QRectF>

#include "model/itemset.h"

class Connection;
class DesignerItem;
class QGraphicsItem;
class QGraphicsScene;

// Where things are on the network scene, in scene units: the hit test of the editing
// gestures, clamping to the scene rectangle and the nearest point of a connection.
namespace SceneGeometry {

// The network item under a scene position (a component only, with componentsOnly), found
// through the topmost graphics item there that is not a selection marker; hit receives that
// graphics item. Null when there is none.
DesignerItem *itemAt(QGraphicsScene *scene, const QPointF &pos, bool componentsOnly,
                     QGraphicsItem **hit = nullptr);
QPointF clampToScene(QGraphicsScene *scene, const QPointF &pos);
// The position on the connection's polyline where a click at pos splits it: pos itself when
// it lies on a segment, otherwise the nearest point of the nearest segment.
QPointF pointOnConnection(const Connection *connection, const QPointF &pos);

// Where items are drawn, in scene coordinates, with everything they show (labels, messages
// above components, the pen of connections) but their selection markers; null when there is
// nothing.
QRectF boundsOf(const ItemSet &items);
// The same for every network item of the scene; the drag copies, the rubber band and other
// helpers of a gesture do not count.
QRectF networkBounds(QGraphicsScene *scene);

} // namespace SceneGeometry
