#include <QBuffer>
#include <QGraphicsScene>
#include <QTest>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/itemset.h"
#include "model/link.h"
#include "model/networkdocument.h"
#include "support/networkdescription.h"

// Writing a network into a document and reading documents back into a scene.
class TstNetworkDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheExactDocument();
    void roundTripKeepsEveryValue();
    void readsAsFarAsItGoes_data();
    void readsAsFarAsItGoes();
    void componentsGetIdsBeforeConnections();
    void refusesDocumentsThatAreNotWellFormed_data();
    void refusesDocumentsThatAreNotWellFormed();

private:
    // A small network: two grid nodes, a link, two connections, one of them with two points;
    // with extremes, one more grid node with numbers at the edges of what a double holds.
    static void buildSmallNetwork(QGraphicsScene *scene, bool extremes = false);
    static QString load(QGraphicsScene *scene, const QByteArray &xml);
};

static const char smallNetworkName[] = "Grid & <1>";
static const char odd[] = "N\u0153ud <2> & \"\u65e5\u672c\"\n2";

void TstNetworkDocument::buildSmallNetwork(QGraphicsScene *scene, bool extremes)
{
    int id = 0;
    auto *n1 = new GridNode(scene, id++);
    n1->setPos(120, 40.5);
    n1->setName(QStringLiteral("N1"));
    n1->setPower(1e7);
    auto *l1 = new Link(scene, id++);
    l1->setPos(300, 40);
    l1->setName(QStringLiteral("L1"));
    l1->setLatency(0.0005);
    l1->setBandwidth(1.25e8);
    auto *n2 = new GridNode(scene, id++);
    n2->setPos(0.1, 1e-05);
    n2->setName(QString::fromUtf8(odd));
    n2->setPower(0.1 + 0.2); // 0.30000000000000004: needs all 17 digits
    if (extremes) {
        auto *big = new GridNode(scene, id++);
        big->setName(QStringLiteral("big"));
        big->setPower(3 * 4294967296.0 + 0.5);
        big->setPos(-12.75, 1e300);
        auto *tiny = new Link(scene, id++);
        tiny->setLatency(4.9406564584124654e-324);
        tiny->setBandwidth(1.0 / 3);
    }
    auto *c1 = new Connection(scene, id++);
    c1->setSource(n1);
    c1->setDestination(l1);
    c1->splitSegment(c1->segments().last(), QPointF(200, 100));
    c1->splitSegment(c1->segments().last(), QPointF(250, 60.25));
    auto *c2 = new Connection(scene, id++);
    c2->setSource(l1);
    c2->setDestination(n2);
}

QString TstNetworkDocument::load(QGraphicsScene *scene, const QByteArray &xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    NetworkContent content;
    NetworkDocument::ParseError error;
    if (!NetworkDocument::parse(&buffer, &content, &error))
        return QStringLiteral("parse error: ") + error.message;
    int nextId = 0;
    ItemSet items;
    items.loadItems(scene, [&nextId] { return nextId++; }, content);
    return describeNetwork(scene);
}

void TstNetworkDocument::writesTheExactDocument()
{
    QGraphicsScene scene;
    buildSmallNetwork(&scene);
    const QByteArray expected =
        "<network name=\"Grid &amp; &lt;1&gt;\">\n"
        "    <GridNode>\n"
        "        <x value=\"120\"/>\n"
        "        <y value=\"40.5\"/>\n"
        "        <name value=\"N1\"/>\n"
        "        <power value=\"1e+07\"/>\n"
        "    </GridNode>\n"
        "    <Link>\n"
        "        <x value=\"300\"/>\n"
        "        <y value=\"40\"/>\n"
        "        <name value=\"L1\"/>\n"
        "        <latency value=\"0.0005\"/>\n"
        "        <bandwidth value=\"1.25e+08\"/>\n"
        "    </Link>\n"
        "    <GridNode>\n"
        "        <x value=\"0.1\"/>\n"
        "        <y value=\"1e-05\"/>\n"
        "        <name value=\"N\xc5\x93ud &lt;2&gt; &amp; &quot;\xe6\x97\xa5\xe6\x9c\xac&quot;&#xa;2\"/>\n"
        "        <power value=\"0.30000000000000004\"/>\n"
        "    </GridNode>\n"
        "    <Connection>\n"
        "        <source name=\"N1\"/>\n"
        "        <destination name=\"L1\"/>\n"
        "        <points>\n"
        "            <point x=\"200\" y=\"100\"/>\n"
        "            <point x=\"250\" y=\"60.25\"/>\n"
        "        </points>\n"
        "    </Connection>\n"
        "    <Connection>\n"
        "        <source name=\"L1\"/>\n"
        "        <destination name=\"N\xc5\x93ud &lt;2&gt; &amp; &quot;\xe6\x97\xa5\xe6\x9c\xac&quot;&#xa;2\"/>\n"
        "    </Connection>\n"
        "</network>\n";
    const ItemSet items = ItemQueries::itemsOfType(&scene, 0);
    const QByteArray written = NetworkDocument::toXml(NetworkDocument::build(items, QString::fromUtf8(smallNetworkName)));
    QCOMPARE(written, expected);
    // The same document gives the same bytes every time (the DOM's own attribute order does not).
    for (int i = 0; i < 20; ++i)
        QCOMPARE(NetworkDocument::toXml(NetworkDocument::build(items, QString::fromUtf8(smallNetworkName))), expected);
}

void TstNetworkDocument::roundTripKeepsEveryValue()
{
    QGraphicsScene original;
    buildSmallNetwork(&original, true);
    const QByteArray written =
        NetworkDocument::toXml(NetworkDocument::build(ItemQueries::itemsOfType(&original, 0), QStringLiteral("x")));

    QGraphicsScene reread;
    QCOMPARE(load(&reread, written), describeNetwork(&original));
    const QByteArray rewritten =
        NetworkDocument::toXml(NetworkDocument::build(ItemQueries::itemsOfType(&reread, 0), QStringLiteral("x")));
    QCOMPARE(rewritten, written);
}

void TstNetworkDocument::readsAsFarAsItGoes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("network");

    const QByteArray nodeN1 = "<GridNode><x value='1'/><y value='2'/><name value='N1'/><power value='5'/></GridNode>";
    const QByteArray linkL1 = "<Link><x value='10'/><y value='20'/><name value='L1'/>"
                              "<latency value='0.5'/><bandwidth value='100'/></Link>";
    const QString n1 = QStringLiteral("GridNode \"N1\" at (1, 2) power 5");
    const QString l1 = QStringLiteral("Link \"L1\" at (10, 20) latency 0.5 bandwidth 100");

    QTest::addRow("empty root") << QByteArray("<network name='e'/>") << QString();
    QTest::addRow("connection before its components")
        << "<network><Connection><source name='N1'/><destination name='L1'/>"
           "<points><point x='7' y='8'/></points></Connection>"
               + nodeN1 + linkL1 + "</network>"
        << n1 + "\n" + l1 + "\nConnection \"N1\"@(1, 2) -> \"L1\"@(10, 20) via (7, 8)";
    QTest::addRow("grid node without power")
        << QByteArray("<network><GridNode><name value='A'/></GridNode></network>")
        << "GridNode \"A\" at (0, 0) power 0";
    QTest::addRow("link without values")
        << QByteArray("<network><Link><name value='B'/></Link></network>")
        << "Link \"B\" at (0, 0) latency 0 bandwidth 0";
    QTest::addRow("power written as 1e+07")
        << QByteArray("<network><GridNode><name value='A'/><power value='1e+07'/></GridNode></network>")
        << "GridNode \"A\" at (0, 0) power 1e+07"; // exactly 10000000
    QTest::addRow("point without y")
        << "<network>" + nodeN1 + linkL1
               + "<Connection><source name='N1'/><destination name='L1'/>"
                 "<points><point x='7'/><point y='3'/></points></Connection></network>"
        << n1 + "\n" + l1 + "\nConnection \"N1\"@(1, 2) -> \"L1\"@(10, 20) via (7, 0) (0, 3)";
    QTest::addRow("two links named alike: the first in document order")
        << "<network>" + nodeN1
               + "<Link><x value='30'/><name value='L1'/></Link><Link><x value='40'/><name value='L1'/></Link>"
                 "<Connection><source name='N1'/><destination name='L1'/></Connection>"
                 "<Connection><source name='L1'/><destination name='N1'/></Connection></network>"
        << n1
               + "\nLink \"L1\" at (30, 0) latency 0 bandwidth 0"
                 "\nLink \"L1\" at (40, 0) latency 0 bandwidth 0"
                 "\nConnection \"N1\"@(1, 2) -> \"L1\"@(30, 0)"
                 "\nConnection \"L1\"@(30, 0) -> \"N1\"@(1, 2)";
    QTest::addRow("unknown elements at every level")
        << QByteArray("<network><Comment/><GridNode><colour value='red'/><name value='A'/><power value='3'>"
                      "<x value='99'/></power></GridNode><Host/><Link><name value='B'/></Link>"
                      "<Connection><via/><source name='A'/><destination name='B'/>"
                      "<points><corner x='1' y='1'/><point x='4' y='5'/></points></Connection></network>")
        << "GridNode \"A\" at (0, 0) power 3\nLink \"B\" at (0, 0) latency 0 bandwidth 0"
           "\nConnection \"A\"@(0, 0) -> \"B\"@(0, 0) via (4, 5)";
    QTest::addRow("values that are not numbers read as 0")
        << QByteArray("<network><Link><x value='abc'/><y value=''/><name/><latency value='nan'/>"
                      "<bandwidth value='inf'/></Link></network>")
        << "Link \"\" at (0, 0) latency 0 bandwidth 0";
    QTest::addRow("a child given twice: the later one wins")
        << QByteArray("<network><GridNode><x value='1'/><name value='A'/><x value='5'/><name value='B'/>"
                      "</GridNode></network>")
        << "GridNode \"B\" at (5, 0) power 0";
    QTest::addRow("connection with an unknown end is left out")
        << "<network>" + nodeN1
               + "<Connection><source name='N1'/><destination name='nowhere'/></Connection>"
                 "<Connection><source name='nowhere'/><destination name='N1'/></Connection>"
                 "<Connection><destination name='N1'/></Connection></network>"
        << n1;
    QTest::addRow("any root tag") << "<net>" + nodeN1 + "</net>" << n1;
}

void TstNetworkDocument::readsAsFarAsItGoes()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, network);
    QGraphicsScene scene;
    QCOMPARE(load(&scene, xml), network);
}

void TstNetworkDocument::componentsGetIdsBeforeConnections()
{
    QGraphicsScene scene;
    const QByteArray xml =
        "<network><Connection><source name='A'/><destination name='B'/></Connection>"
        "<GridNode><name value='A'/></GridNode><Connection><source name='B'/><destination name='A'/></Connection>"
        "<Link><name value='B'/></Link></network>";
    load(&scene, xml);
    QStringList order;
    for (DesignerItem *item : ItemQueries::itemsOfType(&scene, 0))
        order << QStringLiteral("%1:%2").arg(item->id()).arg(item->typeName());
    QCOMPARE(order, (QStringList{"0:GridNode", "1:Link", "2:Connection", "3:Connection"}));
}

void TstNetworkDocument::refusesDocumentsThatAreNotWellFormed_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::addRow("mismatched tags") << QByteArray("<network><GridNode></network>") << 1 << 29;
    QTest::addRow("empty file") << QByteArray() << -1 << -1;
    QTest::addRow("second line") << QByteArray("<network>\n<GridNode name='a></network>") << 2 << -1;
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE network [\n<!ENTITY e0 \"lol\">\n";
    for (int i = 1; i < 10; ++i) {
        bomb += QStringLiteral("<!ENTITY e%1 \"").arg(i).toUtf8();
        for (int j = 0; j < 10; ++j)
            bomb += QStringLiteral("&e%1;").arg(i - 1).toUtf8();
        bomb += "\">\n";
    }
    bomb += "]>\n<network name=\"&e9;\"/>\n";
    QTest::addRow("billion laughs") << bomb << -1 << -1;
}

void TstNetworkDocument::refusesDocumentsThatAreNotWellFormed()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    QFETCH(int, column);
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    NetworkContent content;
    NetworkDocument::ParseError error;
    QVERIFY(!NetworkDocument::parse(&buffer, &content, &error));
    QVERIFY(!error.message.isEmpty());
    if (line >= 0)
        QCOMPARE(error.line, line);
    if (column >= 0)
        QCOMPARE(error.column, column);
}

QTEST_MAIN(TstNetworkDocument)
#include "tst_networkdocument.moc"
