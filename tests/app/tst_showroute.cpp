/*
 * Tests the Show Route command on a seven-component ring network opened from a temporary folder.
 * Each row selects grid nodes by clicking them, triggers the action, then checks the names of the
 * shown items, the status-bar text and the count of coloured outline paths. The rows cover the
 * order of selection, the FirstFound routing rule, three ways of clearing the route (Escape, a
 * click, deleting everything), and the selections that must only leave a message. Each row builds
 * its own EditorFixture, so no route or selection carries over between rows.
 */
#include <QAction>
#include <QGraphicsPathItem>
#include <QGraphicsView>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/netsmith.h"
#include "editor/routeview.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/itemqueries.h"
#include "support/editorfixture.h"
#include "support/networkbuilder.h"
#include "support/networkfile.h"
#include "support/testsettings.h"

namespace {

// A ring of four links with A on L1 and B on L3: two ways of three links, alike but for the
// names (L2 before L4), and the connections drawn so that the search of earlier versions goes
// through L4 first. C is joined to nothing.
const QList<PlacedComponent> ringComponents{
    {"GridNode", "A", {40, 200}}, {"Link", "L1", {200, 200}}, {"Link", "L2", {400, 60}},
    {"Link", "L4", {400, 340}},   {"Link", "L3", {600, 200}}, {"GridNode", "B", {760, 200}},
    {"GridNode", "C", {400, 500}}};
// With these pairs, L1 touches A, L4 and L2, and L3 touches L4, L2 and B. So A and B are joined by
// exactly two three-link paths, one through L2 and one through L4, and C appears in no pair.
const QList<QPair<QString, QString>> ringConnections{{"A", "L1"},  {"L1", "L4"}, {"L4", "L3"},
                                                     {"L3", "L2"}, {"L2", "L1"}, {"B", "L3"}};

// The names of the items a route shows: components by name, connections as "X-Y".
QStringList shownNames(Netsmith &window)
{
    QStringList names;
    // Every item of the scene, looked up by id, so each id the route view returns can be mapped
    // back to a component or a connection.
    const ItemSet all = ItemQueries::itemsOfType(window.scene(), 0);
    for (int id : window.routeView().shownItems()) {
        DesignerItem *item = all.value(id);
        // Connections are named source-destination, so the expected names carry the direction in
        // which ringConnections lists each pair, such as L3-L2 and B-L3.
        if (auto *connection = qobject_cast<Connection *>(item))
            names << connection->source()->name() + QLatin1Char('-') + connection->destination()->name();
        else
            names << DesignerComponent::fromItem(item)->name();
    }
    // Sorted so that the comparison ignores the order in which the route view lists its items; the
    // tests sort their expected lists the same way.
    names.sort();
    return names;
}

// The outlines of a shown route: paths in the route's colour.
QList<QGraphicsItem *> routeMarks(Netsmith &window)
{
    QList<QGraphicsItem *> marks;
    for (QGraphicsItem *item : window.scene()->items()) {
        // A path counts only if its pen colour equals this one exactly, so the size check in the
        // test also catches any other path drawn in that colour.
        if (auto *path = qgraphicsitem_cast<QGraphicsPathItem *>(item); path && path->pen().color() == QColor(20, 120, 220))
            marks << item;
    }
    return marks;
}

} // namespace

// Network > Show Route: the links and connections of the route from the first selected host
// to the second, its sum in the status bar, until Escape, a click or an edit.
class TstShowRoute : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Settings are reset before each data row, so every row starts from the same preferences.
    void init() { resetTestSettings(); }

    void showsTheRouteUntilCleared_data();
    void showsTheRouteUntilCleared();
    void saysWhatIsMissing_data();
    void saysWhatIsMissing();

private:
    bool openRing(EditorFixture &f);
    void select(EditorFixture &f, const QStringList &names);

    // One folder for the whole test object, passed to openNetwork for every row.
    QTemporaryDir folder;
};

bool TstShowRoute::openRing(EditorFixture &f)
{
    // Returns false when the fixture failed to set up or the network could not be opened; callers
    // turn that into a failed QVERIFY.
    return f.isReady() && openNetwork(f.window, folder, networkDocument(ringComponents, ringConnections));
}

// Clicks the first, then Ctrl+clicks the others.
void TstShowRoute::select(EditorFixture &f, const QStringList &names)
{
    f.pointerMode();
    for (qsizetype i = 0; i < names.size(); ++i) {
        DesignerComponent *component = findComponent(f.window.scene(), names[i]);
        QVERIFY(component);
        // A plain click on the first name replaces any selection, and Ctrl adds the rest. The
        // selection order therefore matches the list order, which decides where the route starts
        // and ends.
        f.mouse.click(EditorFixture::anchorOf(component), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    // Checks that every named component ended up selected, so a missed click shows here rather
    // than as a wrong route.
    QCOMPARE(f.window.document().selection().size(), names.size());
}

void TstShowRoute::showsTheRouteUntilCleared_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<bool>("firstFound");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("clearedBy");

    // The status expected for the A-to-B route; its latency and bandwidth figures come from link
    // properties that ringComponents leaves unset.
    const QString route = QStringLiteral("Route from A to B: L1, L2, L3 (3 links); latency 1.5ms, narrowest link "
                                         "L1 at 125MBps");
    // Three links and four connections, counting the connection to each end node; with the default
    // rule, the route goes through L2 rather than L4.
    const QStringList shortest{"A-L1", "L1", "L2", "L2-L1", "L3", "L3-L2", "B-L3"};
    QTest::addRow("escape") << QStringList{"A", "B"} << false << shortest << route << "escape";
    QTest::addRow("click elsewhere") << QStringList{"A", "B"} << false << shortest << route << "click";
    QTest::addRow("an edit") << QStringList{"A", "B"} << false << shortest << route << "edit";
    // Selecting B first keeps the same set of shown items, while the status lists the links from
    // L3 and names L3 as the narrowest.
    QTest::addRow("from the second selected")
        << QStringList{"B", "A"} << false << shortest
        << "Route from B to A: L3, L2, L1 (3 links); latency 1.5ms, narrowest link L3 at 125MBps" << "escape";
    // Under the FirstFound rule, the route goes through L4 instead, with the same link count and
    // figures but a different set of shown items.
    QTest::addRow("earlier versions' rule")
        << QStringList{"A", "B"} << true << QStringList{"A-L1", "L1", "L1-L4", "L3", "L4", "L4-L3", "B-L3"}
        << "Route from A to B: L1, L4, L3 (3 links); latency 1.5ms, narrowest link L1 at 125MBps" << "escape";
}

void TstShowRoute::showsTheRouteUntilCleared()
{
    QFETCH(QStringList, selection);
    QFETCH(bool, firstFound);
    QFETCH(QStringList, shown);
    QFETCH(QString, status);
    QFETCH(QString, clearedBy);

    EditorFixture f;
    QVERIFY(openRing(f));
    Netsmith &w = f.window;
    // The rule is set on the opened document before the route is asked for.
    if (firstFound)
        w.document().setRoutingRule(RoutingRule::FirstFound);
    select(f, selection);
    QAction *show = w.findChild<QAction *>(QStringLiteral("actionShow_Route"));
    // Checking the Network menu as well covers the menu entry, not only the action.
    QVERIFY(show && w.ui().menuNetwork->actions().contains(show));
    show->trigger();

    shown.sort();
    QCOMPARE(shownNames(w), shown);
    QCOMPARE(w.statusBar()->currentMessage(), status);
    // One outline for each, and nothing else blue.
    QCOMPARE(routeMarks(w).size(), shown.size());

    if (clearedBy == QLatin1String("escape")) {
        // Focus goes to the view first so that the Escape key press reaches it rather than another
        // widget.
        w.ui().graphicsView->setFocus();
        QTest::keyClick(w.ui().graphicsView, Qt::Key_Escape);
    } else if (clearedBy == QLatin1String("click")) {
        // A point below every component position in ringComponents, the lowest of which is C at y
        // 500.
        f.mouse.click({500, 600});
    } else {
        // The edit deletes everything; afterwards the route, its outlines and its status message
        // must all be gone.
        w.ui().actionSelect_All->trigger();
        w.ui().actionDelete_Components->trigger();
    }
    QVERIFY(!w.routeView().isShowing());
    QVERIFY(w.routeView().shownItems().isEmpty());
    QVERIFY(routeMarks(w).isEmpty());
    // An empty message shows that the route's status text was removed, not merely replaced by
    // another.
    QCOMPARE(w.statusBar()->currentMessage(), QString());
}

void TstShowRoute::saysWhatIsMissing_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QString>("status");

    // C has no connection, so A and C have no route even though both are grid nodes.
    QTest::addRow("no route") << QStringList{"A", "C"}
                              << "No route from A to C: no chain of links joins them.";
    const QString selectTwo = QStringLiteral("Select two grid nodes, the start of the route first, to show the route "
                                             "between them.");
    QTest::addRow("one host") << QStringList{"A"} << selectTwo;
    // A link is refused even when it lies on the route: both selected items must be grid nodes.
    QTest::addRow("a link selected") << QStringList{"A", "L1"} << selectTwo;
    // Exactly two items must be selected, so three nodes get the same message as one.
    QTest::addRow("three hosts") << QStringList{"A", "B", "C"} << selectTwo;
}

void TstShowRoute::saysWhatIsMissing()
{
    QFETCH(QStringList, selection);
    QFETCH(QString, status);

    EditorFixture f;
    QVERIFY(openRing(f));
    select(f, selection);
    // Triggered through the route view's own action, not through the menu lookup used in the other
    // test.
    f.window.routeView().showRouteAction()->trigger();
    QCOMPARE(f.window.statusBar()->currentMessage(), status);
    // None of these selections may start showing a route; only the status message changes.
    QVERIFY(!f.window.routeView().isShowing());
}

QTEST_MAIN(TstShowRoute)
#include "tst_showroute.moc"
