#include <QDomDocument>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "platform/platformgenerator.h"
#include "platformtext.h"
#include "support/networkbuilder.h"
#include "support/platformtestfolders.h"
#include "support/testfiles.h"
#include "support/testsettings.h"

// What the generator writes and what it tells its caller; the routes themselves are the
// business of tst_routesearch, where the file goes that of tst_platformfolder.
class TstPlatformGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void platformText_data();
    void platformText();
    void namesAndNumbersReadBack_data();
    void namesAndNumbersReadBack();
    void unreachableHosts_data();
    void unreachableHosts();
    void progress_data();
    void progress();

private:
    QString document() const { return folders.document(QStringLiteral("grid.net")); }

    PlatformTestFolders folders;
};

void TstPlatformGenerator::initTestCase()
{
    // Connections are drawn to anchors inside their components, whose size comes from the
    // pictures.
    QVERIFY(QFileInfo::exists(QStringLiteral(":/Netsmith/images/images/gridnode-comp.png")));
    QVERIFY(QFileInfo::exists(QStringLiteral(":/Netsmith/images/images/link-comp.png")));
}

void TstPlatformGenerator::init()
{
    QVERIFY(folders.start());
}

void TstPlatformGenerator::cleanup()
{
    const QString stray = folders.finish();
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("Unexpected message: ") + stray));
}

void TstPlatformGenerator::platformText_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("body");

    QTest::addRow("single node") << "N A 1e+09"
                                 << "<cpu name=\"A\" power=\"1e+09\"/>\n"
                                    "<network_link name=\"loopback\" bandwidth=\"498000000\" latency=\"1.5e-05\"/>\n"
                                    "<route src=\"A\" dst=\"A\">\n"
                                    "    <route_element name=\"loopback\"/>\n"
                                    "</route>\n";

    QTest::addRow("empty network") << "" << LoopbackLink;

    QTest::addRow("A-L-B") << "N A 1e+09; N B 2.5e+09; L L 1.25e+08 0.0005; C A L; C L B"
                           << cpu("A", "1e+09") + cpu("B", "2.5e+09") + networkLink("L", "1.25e+08", "0.0005")
                                  + LoopbackLink + loopbackRoute("A") + loopbackRoute("B")
                                  + route("A", "B", {"L"}) + route("B", "A", {"L"});

    // A reaches L2 through an older connection than L1, B the other way round; each keeps
    // only the route through the link it reaches first.
    QTest::addRow("parallel links, by connection id")
        << "N A 1; N B 2; L L1 10 0.5; L L2 20 0.25; C A L2; C L1 B; C A L1; C L2 B"
        << cpu("A", "1") + cpu("B", "2") + networkLink("L1", "10", "0.5") + networkLink("L2", "20", "0.25")
               + LoopbackLink + loopbackRoute("A") + loopbackRoute("B") + route("A", "B", {"L2"})
               + route("B", "A", {"L1"});

    QTest::addRow("node joined twice to one link")
        << "N A 1; N B 2; L L 10 0.5; C A L; C L A; C L B"
        << cpu("A", "1") + cpu("B", "2") + networkLink("L", "10", "0.5") + LoopbackLink + loopbackRoute("A")
               + loopbackRoute("B") + route("A", "B", {"L"}) + route("B", "A", {"L"});

    // The first way round the ring is the long one, through L2.
    QTest::addRow("ring of links")
        << Ring
        << cpu("A", "1") + cpu("B", "2") + networkLink("L1", "10", "0.5") + networkLink("L2", "10", "0.5")
               + networkLink("L3", "10", "0.5") + LoopbackLink + loopbackRoute("A") + loopbackRoute("B")
               + route("A", "B", {"L1", "L2", "L3"}) + route("B", "A", {"L3", "L2", "L1"});

    // The editor refuses this, but a document may hold it.
    QTest::addRow("nodes joined directly") << "N A 1; N B 2; C A B"
                                           << cpu("A", "1") + cpu("B", "2") + LoopbackLink + loopbackRoute("A")
                                                  + loopbackRoute("B") + route("A", "B", {}) + route("B", "A", {});

    // Each node is reached by the first way the search takes, not the shortest: from B the
    // search enters L before it looks at C, which M also joins. It never goes on through C.
    QTest::addRow("node reached twice")
        << "N A 1; N B 2; N C 3; L L 1 1; L M 1 1; C A L; C L C; C L M; C M C; C M B"
        << cpu("A", "1") + cpu("B", "2") + cpu("C", "3") + networkLink("L", "1", "1") + networkLink("M", "1", "1")
               + LoopbackLink + loopbackRoute("A") + loopbackRoute("B") + loopbackRoute("C")
               + route("A", "C", {"L"}) + route("A", "B", {"L", "M"}) + route("B", "A", {"M", "L"})
               + route("B", "C", {"M", "L"}) + route("C", "A", {"L"}) + route("C", "B", {"L", "M"});
}

void TstPlatformGenerator::platformText()
{
    QFETCH(QString, network);
    QFETCH(QString, body);

    QGraphicsScene scene(0, 0, 1000, 1000);
    buildNetwork(&scene, network);
    const QString text = generate(&scene, document());
    // Line by line first, so that a failure names the first line that differs.
    QCOMPARE(text.split(QLatin1Char('\n')), (Header + body + Footer).split(QLatin1Char('\n')));
    QCOMPARE(text, Header + body + Footer);
}

void TstPlatformGenerator::namesAndNumbersReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");

    QTest::addRow("plain") << "node-1" << 250.0;
    QTest::addRow("markup characters") << "a&b <c> \"d\" 'e'" << 0.5;
    QTest::addRow("white space kept") << "two\twords\nand a line" << 1e7;
    QTest::addRow("outside ASCII") << QStringLiteral("n\u0153ud \u00e9t\u00e9 \U0001F5A5") << 1.5e-05;
    QTest::addRow("many digits") << "x" << 1234567.8912345;
    QTest::addRow("tiny") << "y" << 5e-324;
    // Longer than the writer's buffer, so that its pieces go to the file on their own.
    QTest::addRow("name of two megabytes") << QString(2 << 20, QLatin1Char('n')) << 1.0;
}

// What the file says must read back, through an XML reader, to the names and values stored.
void TstPlatformGenerator::namesAndNumbersReadBack()
{
    QFETCH(QString, name);
    QFETCH(double, value);

    QGraphicsScene scene(0, 0, 1000, 1000);
    auto *node = new GridNode(&scene, 0);
    node->setName(name);
    node->setPower(value);
    auto *other = new GridNode(&scene, 1);
    other->setName(QStringLiteral("other"));
    other->setPos(300, 0);
    auto *link = new Link(&scene, 2);
    link->setName(name + QStringLiteral(" link"));
    link->setBandwidth(value);
    link->setLatency(value);
    link->setPos(150, 200);
    auto *first = new Connection(&scene, 3);
    first->setSource(node);
    first->setDestination(link);
    auto *second = new Connection(&scene, 4);
    second->setSource(link);
    second->setDestination(other);

    QDomDocument platform;
    QVERIFY(platform.setContent(generate(&scene, document())));
    const QDomElement cpu = platform.documentElement().firstChildElement(QStringLiteral("cpu"));
    QCOMPARE(cpu.attribute(QStringLiteral("name")), name);
    QCOMPARE(cpu.attribute(QStringLiteral("power")).toDouble(), value);
    const QDomElement netLink = platform.documentElement().firstChildElement(QStringLiteral("network_link"));
    QCOMPARE(netLink.attribute(QStringLiteral("name")), name + QStringLiteral(" link"));
    QCOMPARE(netLink.attribute(QStringLiteral("bandwidth")).toDouble(), value);
    QCOMPARE(netLink.attribute(QStringLiteral("latency")).toDouble(), value);

    QStringList routes;
    for (QDomElement r = platform.documentElement().firstChildElement(QStringLiteral("route")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("route"))) {
        QStringList hops{r.attribute(QStringLiteral("src"))};
        for (QDomElement e = r.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            hops << e.attribute(QStringLiteral("name"));
        routes << (hops << r.attribute(QStringLiteral("dst"))).join(QLatin1Char('|'));
    }
    const QString via = name + QStringLiteral(" link");
    QCOMPARE(routes, (QStringList{name + "|loopback|" + name, "other|loopback|other", name + "|" + via + "|other",
                                  "other|" + via + "|" + name}));
}

void TstPlatformGenerator::unreachableHosts_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QStringList>("lines");

    QTest::addRow("all joined") << "L S 1 1; N A 1; N B 1; N C 1; C A S; C S B; C C S" << qint64(0) << QStringList();
    QTest::addRow("one node") << "N A 1" << qint64(0) << QStringList();
    QTest::addRow("two islands")
        << "N A 1; N B 1; N C 1; L L 1 1; L M 1 1; C A L; C L B; C C M"
        << qint64(2)
        << QStringList{"Hosts A and C cannot reach each other.", "Hosts B and C cannot reach each other."};
    // Routes never pass a node, so the nodes at both ends of a chain through C are apart.
    QTest::addRow("node in the middle") << Middle << qint64(1)
                                        << QStringList{"Hosts A and B cannot reach each other."};
    QTest::addRow("only a loose connection") << "N A 1; N B 1; C A -; C - B" << qint64(1)
                                             << QStringList{"Hosts A and B cannot reach each other."};

    // Five nodes on a star, two alone: ten pairs named by the id of their first node, one
    // more counted.
    const QString star =
        QStringLiteral("L S 1 1; N A 1; N B 1; N C 1; N D 1; N E 1; N X 1; N Y 1; C A S; C B S; C C S; C D S; C E S");
    QStringList named;
    for (const QString &node : {"A", "B", "C", "D", "E"}) {
        for (const QString &alone : {"X", "Y"})
            named << QStringLiteral("Hosts %1 and %2 cannot reach each other.").arg(node, alone);
    }
    QTest::addRow("one pair more than named")
        << star << qint64(11) << (named + QStringList{"And 1 more pair of hosts cannot reach each other."});
    QStringList apart;
    for (int a = 0; a < 7; ++a) {
        for (int b = a + 1; b < 7 && apart.size() < 10; ++b)
            apart << QStringLiteral("Hosts N%1 and N%2 cannot reach each other.").arg(a).arg(b);
    }
    QTest::addRow("seven nodes alone") << "N N0 1; N N1 1; N N2 1; N N3 1; N N4 1; N N5 1; N N6 1" << qint64(21)
                                       << (apart + QStringList{"And 11 more pairs of hosts cannot reach each other."});
}

// Which nodes no route joins comes with the file, and is told in a few lines.
void TstPlatformGenerator::unreachableHosts()
{
    QFETCH(QString, network);
    QFETCH(qint64, count);
    QFETCH(QStringList, lines);

    QGraphicsScene scene;
    buildNetwork(&scene, network);
    const PlatformGenerator::Result result = PlatformGenerator(&scene, document()).createPlatformFile();
    QVERIFY(!result.path.isEmpty());
    QCOMPARE(result.unreachable.count, count);
    QCOMPARE(result.unreachable.messageLines(), lines);

    // Each pair named has no route either way in the file, and every pair of nodes without
    // a route is counted.
    QDomDocument platform;
    QVERIFY(platform.setContent(readFile(result.path)));
    QSet<QPair<QString, QString>> routed;
    for (QDomElement r = platform.documentElement().firstChildElement(QStringLiteral("route")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("route")))
        routed.insert({r.attribute(QStringLiteral("src")), r.attribute(QStringLiteral("dst"))});
    for (const QPair<QString, QString> &pair : std::as_const(result.unreachable.firstPairs)) {
        QVERIFY(!routed.contains(pair));
        QVERIFY(!routed.contains({pair.second, pair.first}));
    }
    const qsizetype nodes = platform.documentElement().elementsByTagName(QStringLiteral("cpu")).size();
    QCOMPARE(nodes * nodes - routed.size(), 2 * count);
}

void TstPlatformGenerator::progress_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QList<int>>("percents");
    QTest::addRow("no grid node") << "L L 1 1" << QList<int>{0};
    QTest::addRow("three nodes, whole percents") << "N A 1; N B 1; N C 1" << QList<int>{0, 33, 66, 100};
}

void TstPlatformGenerator::progress()
{
    QFETCH(QString, network);
    QFETCH(QList<int>, percents);

    QGraphicsScene scene;
    buildNetwork(&scene, network);
    QList<int> seen;
    PlatformGenerator generator(&scene, document(), [&seen](int percent) { seen << percent; });
    QVERIFY(!generator.createPlatformFile().path.isEmpty());
    QCOMPARE(seen, percents);
    QCOMPARE(PlatformGenerator::progressMessage(percents.last()), QStringLiteral("Platform File: %1%").arg(percents.last()));
}

QTEST_MAIN(TstPlatformGenerator)
#include "tst_platformgenerator.moc"
