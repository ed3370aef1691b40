#include "editor/scenegeometry.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QLineF>

#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/designeritem.h"

namespace {

QPointF nearestOnLine(const QLineF &line, const QPointF &pos)
{
    const QPointF d = line.p2() - line.p1();
    const qreal lengthSquared = QPointF::dotProduct(d, d);
    if (lengthSquared <= 0)
        return line.p1();
    const qreal t = qBound(0.0, QPointF::dotProduct(pos - line.p1(), d) / lengthSquared, 1.0);
    return line.p1() + t * d;
}

// The item with the children that show it (picture, label, message, segments); selection
// markers are left out, so that what is selected never changes the extent of the drawing.
QRectF drawnBounds(const QGraphicsItem *item)
{
    QRectF bounds = item->sceneBoundingRect();
    for (const QGraphicsItem *child : item->childItems()) {
        if (child->isVisible() && !child->data(DesignerItem::MarkerDataKey).toBool())
            bounds |= child->sceneBoundingRect();
    }
    return bounds;
}

} // namespace

namespace SceneGeometry {

DesignerItem *itemAt(QGraphicsScene *scene, const QPointF &pos, bool componentsOnly, QGraphicsItem **hit)
{
    // Near the scene's corner the square starts at 0 rather than reach over it. A position
    // left of or above 0, which the view shows once it scrolls beyond that corner, keeps a
    // square of its own: clamped, it would find the items at the corner from anywhere there.
    const auto corner = [](qreal v) { return v >= 0 && v <= 2 ? 0 : v - 2; };
    const QRectF square(corner(pos.x()), corner(pos.y()), 4, 4);
    QGraphicsItem *first = nullptr;
    const QList<QGraphicsItem *> found = scene->items(square, Qt::IntersectsItemShape, Qt::DescendingOrder);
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

QPointF clampToScene(QGraphicsScene *scene, const QPointF &pos)
{
    const QRectF rect = scene->sceneRect();
    return QPointF(qBound(rect.left(), pos.x(), rect.right()), qBound(rect.top(), pos.y(), rect.bottom()));
}

QPointF pointOnConnection(const Connection *connection, const QPointF &pos)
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

QRectF boundsOf(const ItemSet &items)
{
    QRectF bounds;
    for (const DesignerItem *item : items)
        bounds |= drawnBounds(item);
    return bounds;
}

QRectF networkBounds(QGraphicsScene *scene)
{
    // Unsorted: sorting by stacking order would cost more than the rest on a large scene.
    const QList<QGraphicsItem *> all = scene->items(Qt::SortOrder(-1));
    QRectF bounds;
    for (const QGraphicsItem *item : all) {
        if (!item->parentItem() && DesignerItem::isNetworkItem(item))
            bounds |= drawnBounds(item);
    }
    return bounds;
}

} // namespace SceneGeometry
