#include <QDomDocument>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "platform/platformgenerator.h"
#include "support/networkbuilder.h"
#include "support/strayboxguard.h"
#include "support/tempdiroverride.h"
#include "support/testfiles.h"
#include "support/testsettings.h"

namespace {

const QString Header = QStringLiteral("<?xml version='1.0'?>\n"
                                      "<!DOCTYPE platform_description SYSTEM \"surfxml.dtd\">\n"
                                      "<platform_description version=\"1\">\n");
const QString Footer = QStringLiteral("</platform_description>");
const QString LoopbackLink =
    QStringLiteral("<network_link name=\"loopback\" bandwidth=\"498000000\" latency=\"1.5e-05\"/>\n");

// Three links in a ring between A and B, and a grid node C in the middle of a chain.
const QString Ring =
    QStringLiteral("N A 1; N B 2; L L1 10 0.5; L L2 10 0.5; L L3 10 0.5; C A L1; C L1 L2; C L2 L3; C L3 L1; C L3 B");
const QString Middle = QStringLiteral("N A 1; N B 2; N C 3; L L 10 0.5; L M 20 0.25; C A L; C L C; C C M; C M B");

QString cpu(const QString &name, const QString &power)
{
    return QStringLiteral("<cpu name=\"%1\" power=\"%2\"/>\n").arg(name, power);
}

QString networkLink(const QString &name, const QString &bandwidth, const QString &latency)
{
    return QStringLiteral("<network_link name=\"%1\" bandwidth=\"%2\" latency=\"%3\"/>\n")
        .arg(name, bandwidth, latency);
}

QString route(const QString &src, const QString &dst, const QStringList &links)
{
    if (links.isEmpty())
        return QStringLiteral("<route src=\"%1\" dst=\"%2\"/>\n").arg(src, dst);
    QString text = QStringLiteral("<route src=\"%1\" dst=\"%2\">\n").arg(src, dst);
    for (const QString &link : links)
        text += QStringLiteral("    <route_element name=\"%1\"/>\n").arg(link);
    return text + QStringLiteral("</route>\n");
}

QString loopbackRoute(const QString &node)
{
    return route(node, node, {QStringLiteral("loopback")});
}

QString pathText(const QList<DesignerItem *> &path)
{
    QStringList names;
    for (DesignerItem *item : path)
        names << DesignerComponent::fromItem(item)->name();
    return names.join(QLatin1Char('>'));
}

} // namespace

// What the generator writes and the routes it finds; where the file goes and when an
// existing one is reused is the business of tst_platformfolder.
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
    void findPaths_data();
    void findPaths();
    void neighbours_data();
    void neighbours();
    void fileNamedAfterDocument_data();
    void fileNamedAfterDocument();
    void progressInStatusBar_data();
    void progressInStatusBar();

private:
    QString folder() const { return temp->path() + QStringLiteral("/Netsmith"); }
    QString document(const QString &name = QStringLiteral("grid.net")) const { return docs->filePath(name); }

    QScopedPointer<TempDirOverride> temp;
    QScopedPointer<QTemporaryDir> docs;
    QScopedPointer<StrayBoxGuard> strays;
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
    resetTestSettings();
    docs.reset(new QTemporaryDir);
    temp.reset(new TempDirOverride);
    strays.reset(new StrayBoxGuard);
    QVERIFY(docs->isValid() && temp->isValid());
}

void TstPlatformGenerator::cleanup()
{
    const QString stray = strays->stray();
    strays.reset();
    temp.reset();
    docs.reset();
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

    // A reaches L2 through an older connection than L1, B the other way round.
    QTest::addRow("parallel links, by connection id")
        << "N A 1; N B 2; L L1 10 0.5; L L2 20 0.25; C A L2; C L1 B; C A L1; C L2 B"
        << cpu("A", "1") + cpu("B", "2") + networkLink("L1", "10", "0.5") + networkLink("L2", "20", "0.25")
               + LoopbackLink + loopbackRoute("A") + loopbackRoute("B")
               + route("A", "B", {"L2"}) + route("A", "B", {"L1"})
               + route("B", "A", {"L1"}) + route("B", "A", {"L2"});

    QTest::addRow("chain A-L1-L2-B") << "N A 1; N B 2; L L1 10 0.5; L L2 20 0.25; C A L1; C L1 L2; C L2 B"
                                     << cpu("A", "1") + cpu("B", "2") + networkLink("L1", "10", "0.5")
                                            + networkLink("L2", "20", "0.25") + LoopbackLink + loopbackRoute("A")
                                            + loopbackRoute("B") + route("A", "B", {"L1", "L2"})
                                            + route("B", "A", {"L2", "L1"});

    QTest::addRow("grid node in the middle of a chain")
        << Middle
        << cpu("A", "1") + cpu("B", "2") + cpu("C", "3") + networkLink("L", "10", "0.5")
               + networkLink("M", "20", "0.25") + LoopbackLink + loopbackRoute("A") + loopbackRoute("B")
               + loopbackRoute("C") + route("A", "C", {"L"}) + route("B", "C", {"M"})
               + route("C", "A", {"L"}) + route("C", "B", {"M"});

    // Every simple path is a route; L2 is a dead end on the branch that reached L3 first.
    QTest::addRow("ring of links")
        << Ring
        << cpu("A", "1") + cpu("B", "2") + networkLink("L1", "10", "0.5") + networkLink("L2", "10", "0.5")
               + networkLink("L3", "10", "0.5") + LoopbackLink + loopbackRoute("A") + loopbackRoute("B")
               + route("A", "B", {"L1", "L2", "L3"}) + route("A", "B", {"L1", "L3"})
               + route("B", "A", {"L3", "L2", "L1"}) + route("B", "A", {"L3", "L1"});

    QTest::addRow("isolated items and a loose connection")
        << "N A 1; L L 10 0.5; N C 3; L M 20 0.25; N B 2; C A L; C L B; C C -; C - M"
        << cpu("A", "1") + cpu("C", "3") + cpu("B", "2") + networkLink("L", "10", "0.5")
               + networkLink("M", "20", "0.25") + LoopbackLink + loopbackRoute("A") + loopbackRoute("C")
               + loopbackRoute("B") + route("A", "B", {"L"}) + route("B", "A", {"L"});

    // The editor refuses this, but a document may hold it.
    QTest::addRow("nodes joined directly") << "N A 1; N B 2; C A B"
                                           << cpu("A", "1") + cpu("B", "2") + LoopbackLink + loopbackRoute("A")
                                                  + loopbackRoute("B") + route("A", "B", {}) + route("B", "A", {});

    QTest::addRow("star of three") << "L S 10 0.5; N A 1; N B 2; N C 3; C A S; C S B; C C S"
                                   << cpu("A", "1") + cpu("B", "2") + cpu("C", "3") + networkLink("S", "10", "0.5")
                                          + LoopbackLink + loopbackRoute("A") + loopbackRoute("B") + loopbackRoute("C")
                                          + route("A", "B", {"S"}) + route("A", "C", {"S"})
                                          + route("B", "A", {"S"}) + route("B", "C", {"S"})
                                          + route("C", "A", {"S"}) + route("C", "B", {"S"});
}

void TstPlatformGenerator::platformText()
{
    QFETCH(QString, network);
    QFETCH(QString, body);

    QGraphicsScene scene(0, 0, 1000, 1000);
    buildNetwork(&scene, network);
    PlatformGenerator generator(&scene, document());
    const QString path = generator.createPlatformFile();
    QCOMPARE(path, folder() + QStringLiteral("/grid_platform.xml"));
    // Line by line first, so that a failure names the first line that differs.
    const QString text = QString::fromUtf8(readFile(path));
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

    const QString path = PlatformGenerator(&scene, document()).createPlatformFile();
    QDomDocument platform;
    QVERIFY(platform.setContent(readFile(path)));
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

void TstPlatformGenerator::findPaths_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("visited");
    QTest::addColumn<QStringList>("paths");

    QTest::addRow("routes of a node") << Ring << "A" << QStringList() << QStringList{"A>L1>L2>L3>B", "A>L1>L3>B"};
    QTest::addRow("from a link, a node is reached at once")
        << Ring << "L1" << QStringList() << QStringList{"L1>A", "L1>L2>L3>B", "L1>L3>B"};
    QTest::addRow("visited node skipped") << Ring << "L1" << QStringList{"A"} << QStringList{"L1>L2>L3>B", "L1>L3>B"};
    QTest::addRow("visited link closes a branch")
        << Ring << "L1" << QStringList{"A", "L2"} << QStringList{"L1>L3>B"};
    QTest::addRow("never through a grid node") << Middle << "A" << QStringList() << QStringList{"A>L>C"};
    QTest::addRow("node between two links") << Middle << "C" << QStringList() << QStringList{"C>L>A", "C>M>B"};
    QTest::addRow("lone node") << "N A 1; L L 1 1" << "A" << QStringList() << QStringList();
}

void TstPlatformGenerator::findPaths()
{
    QFETCH(QString, network);
    QFETCH(QString, start);
    QFETCH(QStringList, visited);
    QFETCH(QStringList, paths);

    QGraphicsScene scene;
    buildNetwork(&scene, network);
    PlatformGenerator generator(&scene, document());
    QList<DesignerItem *> visitedItems;
    for (const QString &name : std::as_const(visited))
        visitedItems << findComponent(&scene, name);
    DesignerComponent *from = findComponent(&scene, start);

    QStringList found;
    for (const PlatformGenerator::Path &path : generator.findPaths(from, visitedItems))
        found << pathText(path);
    QCOMPARE(found, paths);
    if (auto *node = qgraphicsitem_cast<GridNode *>(from); node && visited.isEmpty()) {
        QStringList routes;
        for (const PlatformGenerator::Path &path : generator.findRoutes(node))
            routes << pathText(path);
        QCOMPARE(routes, paths);
    }
}

void TstPlatformGenerator::neighbours_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("of");
    QTest::addColumn<QStringList>("expected");

    const QString parallel = QStringLiteral("N A 1; N B 2; L L1 10 0.5; L L2 20 0.25; C A L2; C L1 B; C A L1; C L2 B");
    QTest::addRow("in connection order, not component order") << parallel << "A" << QStringList{"L2", "L1"};
    QTest::addRow("either end of the connection") << parallel << "L1" << QStringList{"B", "A"};
    QTest::addRow("loose connection contributes nothing") << "N C 1; L M 1 1; C C -; C M C" << "C" << QStringList{"M"};
    QTest::addRow("nothing attached") << "N C 1; L M 1 1" << "M" << QStringList();
}

void TstPlatformGenerator::neighbours()
{
    QFETCH(QString, network);
    QFETCH(QString, of);
    QFETCH(QStringList, expected);

    QGraphicsScene scene;
    buildNetwork(&scene, network);
    QStringList names;
    for (DesignerItem *item : PlatformGenerator(&scene, document()).neighbours(findComponent(&scene, of)))
        names << DesignerComponent::fromItem(item)->name();
    QCOMPARE(names, expected);
}

void TstPlatformGenerator::fileNamedAfterDocument_data()
{
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<QString>("platformName");
    QTest::addRow("plain") << "grid.net" << "grid_platform.xml";
    QTest::addRow("two dots") << "a.b.net" << "a_platform.xml";
    QTest::addRow("old copy") << "grid.old.net" << "grid_platform.xml";
    QTest::addRow("no extension") << "grid" << "grid_platform.xml";
}

void TstPlatformGenerator::fileNamedAfterDocument()
{
    QFETCH(QString, documentName);
    QFETCH(QString, platformName);

    QGraphicsScene scene;
    buildNetwork(&scene, QStringLiteral("N A 1"));
    QVERIFY(writeFile(document(documentName), "<network/>"));
    const QString path = PlatformGenerator(&scene, document(documentName)).createPlatformFile();
    QCOMPARE(path, folder() + QLatin1Char('/') + platformName);
    QVERIFY(readFile(path).startsWith(Header.toUtf8()));
}

void TstPlatformGenerator::progressInStatusBar_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("no grid node") << "L L 1 1" << QStringList{"Platform File: 0%"};
    QTest::addRow("three nodes, whole percents")
        << "N A 1; N B 1; N C 1"
        << QStringList{"Platform File: 0%", "Platform File: 33%", "Platform File: 66%", "Platform File: 100%"};
}

void TstPlatformGenerator::progressInStatusBar()
{
    QFETCH(QString, network);
    QFETCH(QStringList, messages);

    QMainWindow window;
    QGraphicsScene scene;
    buildNetwork(&scene, network);
    QSignalSpy spy(window.statusBar(), &QStatusBar::messageChanged);
    QVERIFY(!PlatformGenerator(&scene, document(), &window, window.statusBar()).createPlatformFile().isEmpty());
    QStringList seen;
    for (const QList<QVariant> &arguments : std::as_const(spy))
        seen << arguments.at(0).toString();
    QCOMPARE(seen, messages);
    QCOMPARE(window.statusBar()->currentMessage(), messages.last());
}

QTEST_MAIN(TstPlatformGenerator)
#include "tst_platformgenerator.moc"
