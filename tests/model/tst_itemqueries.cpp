/*
 * Tests ItemQueries against one fixed scene of four grid nodes, two links and four connections.
 * init builds the scene before each test, and cleanup destroys it after. itemsOfType is checked
 * for filtering by type and by area and for leaving out child graphics items. attachedConnections
 * is checked for adding to a set the connections whose ends are members. Results are ItemSets
 * keyed by item id, so expected results are written as id lists in ascending order.
 */
#include <QGraphicsScene>
#include <QTest>
#include <memory>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"

using IdList = QList<int>;

// Collecting the network items of a scene by type and area, and the connections attached to
// a group of components.
class TstItemQueries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Resetting the pointer deletes the scene and with it every item init added, so each test
    // starts from the same fresh layout.
    void cleanup() { scene.reset(); }

    void itemsOfType_data();
    void itemsOfType();
    void itemsOfTypeSkipsChildItems();
    void itemsOfTypeWithinRect_data();
    void itemsOfTypeWithinRect();
    void attachedConnections_data();
    void attachedConnections();
    void attachedConnectionsAfterMoving();
    void attachedConnectionsOnEmptySet();

private:
    Connection *join(int id, DesignerComponent *source, DesignerComponent *destination);
    DesignerItem *item(int id) const;

    // Ids are deliberately not in creation order:
    //   link 3 at (300, 300); nodes 5 (left, (100, 300)), 1 (right, (500, 300)), 7 (above,
    //   (300, 100)), each joined to the link: connections 4 (node 5), 2 (node 1), 6 (node 7).
    //   Node 8 at (100, 600) and link 9 at (600, 600) are joined by connection 10, which bends
    //   through the middle of link 3 without being attached to it.
    std::unique_ptr<QGraphicsScene> scene;
};

void TstItemQueries::init()
{
    // The scene rectangle runs from (0, 0) to (1000, 1000) and holds every position placed below.
    scene = std::make_unique<QGraphicsScene>(0, 0, 1000, 1000);
    const auto place = [this](DesignerComponent *component, const QString &name, qreal x, qreal y) {
        component->setName(name);
        component->setPos(x, y);
        return component;
    };
    DesignerComponent *link = place(new Link(scene.get(), 3), QStringLiteral("L3"), 300, 300);
    join(4, place(new GridNode(scene.get(), 5), QStringLiteral("N5"), 100, 300), link);
    join(2, place(new GridNode(scene.get(), 1), QStringLiteral("N1"), 500, 300), link);
    join(6, link, place(new GridNode(scene.get(), 7), QStringLiteral("N7"), 300, 100));
    Connection *passing = join(10, place(new GridNode(scene.get(), 8), QStringLiteral("N8"), 100, 600),
                               place(new Link(scene.get(), 9), QStringLiteral("L9"), 600, 600));
    // (324, 324) is link 3's anchor, 24 units right of and below its position (300, 300), the same
    // offset the segment ends checked in tst_itemset.cpp show.
    passing->splitSegment(passing->segments().first(), QPointF(324, 324));
}

Connection *TstItemQueries::join(int id, DesignerComponent *source, DesignerComponent *destination)
{
    auto *connection = new Connection(scene.get(), id);
    connection->setSource(source);
    connection->setDestination(destination);
    return connection;
}

DesignerItem *TstItemQueries::item(int id) const
{
    // Type 0 selects every network item, so this finds an item of any kind by its id.
    const ItemSet all = ItemQueries::itemsOfType(scene.get(), 0);
    return all.value(id);
}

void TstItemQueries::itemsOfType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<IdList>("ids");
    QTest::addRow("every network item") << 0 << IdList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    QTest::addRow("grid nodes") << int(GridNode::Type) << IdList({1, 5, 7, 8});
    QTest::addRow("links") << int(Link::Type) << IdList({3, 9});
    QTest::addRow("connections") << int(Connection::Type) << IdList({2, 4, 6, 10});
    QTest::addRow("no item is a plain component") << int(DesignerComponent::Type) << IdList();
    // A type outside the network classes gives an empty set, although the scene holds many
    // graphics items besides the network ones.
    QTest::addRow("line items are not network items") << int(QGraphicsLineItem::Type) << IdList();
}

void TstItemQueries::itemsOfType()
{
    QFETCH(int, type);
    QFETCH(IdList, ids);
    const ItemSet found = ItemQueries::itemsOfType(scene.get(), type);
    QCOMPARE(found.keys(), ids);
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        // Each key must be the id of the item it maps to, whatever the type asked for.
        QCOMPARE(it.value()->id(), it.key());
        if (type != 0)
            QCOMPARE(it.value()->type(), type);
    }
}

void TstItemQueries::itemsOfTypeSkipsChildItems()
{
    // After these selections the scene holds more than 30 graphics items, as the next line checks.
    // Only the 10 network items, none of them a child item, may come back.
    item(3)->setSelected(true);
    item(10)->setSelected(true);
    QVERIFY(scene->items().size() > 30);
    // An empty rectangle puts no limit on the area: all 10 items are found.
    const ItemSet found = ItemQueries::itemsOfType(scene.get(), 0, QRectF());
    QCOMPARE(found.size(), 10);
    for (DesignerItem *networkItem : found)
        QVERIFY(!networkItem->parentItem());
}

void TstItemQueries::itemsOfTypeWithinRect_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<IdList>("ids");
    // Only node 5's position (100, 300) is inside. Its connection starts at the node's anchor
    // (124, 324), outside the rectangle, so it is not found.
    QTest::addRow("around node 5") << 0 << QRectF(90, 290, 20, 20) << IdList({5});
    // Node 8 at y 600 lies below the half-way line and is left out.
    QTest::addRow("grid nodes in the top half") << int(GridNode::Type) << QRectF(0, 0, 1000, 500)
                                                << IdList({1, 5, 7});
    // Connection 4 runs along y 324 from node 5's anchor (124, 324) to the link's (324, 324),
    // through this rectangle (x 200 to 210, y 310 to 340). Connection 10's first leg is at y 495
    // to 510 there, so it misses.
    QTest::addRow("across the connection of node 5") << int(Connection::Type) << QRectF(200, 310, 10, 30)
                                                     << IdList({4});
    QTest::addRow("empty corner") << 0 << QRectF(900, 0, 50, 50) << IdList();
    QTest::addRow("everything") << 0 << QRectF(0, 0, 1000, 1000)
                                << IdList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

void TstItemQueries::itemsOfTypeWithinRect()
{
    QFETCH(int, type);
    QFETCH(QRectF, rect);
    QFETCH(IdList, ids);
    QCOMPARE(ItemQueries::itemsOfType(scene.get(), type, rect).keys(), ids);
}

void TstItemQueries::attachedConnections_data()
{
    QTest::addColumn<IdList>("members");
    QTest::addColumn<IdList>("expected");
    // Connection 10 bends through link 3's anchor but is not attached to it, so it is not added.
    QTest::addRow("link joined to three nodes") << IdList({3}) << IdList({2, 3, 4, 6});
    QTest::addRow("node with its connection already in") << IdList({5, 4}) << IdList({4, 5});
    QTest::addRow("two nodes") << IdList({1, 7}) << IdList({1, 2, 6, 7});
    // Connections in the set do not bring their end components in.
    QTest::addRow("only connections") << IdList({2, 10}) << IdList({2, 10});
    // Connection 10 is added once, although both its ends are members.
    QTest::addRow("both ends of one connection") << IdList({8, 9}) << IdList({8, 9, 10});
    QTest::addRow("everything") << IdList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
                                << IdList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

void TstItemQueries::attachedConnections()
{
    QFETCH(IdList, members);
    QFETCH(IdList, expected);
    ItemSet set;
    for (int id : members)
        set.insert(id, item(id));
    ItemQueries::attachedConnections(scene.get(), set);
    QCOMPARE(set.keys(), expected);
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        QCOMPARE(it.value(), item(it.key()));
}

void TstItemQueries::attachedConnectionsAfterMoving()
{
    ItemSet set;
    set.insert(5, item(5));
    // Node 5 ends far from where it stood, at (20, 700), yet connection 4 is still found.
    item(5)->moveBy(-80, 400);
    ItemQueries::attachedConnections(scene.get(), set);
    QCOMPARE(set.keys(), IdList({4, 5}));
}

void TstItemQueries::attachedConnectionsOnEmptySet()
{
    ItemSet set;
    ItemQueries::attachedConnections(scene.get(), set);
    // With no members there is nothing to attach to, and nothing is added.
    QVERIFY(set.isEmpty());
}

QTEST_MAIN(TstItemQueries)
#include "tst_itemqueries.moc"
