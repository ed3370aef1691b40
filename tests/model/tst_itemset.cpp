/*
 * Tests ItemSet, the id-keyed group of scene items, on a scene that init builds before each test:
 * grid node 1 at the origin, link 2 at (300, 200), and connection 3 from node to link, bent
 * through p1 and p2. The tests cover ordering and replacement by id, lookup by name, moving, and
 * leaving and rejoining the scene. They also cover deletion, and the per-connection maps of
 * movable and selected points. cloneSet copies a group and points each copied connection at the
 * copies of its ends where those ends are in the group. cleanup deletes the scene and the items
 * still in it.
 */
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemset.h"
#include "model/link.h"

using PointList = QList<QPointF>;

// Groups of items by id: order, lookup by name, moving and scene membership, connection
// points by connection, and clones of a group with their connections rewired.
class TstItemSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { scene.reset(); }

    void iteratesInAscendingId();
    void sameIdReplaces();
    void findComponentByName_data();
    void findComponentByName();
    void moveByMovesEveryItem();
    void leavesAndReentersTheScene();
    void deleteAllDeletesAndEmpties();
    void hasMovableContent_data();
    void hasMovableContent();
    void pointsByConnection();
    void pinByMap();
    void selectByMap();
    void cloneSetRewiresConnections();
    void cloneSetKeepsEndsOutsideTheSet();
    void cloneSetPinsUnselectedPoints_data();
    void cloneSetPinsUnselectedPoints();

private:
    std::unique_ptr<QGraphicsScene> scene;
    GridNode *node = nullptr;         // id 1, "N1"
    Link *link = nullptr;             // id 2, "L1"
    Connection *connection = nullptr; // id 3, node to link, points (100, 50) and (200, 150)
};

// The two bend points of connection 3, in order from the node to the link.
static const QPointF p1(100, 50), p2(200, 150);

void TstItemSet::init()
{
    scene = std::make_unique<QGraphicsScene>(0, 0, 1000, 1000);
    node = new GridNode(scene.get(), 1);
    node->setName(QStringLiteral("N1"));
    link = new Link(scene.get(), 2);
    link->setName(QStringLiteral("L1"));
    link->setPos(300, 200);
    connection = new Connection(scene.get(), 3);
    connection->setSource(node);
    connection->setDestination(link);
    // Each split takes the last segment, so p1 comes before p2 along the connection, which ends up
    // with three segments.
    connection->splitSegment(connection->segments().last(), p1);
    connection->splitSegment(connection->segments().last(), p2);
}

void TstItemSet::iteratesInAscendingId()
{
    ItemSet set;
    set.insert(3, connection);
    set.insert(1, node);
    set.insert(2, link);
    // Keys and values come out in ascending id, whatever the order of insertion.
    QCOMPARE(set.keys(), QList<int>({1, 2, 3}));
    QCOMPARE(set.values(), QList<DesignerItem *>({node, link, connection}));
}

void TstItemSet::sameIdReplaces()
{
    ItemSet set;
    set.insert(1, node);
    // A second insert under the same id replaces the first item instead of keeping both.
    set.insert(1, link);
    QCOMPARE(set.size(), 1);
    QCOMPARE(set.value(1), link);
}

void TstItemSet::findComponentByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id"); // -1: none
    QTest::addRow("first of two with the name") << "Twin" << 4;
    QTest::addRow("unique") << "L1" << 2;
    QTest::addRow("case matters") << "l1" << -1;
    QTest::addRow("no such name") << "X" << -1;
    // The connection is in the set and is never given a name, yet an empty name finds nothing.
    QTest::addRow("empty name: never a connection") << "" << -1;
}

void TstItemSet::findComponentByName()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    auto *twin = new GridNode(scene.get(), 4);
    twin->setName(QStringLiteral("Twin"));
    auto *laterTwin = new Link(scene.get(), 5);
    laterTwin->setName(QStringLiteral("Twin"));
    ItemSet set;
    // laterTwin goes in first, so finding id 4 for "Twin" shows the search runs in ascending id,
    // not in insertion order.
    for (DesignerItem *item : {static_cast<DesignerItem *>(laterTwin), static_cast<DesignerItem *>(twin),
                               static_cast<DesignerItem *>(connection), static_cast<DesignerItem *>(link)})
        set.insert(item->id(), item);

    DesignerItem *found = set.findComponentByName(name);
    QCOMPARE(found ? found->id() : -1, id);
}

void TstItemSet::moveByMovesEveryItem()
{
    ItemSet set;
    set.insert(1, node);
    set.insert(3, connection);
    // The spy checks that the node emits moved once for the whole group move.
    QSignalSpy spy(node, &DesignerComponent::moved);
    set.moveBy(QPointF(10, 20));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(node->pos(), QPointF(10, 20));
    // Both bend points of the connection shift by the same (10, 20) as the node.
    QCOMPARE(connection->points(), PointList({p1 + QPointF(10, 20), p2 + QPointF(10, 20)}));
    // The first segment starts at the node's anchor, 24 units right of and below its position:
    // (10, 20) plus (24, 24) gives (34, 44).
    QCOMPARE(connection->segments().first()->line().p1(), QPointF(34, 44));
    // The link is not in the set, so it stays where it was, though the connection's last segment
    // still ends at it.
    QCOMPARE(link->pos(), QPointF(300, 200));
}

void TstItemSet::leavesAndReentersTheScene()
{
    ItemSet set;
    set.insert(1, node);
    set.insert(3, connection);
    set.removeFromScene();
    QVERIFY(!node->scene());
    QVERIFY(!connection->scene());
    // The connection's segments leave the scene with it.
    QVERIFY(!connection->segments().first()->scene());
    QCOMPARE(link->scene(), scene.get());
    // A second removal, with every member already out of the scene, is expected to pass without
    // effect.
    set.removeFromScene();

    // addToScene puts the members, segments included, back into the given scene.
    set.addToScene(scene.get());
    QCOMPARE(node->scene(), scene.get());
    QCOMPARE(connection->scene(), scene.get());
    QCOMPARE(connection->segments().first()->scene(), scene.get());
}

void TstItemSet::deleteAllDeletesAndEmpties()
{
    QPointer<GridNode> watchedNode(node);
    QPointer<Connection> watchedConnection(connection);
    ItemSet set;
    set.insert(1, node);
    set.insert(3, connection);
    set.deleteAll();
    QVERIFY(set.isEmpty());
    // QPointer turns null when its object is deleted, which shows deleteAll destroyed the items
    // and did not only drop them from the set.
    QVERIFY(!watchedNode);
    QVERIFY(!watchedConnection);
    // Only the link and its children are left, so no segment of the deleted connection stays
    // behind in the scene.
    for (QGraphicsItem *item : scene->items())
        QVERIFY(item == link || item->parentItem() == link);
}

void TstItemSet::hasMovableContent_data()
{
    QTest::addColumn<bool>("withNode");
    QTest::addColumn<bool>("withConnection");
    QTest::addColumn<PointList>("pins");
    QTest::addColumn<bool>("movable");
    // An empty set has nothing to move, and a component makes the set movable. A connection counts
    // only while at least one of its points is not pinned.
    QTest::addRow("empty") << false << false << PointList() << false;
    QTest::addRow("a component") << true << false << PointList() << true;
    QTest::addRow("connection with movable points") << false << true << PointList({p1}) << true;
    QTest::addRow("connection with every point pinned") << false << true << PointList({p1, p2}) << false;
    QTest::addRow("component and pinned connection") << true << true << PointList({p1, p2}) << true;
}

void TstItemSet::hasMovableContent()
{
    QFETCH(bool, withNode);
    QFETCH(bool, withConnection);
    QFETCH(PointList, pins);
    QFETCH(bool, movable);
    // Pins go on connection 3 before the set is filled; an empty list pins nothing.
    connection->pinPoints(pins);
    ItemSet set;
    if (withNode)
        set.insert(1, node);
    if (withConnection)
        set.insert(3, connection);
    QCOMPARE(set.hasMovableContent(), movable);
}

void TstItemSet::pointsByConnection()
{
    auto *straight = new Connection(scene.get(), 4);
    straight->setSource(node);
    straight->setDestination(link);
    ItemSet set;
    set.insert(1, node);
    set.insert(3, connection);
    set.insert(4, straight);

    QVERIFY(set.selectedPointsByConnection().isEmpty());
    connection->selectPoint(p2);
    // From here p1 is pinned and p2 is both movable and selected.
    connection->pinPoints({p1});
    const PointsByConnection movable = set.movablePointsByConnection();
    // Only connections with points to report appear: the straight connection has none, and the
    // node is not a connection.
    QCOMPARE(movable.keys(), QList<Connection *>({connection}));
    QCOMPARE(movable.value(connection), PointList({p2}));
    const PointsByConnection selected = set.selectedPointsByConnection();
    QCOMPARE(selected.keys(), QList<Connection *>({connection}));
    QCOMPARE(selected.value(connection), PointList({p2}));
}

void TstItemSet::pinByMap()
{
    auto *other = new Connection(scene.get(), 4);
    other->setSource(node);
    other->setDestination(link);
    other->splitSegment(other->segments().first(), QPointF(50, 300));
    ItemSet set;
    set.insert(3, connection);
    set.insert(4, other);
    // As the checks show, the map names points that stay movable: connection 3 keeps only p2
    // movable. The other connection is absent from the map and ends with none of its points
    // movable.
    set.pinPoints(PointsByConnection{{connection, {p2}}});
    QCOMPARE(connection->movablePoints(), PointList({p2}));
    QVERIFY(other->movablePoints().isEmpty());
}

void TstItemSet::selectByMap()
{
    auto *other = new Connection(scene.get(), 4);
    other->setSource(node);
    other->setDestination(link);
    other->setSelected(true);
    connection->selectPoint(p2);
    ItemSet set;
    set.insert(3, connection);
    set.insert(4, other);
    // Selection follows the map: connection 3's selected point changes from p2 to p1 and the
    // connection becomes selected. The other connection, absent from the map, loses its selection.
    set.selectPoints(PointsByConnection{{connection, {p1}}});
    QCOMPARE(connection->selectedPoints(), PointList({p1}));
    QVERIFY(connection->isSelected());
    QVERIFY(!other->isSelected());
}

void TstItemSet::cloneSetRewiresConnections()
{
    ItemSet set;
    set.insert(1, node);
    set.insert(2, link);
    set.insert(3, connection);
    // With false nothing is pinned in the copies, as cloneSetPinsUnselectedPoints checks.
    ItemSet clones = set.cloneSet(false);
    QCOMPARE(clones.keys(), QList<int>({1, 2, 3}));
    // std::as_const stops the range loop from detaching the Qt container.
    for (DesignerItem *clone : std::as_const(clones)) {
        QVERIFY(!set.values().contains(clone));
        // Each clone is a new object of the same type under the same id.
        QCOMPARE(clone->type(), set.value(clone->id())->type());
    }
    auto *copy = static_cast<Connection *>(clones.value(3));
    // Both ends were copied too, so the copy is wired to the cloned node and link, not to the
    // originals.
    QCOMPARE(copy->source(), clones.value(1));
    QCOMPARE(copy->destination(), clones.value(2));
    QCOMPARE(copy->points(), connection->points());

    // The copy follows the clones, and the original its own components.
    clones.moveBy(10, 0);
    // After the clones move by (10, 0), the copy starts at the cloned node's anchor: (0, 0) + (24,
    // 24) + (10, 0) = (34, 24). It ends at the cloned link's anchor: (300, 200) + (24, 24) + (10,
    // 0) = (334, 224).
    QCOMPARE(copy->segments().first()->line().p1(), QPointF(34, 24));
    QCOMPARE(copy->segments().last()->line().p2(), QPointF(334, 224));
    QCOMPARE(copy->points(), PointList({p1 + QPointF(10, 0), p2 + QPointF(10, 0)}));
    // The original connection still starts at (24, 24) and keeps its points, since its own ends
    // did not move.
    QCOMPARE(connection->segments().first()->line().p1(), QPointF(24, 24));
    QCOMPARE(connection->points(), PointList({p1, p2}));
}

void TstItemSet::cloneSetKeepsEndsOutsideTheSet()
{
    ItemSet set;
    set.insert(1, node);
    set.insert(3, connection);
    ItemSet clones = set.cloneSet(true);
    QCOMPARE(clones.keys(), QList<int>({1, 3}));
    auto *copy = static_cast<Connection *>(clones.value(3));
    QCOMPARE(copy->source(), clones.value(1));
    // The link was not copied, so the copy stays attached to the original link.
    QCOMPARE(copy->destination(), link);
}

void TstItemSet::cloneSetPinsUnselectedPoints_data()
{
    QTest::addColumn<bool>("pinUnselected");
    QTest::addColumn<PointList>("movable");
    // With pinning, only the selected p2 stays movable in the copy; without it, both points do.
    QTest::addRow("pin unselected") << true << PointList({p2});
    QTest::addRow("pin nothing") << false << PointList({p1, p2});
}

void TstItemSet::cloneSetPinsUnselectedPoints()
{
    QFETCH(bool, pinUnselected);
    QFETCH(PointList, movable);
    connection->selectPoint(p2);
    ItemSet set;
    set.insert(3, connection);
    ItemSet clones = set.cloneSet(pinUnselected);
    auto *copy = static_cast<Connection *>(clones.value(3));
    // Neither end is in the set, so the copy joins the same node and link as the original.
    QCOMPARE(copy->source(), node);
    QCOMPARE(copy->destination(), link);
    QCOMPARE(copy->movablePoints(), movable);
}

QTEST_MAIN(TstItemSet)
#include "tst_itemset.moc"
