#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QMultiHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "platform/platformgenerator.h"
#include "platformtext.h"
#include "support/networkbuilder.h"
#include "support/platformtestfolders.h"
#include "support/testfiles.h"
#include "support/testsettings.h"

namespace {

QString pathText(const QList<DesignerItem *> &path)
{
    QStringList names;
    for (DesignerItem *item : path)
        names << DesignerComponent::fromItem(item)->name();
    return names.join(QLatin1Char('>'));
}

// A k x k mesh of links, each joined to the one on its right and the one below it, with
// grid nodes hung on the links around the edge: on the corners only, or one on each edge
// link of every side (4k nodes, two on each corner link).
QString mesh(int k, bool cornersOnly)
{
    QStringList items;
    const auto at = [](int r, int c) { return QStringLiteral("M%1_%2").arg(r).arg(c); };
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c)
            items << QStringLiteral("L %1 1 1").arg(at(r, c));
    }
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c) {
            if (c + 1 < k)
                items << QStringLiteral("C %1 %2").arg(at(r, c), at(r, c + 1));
            if (r + 1 < k)
                items << QStringLiteral("C %1 %2").arg(at(r, c), at(r + 1, c));
        }
    }
    QList<QString> hosts;
    if (cornersOnly) {
        hosts = {at(0, 0), at(0, k - 1), at(k - 1, k - 1), at(k - 1, 0)};
    } else {
        for (int i = 0; i < k; ++i)
            hosts << at(0, i) << at(i, k - 1) << at(k - 1, k - 1 - i) << at(k - 1 - i, 0);
    }
    for (int h = 0; h < hosts.size(); ++h)
        items << QStringLiteral("N H%1 1; C H%1 %2").arg(h).arg(hosts.at(h));
    return items.join(QStringLiteral("; "));
}

// The route search as it was: every simple path, in depth-first order of the neighbour
// lists, each branch seeing only the items on its own way. The platform it describes keeps
// the first route of each pair. Works on the network descriptions of buildNetwork, with
// numbers written as they must appear in the file.
class ExhaustiveReference
{
public:
    explicit ExhaustiveReference(const QString &description)
    {
        for (const QString &item : description.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList f = item.trimmed().split(QLatin1Char(' '));
            if (f.at(0) == QLatin1String("C")) {
                connections << qMakePair(indexOf(f.at(1)), indexOf(f.at(2)));
            } else {
                kinds << f.at(0);
                names << f.at(1);
                values << f.mid(2);
            }
        }
    }

    QString platform() const
    {
        QString text = Header;
        for (int i = 0; i < names.size(); ++i) {
            if (isNode(i))
                text += cpu(names.at(i), values.at(i).at(0));
        }
        for (int i = 0; i < names.size(); ++i) {
            if (!isNode(i))
                text += networkLink(names.at(i), values.at(i).at(0), values.at(i).at(1));
        }
        text += LoopbackLink;
        for (int i = 0; i < names.size(); ++i) {
            if (isNode(i))
                text += loopbackRoute(names.at(i));
        }
        for (int s = 0; s < names.size(); ++s) {
            if (!isNode(s))
                continue;
            QSet<int> routed;
            for (const QList<int> &path : findPaths(s, {})) {
                if (routed.contains(path.last()))
                    continue;
                routed.insert(path.last());
                QStringList links;
                for (int i = 1; i < path.size() - 1; ++i)
                    links << names.at(path.at(i));
                text += route(names.at(s), names.at(path.last()), links);
            }
        }
        return text + Footer;
    }

private:
    int indexOf(const QString &name) const { return names.indexOf(name); } // -1 for "-"
    bool isNode(int i) const { return kinds.at(i) == QLatin1String("N"); }

    QList<int> neighbours(int c) const
    {
        QList<int> result;
        for (const auto &[source, destination] : connections) {
            if (source != c && destination != c)
                continue;
            if (source >= 0 && source != c)
                result << source;
            else if (destination >= 0 && destination != c)
                result << destination;
        }
        return result;
    }

    QList<QList<int>> findPaths(int current, QList<int> visited) const
    {
        QList<QList<int>> result;
        const QList<int> next = neighbours(current);
        visited << current;
        for (int x : next) {
            if (visited.contains(x))
                continue;
            if (isNode(x)) {
                result << QList<int>{current, x};
                continue;
            }
            for (const QList<int> &path : findPaths(x, visited))
                result << (QList<int>{current} + path);
        }
        return result;
    }

    QStringList kinds;
    QStringList names;
    QList<QStringList> values;
    QList<QPair<int, int>> connections;
};

// A small network drawn at random: a few grid nodes and links and more connections than a
// tree needs, some of them loose, doubled or joining a component to itself.
QString randomNetwork(quint32 seed)
{
    QRandomGenerator random(seed);
    const int nodes = random.bounded(2, 6);
    const int links = random.bounded(2, 7);
    QStringList items;
    QStringList components;
    for (int i = 0; i < nodes; ++i) {
        components << QStringLiteral("H%1").arg(i);
        items << QStringLiteral("N H%1 %2").arg(i).arg(random.bounded(1, 100));
    }
    // Links go in between the nodes, so that ids of nodes and links interleave.
    for (int i = 0; i < links; ++i) {
        components << QStringLiteral("L%1").arg(i);
        items.insert(random.bounded(qsizetype(items.size()) + 1),
                     QStringLiteral("L L%1 %2 %3").arg(i).arg(random.bounded(1, 100)).arg(random.bounded(1, 10)));
    }
    const int connections = random.bounded(nodes + links - 1, 2 * (nodes + links) + 1);
    const auto end = [&]() {
        return random.bounded(12) == 0 ? QStringLiteral("-") : components.at(random.bounded(components.size()));
    };
    for (int i = 0; i < connections; ++i)
        items << QStringLiteral("C %1 %2").arg(end(), end());
    return items.join(QStringLiteral("; "));
}

} // namespace

// The routes a platform file lists: one for each ordered pair of grid nodes that links join,
// the first path that a depth-first search of the drawing finds for it.
class TstRouteSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void onePathPerPairUnchanged_data();
    void onePathPerPairUnchanged();
    void firstRouteOfEverySimplePath_data();
    void firstRouteOfEverySimplePath();
    void meshRoutesAreRealPaths();
    void findPaths_data();
    void findPaths();
    void neighbours_data();
    void neighbours();

private:
    QString document() const { return folders.document(QStringLiteral("grid.net")); }

    PlatformTestFolders folders;
};

void TstRouteSearch::initTestCase()
{
    // Connections are drawn to anchors inside their components, whose size comes from the
    // pictures.
    QVERIFY(QFileInfo::exists(QStringLiteral(":/Netsmith/images/images/gridnode-comp.png")));
    QVERIFY(QFileInfo::exists(QStringLiteral(":/Netsmith/images/images/link-comp.png")));
}

void TstRouteSearch::init()
{
    QVERIFY(folders.start());
}

void TstRouteSearch::cleanup()
{
    const QString stray = folders.finish();
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("Unexpected message: ") + stray));
}

// Files written by the search of every simple path, kept from before it was replaced: where
// each pair of nodes has one path, nothing may change, byte for byte.
void TstRouteSearch::onePathPerPairUnchanged_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QByteArray>("expected");

    const QDir data(QFINDTESTDATA("oneroute"));
    const QStringList networks = data.entryList({QStringLiteral("*.network")}, QDir::Files, QDir::Name);
    QVERIFY2(!networks.isEmpty(), "the expected platform files are missing");
    for (const QString &name : networks) {
        const QString base = QFileInfo(name).completeBaseName();
        QTest::newRow(qPrintable(base)) << QString::fromUtf8(readFile(data.filePath(name))).trimmed()
                                        << readFile(data.filePath(base + QStringLiteral(".xml")));
    }
}

void TstRouteSearch::onePathPerPairUnchanged()
{
    QFETCH(QString, network);
    QFETCH(QByteArray, expected);

    QVERIFY(!expected.isEmpty());
    QGraphicsScene scene;
    buildNetwork(&scene, network);
    const QString text = generate(&scene, document());
    QCOMPARE(text.split(QLatin1Char('\n')), QString::fromUtf8(expected).split(QLatin1Char('\n')));
    QCOMPARE(text.toUtf8(), expected);
}

// On networks with many paths between two nodes, the route of each pair is the first path
// that the search of every simple path listed for it.
void TstRouteSearch::firstRouteOfEverySimplePath_data()
{
    QTest::addColumn<QString>("network");

    QTest::addRow("ring") << Ring;
    QTest::addRow("node in the middle") << Middle;
    QTest::addRow("parallel links") << "N A 1; N B 2; L L1 10 1; L L2 20 1; C A L2; C L1 B; C A L1; C L2 B";
    QTest::addRow("3x3 mesh, nodes around the edge") << mesh(3, false);
    QTest::addRow("4x4 mesh, nodes on the corners") << mesh(4, true);
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::addRow("random network %u", seed) << randomNetwork(seed);
}

void TstRouteSearch::firstRouteOfEverySimplePath()
{
    QFETCH(QString, network);

    QGraphicsScene scene;
    buildNetwork(&scene, network);
    const QString expected = ExhaustiveReference(network).platform();
    const QString text = generate(&scene, document());
    QCOMPARE(text.split(QLatin1Char('\n')), expected.split(QLatin1Char('\n')));
    QCOMPARE(text, expected);
}

// Too large for the search of every path: one route for each ordered pair, each a chain of
// links that really join, from a link of the source to a link of the destination.
void TstRouteSearch::meshRoutesAreRealPaths()
{
    const int k = 10;
    QGraphicsScene scene;
    buildNetwork(&scene, mesh(k, false));
    QDomDocument platform;
    QVERIFY(platform.setContent(generate(&scene, document())));

    QMultiHash<QString, QString> joined; // both ways, nodes and links
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c) {
            const QString here = QStringLiteral("M%1_%2").arg(r).arg(c);
            for (const QString &next : {QStringLiteral("M%1_%2").arg(r).arg(c + 1), QStringLiteral("M%1_%2").arg(r + 1).arg(c)}) {
                joined.insert(here, next);
                joined.insert(next, here);
            }
        }
    }
    QStringList hosts;
    for (QDomElement e = platform.documentElement().firstChildElement(QStringLiteral("cpu")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("cpu")))
        hosts << e.attribute(QStringLiteral("name"));
    QCOMPARE(hosts.size(), 4 * k);
    for (DesignerItem *item : ItemQueries::itemsOfType(&scene, Connection::Type)) {
        auto *connection = static_cast<Connection *>(item);
        if (connection->source()->type() == GridNode::Type) {
            joined.insert(connection->source()->name(), connection->destination()->name());
            joined.insert(connection->destination()->name(), connection->source()->name());
        }
    }

    QSet<QString> pairs;
    for (QDomElement r = platform.documentElement().firstChildElement(QStringLiteral("route")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("route"))) {
        const QString src = r.attribute(QStringLiteral("src"));
        const QString dst = r.attribute(QStringLiteral("dst"));
        const QString pair = src + QLatin1String(" -> ") + dst;
        QVERIFY2(!pairs.contains(pair), qPrintable(pair));
        pairs.insert(pair);
        if (src == dst)
            continue;
        QStringList hops{src};
        for (QDomElement e = r.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            hops << e.attribute(QStringLiteral("name"));
        hops << dst;
        QCOMPARE(QSet<QString>(hops.cbegin(), hops.cend()).size(), hops.size());
        for (int i = 0; i + 1 < hops.size(); ++i)
            QVERIFY2(joined.contains(hops.at(i), hops.at(i + 1)), qPrintable(pair + QLatin1String(": ") + hops.join(' ')));
    }
    QCOMPARE(pairs.size(), hosts.size() * hosts.size());
}

void TstRouteSearch::findPaths_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("visited");
    QTest::addColumn<QStringList>("paths");

    const QString twoWays =
        QStringLiteral("N A 1; N B 2; N C 3; L L1 1 1; L L2 1 1; L L3 1 1; C A L1; C L1 L2; C L2 B; C L1 L3; C L3 B; C L3 C");
    QTest::addRow("routes of a node") << Ring << "A" << QStringList() << QStringList{"A>L1>L2>L3>B"};
    QTest::addRow("from a link, a node is reached at once")
        << Ring << "L1" << QStringList() << QStringList{"L1>A", "L1>L2>L3>B"};
    QTest::addRow("visited node skipped") << Ring << "L1" << QStringList{"A"} << QStringList{"L1>L2>L3>B"};
    QTest::addRow("visited link closes a branch")
        << Ring << "L1" << QStringList{"A", "L2"} << QStringList{"L1>L3>B"};
    QTest::addRow("each node once, through the first way found")
        << twoWays << "A" << QStringList() << QStringList{"A>L1>L2>B", "A>L1>L3>C"};
    QTest::addRow("never through a grid node") << Middle << "A" << QStringList() << QStringList{"A>L>C"};
    QTest::addRow("node between two links") << Middle << "C" << QStringList() << QStringList{"C>L>A", "C>M>B"};
    QTest::addRow("lone node") << "N A 1; L L 1 1" << "A" << QStringList() << QStringList();
}

void TstRouteSearch::findPaths()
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

void TstRouteSearch::neighbours_data()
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

void TstRouteSearch::neighbours()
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

QTEST_MAIN(TstRouteSearch)
#include "tst_routesearch.moc"
