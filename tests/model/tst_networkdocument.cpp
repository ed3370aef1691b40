/*
 * Tests NetworkDocument, which writes the items of a scene as an XML network document and reads
 * one back. Writing runs through build and toXml, through the streamed toXml and write overloads,
 * or through writeFile with a callback, and all must give the same bytes. Reading has two steps:
 * parse turns the bytes into a NetworkContent whose connections name their ends, then
 * ItemSet::loadItems makes scene items from it, taking each new id from a callback.
 * describeNetwork renders a scene as text, so loaded networks are compared with expected strings.
 * Other tests bound reading time on deep or long input, refuse ill-formed documents, keep external
 * entities out, and follow progress reports and cancellation.
 */
#include <algorithm>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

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
    void streamedWritingGivesTheSameBytes_data();
    void streamedWritingGivesTheSameBytes();
    void streamedWritingReportsARefusedWrite();
    void roundTripKeepsEveryValue();
    void writtenTextReadsBack_data();
    void writtenTextReadsBack();
    void readsAsFarAsItGoes_data();
    void readsAsFarAsItGoes();
    void componentsGetIdsBeforeConnections();
    void refusesDocumentsThatAreNotWellFormed_data();
    void refusesDocumentsThatAreNotWellFormed();
    void externalEntitiesAreNeverRead_data();
    void externalEntitiesAreNeverRead();
    void deepNestingReadsInLinearTime_data();
    void deepNestingReadsInLinearTime();
    void manyPointsLoadInLinearTime();
    void readingReportsProgressAndCanBeCancelled();
    void loadingReportsProgressAndCanBeCancelled_data();
    void loadingReportsProgressAndCanBeCancelled();

private:
    // A small network: two grid nodes, a link, two connections, one of them with two points;
    // with extremes, one more grid node with numbers at the edges of what a double holds.
    static void buildSmallNetwork(QGraphicsScene *scene, bool extremes = false);
    // Parses xml and loads it into scene with ids counted up from 0, returning describeNetwork's
    // text. When parsing fails it returns the parser's message after "parse error: ", so a failed
    // read shows its reason in the comparison.
    static QString load(QGraphicsScene *scene, const QByteArray &xml);
    // Wraps xml in a read-only QBuffer for NetworkDocument::parse. error may be null, as
    // manyPointsLoadInLinearTime passes it, and progress defaults to none.
    static bool parse(const QByteArray &xml, NetworkContent *content, NetworkDocument::ParseError *error,
                      const LoadProgress &progress = LoadProgress());
};

// Readings that the quadratic readers of old took minutes over finish within this; the linear
// reader needs a fraction of a second even on a loaded machine.
static const qint64 linearTimeBoundMs = 15000;

// Holds &, < and >, which must be escaped in the root's name attribute, as the expected document
// shows.
static const char smallNetworkName[] = "Grid & <1>";
// Mixes characters beyond ASCII with markup, double quotes and a newline; in an attribute, the
// quotes are written as &quot; and the newline as &#xa;.
static const char odd[] = "N\u0153ud <2> & \"\u65e5\u672c\"\n2";

void TstNetworkDocument::buildSmallNetwork(QGraphicsScene *scene, bool extremes)
{
    // Ids count from 0 in creation order, so the two connections get ids 3 and 4, or 5 and 6 with
    // the extremes.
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
        // 3 * 2^32 + 0.5 is 12884901888.5, beyond any 32-bit integer and with a fraction, so only
        // a full double form keeps it.
        big->setPower(3 * 4294967296.0 + 0.5);
        // 1e300 lies near the top of the double range, and -12.75 gives a negative fractional
        // position.
        big->setPos(-12.75, 1e300);
        auto *tiny = new Link(scene, id++);
        // The smallest positive subnormal double, with 1.0 / 3 below needing all 17 digits; this
        // link is never named.
        tiny->setLatency(4.9406564584124654e-324);
        tiny->setBandwidth(1.0 / 3);
    }
    auto *c1 = new Connection(scene, id++);
    c1->setSource(n1);
    c1->setDestination(l1);
    // Splitting the last segment each time keeps the points in the order they are written: (200,
    // 100), then (250, 60.25).
    c1->splitSegment(c1->segments().last(), QPointF(200, 100));
    c1->splitSegment(c1->segments().last(), QPointF(250, 60.25));
    auto *c2 = new Connection(scene, id++);
    c2->setSource(l1);
    c2->setDestination(n2);
}

bool TstNetworkDocument::parse(const QByteArray &xml, NetworkContent *content, NetworkDocument::ParseError *error,
                               const LoadProgress &progress)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return NetworkDocument::parse(&buffer, content, error, progress);
}

QString TstNetworkDocument::load(QGraphicsScene *scene, const QByteArray &xml)
{
    NetworkContent content;
    NetworkDocument::ParseError error;
    if (!parse(xml, &content, &error))
        return QStringLiteral("parse error: ") + error.message;
    int nextId = 0;
    ItemSet items;
    // The callback is asked once per new item and returns 0, 1, 2 and so on.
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
    // Type 0 gives every network item in ascending id, the order in which the expected document
    // lists them.
    const ItemSet items = ItemQueries::itemsOfType(&scene, 0);
    // Numbers appear in short form where that reads back exactly, as 1e+07 and 40.5, and with 17
    // significant digits where needed, as for 0.1 + 0.2.
    const QByteArray written = NetworkDocument::toXml(NetworkDocument::build(items, QString::fromUtf8(smallNetworkName)));
    QCOMPARE(written, expected);
    // The same document gives the same bytes every time (the DOM's own attribute order does not).
    for (int i = 0; i < 20; ++i)
        QCOMPARE(NetworkDocument::toXml(NetworkDocument::build(items, QString::fromUtf8(smallNetworkName))), expected);
}

namespace {

// A device that takes a number of bytes and refuses every write after them, as a full disk does.
class FillingDevice : public QIODevice
{
public:
    // Opens itself write-only so writes reach writeData at once; room counts the bytes still
    // accepted.
    explicit FillingDevice(qint64 room) : room(room) { open(QIODevice::WriteOnly); }

protected:
    // The device is write-only; -1 reports that reading fails.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        // Once room is used up, every call fails with -1 and sets the reason errorString reports.
        if (room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        // A write longer than the room left is taken in part: with 100 bytes left, a 300-byte
        // write takes 100 and the next call fails.
        const qint64 taken = std::min(length, room);
        room -= taken;
        return taken;
    }

private:
    qint64 room;
};

// Many components with names of every kind, connections with and without points, and a
// connection whose end is gone, which writes nothing: over a megabyte of document.
void buildVariedNetwork(QGraphicsScene *scene, int components)
{
    int id = 0;
    QList<DesignerComponent *> made;
    for (int i = 0; i < components; ++i) {
        DesignerComponent *component;
        // Every third component, from i = 0, is a link. Bandwidth 1.25e8 / (i + 1) and latency i *
        // 1e-7 give values that need many digits.
        if (i % 3 == 0) {
            auto *link = new Link(scene, id++);
            link->setBandwidth(1.25e8 / (i + 1));
            link->setLatency(i * 1e-7);
            component = link;
        } else {
            auto *node = new GridNode(scene, id++);
            // Nodes with i divisible by 7 get 0.1 + 0.2, which needs 17 digits; the others get
            // whole multiples of 1e9.
            node->setPower(i % 7 == 0 ? 0.1 + 0.2 : 1e9 * i);
            component = node;
        }
        // Every fifth name carries markup characters, quotes, a tab and a character beyond ASCII
        // to escape; the rest are plain, like C1.
        component->setName(i % 5 == 0 ? QStringLiteral("n\u0153ud <%1> & \"x\"\t%1").arg(i) : QStringLiteral("C%1").arg(i));
        // x runs from -10000 in steps of 80.125, and y is (i % 13) * -0.1, which is negative zero
        // when i is a multiple of 13.
        component->setPos(i * 80.125 - 1e4, (i % 13) * -0.1);
        made << component;
    }
    for (int i = 1; i < components; ++i) {
        auto *connection = new Connection(scene, id++);
        connection->setSource(made[i - 1]);
        connection->setDestination(made[i]);
        // Connection i gets i % 4 bend points, so every fourth connection has none and the rest
        // one to three.
        for (int p = 0; p < i % 4; ++p)
            connection->splitSegment(connection->segments().last(), QPointF(i + p / 3.0, -p * 1e-5));
    }
    // Its source deleted: the connection is left out of the document.
    auto *orphan = new Connection(scene, id++);
    auto *gone = new GridNode(scene, id++);
    orphan->setSource(gone);
    orphan->setDestination(made.first());
    // The node is deleted after being set as the source, leaving the connection with an end that
    // no longer exists.
    delete gone;
}

} // namespace

void TstNetworkDocument::streamedWritingGivesTheSameBytes_data()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<bool>("firstFound");
    // network picks the scene: 0 is the small network with extremes, -1 an empty scene, and -2 a
    // scene with only a connection whose source was deleted. A positive number is the varied
    // network with that many components.
    QTest::addRow("small, extremes") << 0 << false;
    QTest::addRow("small, first-found routing") << 0 << true;
    QTest::addRow("empty") << -1 << false;
    QTest::addRow("only a connection that writes nothing") << -2 << false;
    QTest::addRow("varied, several pieces") << 9000 << false;
}

// The document written a piece at a time, to memory and to a file, has exactly the bytes of the
// document built whole.
void TstNetworkDocument::streamedWritingGivesTheSameBytes()
{
    QFETCH(int, network);
    QFETCH(bool, firstFound);
    QGraphicsScene scene;
    if (network == 0) {
        buildSmallNetwork(&scene, true);
    } else if (network == -2) {
        auto *orphan = new Connection(&scene, 0);
        auto *gone = new GridNode(&scene, 1);
        orphan->setSource(gone);
        delete gone;
    } else if (network > 0) {
        buildVariedNetwork(&scene, network);
    }
    // The same rule goes to every writer, so each row checks that all of them write it alike.
    const RoutingRule::Rule rule = firstFound ? RoutingRule::FirstFound : RoutingRule::Shortest;
    const ItemSet items = ItemQueries::itemsOfType(&scene, 0);
    const QString name = QString::fromUtf8(smallNetworkName);
    // The document built whole and then serialised is the reference for the streamed writers.
    const QByteArray whole = NetworkDocument::toXml(NetworkDocument::build(items, name, rule));
    if (network > 0)
        QVERIFY(whole.size() > 2 * 1024 * 1024);

    QCOMPARE(NetworkDocument::toXml(items, name, rule), whole);
    // QTemporaryDir removes the folder and the written file when the test returns.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("streamed.net"));
    QString error;
    // writeFile hands the callback a device for the path and fills error with the reason when
    // writing fails, which QVERIFY2 prints.
    QVERIFY2(NetworkDocument::writeFile(
                 path, [&](QIODevice *device) { return NetworkDocument::write(device, items, name, rule); }, &error),
             qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), whole);
}

// A write the device refuses, at the first piece or a later one, ends the writing with false
// and the device's reason.
void TstNetworkDocument::streamedWritingReportsARefusedWrite()
{
    QGraphicsScene scene;
    buildVariedNetwork(&scene, 9000);
    const ItemSet items = ItemQueries::itemsOfType(&scene, 0);
    // Room 0 refuses the very first write. 1500000 bytes let the first pieces of the over-2-MB
    // document through and refuse a later one.
    for (const qint64 room : {qint64(0), qint64(1500000)}) {
        FillingDevice device(room);
        QVERIFY(!NetworkDocument::write(&device, items, QStringLiteral("full")));
        // The device's own error text must come through unchanged.
        QCOMPARE(device.errorString(), QStringLiteral("No space left on device"));
    }

}

void TstNetworkDocument::roundTripKeepsEveryValue()
{
    QGraphicsScene original;
    // With the extremes, the subnormal latency, 1e300 and the 1/3 bandwidth must survive writing
    // and reading.
    buildSmallNetwork(&original, true);
    const QByteArray written =
        NetworkDocument::toXml(NetworkDocument::build(ItemQueries::itemsOfType(&original, 0), QStringLiteral("x")));

    QGraphicsScene reread;
    // The reread scene must describe exactly as the original does.
    QCOMPARE(load(&reread, written), describeNetwork(&original));
    const QByteArray rewritten =
        NetworkDocument::toXml(NetworkDocument::build(ItemQueries::itemsOfType(&reread, 0), QStringLiteral("x")));
    // Writing the reread network again gives the first bytes, so reading added, dropped and
    // reordered nothing.
    QCOMPARE(rewritten, written);
}

void TstNetworkDocument::writtenTextReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    // Markup characters and both kinds of quote come back as written.
    QTest::addRow("markup") << "a&b<c>d\"e'f" << "a&b<c>d\"e'f";
    // An XML reader normalises tabs and line ends in an attribute, and a carriage return anywhere,
    // unless they are written as character references. Reading them back unchanged shows they were
    // escaped.
    QTest::addRow("white space") << " a\tb\nc\rd " << " a\tb\nc\rd ";
    // The last character lies beyond the Basic Multilingual Plane, is held in a QString as a
    // surrogate pair, and must read back as that one character.
    QTest::addRow("beyond ASCII") << "N\u0153ud \u65e5\u672c \U0001F600" << "N\u0153ud \u65e5\u672c \U0001F600";
    // XML 1.0 does not allow these control characters even as references, so they come back as the
    // replacement character U+FFFD.
    QTest::addRow("control characters") << "a\u0001b\u001fc" << "a\ufffdb\ufffdc";
    // U+FFFE and U+FFFF are excluded from XML as well and likewise come back as U+FFFD.
    QTest::addRow("noncharacters") << "a\ufffeb\uffff" << "a\ufffdb\ufffd";
    QTest::addRow("empty") << "" << "";
}

void TstNetworkDocument::writtenTextReadsBack()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    // The DOM is built by hand so the same text goes both into an attribute and into a text node,
    // where escaping differs.
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("network"));
    document.appendChild(root);
    root.setAttribute(QStringLiteral("name"), text);
    QDomElement note = document.createElement(QStringLiteral("note"));
    root.appendChild(note);
    note.appendChild(document.createTextNode(text));

    const QByteArray written = NetworkDocument::toXml(document);
    QDomDocument reread;
    // If the written bytes are not well formed, QVERIFY2 prints them.
    QVERIFY2(reread.setContent(written), written.constData());
    QCOMPARE(reread.documentElement().attribute(QStringLiteral("name")), readBack);
    QCOMPARE(reread.documentElement().firstChildElement().text(), readBack);
}

void TstNetworkDocument::readsAsFarAsItGoes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("network");

    const QByteArray nodeN1 = "<GridNode><x value='1'/><y value='2'/><name value='N1'/><power value='5'/></GridNode>";
    const QByteArray linkL1 = "<Link><x value='10'/><y value='20'/><name value='L1'/>"
                              "<latency value='0.5'/><bandwidth value='100'/></Link>";
    // describeNetwork gives one line per component, with kind, name, position and values. Each
    // connection line gives its two ends with their positions, then its points after "via".
    const QString n1 = QStringLiteral("GridNode \"N1\" at (1, 2) power 5");
    const QString l1 = QStringLiteral("Link \"L1\" at (10, 20) latency 0.5 bandwidth 100");

    QTest::addRow("empty root") << QByteArray("<network name='e'/>") << QString();
    // The connection comes first in the document, yet its ends are found among components that
    // follow it.
    QTest::addRow("connection before its components")
        << "<network><Connection><source name='N1'/><destination name='L1'/>"
           "<points><point x='7' y='8'/></points></Connection>"
               + nodeN1 + linkL1 + "</network>"
        << n1 + "\n" + l1 + "\nConnection \"N1\"@(1, 2) -> \"L1\"@(10, 20) via (7, 8)";
    // Values left out read as 0, the position included.
    QTest::addRow("grid node without power")
        << QByteArray("<network><GridNode><name value='A'/></GridNode></network>")
        << "GridNode \"A\" at (0, 0) power 0";
    QTest::addRow("link without values")
        << QByteArray("<network><Link><name value='B'/></Link></network>")
        << "Link \"B\" at (0, 0) latency 0 bandwidth 0";
    QTest::addRow("power written as 1e+07")
        << QByteArray("<network><GridNode><name value='A'/><power value='1e+07'/></GridNode></network>")
        << "GridNode \"A\" at (0, 0) power 1e+07"; // exactly 10000000
    // A point missing a coordinate gets 0 for it.
    QTest::addRow("point without y")
        << "<network>" + nodeN1 + linkL1
               + "<Connection><source name='N1'/><destination name='L1'/>"
                 "<points><point x='7'/><point y='3'/></points></Connection></network>"
        << n1 + "\n" + l1 + "\nConnection \"N1\"@(1, 2) -> \"L1\"@(10, 20) via (7, 0) (0, 3)";
    // Both connections resolve L1 to the link at x 30, the first with that name in document order;
    // the second L1 is still loaded.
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
    // Unknown elements are skipped with all their content: the x inside power does not move the
    // node, and corner is not read as a point.
    QTest::addRow("unknown elements at every level")
        << QByteArray("<network><Comment/><GridNode><colour value='red'/><name value='A'/><power value='3'>"
                      "<x value='99'/></power></GridNode><Host/><Link><name value='B'/></Link>"
                      "<Connection><via/><source name='A'/><destination name='B'/>"
                      "<points><corner x='1' y='1'/><point x='4' y='5'/></points></Connection></network>")
        << "GridNode \"A\" at (0, 0) power 3\nLink \"B\" at (0, 0) latency 0 bandwidth 0"
           "\nConnection \"A\"@(0, 0) -> \"B\"@(0, 0) via (4, 5)";
    // abc, an empty string, nan and inf all read as 0; a name element without a value gives an
    // empty name.
    QTest::addRow("values that are not numbers read as 0")
        << QByteArray("<network><Link><x value='abc'/><y value=''/><name/><latency value='nan'/>"
                      "<bandwidth value='inf'/></Link></network>")
        << "Link \"\" at (0, 0) latency 0 bandwidth 0";
    QTest::addRow("a child given twice: the later one wins")
        << QByteArray("<network><GridNode><x value='1'/><name value='A'/><x value='5'/><name value='B'/>"
                      "</GridNode></network>")
        << "GridNode \"B\" at (5, 0) power 0";
    // Connections with an unknown end, or without a source element, are left out, while the grid
    // node still loads.
    QTest::addRow("connection with an unknown end is left out")
        << "<network>" + nodeN1
               + "<Connection><source name='N1'/><destination name='nowhere'/></Connection>"
                 "<Connection><source name='nowhere'/><destination name='N1'/></Connection>"
                 "<Connection><destination name='N1'/></Connection></network>"
        << n1;
    // The root element's tag is not checked.
    QTest::addRow("any root tag") << "<net>" + nodeN1 + "</net>" << n1;
    // Element and attribute names are matched with their prefix dropped. In the link both
    // attributes count as value, and the later one, n:value, is read.
    QTest::addRow("names compared without their namespace prefix")
        << QByteArray("<n:network xmlns:n='urn:n'><n:GridNode><n:name value='A'/><power n:value='2'/></n:GridNode>"
                      "<Link><name value='x' n:value='B'/></Link></n:network>")
        << "GridNode \"A\" at (0, 0) power 2\nLink \"B\" at (0, 0) latency 0 bandwidth 0";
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
    // Components take ids 0 and 1 in document order, before both connections, although a
    // connection comes first in the document.
    QCOMPARE(order, (QStringList{"0:GridNode", "1:Link", "2:Connection", "3:Connection"}));
}

void TstNetworkDocument::refusesDocumentsThatAreNotWellFormed_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");

    // Column 29 is the end of the closing tag: 9 characters for <network>, 10 for <GridNode> and
    // 10 for </network>.
    QTest::addRow("mismatched tags") << QByteArray("<network><GridNode></network>") << 1 << 29
                                     << "Opening and ending tag mismatch.";
    QTest::addRow("empty file") << QByteArray() << 1 << 0 << "Premature end of document.";
    // The unterminated quote runs on to the next line, where a '<' inside an attribute value is
    // not allowed.
    QTest::addRow("second line") << QByteArray("<network>\n<GridNode name='a></network>") << 2 << 19
                                 << "Unexpected '<'.";
    QTest::addRow("a second root") << QByteArray("<network/>\n<network/>") << 2 << 10
                                   << "Extra content at end of document.";
    QTest::addRow("undeclared entity") << QByteArray("<network name='&x;'/>") << 1 << 18 << "Entity 'x' not declared.";
    // Other is an unknown element, yet the inside of it is still checked for well-formedness.
    QTest::addRow("error deep inside skipped elements")
        << QByteArray("<network><Other><a><b></a></b></Other></network>") << 1 << 26
        << "Opening and ending tag mismatch.";
    // e0 is "lol" and each of e1 to e9 is ten references to the one before. So e9 stands for 10^9
    // copies of "lol", 3 * 10^9 characters.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE network [\n<!ENTITY e0 \"lol\">\n";
    for (int i = 1; i < 10; ++i) {
        bomb += QStringLiteral("<!ENTITY e%1 \"").arg(i).toUtf8();
        for (int j = 0; j < 10; ++j)
            bomb += QStringLiteral("&e%1;").arg(i - 1).toUtf8();
        bomb += "\">\n";
    }
    const QString limit = QStringLiteral("Entity expands to more characters than the entity expansion limit.");
    // Line and column are not checked for these rows (-1), only the message about the expansion
    // limit.
    QTest::addRow("billion laughs in an attribute") << bomb + "]>\n<network name=\"&e9;\"/>\n" << -1 << -1 << limit;
    QTest::addRow("billion laughs in content")
        << bomb + "]>\n<network><GridNode>&e9;</GridNode></network>\n" << -1 << -1 << limit;
}

void TstNetworkDocument::refusesDocumentsThatAreNotWellFormed()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    NetworkContent content;
    // Content is given a rootTag beforehand, so the check at the end shows a failed parse clears
    // it.
    content.rootTag = QStringLiteral("stale");
    NetworkDocument::ParseError error;
    QVERIFY(!parse(xml, &content, &error));
    QCOMPARE(error.message, message);
    // This flag tells failure from bad input apart from a cancelled parse.
    QVERIFY(!error.cancelled);
    if (line >= 0)
        QCOMPARE(error.line, line);
    if (column >= 0)
        QCOMPARE(error.column, column);
    QVERIFY(content.rootTag.isEmpty() && content.components.isEmpty() && content.connections.isEmpty());
}

void TstNetworkDocument::externalEntitiesAreNeverRead_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("refused");

    // The SECRET text in each declaration is replaced in the test by the URL of a file written
    // there.
    const QByteArray general = "<!DOCTYPE network [<!ENTITY ext SYSTEM 'SECRET'>]>";
    const QByteArray node = "<GridNode><name value='A'/></GridNode>";
    // An external entity inside an attribute value makes the reader refuse the document with this
    // message.
    QTest::addRow("in an attribute") << general << "<network name='&ext;'>" + node + "</network>" << true;
    // In content or in the root, the external entity is not read: the document still loads, with
    // component A only.
    QTest::addRow("in a component") << general << QByteArray("<network><GridNode><name value='A'/>&ext;</GridNode></network>")
                                    << false;
    QTest::addRow("in the root") << general << "<network>&ext;" + node + "</network>" << false;
    // A parameter entity and an external document type are not fetched either.
    QTest::addRow("parameter entity") << QByteArray("<!DOCTYPE network [<!ENTITY % ext SYSTEM 'SECRET'> %ext;]>")
                                      << "<network name='n'>" + node + "</network>" << false;
    QTest::addRow("external document type") << QByteArray("<!DOCTYPE network SYSTEM 'SECRET'>")
                                            << "<network name='n'>" + node + "</network>" << false;
}

void TstNetworkDocument::externalEntitiesAreNeverRead()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, body);
    QFETCH(bool, refused);
    QTemporaryDir folder;
    QFile secret(folder.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    // The file holds a grid node and text, so reading it would show as an extra component or in
    // the root name.
    secret.write("<GridNode><name value='leaked'/></GridNode>secret text");
    secret.close();
    // The declarations now refer to a file that exists, so a reader that fetched it would find
    // content.
    declaration.replace("SECRET", QUrl::fromLocalFile(secret.fileName()).toEncoded());

    NetworkContent content;
    NetworkDocument::ParseError error;
    QCOMPARE(!parse(declaration + body, &content, &error), refused);
    if (refused) {
        QCOMPARE(error.message, QStringLiteral("Reference to external entity 'ext' in attribute value."));
        return;
    }
    QCOMPARE(content.components.size(), 1);
    QCOMPARE(content.components.first().name, QStringLiteral("A"));
    // A fetched file would have added a second component; the root name is checked in case the
    // file's text landed there.
    QVERIFY(!content.rootName.contains(QStringLiteral("secret")));
}

void TstNetworkDocument::deepNestingReadsInLinearTime_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The unknown nesting sits in the root, inside a component, or inside a value element. Each
    // row must still read name A after it.
    QTest::addRow("in the root") << QByteArray("<network name='deep'>") << QByteArray("<GridNode><name value='A'/></GridNode></network>");
    QTest::addRow("in a component") << QByteArray("<network name='deep'><GridNode>")
                                    << QByteArray("<name value='A'/></GridNode></network>");
    QTest::addRow("in a value element") << QByteArray("<network name='deep'><GridNode><power value='3'>")
                                        << QByteArray("</power><name value='A'/></GridNode></network>");
}

void TstNetworkDocument::deepNestingReadsInLinearTime()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // 100000 levels of unknown a elements.
    const int depth = 100000;
    QByteArray xml = before;
    // Each level adds "<a>" and "</a>", 7 bytes, so the whole input is reserved at once.
    xml.reserve(before.size() + after.size() + depth * 7);
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    xml += after;

    QElapsedTimer timer;
    timer.start();
    NetworkContent content;
    NetworkDocument::ParseError error;
    QVERIFY2(parse(xml, &content, &error), qPrintable(error.message));
    // The bound is checked after parsing alone.
    QVERIFY(timer.elapsed() < linearTimeBoundMs);
    QCOMPARE(content.rootName, QStringLiteral("deep"));
    QCOMPARE(content.components.size(), 1);
    QCOMPARE(content.components.first().name, QStringLiteral("A"));
}

void TstNetworkDocument::manyPointsLoadInLinearTime()
{
    const int count = 20000;
    QByteArray xml = "<network><GridNode><name value='A'/></GridNode><Link><x value='500'/><name value='B'/></Link>"
                     "<Connection><source name='A'/><destination name='B'/><points>";
    QList<QPointF> expected;
    for (int i = 0; i < count; ++i) {
        // x cycles from 0 to 996, and y is i / 997 + 0.5 with integer division, from 0.5 up to
        // 20.5 at i = 19999. So the points fill the rectangle checked at the end.
        const QPointF p(i % 997, i / 997 + 0.5);
        expected.append(p);
        // QByteArray::number writes these short values exactly, so the expected points equal what
        // is parsed.
        xml += "<point x='" + QByteArray::number(p.x()) + "' y='" + QByteArray::number(p.y()) + "'/>";
    }
    xml += "</points></Connection></network>";

    QElapsedTimer timer;
    timer.start();
    QGraphicsScene scene;
    NetworkContent content;
    // No error object is passed; a null pointer is accepted.
    QVERIFY(parse(xml, &content, nullptr));
    int nextId = 0;
    ItemSet items;
    QVERIFY(items.loadItems(&scene, [&nextId] { return nextId++; }, content));
    // This bound covers parsing and loading together.
    QVERIFY(timer.elapsed() < linearTimeBoundMs);

    // Ids go 0 to A, 1 to B and 2 to the connection.
    auto *connection = static_cast<Connection *>(items.value(2));
    QCOMPARE(connection->points(), expected);
    // n points split a connection into n + 1 segments, here 20001.
    QCOMPARE(connection->segments().size(), count + 1);
    // The segment chain starts at the source's anchor and ends at the destination's.
    QCOMPARE(connection->segments().first()->line().p1(), Connection::anchor(connection->source()));
    QCOMPARE(connection->segments().last()->line().p2(), Connection::anchor(connection->destination()));
    // The bounding rectangle must cover x 0 to 996 and y 0.5 to 20.5, the span of the points.
    QVERIFY(connection->boundingRect().contains(QRectF(0, 0.5, 996, 20)));
}

void TstNetworkDocument::readingReportsProgressAndCanBeCancelled()
{
    QByteArray xml = "<network>";
    for (int i = 0; i < 3000; ++i)
        xml += "<GridNode><x value='1'/><y value='2'/><name value='N" + QByteArray::number(i) + "'/></GridNode>";
    xml += "</network>";

    QList<qint64> reports;
    NetworkContent content;
    // The callback gets the bytes read so far and the total, here the buffer's size; returning
    // true lets reading go on.
    QVERIFY(parse(xml, &content, nullptr, [&reports, &xml](qint64 done, qint64 total) {
        reports << done;
        return total == xml.size();
    }));
    QCOMPARE(content.components.size(), 3000);
    // There are at least two reports, never decreasing and never past the end.
    QVERIFY(reports.size() >= 2);
    QVERIFY(std::is_sorted(reports.cbegin(), reports.cend()));
    QVERIFY(reports.last() <= xml.size());

    int calls = 0;
    NetworkDocument::ParseError error;
    // Returning false on the second call cancels the parse.
    QVERIFY(!parse(xml, &content, &error, [&calls](qint64, qint64) { return ++calls < 2; }));
    QCOMPARE(calls, 2);
    QVERIFY(error.cancelled);
    // A cancelled parse sets the flag with no message. It also empties content, which still held
    // 3000 components from the first parse.
    QVERIFY(error.message.isEmpty());
    QVERIFY(content.components.isEmpty());
}

void TstNetworkDocument::loadingReportsProgressAndCanBeCancelled_data()
{
    QTest::addColumn<QString>("cancelAt");
    QTest::addRow("to the end") << "";
    QTest::addRow("cancelled among the components") << "components";
    QTest::addRow("cancelled among the connections") << "connections";
    QTest::addRow("cancelled at the very end") << "end";
}

void TstNetworkDocument::loadingReportsProgressAndCanBeCancelled()
{
    QFETCH(QString, cancelAt);
    const int components = 2500;
    NetworkContent content;
    for (int i = 0; i < components; ++i) {
        NetworkContent::Component component;
        // Even indices are grid nodes and odd ones links, all named, from C0 to C2499.
        component.kind = i % 2 ? NetworkContent::Component::Link : NetworkContent::Component::GridNode;
        component.hasName = true;
        component.name = QStringLiteral("C%1").arg(i);
        content.components.append(component);
    }
    // 2499 connections chain each component to the next by name.
    for (int i = 0; i + 1 < components; ++i) {
        NetworkContent::Connection connection;
        connection.hasSource = connection.hasDestination = true;
        connection.source = QStringLiteral("C%1").arg(i);
        connection.destination = QStringLiteral("C%1").arg(i + 1);
        content.connections.append(connection);
    }
    // total is 2500 + 2499 = 4999, the count the progress callback must see as its second
    // argument.
    const qint64 total = content.components.size() + content.connections.size();
    // Maps a progress count to a stage: up to 2500 is the components, exactly 4999 the end, and
    // anything in between the connections.
    const auto stageOf = [&](qint64 done) {
        return done == total ? QStringLiteral("end")
                             : done <= components ? QStringLiteral("components") : QStringLiteral("connections");
    };

    QGraphicsScene scene;
    auto *before = new GridNode(&scene, 1000000); // already in the scene: must stay
    QList<qint64> reports;
    int nextId = 0;
    ItemSet items;
    const bool loaded = items.loadItems(&scene, [&nextId] { return nextId++; }, content,
                                        [&](qint64 done, qint64 all) {
                                            reports << done;
                                            // Returns false, and so cancels, on the first report
                                            // that falls in the named stage. With no stage named,
                                            // it goes on while the total is right.
                                            return all == total && stageOf(done) != cancelAt;
                                        });
    QVERIFY(std::is_sorted(reports.cbegin(), reports.cend()));
    if (cancelAt.isEmpty()) {
        QVERIFY(loaded);
        QVERIFY(reports.size() >= 3);
        QCOMPARE(reports.last(), total);
        // On success the set holds all 4999 new items, and the scene holds those plus the node
        // made beforehand.
        QCOMPARE(items.size(), int(total));
        QCOMPARE(ItemQueries::itemsOfType(&scene, 0).size(), int(total) + 1);
        return;
    }
    // A cancelled load returns false, leaves the set empty and removes every item it made,
    // whichever stage it stopped in.
    QVERIFY(!loaded);
    QCOMPARE(stageOf(reports.last()), cancelAt);
    QVERIFY(items.isEmpty());
    QCOMPARE(ItemQueries::itemsOfType(&scene, 0).values(), QList<DesignerItem *>{before});
    // Nothing else is left behind: the scene holds that component with its picture and label.
    QCOMPARE(scene.items().size(), 3);
}

QTEST_MAIN(TstNetworkDocument)
#include "tst_networkdocument.moc"
