#pragma once

#include <QRectF>

#include "model/itemset.h"

class QGraphicsScene;

// Queries that collect network items of a scene into an ItemSet. Both go through the scene's
// spatial index and leave the scene unchanged.
namespace ItemQueries {

// The network items whose type() equals type (0: every network item), keyed by id. A null
// rect considers the whole scene, otherwise the items whose shape intersects rect.
ItemSet itemsOfType(QGraphicsScene *scene, int type, const QRectF &rect = QRectF());

// Adds to set every connection whose source or destination is a component of the set. Each
// connection is looked up around its end component: its polyline ends at the anchor inside
// the component's bounding rectangle.
void attachedConnections(QGraphicsScene *scene, ItemSet &set);

} // namespace ItemQueries
