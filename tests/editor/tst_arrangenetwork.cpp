/*
 * Checks the Arrange command on networks built from short text descriptions. Each data row builds
 * a network, moves every component to an odd, non-whole position and, for some rows, bends the
 * connections, then takes an exact Snapshot before running the command through the editing
 * context. The arranged layout must differ from the snapshot, sit on whole units, leave every
 * connection straight from anchor to anchor and overlap no components. Undo, redo and undo again
 * must give back each snapshot bit for bit. A second test checks that each host of two joined
 * clusters ends nearest its own backbone.
 */
#include <QGraphicsScene>
#include <QtTest>

#include <cmath>

#include "editor/arrangenetwork.h"
#include "editor/editingcontext.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/itemqueries.h"
#include "support/networkbuilder.h"

// Network > Arrange: one command that lays the network out and puts back exactly what it moved.
class TstArrangeNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrangesAndPutsEverythingBack_data();
    void arrangesAndPutsEverythingBack();
    void clusterHostsSitAroundTheirBackbone();
};

namespace {

// Every position and every intermediate point of the network, by item id, exactly.
struct Snapshot
{
    QMap<int, QPointF> positions;
    QMap<int, QList<QPointF>> points;

    // Walks the items ItemQueries returns for type 0: components give their position, connections
    // their intermediate points, and any other item is skipped.
    static Snapshot of(QGraphicsScene *scene)
    {
        Snapshot s;
        for (DesignerItem *item : ItemQueries::itemsOfType(scene, 0)) {
            if (const DesignerComponent *component = DesignerComponent::fromItem(item))
                s.positions.insert(item->id(), component->pos());
            else if (const auto *connection = qgraphicsitem_cast<Connection *>(item))
                s.points.insert(item->id(), connection->points());
        }
        return s;
    }
    // QMap equality compares every key and value with no tolerance, so a position that is off only
    // in its last bit makes the snapshots unequal.
    bool operator==(const Snapshot &other) const { return positions == other.positions && points == other.points; }
};

// Where a difference is, for the failure message.
QString difference(const Snapshot &a, const Snapshot &b)
{
    // Reports only the first mismatch, components before connections. An id missing from b reads
    // as (0, 0), the default value() gives. Seventeen significant digits print two doubles that
    // differ in the last bit as different text.
    for (auto it = a.positions.cbegin(); it != a.positions.cend(); ++it) {
        const QPointF other = b.positions.value(it.key());
        if (other != it.value())
            return QStringLiteral("component %1: (%2, %3) against (%4, %5)")
                .arg(it.key())
                .arg(it.value().x(), 0, 'g', 17)
                .arg(it.value().y(), 0, 'g', 17)
                .arg(other.x(), 0, 'g', 17)
                .arg(other.y(), 0, 'g', 17);
    }
    // A connection's points are compared as a whole list, so the message names the connection
    // rather than a point.
    for (auto it = a.points.cbegin(); it != a.points.cend(); ++it) {
        if (b.points.value(it.key()) != it.value())
            return QStringLiteral("the points of connection %1").arg(it.key());
    }
    // Empty when every id of a matched in b.
    return QString();
}

// A cluster: hosts on private links to a backbone.
QString cluster(const QString &site, int hosts)
{
    // For example, cluster("a", 2) gives the backbone link abb, then hosts ah0 and ah1, each
    // joined to abb through its own link, al0 or al1.
    QString description = QStringLiteral("L %1bb 1e+09 1e-05;").arg(site);
    for (int i = 0; i < hosts; ++i) {
        description += QStringLiteral("N %1h%2 1e+09;L %1l%2 1e+08 1e-05;C %1h%2 %1l%2;C %1l%2 %1bb;")
                           .arg(site)
                           .arg(i);
    }
    return description;
}

// Whether every connection runs from its source's anchor to its destination's.
bool connectionsFollowTheirEnds(QGraphicsScene *scene)
{
    // Assumes that every connection has at least one segment: the first segment's start must equal
    // the source's anchor, and the last segment's end the destination's.
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, Connection::Type)) {
        const auto *connection = static_cast<Connection *>(item);
        if (connection->segments().constFirst()->line().p1() != Connection::anchor(connection->source())
            || connection->segments().constLast()->line().p2() != Connection::anchor(connection->destination()))
            return false;
    }
    return true;
}

} // namespace

void TstArrangeNetwork::arrangesAndPutsEverythingBack_data()
{
    // bent: whether connections get two intermediate points before arranging; changes: whether the
    // command is expected to find anything to move.
    QTest::addColumn<QString>("network");
    QTest::addColumn<bool>("bent");
    QTest::addColumn<bool>("changes");

    QTest::addRow("star cluster") << cluster(QStringLiteral("a"), 12) << false << true;
    QTest::addRow("two sites joined by a link")
        << cluster(QStringLiteral("a"), 5) + cluster(QStringLiteral("b"), 4) + QStringLiteral("L wan 1e+07 0.01;C abb wan;C wan bbb")
        << false << true;
    QTest::addRow("bent connections") << cluster(QStringLiteral("a"), 6) << true << true;
    // Three nodes in a ring, each joined to the next through a link of its own.
    QTest::addRow("ring with bends") << QStringLiteral("N A 1;L AB 1 0;N B 1;L BC 1 0;N C 1;L CA 1 0;"
                                                       "C A AB;C AB B;C B BC;C BC C;C C CA;C CA A")
                                     << true << true;
    // Nothing to lay out: no command is worth recording.
    QTest::addRow("empty network") << QString() << false << false;
    // The node goes to where every arranged network starts.
    QTest::addRow("single node") << QStringLiteral("N A 1e+09") << false << true;
}

void TstArrangeNetwork::arrangesAndPutsEverythingBack()
{
    QFETCH(QString, network);
    QFETCH(bool, bent);
    QFETCH(bool, changes);

    EditingContext context;
    QGraphicsScene *scene = context.scene();
    buildNetwork(scene, network);
    // Positions and points that no whole-unit layout gives back by chance.
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, 0)) {
        // For example, a component at (100, 200) moves by (37.1, 58.7) to (137.1, 258.7).
        if (DesignerComponent *component = DesignerComponent::fromItem(item))
            component->moveBy(component->x() * 0.37 + 0.1, component->y() * 0.29 + 0.7);
    }
    if (bent) {
        int n = 0;
        for (DesignerItem *item : ItemQueries::itemsOfType(scene, Connection::Type)) {
            auto *connection = static_cast<Connection *>(item);
            const QPointF from = connection->segments().constFirst()->line().p1();
            // Both bends hang off the connection's start point. The ++n term gives each connection
            // a different first bend (0.1, 0.2, ...), and the 1e-9 offset keeps the second bend
            // off any whole unit.
            connection->setPoints({from + QPointF(13.37, 0.1 * ++n), from + QPointF(1e-9, 77.77)});
        }
    }
    // Taken after the nudging and bending, so undo must restore these odd values, not the ones the
    // network was built with.
    const Snapshot original = Snapshot::of(scene);

    auto *command = new ArrangeNetwork(&context);
    // Asked before execution. When nothing would change, the command is deleted here, since it
    // never reached the context; once executed, the test leaves it to the context.
    QCOMPARE(command->changesNothing(), !changes);
    if (!changes) {
        delete command;
        return;
    }
    context.executeCommand(command);
    QCOMPARE(context.history().undoText(), QStringLiteral("Arrange"));
    const Snapshot arranged = Snapshot::of(scene);
    // Snapshot defines only ==, hence the negation.
    QVERIFY(!(arranged == original));
    QVERIFY(connectionsFollowTheirEnds(scene));
    // Taken once as a list, so that the overlap check below can index pairs.
    const QList<DesignerItem *> items = ItemQueries::itemsOfType(scene, 0).values();
    for (DesignerItem *item : items) {
        if (const auto *connection = qgraphicsitem_cast<Connection *>(item))
            QVERIFY2(connection->points().isEmpty(), "a connection keeps its bends");
    }
    // Whole units, and no component, its name included, over another.
    for (const QPointF &at : std::as_const(arranged.positions)) {
        // Each coordinate must equal its own rounding, that is, be a whole number.
        QCOMPARE(at.x(), std::round(at.x()));
        QCOMPARE(at.y(), std::round(at.y()));
    }
    // With j starting above i, each pair of components is checked once; connections are skipped on
    // both sides.
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i]->isComponent())
            continue;
        for (int j = i + 1; j < items.size(); ++j) {
            if (items[j]->isComponent())
                QVERIFY2(!items[i]->sceneBoundingRect().intersects(items[j]->sceneBoundingRect()),
                         qPrintable(QStringLiteral("%1 overlaps %2")
                                        .arg(static_cast<DesignerComponent *>(items[i])->name(),
                                             static_cast<DesignerComponent *>(items[j])->name())));
        }
    }

    // Undo, redo, undo: the second undo shows that redoing leaves the command still able to
    // restore the exact original.
    context.undo();
    QVERIFY2(Snapshot::of(scene) == original, qPrintable(difference(Snapshot::of(scene), original)));
    QVERIFY(connectionsFollowTheirEnds(scene));
    context.redo();
    QVERIFY2(Snapshot::of(scene) == arranged, qPrintable(difference(Snapshot::of(scene), arranged)));
    context.undo();
    QVERIFY2(Snapshot::of(scene) == original, qPrintable(difference(Snapshot::of(scene), original)));
}

// Each host of two clusters lies nearer the backbone of its own cluster than the other's.
void TstArrangeNetwork::clusterHostsSitAroundTheirBackbone()
{
    EditingContext context;
    QGraphicsScene *scene = context.scene();
    // Two ten-host clusters joined through wan, so the arrangement has two groups to keep apart.
    buildNetwork(scene, cluster(QStringLiteral("a"), 10) + cluster(QStringLiteral("b"), 10)
                            + QStringLiteral("L wan 1e+07 0.01;C abb wan;C wan bbb"));
    context.executeCommand(new ArrangeNetwork(&context));
    // Distances are measured between the centres of the scene bounding rects.
    const QPointF a = findComponent(scene, QStringLiteral("abb"))->sceneBoundingRect().center();
    const QPointF b = findComponent(scene, QStringLiteral("bbb"))->sceneBoundingRect().center();
    for (int i = 0; i < 10; ++i) {
        for (const QString &site : {QStringLiteral("a"), QStringLiteral("b")}) {
            const QPointF host = findComponent(scene, QStringLiteral("%1h%2").arg(site).arg(i))->sceneBoundingRect().center();
            // own is the distance to the host's own backbone, other the distance to the other
            // site's backbone.
            const qreal own = QLineF(host, site == QLatin1String("a") ? a : b).length();
            const qreal other = QLineF(host, site == QLatin1String("a") ? b : a).length();
            QVERIFY2(own < other, qPrintable(QStringLiteral("%1h%2").arg(site).arg(i)));
        }
    }
}

QTEST_MAIN(TstArrangeNetwork)
#include "tst_arrangenetwork.moc"
