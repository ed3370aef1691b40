/*
 * Exercises the editor's command history through an EditorFixture window. Mouse gestures and menu
 * actions build the network, and deletes, property changes, undo, redo, markSaved and clearNetwork
 * act on it. Several tests use QPointer observers to see which objects stay alive and what holds
 * them: the scene, a delete command or an undone creation command. Others check the saved state
 * against the history, the history's limit of 201 commands, and that connections keep following
 * their components. A seeded random walk of the same operations checks the scene and selection
 * after every step.
 */
#include <QAction>
#include <QGraphicsLineItem>
#include <QGraphicsView>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>

#include "editor/changelinkproperties.h"
#include "editor/changenodeproperties.h"
#include "editor/sceneeditor.h"
#include "editor/selection.h"
#include "editor/selectiondragger.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "support/editorfixture.h"
#include "support/testsettings.h"

class TstCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }

    void deleteTakesAttachedConnections();
    void deleteWhileDrawingLeavesTheLooseConnectionAlone();
    void placementUndoRedo();
    void savedStateFollowsHistory();
    void undoLimitThroughTheWindow();
    void droppedDeleteCommandDeletesItsItems();
    void clearNetworkDeletesOwnedItems();
    void nodeProperties();
    void linkProperties();
    void renamedComponentKeepsItsConnections();
    void randomEditingKeepsOwnershipSound_data();
    void randomEditingKeepsOwnershipSound();
};

void TstCommands::deleteTakesAttachedConnections()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *n1 = f.placeNode(QPointF(100, 100));
    Link *l1 = f.placeLink(QPointF(300, 100));
    GridNode *n2 = f.placeNode(QPointF(300, 300));
    Connection *c1 = f.drawConnection(n1, l1);
    Connection *c2 = f.drawConnection(l1, n2);
    Connection *c3 = f.drawConnection(l1, n1);
    QVERIFY(c1 && c2 && c3);
    // Clicking a node selects only it, so the delete below removes n1 and both connections
    // touching it, c1 and c3.
    f.mouse.click(QPointF(100, 100));
    QCOMPARE(f.selectedIds(), QList<int>{n1->id()});
    const int commands = f.window.undoHistory().undoCount();

    QTest::keyClick(f.window.ui().graphicsView, Qt::Key_Delete);
    QCOMPARE(f.window.undoHistory().undoCount(), commands + 1);
    // Only l1, n2 and c2, the one connection not touching n1, remain.
    QCOMPARE(f.networkItems().keys(), (QList<int>{l1->id(), n2->id(), c2->id()}));
    QVERIFY(!n1->scene() && !c1->scene() && !c3->scene());
    QVERIFY(f.window.selection().isEmpty());
    // Nothing left to delete: nothing recorded.
    QTest::keyClick(f.window.ui().graphicsView, Qt::Key_Delete);
    QCOMPARE(f.window.undoHistory().undoCount(), commands + 1);

    f.window.editUndo();
    QCOMPARE(f.networkItems().size(), 6);
    QCOMPARE(f.selectedIds(), QList<int>{n1->id()});
    QVERIFY(!c1->isSelected() && !c3->isSelected());
    // The connections still follow the node they were attached to.
    f.mouse.drag(QPointF(100, 100), QPointF(120, 180));
    // c1 starts at n1 and c3 ends at n1, so each must now meet the node's new position.
    QCOMPARE(c1->segments().first()->line().p1(), QPointF(120, 180));
    QCOMPARE(c3->segments().last()->line().p2(), QPointF(120, 180));
}

// Regression: the connection being drawn is attached to its source in the scene, and a
// delete collected it with the source's connections; it was then deleted twice.
void TstCommands::deleteWhileDrawingLeavesTheLooseConnectionAlone()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(100, 100));
    f.window.ui().actionNew_Connection->trigger();
    // Pressing on the node with the New Connection tool starts a loose connection and selects the
    // node.
    f.mouse.press(QPointF(100, 100));
    f.mouse.move(QPointF(160, 200));
    QVERIFY(f.window.sceneEditor().drawingConnection());
    QCOMPARE(f.selectedIds(), QList<int>{node->id()});
    QTest::keyClick(f.window.ui().graphicsView, Qt::Key_Delete);
    QVERIFY(!f.window.sceneEditor().drawingConnection());
    QVERIFY(f.networkItems().isEmpty());
    // Releasing after the delete must neither finish the connection nor bring it back; undo
    // returns the node alone.
    f.mouse.release(QPointF(200, 200));
    f.window.editUndo();
    QCOMPARE(f.networkItems().keys(), QList<int>{node->id()});
}

void TstCommands::placementUndoRedo()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(150, 120));
    QVERIFY(node);
    const QPointF at = node->pos();
    const int id = node->id();
    f.window.editUndo();
    QVERIFY(!node->scene());
    QVERIFY(f.window.selection().isEmpty());
    QVERIFY(!node->isSelected());
    // Redo must return the same object with the same position, id, name and selection.
    f.window.editRedo();
    QCOMPARE(node->scene(), f.window.scene());
    QCOMPARE(node->pos(), at);
    QCOMPARE(node->id(), id);
    QCOMPARE(node->name(), QStringLiteral("NewGridNode0"));
    QCOMPARE(f.selectedIds(), QList<int>{id});
    QVERIFY(node->isSelected());
}

void TstCommands::savedStateFollowsHistory()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    QVERIFY(!f.window.isDirty());
    f.placeNode(QPointF(100, 100));
    f.placeLink(QPointF(300, 100));
    QVERIFY(f.window.isDirty());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("New Network * - Tarvello"));
    f.window.markSaved();
    QVERIFY(!f.window.isDirty());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("New Network - Tarvello"));
    QVERIFY(!f.window.ui().actionFile_Save->isEnabled());
    // The saved state sits after the second placement, so leaving it in either direction marks the
    // network modified, and returning to it clears the mark.
    f.window.editUndo();
    QVERIFY(f.window.isDirty());
    f.window.editRedo();
    QVERIFY(!f.window.isDirty());
    // Undo, then a new command: the saved state is gone for good.
    f.window.editUndo();
    f.placeNode(QPointF(200, 300));
    QVERIFY(f.window.isDirty());
    f.window.editUndo();
    QVERIFY(f.window.isDirty());
    f.window.editRedo();
    QVERIFY(f.window.isDirty());
    // Everything undone and saved: clean; one redo: modified.
    f.window.editUndo();
    f.window.editUndo();
    f.window.markSaved();
    QVERIFY(!f.window.isDirty());
    f.window.editRedo();
    QVERIFY(f.window.isDirty());
    QVERIFY(f.window.ui().actionFile_Save->isEnabled());
}

void TstCommands::undoLimitThroughTheWindow()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    f.window.ui().actionNew_Node->trigger();
    // The clicks form ten rows of 25 spots, 20 apart across and 40 down.
    for (int i = 0; i < 250; ++i)
        f.mouse.click(QPointF(30 + (i % 25) * 20, 30 + (i / 25) * 40));
    QCOMPARE(f.networkItems().size(), 250);
    int undone = 0;
    // There are ten more presses than placements; once the history is exhausted, Ctrl+Z removes
    // nothing.
    for (int i = 0; i < 260; ++i) {
        const int before = f.networkItems().size();
        QTest::keyClick(f.window.ui().graphicsView, Qt::Key_Z, Qt::ControlModifier);
        if (f.networkItems().size() < before)
            ++undone;
    }
    // The history keeps 201 commands. Of 250 placements only the last 201 can be undone, leaving
    // 250 − 201 = 49 nodes.
    QCOMPARE(undone, 201);
    QCOMPARE(f.networkItems().size(), 49);
    // The 49 nodes whose commands were dropped are still unsaved work.
    QVERIFY(f.window.isDirty());
}

void TstCommands::droppedDeleteCommandDeletesItsItems()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(100, 100));
    Link *link = f.placeLink(QPointF(300, 100));
    QPointer<Connection> connection = f.drawConnection(node, link);
    QPointer<GridNode> watched = node;
    f.mouse.click(QPointF(100, 100));
    f.window.deleteComponents();
    // The deleted node and connection are out of the scene but still alive, held by the delete
    // command.
    QVERIFY(watched && connection);
    // Four commands so far; 201 more push the delete out of the history, and it takes its
    // items with it.
    f.window.ui().actionNew_Link->trigger();
    for (int i = 0; i < 200; ++i)
        f.mouse.click(QPointF(500, 400));
    // There are now 4 + 200 = 204 commands, so the first three are already dropped and the delete
    // is the oldest. The next click pushes it out.
    QVERIFY(watched && connection);
    f.mouse.click(QPointF(500, 400));
    QVERIFY(!watched);
    QVERIFY(!connection);
}

void TstCommands::clearNetworkDeletesOwnedItems()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    QPointer<GridNode> n1 = f.placeNode(QPointF(100, 100));
    QPointer<Link> l1 = f.placeLink(QPointF(300, 100));
    QPointer<Connection> c1 = f.drawConnection(n1, l1);
    f.mouse.click(QPointF(100, 100));
    f.window.deleteComponents(); // n1 and c1 now belong to the delete command
    QPointer<GridNode> n2 = f.placeNode(QPointF(300, 300));
    QPointer<Connection> c2 = f.drawConnection(l1, n2);
    f.window.editUndo();
    f.window.editUndo(); // c2 and n2 now belong to their creation commands
    QCOMPARE(f.networkItems().keys(), QList<int>{l1->id()});
    f.window.ui().actionNew_Connection->trigger();
    f.mouse.press(QPointF(300, 100));
    f.mouse.move(QPointF(200, 200)); // a loose connection as well

    // Each holder is emptied: the delete command, the undone creation commands, the scene and the
    // drawing in progress.
    f.window.clearNetwork();
    QVERIFY(!n1 && !l1 && !n2 && !c1 && !c2);
    QVERIFY(f.window.scene()->items().isEmpty());
    QVERIFY(!f.window.undoHistory().canUndo() && !f.window.undoHistory().canRedo());
    QVERIFY(f.window.selection().isEmpty());
    QVERIFY(!f.window.sceneEditor().drawingConnection());
    // The release after clearing must not add the abandoned connection back.
    f.mouse.release(QPointF(200, 200));
    QVERIFY(f.window.scene()->items().isEmpty());
}

void TstCommands::nodeProperties()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(100, 100));
    // The fractional 0.25 shows that undo restores the exact old double rather than a value passed
    // through the command's integer power.
    node->setPower(1.5e9 + 0.25);
    // quint32(2.9) truncates to 2, which is why the new power is 2.0.
    f.window.executeCommand(new ChangeNodeProperties(node, "Host A", quint32(2.9)));
    QCOMPARE(node->name(), QStringLiteral("Host A"));
    QCOMPARE(node->power(), 2.0);
    QVERIFY(f.window.isDirty());
    f.window.editUndo();
    QCOMPARE(node->name(), QStringLiteral("NewGridNode0"));
    QCOMPARE(node->power(), 1.5e9 + 0.25);
    f.window.editRedo();
    QCOMPARE(node->power(), 2.0);
}

void TstCommands::linkProperties()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Link *link = f.placeLink(QPointF(100, 100));
    link->setBandwidth(1.25e8);
    link->setLatency(5e-4);
    // 4000000000 lies above the int range, so the expected 4e9 holds only if the bandwidth is
    // never narrowed to int.
    f.window.executeCommand(new ChangeLinkProperties(link, "Backbone", 4000000000u, 1.5e-5));
    QCOMPARE(link->name(), QStringLiteral("Backbone"));
    QCOMPARE(link->bandwidth(), 4e9);
    QCOMPARE(link->latency(), 1.5e-5);
    f.window.editUndo();
    QCOMPARE(link->name(), QStringLiteral("NewLink0"));
    QCOMPARE(link->bandwidth(), 1.25e8);
    QCOMPARE(link->latency(), 5e-4);
}

// Regression: a new name changes the component's width and thus its anchor; the connections
// stayed at the old anchor, outside a narrower component, and deleting the component then
// left them behind, attached to a component no longer in the scene.
void TstCommands::renamedComponentKeepsItsConnections()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(200, 100));
    Link *link = f.placeLink(QPointF(200, 300));
    Connection *c = f.drawConnection(node, link);
    QVERIFY(c);
    // Forty W's widen the node and move its anchor, and the connection's start must follow it. The
    // same holds when the name n narrows the node again.
    f.window.executeCommand(new ChangeNodeProperties(node, QString(40, QLatin1Char('W')), 1));
    QCOMPARE(c->segments().first()->line().p1(), EditorFixture::anchorOf(node));
    f.window.executeCommand(new ChangeNodeProperties(node, "n", 1));
    QCOMPARE(c->segments().first()->line().p1(), EditorFixture::anchorOf(node));
    f.window.editUndo();
    QCOMPARE(c->segments().first()->line().p1(), EditorFixture::anchorOf(node));
    f.window.editRedo();
    // Clicking the anchor selects the node, and the delete must take the connection with it.
    f.mouse.click(EditorFixture::anchorOf(node));
    f.window.deleteComponents();
    QVERIFY(!c->scene());
}

void TstCommands::randomEditingKeepsOwnershipSound_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make each random run repeatable.
    for (quint32 seed : {1u, 7u, 42u, 2024u})
        QTest::addRow("seed %u", seed) << seed;
}

// Gestures, deletes, undos and redos in a random order. At every step each connection in the
// scene joins two components in the scene, and the selection holds only items of the scene;
// under a leak checker the run also shows that every item is deleted exactly once.
void TstCommands::randomEditingKeepsOwnershipSound()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    EditorFixture f;
    QVERIFY(f.isReady());
    // spot() picks one of 10 × 8 grid points, 45 apart across and 50 down, starting from (40, 40).
    const auto spot = [&random] { return QPointF(40 + random.bounded(10) * 45, 40 + random.bounded(8) * 50); };
    for (int step = 0; step < 120; ++step) {
        // Components are gathered afresh each step, since the previous step may have added or
        // removed some.
        ItemSet components = f.networkItems(GridNode::Type);
        components.insert(f.networkItems(Link::Type));
        // It yields null on an empty network; otherwise it picks a random node or link, possibly
        // the same one for both ends of a connection.
        const auto anyComponent = [&]() -> DesignerComponent * {
            return components.isEmpty() ? nullptr
                                        : DesignerComponent::fromItem(
                                              components.values().at(random.bounded(int(components.size()))));
        };
        // There are nine equally likely actions, taken even when there is nothing for them to act
        // on.
        switch (random.bounded(9)) {
        case 0: f.placeNode(spot()); break;
        case 1: f.placeLink(spot()); break;
        case 2:
            if (DesignerComponent *a = anyComponent())
                f.drawConnection(a, anyComponent());
            break;
        case 3: f.mouse.drag(spot(), spot()); break;
        case 4: f.window.ui().actionSelect_All->trigger(); break;
        case 5: f.window.deleteComponents(); break;
        case 6: f.window.editUndo(); break;
        case 7: f.window.editRedo(); break;
        case 8: f.mouse.click(spot()); break;
        }
        const ItemSet inScene = f.networkItems();
        for (DesignerItem *item : inScene) {
            // A connection whose end has left the scene would mean a component was removed without
            // its connections.
            if (auto *c = qgraphicsitem_cast<Connection *>(item)) {
                QVERIFY2(c->source() && c->source()->scene() == f.window.scene(), qPrintable(QString::number(step)));
                QVERIFY2(c->destination() && c->destination()->scene() == f.window.scene(),
                         qPrintable(QString::number(step)));
            }
        }
        // Every selected item must be the very object the scene holds under its id.
        for (DesignerItem *item : f.window.selection().items())
            QVERIFY2(inScene.value(item->id()) == item, qPrintable(QString::number(step)));
    }
}

QTEST_MAIN(TstCommands)
#include "tst_commands.moc"
