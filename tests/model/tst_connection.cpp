/*
 * Tests a connection between a grid node and a link: how its segments track the two components,
 * and how its intermediate points are added, found, removed, selected, pinned and copied. Each
 * test function gets a fresh scene from init, holding a node at the origin and a link at (300,
 * 200). The join helper builds the polyline by repeatedly splitting the last segment. segmentEnds
 * flattens segment endpoints so that one comparison checks both the points and that the segments
 * stay chained. markerRects from the support header reads the selection markers drawn for the
 * checks.
 */
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QPen>
#include <QTest>
#include <memory>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "support/markers.h"

using PointList = QList<QPointF>;

// A connection between a grid node and a link: its geometry as the components move, its
// intermediate points, their selection and pinning, and copies.
class TstConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every test function starts from the same two components, and ids restart at zero, so the
    // node is 0, the link 1 and connections count up from 2.
    void init();
    // Resetting the pointer destroys the scene, and a QGraphicsScene deletes the items it holds,
    // so connections made by join need no separate cleanup.
    void cleanup() { scene.reset(); }

    void anchorOfComponent_data();
    void anchorOfComponent();
    void joinsTheAnchors();
    void followsItsComponents_data();
    void followsItsComponents();
    void sourceOnlyRunsToOrigin();
    void looseEndFollowsThePointer();
    void segmentsAreChildrenInTheConnectionPen();
    void splitSegmentMakesPoints();
    void splitSegmentOfAnotherConnection();
    void addPointOnASegment();
    void addPointOffEverySegment();
    void addPointAndDragIt();
    void moveByRespectsPins_data();
    void moveByRespectsPins();
    void findPointReach_data();
    void findPointReach();
    void findPointTakesTheEarlierPoint();
    void removingTheOnlyPoint();
    void removePointMergesWithTheNextSegment();
    void selectingWithoutPointsMarksTheMiddle();
    void singleSegmentMarkerRebuiltByMove();
    void selectWithArea_data();
    void selectWithArea();
    void selectPointThatIsNoPoint();
    void deselectPoints();
    void selectPointsWithEmptyListUnselects();
    void markerContains_data();
    void markerContains();
    void markersTravelWithTheirPoints();
    void pinAndMovablePoints();
    void copyPinsUnselectedPoints_data();
    void copyPinsUnselectedPoints();
    void cloneJoinsClonesOfTheEnds();

private:
    // Connection from the node to the link with intermediate points in polyline order.
    Connection *join(const PointList &points = {});

    std::unique_ptr<QGraphicsScene> scene;
    GridNode *node = nullptr; // at (0, 0): anchor (24, 24)
    Link *link = nullptr;     // at (300, 200): anchor (324, 224)
    // Next id to hand out, advanced once for each component or connection made through init or
    // join.
    int nextId = 0;
};

// Expected anchors for the default names: the position plus half the 48-wide bounding rect across
// and 24 down, for example (300, 200) + (24, 24) = (324, 224).
static const QPointF nodeAnchor(24, 24);
static const QPointF linkAnchor(324, 224);

void TstConnection::init()
{
    scene = std::make_unique<QGraphicsScene>(0, 0, 1000, 1000);
    nextId = 0;
    node = new GridNode(scene.get(), nextId++);
    node->setName(QStringLiteral("N1"));
    link = new Link(scene.get(), nextId++);
    link->setName(QStringLiteral("L1"));
    link->setPos(300, 200);
}

// Splitting the last segment each time keeps the given order: the points p1, p2 yield the segments
// anchor to p1, p1 to p2, and p2 to the link anchor.
Connection *TstConnection::join(const PointList &points)
{
    auto *connection = new Connection(scene.get(), nextId++);
    connection->setSource(node);
    connection->setDestination(link);
    for (const QPointF &point : points)
        connection->splitSegment(connection->segments().last(), point);
    return connection;
}

// Gives p1 and p2 of each segment in order, so a chained polyline repeats each intermediate point
// twice.
static PointList segmentEnds(const Connection *connection)
{
    PointList ends;
    for (QGraphicsLineItem *segment : connection->segments())
        ends << segment->line().p1() << segment->line().p2();
    return ends;
}

void TstConnection::anchorOfComponent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPointF>("pos");
    QTest::addRow("short name: centre of the picture") << "N" << QPointF(0, 0);
    QTest::addRow("moved") << "N" << QPointF(100.5, 37);
    QTest::addRow("wide name") << "A very wide name indeed" << QPointF(10, 10);
}

void TstConnection::anchorOfComponent()
{
    QFETCH(QString, name);
    QFETCH(QPointF, pos);
    node->setName(name);
    node->setPos(pos);
    // The width is truncated to an int before halving, so the anchor's x rounds down. For example,
    // a width of 49.7 becomes 49, and 49 / 2 gives 24.
    const int width = int(node->boundingRect().width());
    QCOMPARE(Connection::anchor(node), QPointF(pos.x() + width / 2, pos.y() + 24));
    // Only a name that fits the 48-wide picture gives the fixed offset (24, 24).
    if (width == 48)
        QCOMPARE(Connection::anchor(node), pos + QPointF(24, 24));
}

void TstConnection::joinsTheAnchors()
{
    Connection *connection = join();
    // 65538 is QGraphicsItem::UserType (65536) plus 2.
    QCOMPARE(connection->type(), 65538);
    QCOMPARE(connection->typeName(), QStringLiteral("Connection"));
    QVERIFY(!connection->isComponent());
    QCOMPARE(connection->zValue(), 0.0);
    QCOMPARE(connection->source(), node);
    QCOMPARE(connection->destination(), link);
    QCOMPARE(connection->segments().size(), 1);
    QCOMPARE(connection->segments().first()->line(), QLineF(nodeAnchor, linkAnchor));
    QVERIFY(connection->points().isEmpty());
    // With no points, the bounding rect is exactly the rectangle spanned by the two anchors.
    QCOMPARE(connection->boundingRect(), QRectF(nodeAnchor, linkAnchor));

    // A connection with no intermediate points has nothing of its own to move: the segment stays
    // on the anchors and pos remains (0, 0).
    connection->moveBy(5, 5);
    QCOMPARE(connection->segments().first()->line(), QLineF(nodeAnchor, linkAnchor));
    QCOMPARE(connection->pos(), QPointF());
}

// Rows with moveBy expect the segment to follow by 10. Rows with setPos expect the original line,
// since only moveBy is followed here.
void TstConnection::followsItsComponents_data()
{
    QTest::addColumn<bool>("moveSource");
    QTest::addColumn<bool>("withMoveBy");
    QTest::addColumn<QLineF>("expected");
    QTest::addRow("source moveBy") << true << true << QLineF(nodeAnchor + QPointF(10, 0), linkAnchor);
    QTest::addRow("source setPos") << true << false << QLineF(nodeAnchor, linkAnchor);
    QTest::addRow("destination moveBy") << false << true << QLineF(nodeAnchor, linkAnchor + QPointF(10, 0));
    QTest::addRow("destination setPos") << false << false << QLineF(nodeAnchor, linkAnchor);
}

void TstConnection::followsItsComponents()
{
    QFETCH(bool, moveSource);
    QFETCH(bool, withMoveBy);
    QFETCH(QLineF, expected);
    Connection *connection = join();
    // The cast gives the conditional a common type; GridNode and Link pointers would not convert
    // to each other.
    DesignerComponent *moving = moveSource ? static_cast<DesignerComponent *>(node) : link;
    if (withMoveBy)
        moving->moveBy(10, 0);
    else
        moving->setPos(moving->pos() + QPointF(10, 0));
    QCOMPARE(connection->segments().first()->line(), expected);
    QCOMPARE(connection->boundingRect(), QRectF(expected.p1(), expected.p2()));
}

void TstConnection::sourceOnlyRunsToOrigin()
{
    // A connection made without ends has no segment until a source is set, and a null source adds
    // none.
    Connection connection(scene.get(), 99);
    QVERIFY(connection.segments().isEmpty());
    connection.setSource(nullptr);
    QVERIFY(connection.segments().isEmpty());
    connection.setSource(node);
    QCOMPARE(connection.segments().size(), 1);
    // With only a source, the single segment runs from the node anchor to the scene origin.
    QCOMPARE(connection.segments().first()->line(), QLineF(nodeAnchor, QPointF()));
}

void TstConnection::looseEndFollowsThePointer()
{
    Connection drawn(scene.get(), 99);
    drawn.setSource(node);
    // The segment is hidden first to show that setting a loose end makes it visible again.
    drawn.segments().first()->setVisible(false);
    drawn.setLooseEnd(QPointF(200, 80));
    QCOMPARE(drawn.segments().first()->line(), QLineF(nodeAnchor, QPointF(200, 80)));
    QVERIFY(drawn.segments().first()->isVisible());
    QCOMPARE(drawn.boundingRect(), QRectF(nodeAnchor, QPointF(200, 80)));

    Connection destinationOnly(scene.get(), 100);
    destinationOnly.setDestination(link);
    // Setting a loose end does not draw from a destination alone: the existing segment keeps a
    // null line.
    destinationOnly.setLooseEnd(QPointF(200, 80));
    QCOMPARE(destinationOnly.segments().first()->line(), QLineF());
}

// Segments are child items of the connection, so they share its scene and are destroyed with it.
// Each uses the shared Connection::pen().
void TstConnection::segmentsAreChildrenInTheConnectionPen()
{
    Connection *connection = join({QPointF(100, 50)});
    for (QGraphicsLineItem *segment : connection->segments()) {
        QCOMPARE(segment->parentItem(), connection);
        QCOMPARE(segment->scene(), scene.get());
        QCOMPARE(segment->pen(), Connection::pen());
    }
}

void TstConnection::splitSegmentMakesPoints()
{
    Connection *connection = join();
    connection->splitSegment(connection->segments().first(), QPointF(100, 50));
    connection->splitSegment(connection->segments().last(), QPointF(200, 150));
    QCOMPARE(connection->points(), PointList({QPointF(100, 50), QPointF(200, 150)}));
    QCOMPARE(segmentEnds(connection), PointList({nodeAnchor, QPointF(100, 50), QPointF(100, 50), QPointF(200, 150),
                                                 QPointF(200, 150), linkAnchor}));
    // Three segments give a shape of six elements, one for each segment end.
    QCOMPARE(connection->shape().elementCount(), 6);

    // A null segment is ignored; the segment count stays at three.
    connection->splitSegment(nullptr, QPointF(1, 1));
    QCOMPARE(connection->segments().size(), 3);
}

void TstConnection::splitSegmentOfAnotherConnection()
{
    Connection *first = join();
    Connection *second = join();
    // A segment belonging to another connection is ignored, so neither connection gains a point.
    first->splitSegment(second->segments().first(), QPointF(100, 50));
    QVERIFY(first->points().isEmpty());
    QVERIFY(second->points().isEmpty());
    QVERIFY(!first->hasSegment(second->segments().first()));
}

void TstConnection::addPointOnASegment()
{
    Connection *connection = join({QPointF(100, 24)});
    // The second segment runs from (100, 24) to (324, 224); its middle lies on it.
    const QPointF middle(212, 124);
    // With no drag target, a position on a segment is inserted as a point between that segment's
    // ends.
    connection->addPoint(middle);
    QCOMPARE(connection->points(), PointList({QPointF(100, 24), middle}));
}

void TstConnection::addPointOffEverySegment()
{
    Connection *connection = join({QPointF(100, 24)});
    const PointList before = segmentEnds(connection);
    // A position on no segment changes nothing, even when a drag target is given.
    connection->addPoint(QPointF(500, 20), QPointF(510, 30));
    QCOMPARE(segmentEnds(connection), before);
}

void TstConnection::addPointAndDragIt()
{
    Connection *connection = join({QPointF(100, 24)});
    connection->pinPoints({});
    // The point is inserted at (212, 124) and then dragged to (250, 100), replacing the inserted
    // position in points().
    connection->addPoint(QPointF(212, 124), QPointF(250, 100));
    QCOMPARE(connection->points(), PointList({QPointF(100, 24), QPointF(250, 100)}));
    // The pins from before are back: nothing was pinned.
    QCOMPARE(connection->movablePoints(), connection->points());
}

void TstConnection::moveByRespectsPins_data()
{
    // Only unpinned points shift by d; pinned ones keep their positions.
    const QPointF p1(100, 50), p2(200, 150), d(5, 5);
    QTest::addColumn<PointList>("pins");
    QTest::addColumn<PointList>("expected");
    QTest::addRow("nothing pinned") << PointList() << PointList({p1 + d, p2 + d});
    QTest::addRow("first pinned") << PointList({p1}) << PointList({p1, p2 + d});
    QTest::addRow("second pinned") << PointList({p2}) << PointList({p1 + d, p2});
    QTest::addRow("both pinned") << PointList({p1, p2}) << PointList({p1, p2});
}

void TstConnection::moveByRespectsPins()
{
    QFETCH(PointList, pins);
    QFETCH(PointList, expected);
    Connection *connection = join({QPointF(100, 50), QPointF(200, 150)});
    connection->pinPoints(pins);
    connection->moveBy(5, 5);
    QCOMPARE(connection->points(), expected);
    // The outer ends stay with the components; segments stay chained.
    QCOMPARE(segmentEnds(connection),
             PointList({nodeAnchor, expected[0], expected[0], expected[1], expected[1], linkAnchor}));
    // The bounding rect is kept equal to the bounds of the shape after points move.
    QCOMPARE(connection->boundingRect(), connection->shape().boundingRect());
}

// The reach is a circle of radius 4 that includes its edge. Checked: (2.5, -3) is sqrt(15.25),
// about 3.9, so it is found; (-2.46, 3.28) is sqrt(16.81) = 4.1, so it is not.
void TstConnection::findPointReach_data()
{
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("found");
    QTest::addRow("on the point") << QPointF(0, 0) << true;
    QTest::addRow("3 away") << QPointF(3, 0) << true;
    QTest::addRow("4 away") << QPointF(0, -4) << true;
    QTest::addRow("3.9 away diagonally") << QPointF(2.5, -3) << true;
    QTest::addRow("4.1 away") << QPointF(4.1, 0) << false;
    QTest::addRow("4.1 away diagonally") << QPointF(-2.46, 3.28) << false;
}

void TstConnection::findPointReach()
{
    QFETCH(QPointF, offset);
    QFETCH(bool, found);
    const QPointF point(100, 50);
    Connection *connection = join({point});
    // Sentinel value that must stay untouched when no point is found.
    QPointF result(-1, -1);
    QCOMPARE(connection->findPoint(point + offset, &result), found);
    QCOMPARE(result, found ? point : QPointF(-1, -1));
    // Finding a point never moves or drops it.
    QCOMPARE(connection->points(), PointList({point}));
}

void TstConnection::findPointTakesTheEarlierPoint()
{
    // The query (102, 50) is 2 from the first point and 1 from the second. The first is returned,
    // so list order wins over distance.
    Connection *connection = join({QPointF(100, 50), QPointF(103, 50)});
    QPointF result;
    QVERIFY(connection->findPoint(QPointF(102, 50), &result));
    QCOMPARE(result, QPointF(100, 50));
    // The outer ends are not intermediate points.
    QVERIFY(!connection->findPoint(nodeAnchor, &result));
}

void TstConnection::removingTheOnlyPoint()
{
    Connection *connection = join({QPointF(100, 50)});
    QPointF middle;
    // (101, 51) is within reach of the point. The merged segment's middle is written out: ((24 +
    // 324) / 2, (24 + 224) / 2) = (174, 124).
    QVERIFY(connection->removePoint(QPointF(101, 51), &middle));
    QCOMPARE(connection->segments().size(), 1);
    QCOMPARE(connection->segments().first()->line(), QLineF(nodeAnchor, linkAnchor));
    QCOMPARE(middle, (nodeAnchor + linkAnchor) / 2);
    // With no intermediate points left, removal fails.
    QVERIFY(!connection->removePoint(QPointF(100, 50)));
}

void TstConnection::removePointMergesWithTheNextSegment()
{
    const QPointF p1(100, 50), p2(200, 150);
    Connection *connection = join({p1, p2});
    connection->selectPoint(p2);
    connection->pinPoints({p2});
    QVERIFY(connection->removePoint(p1));
    // The segment that ended at p1 now ends at p2; the entries of the dropped segment went.
    QCOMPARE(connection->points(), PointList({p2}));
    // p2 was selected and pinned before the removal. Afterwards it is neither selected nor pinned.
    QVERIFY(connection->selectedPoints().isEmpty());
    QCOMPARE(connection->movablePoints(), PointList({p2}));
    QVERIFY(markerRects(connection).isEmpty());
}

void TstConnection::selectingWithoutPointsMarksTheMiddle()
{
    Connection *connection = join();
    connection->setSelected(true);
    QVERIFY(connection->isSelected());
    const QPointF middle = (nodeAnchor + linkAnchor) / 2;
    // With no intermediate points, the marker is a 3 by 3 square centred on the segment's middle,
    // (174, 124), so its corner is at (172.5, 122.5).
    QCOMPARE(markerRects(connection), QList<QRectF>({QRectF(middle - QPointF(1.5, 1.5), QSizeF(3, 3))}));
    connection->setSelected(false);
    QVERIFY(!connection->isSelected());
    QVERIFY(markerRects(connection).isEmpty());
}

void TstConnection::singleSegmentMarkerRebuiltByMove()
{
    Connection *connection = join();
    connection->setSelected(true);
    // The node moves its anchor to (0, 0), and the connection's moveBy rebuilds the marker at the
    // new middle, (162, 112).
    node->moveBy(-24, -24);
    connection->moveBy(-24, -24);
    const QPointF middle = (QPointF(0, 0) + linkAnchor) / 2;
    QCOMPARE(markerRects(connection), QList<QRectF>({QRectF(middle - QPointF(1.5, 1.5), QSizeF(3, 3))}));
}

void TstConnection::selectWithArea_data()
{
    const QPointF p1(100, 50), p2(200, 150);
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<PointList>("selected");
    // A null area selects every intermediate point.
    QTest::addRow("null area: all points") << QRectF() << PointList({p1, p2});
    QTest::addRow("around the first") << QRectF(90, 40, 20, 20) << PointList({p1});
    QTest::addRow("around both") << QRectF(50, 0, 200, 200) << PointList({p1, p2});
    QTest::addRow("around none") << QRectF(500, 500, 10, 10) << PointList();
}

void TstConnection::selectWithArea()
{
    QFETCH(QRectF, area);
    QFETCH(PointList, selected);
    Connection *connection = join({QPointF(100, 50), QPointF(200, 150)});
    connection->setSelected(true, area);
    QVERIFY(connection->isSelected());
    PointList actual = connection->selectedPoints();
    // Sorting by x makes the check independent of the order of selectedPoints.
    std::sort(actual.begin(), actual.end(),
              [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    QCOMPARE(actual, selected);
    QList<QRectF> expectedMarkers;
    for (const QPointF &point : selected) {
        QVERIFY(connection->isPointSelected(point));
        // A point marker starts at the point minus (1, 1) and is 3 wide. It spans x - 1 to x + 2,
        // unlike the middle marker, which is centred with 1.5.
        expectedMarkers << QRectF(point - QPointF(1, 1), QSizeF(3, 3));
    }
    QList<QRectF> markers = markerRects(connection);
    std::sort(markers.begin(), markers.end(), [](const QRectF &a, const QRectF &b) { return a.x() < b.x(); });
    QCOMPARE(markers, expectedMarkers);
}

void TstConnection::selectPointThatIsNoPoint()
{
    Connection *connection = join({QPointF(100, 50)});
    // selectPoint does not snap to a nearby point: (101, 50) selects the connection but no point
    // and draws no marker.
    connection->selectPoint(QPointF(101, 50));
    QVERIFY(connection->isSelected());
    QVERIFY(connection->selectedPoints().isEmpty());
    QVERIFY(markerRects(connection).isEmpty());
    // The destination anchor is the end of the last segment, not an intermediate point.
    connection->selectPoint(linkAnchor);
    QVERIFY(connection->selectedPoints().isEmpty());
}

void TstConnection::deselectPoints()
{
    const QPointF p1(100, 50), p2(200, 150);
    Connection *connection = join({p1, p2});
    connection->selectPoints({p1, p2});
    QCOMPARE(markerRects(connection).size(), 2);

    connection->deselectPoint(p1);
    QVERIFY(connection->isSelected());
    QCOMPARE(connection->selectedPoints(), PointList({p2}));
    QCOMPARE(markerRects(connection), QList<QRectF>({QRectF(p2 - QPointF(1, 1), QSizeF(3, 3))}));
    // unselectedPoints lists points in polyline order.
    QCOMPARE(connection->unselectedPoints(), PointList({p1}));

    connection->deselectPoint(p2);
    // Deselecting the last selected point deselects the connection itself.
    QVERIFY(!connection->isSelected());
    QVERIFY(markerRects(connection).isEmpty());
    QCOMPARE(connection->unselectedPoints(), PointList({p1, p2}));
}

void TstConnection::selectPointsWithEmptyListUnselects()
{
    Connection *connection = join({QPointF(100, 50)});
    connection->setSelected(true);
    QCOMPARE(markerRects(connection).size(), 1);
    // An empty list clears the selection of every point and of the connection.
    connection->selectPoints({});
    QVERIFY(!connection->isSelected());
    QVERIFY(connection->selectedPoints().isEmpty());
    QVERIFY(markerRects(connection).isEmpty());
}

void TstConnection::markerContains_data()
{
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("inside");
    // The marker of (100, 50) covers (99, 49) through (102, 52) with both corners included, so an
    // offset of 2.5 falls outside.
    QTest::addRow("the point") << QPointF(0, 0) << true;
    QTest::addRow("top-left corner") << QPointF(-1, -1) << true;
    QTest::addRow("bottom-right corner") << QPointF(2, 2) << true;
    QTest::addRow("past the marker") << QPointF(2.5, 0) << false;
}

void TstConnection::markerContains()
{
    QFETCH(QPointF, offset);
    QFETCH(bool, inside);
    const QPointF point(100, 50);
    Connection *connection = join({point});
    // No marker exists before the point is selected.
    QVERIFY(!connection->markerContains(point));
    connection->selectPoint(point);
    QCOMPARE(connection->markerContains(point + offset), inside);
}

void TstConnection::markersTravelWithTheirPoints()
{
    const QPointF p1(100, 50), p2(200, 150);
    Connection *connection = join({p1, p2});
    connection->selectPoint(p1);
    // Only p1 is movable, so moveBy moves p1 along with its selection and marker to (110, 40),
    // with the marker at (109, 39).
    connection->setMovablePoints({p1});
    connection->moveBy(10, -10);
    QCOMPARE(connection->selectedPoints(), PointList({p1 + QPointF(10, -10)}));
    QCOMPARE(markerRects(connection), QList<QRectF>({QRectF(p1 + QPointF(9, -11), QSizeF(3, 3))}));
    QVERIFY(connection->markerContains(p1 + QPointF(10, -10)));
}

void TstConnection::pinAndMovablePoints()
{
    const QPointF p1(100, 50), p2(200, 150), p3(250, 180);
    Connection *connection = join({p1, p2, p3});
    QCOMPARE(connection->movablePoints(), PointList({p1, p2, p3}));
    // linkAnchor is not an intermediate point, so pinning it has no effect; only p2 is pinned.
    connection->pinPoints({p2, linkAnchor});
    QCOMPARE(connection->movablePoints(), PointList({p1, p3}));
    // Setting the movable points pins all the others.
    connection->setMovablePoints({p3});
    QCOMPARE(connection->movablePoints(), PointList({p3}));
    // Pinning nothing makes every point movable again.
    connection->pinPoints({});
    QCOMPARE(connection->movablePoints(), PointList({p1, p2, p3}));
}

void TstConnection::copyPinsUnselectedPoints_data()
{
    const QPointF p1(100, 50), p2(200, 150), d(5, 5);
    QTest::addColumn<bool>("pinUnselected");
    QTest::addColumn<PointList>("expected");
    // p2 is the selected point, so pinning the unselected ones leaves only p2 free to move.
    QTest::addRow("pin unselected") << true << PointList({p1, p2 + d});
    QTest::addRow("pin nothing") << false << PointList({p1 + d, p2 + d});
}

void TstConnection::copyPinsUnselectedPoints()
{
    QFETCH(bool, pinUnselected);
    QFETCH(PointList, expected);
    const QPointF p1(100, 50), p2(200, 150);
    Connection *connection = join({p1, p2});
    connection->selectPoint(p2);

    // The copy keeps the id, scene, ends and points, but starts with no selection.
    Connection *copy = connection->copy(node, link, pinUnselected);
    QCOMPARE(copy->id(), connection->id());
    QCOMPARE(copy->scene(), scene.get());
    QCOMPARE(copy->source(), node);
    QCOMPARE(copy->destination(), link);
    QCOMPARE(copy->points(), PointList({p1, p2}));
    QVERIFY(!copy->isSelected());
    QVERIFY(copy->selectedPoints().isEmpty());

    copy->moveBy(5, 5);
    QCOMPARE(copy->points(), expected);
    // Moving the copy's points leaves the original's points unchanged.
    QCOMPARE(connection->points(), PointList({p1, p2}));
}

void TstConnection::cloneJoinsClonesOfTheEnds()
{
    Connection *connection = join({QPointF(100, 50)});
    connection->setVisible(false);
    // The clone gets new end components carrying the same ids. Its visibility is copied.
    auto *clone = static_cast<Connection *>(connection->clone());
    QVERIFY(clone != connection);
    QVERIFY(!clone->isVisible());
    QVERIFY(clone->source() && clone->source() != node);
    QVERIFY(clone->destination() && clone->destination() != link);
    QCOMPARE(clone->source()->id(), node->id());
    QCOMPARE(clone->destination()->id(), link->id());
    QCOMPARE(clone->points(), PointList({QPointF(100, 50)}));
    // Nothing was selected, so every point of the clone is pinned.
    QVERIFY(clone->movablePoints().isEmpty());

    // Moving the clone's source moves only the clone's first segment; the original still starts at
    // nodeAnchor.
    clone->source()->moveBy(0, 10);
    QCOMPARE(clone->segments().first()->line().p1(), nodeAnchor + QPointF(0, 10));
    QCOMPARE(connection->segments().first()->line().p1(), nodeAnchor);
}

QTEST_MAIN(TstConnection)
#include "tst_connection.moc"
