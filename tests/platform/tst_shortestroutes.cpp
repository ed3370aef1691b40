#include <QDomDocument>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include "model/routingrule.h"
#include "platform/platformgenerator.h"
#include "platformtext.h"
#include "routereference.h"
#include "support/networkbuilder.h"
#include "support/platformtestfolders.h"
#include "support/testfiles.h"
#include "support/testsettings.h"

namespace {

// A rows x columns mesh of links, each joined to its right and lower neighbours, with grid
// nodes on the links named (as "r_c") and the latencies given by link.
QString mesh(int rows, int columns, const QStringList &hostsOn, const QHash<QString, QString> &latencies = {})
{
    QStringList items;
    const auto at = [](int r, int c) { return QStringLiteral("M%1_%2").arg(r).arg(c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            items << QStringLiteral("L %1 1e8 %2").arg(at(r, c), latencies.value(at(r, c), QStringLiteral("0.001")));
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c + 1 < columns)
                items << QStringLiteral("C %1 %2").arg(at(r, c), at(r, c + 1));
            if (r + 1 < rows)
                items << QStringLiteral("C %1 %2").arg(at(r, c), at(r + 1, c));
        }
    }
    for (int h = 0; h < hostsOn.size(); ++h)
        items << QStringLiteral("N H%1 1e9; C H%1 M%2").arg(h).arg(hostsOn.at(h));
    return items.join(QStringLiteral("; "));
}


} // namespace

// The routes of a network by its shortest-route rule: what every run, the SimGrid export and
// the network check use.
class TstShortestRoutes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void routeOfPair_data();
    void routeOfPair();
    void everyPairFollowsTheRule_data();
    void everyPairFollowsTheRule();
    void largeNetworkListsNoRoutes();

private:
    QString generate(const QString &network, RoutingRule::Rule rule = RoutingRule::Shortest);
    QString document() const { return folders.document(QStringLiteral("net.net")); }

    PlatformTestFolders folders;
};

void TstShortestRoutes::init()
{
    QVERIFY(folders.start());
}

void TstShortestRoutes::cleanup()
{
    const QString stray = folders.finish();
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("Unexpected message: ") + stray));
}

QString TstShortestRoutes::generate(const QString &network, RoutingRule::Rule rule)
{
    QGraphicsScene scene;
    buildNetwork(&scene, network);
    PlatformGenerator generator(&scene, document());
    generator.setRoutingRule(rule);
    const PlatformGenerator::Result result = generator.createPlatformFile();
    return result.path.isEmpty() ? QString() : QString::fromUtf8(readFile(result.path));
}

// Pairs whose route the rule decides in one step, each written out.
void TstShortestRoutes::routeOfPair_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("route"); // link names joined by '>'; "none" for no route

    const QString parallel = QStringLiteral(
        "N A 1; N B 1; L Slow 1e8 0.5; L Fast 1e8 0.1; C A Slow; C Slow B; C A Fast; C Fast B");
    QTest::addRow("parallel links: the lower latency") << parallel << "A" << "B" << "Fast";
    QTest::addRow("parallel links, back") << parallel << "B" << "A" << "Fast";
    const QString twins = QStringLiteral("N A 1; N B 1; L Z 1e8 0.1; L Y 1e8 0.1; C A Z; C Z B; C A Y; C Y B");
    QTest::addRow("equal links: the first name") << twins << "A" << "B" << "Y";
    // A ring of four links; A on L1, B on L3: two ways of three links.
    const QString ring = QStringLiteral("N A 1; N B 1; L L1 1e8 0.1; L L2 1e8 0.1; L L4 1e8 0.1; L L3 1e8 0.1; "
                                        "C A L1; C L1 L4; C L4 L3; C L3 L2; C L2 L1; C B L3");
    QTest::addRow("ring: tie by names read from the source") << ring << "A" << "B" << "L1>L2>L3";
    QTest::addRow("ring, back") << ring << "B" << "A" << "L3>L2>L1";
    const QString slowRing = QString(ring).replace(QStringLiteral("L L2 1e8 0.1"), QStringLiteral("L L2 1e8 0.2"));
    QTest::addRow("ring: latency before names") << slowRing << "A" << "B" << "L1>L4>L3";
    // A 3 x 3 mesh with a slow link straight across: fewer links count before latency.
    const QString shortcut = mesh(3, 3, {"0_0", "2_2"}) + QStringLiteral("; L Across 1e8 5; C M0_0 Across; C Across M2_2");
    QTest::addRow("slow shortcut: the fewest links") << shortcut << "H0" << "H1" << "M0_0>Across>M2_2";
    QTest::addRow("mesh: the first names among equals")
        << mesh(3, 3, {"0_0", "2_2"}) << "H0" << "H1" << "M0_0>M0_1>M0_2>M1_2>M2_2";
    // H is on L1 and L2; C only on L2 through a chain from L1.
    const QString twoLinks = QStringLiteral("N H 1; N C 1; L L1 1e8 0.1; L L2 1e8 0.1; L L3 1e8 0.1; "
                                            "C H L1; C H L2; C L1 L3; C L3 L2; C C L2");
    QTest::addRow("host on two links takes the nearer") << twoLinks << "H" << "C" << "L2";
    QTest::addRow("host on two links, reached by the nearer") << twoLinks << "C" << "H" << "L2";
    const QString middle = QStringLiteral("N A 1; N B 1; N C 1; L L 1e8 0.1; L M 1e8 0.1; C A L; C L C; C C M; C M B");
    QTest::addRow("never through a grid node") << middle << "A" << "B" << "none";
    QTest::addRow("to the grid node in the middle") << middle << "A" << "C" << "L";
    QTest::addRow("grid nodes joined directly carry nothing")
        << "N A 1; N B 1; C A B" << "A" << "B" << "none";
    // A tree with grid nodes at several depths, and a ladder beside it.
    const QString tree = QStringLiteral("N A 1; N B 1; N C 1; N D 1; L R 1e8 0.1; L X 1e8 0.1; L Y 1e8 0.1; "
                                        "L Z 1e8 0.1; C X R; C Y X; C Z R; C A Y; C B Y; C C X; C D Z");
    QTest::addRow("tree: within one branch") << tree << "A" << "C" << "Y>X";
    QTest::addRow("tree: across the root") << tree << "A" << "D" << "Y>X>R>Z";
    QTest::addRow("tree: on one link") << tree << "A" << "B" << "Y";
}

void TstShortestRoutes::routeOfPair()
{
    QFETCH(QString, network);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, route);

    const auto routes = listedRoutes(generate(network));
    QCOMPARE(routes.value({from, to}, QStringLiteral("none")), route);
    // The test's own reading of the rule agrees.
    const std::optional<RouteReference::Best> reference = RouteReference(network).route(from, to);
    QCOMPARE(reference ? reference->links.join(QLatin1Char('>')) : QStringLiteral("none"), route);
}

// On every pair of grid nodes, the listed route is the rule's, and the file does not change
// when the connections were drawn in the opposite order.
void TstShortestRoutes::everyPairFollowsTheRule_data()
{
    QTest::addColumn<QString>("network");

    QTest::addRow("ladder") << mesh(2, 5, {"0_0", "1_4", "0_2", "1_1"});
    QTest::addRow("4x4 mesh, hosts on the corners and inside") << mesh(4, 4, {"0_0", "0_3", "3_3", "3_0", "1_2", "1_2"});
    QTest::addRow("4x4 mesh, uneven latencies")
        << mesh(4, 4, {"0_0", "3_3", "2_1"}, {{"M1_1", "0.004"}, {"M2_2", "0.0001"}, {"M0_2", "0.002"}});
    QTest::addRow("cluster")
        << QStringLiteral("L BB 1e9 0.0001; N H0 1; N H1 1; N H2 1; L P0 1e8 0.001; L P1 1e8 0.001; L P2 1e8 0.001; "
                          "C H0 P0; C H1 P1; C H2 P2; C P0 BB; C P1 BB; C P2 BB");
    for (quint32 seed = 1; seed <= 60; ++seed)
        QTest::addRow("random %u", seed) << randomRoutedNetwork(seed, 3 + int(seed % 9), 2 + int(seed % 6), int(seed % 4));
}

void TstShortestRoutes::everyPairFollowsTheRule()
{
    QFETCH(QString, network);

    const QString text = generate(network);
    const auto routes = listedRoutes(text);
    const RouteReference reference(network);
    for (const QString &from : reference.hosts()) {
        for (const QString &to : reference.hosts()) {
            if (from == to) {
                QCOMPARE(routes.value({from, to}), QStringLiteral("loopback"));
                continue;
            }
            const std::optional<RouteReference::Best> best = reference.route(from, to);
            const QString expected = best ? best->links.join(QLatin1Char('>')) : QStringLiteral("none");
            QCOMPARE(routes.value({from, to}, QStringLiteral("none")) + QStringLiteral(" ") + from + QStringLiteral(">")
                         + to,
                     expected + QStringLiteral(" ") + from + QStringLiteral(">") + to);
        }
    }
    QCOMPARE(generate(RouteReference::reversedConnections(network)), text);
}

// Past the listing limit the file keeps hosts, links and loopbacks but lists no route between
// two hosts, says so, and the zones carry them.
void TstShortestRoutes::largeNetworkListsNoRoutes()
{
    const int hosts = 1449; // 1449 x 1448 ordered pairs: just above the limit
    QVERIFY(qint64(hosts) * (hosts - 1) > PlatformGenerator::ListedPairs);
    QStringList items{QStringLiteral("L BB 1e9 0.0001")};
    for (int h = 0; h < hosts; ++h)
        items << QStringLiteral("N H%1 1e9; L P%1 1e8 0.001; C H%1 P%1; C P%1 BB").arg(h);
    QGraphicsScene scene;
    buildNetwork(&scene, items.join(QStringLiteral("; ")));
    const PlatformGenerator::Result result = PlatformGenerator(&scene, document()).createPlatformFile();
    QVERIFY(!result.path.isEmpty());
    const QString text = QString::fromUtf8(readFile(result.path));
    QVERIFY(text.contains(QStringLiteral("<routes_omitted pairs=\"%1\"/>").arg(qint64(hosts) * (hosts - 1))));
    QCOMPARE(listedRoutes(text).size(), hosts); // the loopbacks
    QVERIFY(QFileInfo(PlatformGenerator::zonesPath(result.path)).size() > 0);
}

QTEST_MAIN(TstShortestRoutes)
#include "tst_shortestroutes.moc"
