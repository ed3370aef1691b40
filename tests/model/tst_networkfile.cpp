/*
 * Qt Test suite that writes scene items to a network XML document and parses such documents back
 * into items. Each test gets a fresh 1000 by 1000 scene from init. write asks every item to save
 * its own element under a network root. read parses text with NetworkDocument and loads the result
 * into the current scene, drawing ids from the shared nextId counter. The tests check tag and
 * value layout, numeric round trips, id order, tolerance of unknown or missing elements, name
 * binding, and that loaded connections follow their moving ends.
 */
#include <QBuffer>
#include <QDomDocument>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QTest>
#include <QTextStream>
#include <memory>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/itemset.h"
#include "model/link.h"
#include "model/networkdocument.h"

using PointList = QList<QPointF>;

// Items written into a network document and read back from one.
class TstNetworkFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Destroys the scene after each test so that no test sees another test's items.
    void cleanup() { scene.reset(); }

    void writtenForm();
    void numbersReadBackExactly_data();
    void numbersReadBackExactly();
    void roundTrip();
    void connectionsMayComeFirst();
    void missingValuesReadAsZero();
    void duplicateNamesBindToTheFirst();
    void emptyRootGivesNoItems();
    void unresolvedConnectionIsLeftOut();
    void loadedConnectionsFollowTheirEnds();

private:
    // Writes every network item of the scene, in ascending id, under a network root.
    static QString write(QGraphicsScene *scene);
    // Parses the text and loads its content into the current scene; qFatal stops the whole run if
    // the text cannot be parsed.
    ItemSet read(const QString &xml);

    std::unique_ptr<QGraphicsScene> scene;
    // loadItems calls the generator in read once per loaded element, including connections it
    // later drops, so this counter shows how many ids were spent.
    int nextId = 0;
};

// Runs before every test. roundTrip also calls it partway through, so the reloaded items land in
// an empty scene with ids counting from zero again.
void TstNetworkFile::init()
{
    scene = std::make_unique<QGraphicsScene>(0, 0, 1000, 1000);
    nextId = 0;
}

QString TstNetworkFile::write(QGraphicsScene *source)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("network"));
    doc.appendChild(root);
    root.setAttribute(QStringLiteral("name"), QStringLiteral("Grid1"));
    // Each item appends its own element to root through save, so the order of this loop is the
    // document order that writtenForm checks.
    for (DesignerItem *item : ItemQueries::itemsOfType(source, 0))
        item->save(doc, root);
    QString text;
    QTextStream stream(&text);
    // Indents nested elements by four spaces; the tests compare only the parsed structure, never
    // this whitespace.
    doc.save(stream, 4);
    return text;
}

ItemSet TstNetworkFile::read(const QString &xml)
{
    QBuffer buffer;
    buffer.setData(xml.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    NetworkContent content;
    if (!NetworkDocument::parse(&buffer, &content, nullptr))
        qFatal("unparsable test document");
    ItemSet items;
    // The lambda advances nextId by one on each call, so every created item gets the next integer.
    items.loadItems(scene.get(), [this] { return nextId++; }, content);
    return items;
}

void TstNetworkFile::writtenForm()
{
    auto *node = new GridNode(scene.get(), 0);
    node->setName(QStringLiteral("Host <1>"));
    node->setPos(120, 0.5);
    node->setPower(1e7);
    auto *link = new Link(scene.get(), 1);
    link->setName(QStringLiteral("L1"));
    link->setLatency(1.5e-05);
    link->setBandwidth(125000000);
    auto *connection = new Connection(scene.get(), 2);
    connection->setSource(node);
    connection->setDestination(link);
    // Splitting the single straight segment at (10.25, -3) gives the connection exactly one bend
    // point, which is written under points.
    connection->splitSegment(connection->segments().first(), QPointF(10.25, -3));

    QDomDocument doc;
    QVERIFY(doc.setContent(write(scene.get())));
    const QDomElement root = doc.documentElement();
    QStringList tags;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    QCOMPARE(tags, QStringList({"GridNode", "Link", "Connection"}));

    // Lists each child as tag=value in written order, so both the value attribute and the field
    // order are checked.
    const auto values = [](const QDomElement &element) {
        QStringList result;
        for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            result << e.tagName() + QLatin1Char('=') + e.attribute(QStringLiteral("value"));
        return result;
    };
    QCOMPARE(values(root.firstChildElement(QStringLiteral("GridNode"))),
             QStringList({"x=120", "y=0.5", "name=Host <1>", "power=1e+07"}));
    QCOMPARE(values(root.firstChildElement(QStringLiteral("Link"))),
             QStringList({"x=0", "y=0", "name=L1", "latency=1.5e-05", "bandwidth=1.25e+08"}));

    const QDomElement written = root.firstChildElement(QStringLiteral("Connection"));
    // source must be the first child element of a connection.
    QCOMPARE(written.firstChildElement().tagName(), QStringLiteral("source"));
    QCOMPARE(written.firstChildElement(QStringLiteral("source")).attribute(QStringLiteral("name")),
             QStringLiteral("Host <1>"));
    QCOMPARE(written.firstChildElement(QStringLiteral("destination")).attribute(QStringLiteral("name")),
             QStringLiteral("L1"));
    const QDomElement point = written.firstChildElement(QStringLiteral("points")).firstChildElement();
    QCOMPARE(point.tagName(), QStringLiteral("point"));
    QCOMPARE(point.attribute(QStringLiteral("x")), QStringLiteral("10.25"));
    QCOMPARE(point.attribute(QStringLiteral("y")), QStringLiteral("-3"));
    // Only one point may be written.
    QVERIFY(point.nextSiblingElement().isNull());
}

void TstNetworkFile::numbersReadBackExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addRow("whole") << 120.0;
    QTest::addRow("ten million") << 1e7;
    QTest::addRow("small") << 0.0005;
    QTest::addRow("many digits") << 1234567.891;
    QTest::addRow("negative") << -42.125;
}

void TstNetworkFile::numbersReadBackExactly()
{
    QFETCH(double, value);
    auto *node = new GridNode(scene.get(), 0);
    node->setPower(value);
    // Using value and -value puts each row's sign into both coordinates, e.g. -42.125 and 42.125.
    node->setPos(value, -value);
    const ItemSet items = read(write(scene.get()));
    auto *readNode = static_cast<GridNode *>(items.first());
    QCOMPARE(readNode->power(), value);
    QCOMPARE(readNode->pos(), QPointF(value, -value));
}

void TstNetworkFile::roundTrip()
{
    auto *node = new GridNode(scene.get(), 0);
    node->setName(QStringLiteral("Nœud 1"));
    node->setPos(40, 60);
    node->setPower(2.5e9);
    auto *link = new Link(scene.get(), 1);
    link->setName(QStringLiteral("L1"));
    link->setPos(400, 300);
    link->setLatency(0.001);
    link->setBandwidth(1e8);
    auto *connection = new Connection(scene.get(), 3);
    connection->setSource(link);
    connection->setDestination(node);
    connection->splitSegment(connection->segments().first(), QPointF(200, 100));
    // The second split is on the last segment, so the bend points come out as (200, 100) followed
    // by (150, 80).
    connection->splitSegment(connection->segments().last(), QPointF(150, 80));
    auto *other = new GridNode(scene.get(), 2); // a component written after a connection
    other->setName(QStringLiteral("N2"));
    auto *straight = new Connection(scene.get(), 4);
    straight->setSource(other);
    straight->setDestination(link);

    const QString text = write(scene.get());
    // Replaces the scene, which drops the original items before the text is read back.
    init(); // a fresh scene and id counter
    const ItemSet items = read(text);

    QCOMPARE(items.size(), 5);
    // Looking up the non-ASCII name checks that the UTF-8 conversion in read keeps it intact.
    auto *readNode = static_cast<GridNode *>(items.findComponentByName(QStringLiteral("Nœud 1")));
    auto *readLink = static_cast<Link *>(items.findComponentByName(QStringLiteral("L1")));
    auto *readOther = static_cast<GridNode *>(items.findComponentByName(QStringLiteral("N2")));
    QVERIFY(readNode && readLink && readOther);
    QCOMPARE(readNode->pos(), QPointF(40, 60));
    QCOMPARE(readNode->power(), 2.5e9);
    QCOMPARE(readLink->pos(), QPointF(400, 300));
    QCOMPARE(readLink->latency(), 0.001);
    QCOMPARE(readLink->bandwidth(), 1e8);
    // Components get their ids first, in document order; connections after them.
    QCOMPARE(QList<int>({readNode->id(), readLink->id(), readOther->id()}), QList<int>({0, 1, 2}));
    // The two connections get ids 3 and 4, after the three components.
    auto *readConnection = static_cast<Connection *>(items.value(3));
    auto *readStraight = static_cast<Connection *>(items.value(4));
    QCOMPARE(readConnection->type(), int(Connection::Type));
    QCOMPARE(readConnection->source(), readLink);
    QCOMPARE(readConnection->destination(), readNode);
    QCOMPARE(readConnection->points(), PointList({QPointF(200, 100), QPointF(150, 80)}));
    // The segment chain starts at the source's anchor and ends at the destination's anchor.
    QCOMPARE(readConnection->segments().first()->line().p1(), Connection::anchor(readLink));
    QCOMPARE(readConnection->segments().last()->line().p2(), Connection::anchor(readNode));
    QCOMPARE(readStraight->source(), readOther);
    QCOMPARE(readStraight->points(), PointList());

    // Written again, every component comes before every connection.
    const QString rewritten = write(scene.get());
    // The first Connection tag must come after the last GridNode tag.
    QVERIFY(rewritten.indexOf(QStringLiteral("<Connection")) > rewritten.lastIndexOf(QStringLiteral("<GridNode")));
}

void TstNetworkFile::connectionsMayComeFirst()
{
    // The connection comes first and names components that appear later. The Comment, other and
    // colour elements are unknown and expected to be skipped.
    const ItemSet items = read(QStringLiteral(
        "<network name=\"n\">"
        "<Connection><source name=\"A\"/><destination name=\"B\"/>"
        "<points><point x=\"5\" y=\"6\"/><other/><point x=\"7\" y=\"8\"/></points></Connection>"
        "<Comment/>"
        "<GridNode><x value=\"10\"/><y value=\"20\"/><name value=\"A\"/><power value=\"3\"/></GridNode>"
        "<Link><name value=\"B\"/><colour value=\"red\"/></Link>"
        "</network>"));
    // Components take ids 0 and 1 even though the connection appears first in the text, and the
    // connection takes id 2.
    QCOMPARE(items.keys(), QList<int>({0, 1, 2}));
    auto *connection = static_cast<Connection *>(items.value(2));
    QCOMPARE(connection->source(), items.value(0));
    QCOMPARE(connection->destination(), items.value(1));
    // The unknown other element between the two points is skipped.
    QCOMPARE(connection->points(), PointList({QPointF(5, 6), QPointF(7, 8)}));
}

void TstNetworkFile::missingValuesReadAsZero()
{
    // x="abc" is not a number and y has no value attribute. The second x replaces the first, and
    // power, latency and the point's y are absent.
    const ItemSet items = read(QStringLiteral(
        "<network>"
        "<GridNode><x value=\"abc\"/><y/><name value=\"A\"/><x value=\"7\"/></GridNode>"
        "<Link><name value=\"B\"/><bandwidth value=\"5\"/></Link>"
        "<Connection><source name=\"A\"/><destination name=\"B\"/><points><point x=\"3\"/></points></Connection>"
        "</network>"));
    auto *node = static_cast<GridNode *>(items.value(0));
    auto *link = static_cast<Link *>(items.value(1));
    QCOMPARE(node->pos(), QPointF(7, 0)); // the later x wins
    QCOMPARE(node->power(), 0.0);
    QCOMPARE(link->latency(), 0.0);
    QCOMPARE(link->bandwidth(), 5.0);
    QCOMPARE(static_cast<Connection *>(items.value(2))->points(), PointList({QPointF(3, 0)}));
}

void TstNetworkFile::duplicateNamesBindToTheFirst()
{
    // Both links carry the name L1 and get ids 1 and 2.
    const ItemSet items = read(QStringLiteral(
        "<network>"
        "<GridNode><name value=\"N\"/></GridNode>"
        "<Link><name value=\"L1\"/></Link>"
        "<Link><name value=\"L1\"/></Link>"
        "<Connection><source name=\"N\"/><destination name=\"L1\"/></Connection>"
        "<Connection><source name=\"L1\"/><destination name=\"N\"/></Connection>"
        "</network>"));
    // Both connections that name L1 bind to id 1, the first link with that name.
    QCOMPARE(static_cast<Connection *>(items.value(3))->destination(), items.value(1));
    QCOMPARE(static_cast<Connection *>(items.value(4))->source(), items.value(1));
}

void TstNetworkFile::emptyRootGivesNoItems()
{
    QVERIFY(read(QStringLiteral("<network name=\"empty\"/>")).isEmpty());
    // Nothing is added to the scene either.
    QVERIFY(scene->items().isEmpty());
}

void TstNetworkFile::unresolvedConnectionIsLeftOut()
{
    // Three connections cannot be resolved: two name a component that does not exist, and one has
    // no ends at all.
    const ItemSet items = read(QStringLiteral(
        "<network>"
        "<GridNode><name value=\"A\"/></GridNode>"
        "<Connection><source name=\"A\"/><destination name=\"Nowhere\"/></Connection>"
        "<Connection><source name=\"Nowhere\"/><destination name=\"A\"/></Connection>"
        "<Connection/>"
        "<Link><name value=\"B\"/></Link>"
        "</network>"));
    // The dangling connections are neither in the set nor in the scene; their ids are spent.
    QCOMPARE(items.keys(), QList<int>({0, 1}));
    QCOMPARE(ItemQueries::itemsOfType(scene.get(), 0).keys(), QList<int>({0, 1}));
    // Components A and B hold ids 0 and 1, and the three dropped connections used up ids 2 to 4,
    // so the counter ends at 5.
    QCOMPARE(nextId, 5);

    // A connection that has lost an end has no name to be written with.
    auto *sourceOnly = new Connection(scene.get(), nextId++);
    sourceOnly->setSource(static_cast<DesignerComponent *>(items.value(0)));
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("network"));
    doc.appendChild(root);
    // With no destination the connection writes nothing and returns a null element.
    QVERIFY(sourceOnly->save(doc, root).isNull());
    QVERIFY(!root.hasChildNodes());
    // Saving the whole scene also leaves the half-connected connection out.
    QVERIFY(!write(scene.get()).contains(QStringLiteral("Connection")));
}

void TstNetworkFile::loadedConnectionsFollowTheirEnds()
{
    // A link shared by many connections, as in a star: each connection follows both its ends.
    QString xml = QStringLiteral("<network><Link><x value='500'/><y value='500'/><name value='hub'/></Link>");
    for (int i = 0; i < 50; ++i) {
        // Both %1 markers take i * 10 and %2 takes i. Each node's y is omitted and reads as 0, so
        // N7 starts at (70, 0) with its bend point at (70, 300).
        xml += QStringLiteral("<GridNode><x value='%1'/><name value='N%2'/></GridNode>"
                              "<Connection><source name='N%2'/><destination name='hub'/>"
                              "<points><point x='%1' y='300'/></points></Connection>")
                   .arg(i * 10)
                   .arg(i);
    }
    const ItemSet items = read(xml + QStringLiteral("</network>"));
    auto *hub = static_cast<DesignerComponent *>(items.findComponentByName(QStringLiteral("hub")));
    auto *node = static_cast<DesignerComponent *>(items.findComponentByName(QStringLiteral("N7")));
    QList<Connection *> connections;
    // Items are visited in id order. The hub has id 0, nodes 1 to 50 and connections 51 to 100, so
    // this list keeps document order.
    for (DesignerItem *item : items) {
        if (item->type() == Connection::Type)
            connections << static_cast<Connection *>(item);
    }
    QCOMPARE(connections.size(), 50);

    hub->moveBy(20, -30);
    // N7 moves from (70, 0) to (75, 5).
    node->moveBy(5, 5);
    for (Connection *connection : std::as_const(connections)) {
        QCOMPARE(connection->segments().last()->line().p2(), Connection::anchor(hub));
        QCOMPARE(connection->segments().first()->line().p1(), Connection::anchor(connection->source()));
        // Moving the ends must not add or remove bend points.
        QCOMPARE(connection->points().size(), 1);
    }
    // Index 7 in the list is N7's connection because connections were loaded in document order.
    QCOMPARE(connections.at(7)->source(), node);
    QCOMPARE(connections.at(7)->segments().first()->line().p1(), Connection::anchor(node));
    // The test expects the anchor at the node's position offset by 24 on each axis: (75 + 24, 5 +
    // 24) = (99, 29).
    QCOMPARE(Connection::anchor(node), QPointF(75 + 24, 5 + 24));
}

QTEST_MAIN(TstNetworkFile)
#include "tst_networkfile.moc"
