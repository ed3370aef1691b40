#pragma once

#include <functional>

#include <QList>
#include <QMap>
#include <QPointF>

#include "model/networkcontent.h"

class Connection;
class DesignerItem;
class QGraphicsScene;

// Intermediate points of connections, by connection (selected or movable points of a group).
using PointsByConnection = QMap<Connection *, QList<QPointF>>;

// Items by id, iterated in ascending id. Inserting under an existing id replaces the entry.
// The set does not own its items, except that deleteAll deletes them.
class ItemSet : public QMap<int, DesignerItem *>
{
public:
    void moveBy(qreal dx, qreal dy);
    void moveBy(const QPointF &delta) { moveBy(delta.x(), delta.y()); }
    // Takes every item out of its scene without deleting it.
    void removeFromScene();
    void addToScene(QGraphicsScene *scene);
    void deleteAll();
    // The first component, in id order, with exactly this name; null when none.
    DesignerItem *findComponentByName(const QString &name) const;

    PointsByConnection movablePointsByConnection() const;
    PointsByConnection selectedPointsByConnection() const;
    // A listed connection gets exactly its listed points movable; any other has all pinned.
    void pinPoints(const PointsByConnection &movable);
    // Every connection is unselected, then a listed one gets its listed points selected.
    void selectPoints(const PointsByConnection &selected);
    // True when moving the set would move something: any item that is not a connection, or a
    // connection with a movable point.
    bool hasMovableContent() const;
    // Clones the components, then copies each connection onto the clones of its ends (an end
    // missing from the set stays the original component).
    ItemSet cloneSet(bool pinUnselected) const;

    // Creates the items of a read document in the scene (or outside any scene when it is null),
    // into this set, which starts empty:
    // every component first (in document order), then every connection, each with an id from
    // takeNextId. A connection end names the first component of that name; a connection whose
    // ends do not both name one is left out, its id spent all the same. progress, when given,
    // hears of the items made out of all (components and connections) now and then; when it
    // returns false, every item made so far is deleted, the set is left empty and the result
    // is false.
    bool loadItems(QGraphicsScene *scene, const std::function<int()> &takeNextId, const NetworkContent &content,
                   const LoadProgress &progress = LoadProgress());

private:
    // For each connection of the set with at least one such point, its points of one kind.
    PointsByConnection pointsByConnection(QList<QPointF> (Connection::*pointsOf)() const) const;
};
