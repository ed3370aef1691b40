/*
 * Qt Test cases for the scene editor: placing grid nodes and links, drawing connections, context
 * menus on connection points, assigning ids and default names, and two SceneGeometry helpers. Each
 * test builds a fresh EditorFixture and acts on it through the window's actions, the fixture's
 * simulated mouse or key clicks. It then inspects the network's items, the selection's ids, the
 * dirty flag and the undo history's count. Data functions fill tables that the same-named test
 * reads row by row with QFETCH, and init resets settings before every test.
 */
#include <QAction>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QTest>

#include "editor/scenegeometry.h"
#include "editor/sceneeditor.h"
#include "editor/selection.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "settings/settingsstore.h"
#include "support/editorfixture.h"
#include "support/networkfile.h"
#include "support/testsettings.h"

class TstSceneEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before each test function, so defaults changed by one test, such as those
    // in placeComponent, do not reach the next.
    void init() { resetTestSettings(); }

    void placeComponent_data();
    void placeComponent();
    void doubleClickPlacesTwo();
    void otherButtonsPlaceNothing();
    void placementStaysOffNegativeCoordinates();
    void defaultNamesSkipTheNetworksNames();
    void drawConnection_data();
    void drawConnection();
    void pressOffComponentDrawsNothing();
    void drawingConsumesAnId();
    void escapeWhileDrawing();
    void modeChangeKeepsSelection();
    void contextMenu_data();
    void contextMenu();
    void addAndRemovePointFromMenu();
    void addPointJustBesideTheLine();
    void removePointAtSceneOriginComesBack();
    void hitTestSkipsMarkers();
    void clampToScene_data();
    void clampToScene();
};

void TstSceneEditor::placeComponent_data()
{
    // Each row gives the object name of the mode action to trigger, the type the placed item must
    // have, and the default name the first component of that type takes.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addRow("grid node") << "actionNew_Node" << int(GridNode::Type) << "NewGridNode0";
    QTest::addRow("link") << "actionNew_Link" << int(Link::Type) << "NewLink0";
}

// One left click in a placing mode must add exactly one component, centred on the click, and make
// it the only selection. It must also record one undo command, mark the window dirty and carry the
// default values set just before.
void TstSceneEditor::placeComponent()
{
    QFETCH(QString, mode);
    QFETCH(int, type);
    QFETCH(QString, name);
    // These defaults are set before the fixture is built so the new component can be compared with
    // them; a node takes the CPU power, a link the bandwidth and latency.
    setDefaultCPUPower(2.5e9);
    setDefaultBandwidth(1.25e8);
    setDefaultLatency(5e-4);
    EditorFixture f;
    QVERIFY(f.isReady());
    // findChild looks the action up by the row's object name, so the names in placeComponent_data
    // must match the window's action names exactly.
    f.window.findChild<QAction *>(mode)->trigger();
    f.mouse.click(QPointF(200, 150));

    const ItemSet items = f.networkItems();
    QCOMPARE(items.size(), 1);
    auto *component = DesignerComponent::fromItem(items.first());
    QCOMPARE(component->type(), type);
    QCOMPARE(component->name(), name);
    // The picture is centred on the click.
    QCOMPARE(EditorFixture::anchorOf(component), QPointF(200, 150));
    QCOMPARE(f.selectedIds(), QList<int>{component->id()});
    QVERIFY(component->isSelected());
    QVERIFY(f.window.isDirty());
    QCOMPARE(f.window.undoHistory().undoCount(), 1);
    // qgraphicsitem_cast yields null for an item that is not a GridNode, so the else branch
    // handles the link row.
    if (auto *node = qgraphicsitem_cast<GridNode *>(component)) {
        QCOMPARE(node->power(), 2.5e9);
    } else {
        auto *link = qgraphicsitem_cast<Link *>(component);
        QCOMPARE(link->bandwidth(), 1.25e8);
        QCOMPARE(link->latency(), 5e-4);
    }
}

// A double click delivers a second press at the same spot, and in node mode each press places a
// node. The result is two nodes at one position, named 0 then 1, with only the second one
// selected.
void TstSceneEditor::doubleClickPlacesTwo()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    f.window.ui().actionNew_Node->trigger();
    f.mouse.doubleClick(QPointF(200, 150));
    const ItemSet nodes = f.networkItems(GridNode::Type);
    QCOMPARE(nodes.size(), 2);
    auto *first = static_cast<GridNode *>(nodes.first());
    auto *second = static_cast<GridNode *>(nodes.last());
    QCOMPARE(first->name(), QStringLiteral("NewGridNode0"));
    QCOMPARE(second->name(), QStringLiteral("NewGridNode1"));
    QCOMPARE(first->pos(), second->pos());
    QCOMPARE(f.selectedIds(), QList<int>{second->id()});
}

// In link mode, right and middle clicks and a right-button press, move and release must place
// nothing and leave the window clean.
void TstSceneEditor::otherButtonsPlaceNothing()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    f.window.ui().actionNew_Link->trigger();
    f.mouse.click(QPointF(200, 150), Qt::RightButton);
    f.mouse.click(QPointF(200, 150), Qt::MiddleButton);
    f.mouse.press(QPointF(200, 150), Qt::RightButton);
    f.mouse.release(QPointF(220, 170), Qt::RightButton);
    QVERIFY(f.networkItems().isEmpty());
    QVERIFY(!f.window.isDirty());
}

// For a click at (5, 5) the node's position is expected at (0, 0), so placement does not let the
// position go below zero on either axis.
void TstSceneEditor::placementStaysOffNegativeCoordinates()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(5, 5));
    QVERIFY(node);
    QCOMPARE(node->pos(), QPointF(0, 0));
}

// Default names belong to the network: a new network counts from 0 again, and a new
// component never takes a name the network has (two components of one name would join every
// connection of the second to the first once saved and opened again).
void TstSceneEditor::defaultNamesSkipTheNetworksNames()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    // The three links take NewLink0 to NewLink2; after clearNetwork empties the scene, the next
    // link starts from NewLink0 again.
    for (int i = 0; i < 3; ++i)
        QVERIFY(f.placeLink(QPointF(100 + 60 * i, 100)));
    f.window.clearNetwork();
    QVERIFY(f.networkItems().isEmpty());
    Link *link = f.placeLink(QPointF(100, 100));
    QVERIFY(link);
    QCOMPARE(link->name(), QStringLiteral("NewLink0"));

    f.window.markSaved(); // no question about the link before the next network
    QTemporaryDir folder;
    // The opened network already holds NewGridNode0, NewGridNode2 and NewLink0. Counting from 0
    // and skipping taken names gives nodes 1, then 3 (2 is taken), then 4, and link 1 (0 is
    // taken).
    QVERIFY(openNetwork(f.window, folder,
                        networkDocument({{"GridNode", "NewGridNode0", {100, 100}}, {"GridNode", "NewGridNode2", {200, 100}},
                                         {"Link", "NewLink0", {100, 300}}})));
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << f.placeNode(QPointF(300 + 80 * i, 300))->name();
    names << f.placeLink(QPointF(300, 500))->name();
    QCOMPARE(names, (QStringList{"NewGridNode1", "NewGridNode3", "NewGridNode4", "NewLink1"}));
}

// Components: node n1 at (100, 100), n2 at (300, 100), links l1 at (100, 300), l2 at (300, 300)
// and the connection l2-n2 whose middle is at (300, 200).
void TstSceneEditor::drawConnection_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("accepted");
    // Accepted rows join a node to a link or two different links. Refused rows are node to node, a
    // link to itself, ending on empty space, or ending on an existing connection.
    QTest::addRow("node to link") << "n1" << "l1" << true;
    QTest::addRow("link to node") << "l1" << "n1" << true;
    QTest::addRow("link to link") << "l1" << "l2" << true;
    QTest::addRow("node to node") << "n1" << "n2" << false;
    QTest::addRow("link to itself") << "l1" << "l1" << false;
    QTest::addRow("node to empty space") << "n1" << "empty" << false;
    QTest::addRow("link to a connection") << "l1" << "connection" << false;
}

void TstSceneEditor::drawConnection()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, accepted);
    EditorFixture f;
    QVERIFY(f.isReady());
    QMap<QString, DesignerComponent *> components;
    components["n1"] = f.placeNode(QPointF(100, 100));
    components["n2"] = f.placeNode(QPointF(300, 100));
    components["l1"] = f.placeLink(QPointF(100, 300));
    components["l2"] = f.placeLink(QPointF(300, 300));
    // The connection l2-n2 gives the "connection" row a target at its middle, (300, 200), and is
    // why a refused drawing still leaves one connection.
    QVERIFY(f.drawConnection(components["l2"], components["n2"]));
    const QMap<QString, QPointF> spots{{"empty", QPointF(200, 200)}, {"connection", QPointF(300, 200)}};

    // The count is read after the setup commands, so only the drawing under test can add to it.
    const int commands = f.window.undoHistory().undoCount();
    f.window.ui().actionNew_Connection->trigger();
    const QPointF start = EditorFixture::anchorOf(components[from]);
    // "empty" and "connection" are fixed spots from the map; every other target is the named
    // component's anchor.
    const QPointF end = spots.contains(to) ? spots[to] : EditorFixture::anchorOf(components[to]);
    f.mouse.press(start);
    // A press on a component followed by movement starts a drawing; the check comes halfway,
    // before the pointer reaches the target.
    f.mouse.move((start + end) / 2);
    QVERIFY(f.window.sceneEditor().drawingConnection());
    f.mouse.move(end);
    f.mouse.release(end);

    // Release ends the drawing whether or not the connection is kept.
    QVERIFY(!f.window.sceneEditor().drawingConnection());
    const ItemSet connections = f.networkItems(Connection::Type);
    // A refused drawing leaves only the setup connection and adds no undo command; an accepted one
    // adds exactly one of each.
    QCOMPARE(connections.size(), accepted ? 2 : 1);
    QCOMPARE(f.window.undoHistory().undoCount(), commands + (accepted ? 1 : 0));
    if (accepted) {
        auto *made = static_cast<Connection *>(connections.last());
        QCOMPARE(made->source(), components[from]);
        QCOMPARE(made->destination(), components[to]);
        // A new connection is one straight segment between the two anchors, for example (100, 100)
        // to (100, 300) for the "node to link" row.
        QCOMPARE(made->segments().size(), 1);
        QCOMPARE(made->segments().first()->line(), QLineF(start, end));
        QCOMPARE(f.selectedIds(), QList<int>{made->id()});
    }
}

// A press on empty space in connection mode starts nothing, even when the release lands on a link.
// The single undo command is the link's own placement.
void TstSceneEditor::pressOffComponentDrawsNothing()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Link *link = f.placeLink(QPointF(300, 100));
    f.window.ui().actionNew_Connection->trigger();
    f.mouse.press(QPointF(100, 100));
    f.mouse.move(QPointF(200, 100));
    QVERIFY(!f.window.sceneEditor().drawingConnection());
    f.mouse.release(EditorFixture::anchorOf(link));
    QVERIFY(f.networkItems(Connection::Type).isEmpty());
    QCOMPARE(f.window.undoHistory().undoCount(), 1);
}

void TstSceneEditor::drawingConsumesAnId()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *n1 = f.placeNode(QPointF(100, 100));
    GridNode *n2 = f.placeNode(QPointF(300, 100));
    Link *l1 = f.placeLink(QPointF(200, 300));
    // Placement takes consecutive ids: if n1 is 0, then n2 is 1 and l1 is 2.
    QCOMPARE(l1->id(), n1->id() + 2);
    QVERIFY(!f.drawConnection(n1, n2)); // refused, yet its loose connection took an id
    Connection *made = f.drawConnection(n1, l1);
    QVERIFY(made);
    // Continuing the example, the refused drawing and this accepted one leave the connection at 5,
    // and the next node placed takes 6.
    QCOMPARE(made->id(), l1->id() + 3);
    QCOMPARE(f.placeNode(QPointF(400, 300))->id(), made->id() + 1);
}

// Escape during a drawing removes the loose connection and ends the drawing. The undo count stays
// at 2, the node's and the link's placements.
void TstSceneEditor::escapeWhileDrawing()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(100, 100));
    Link *link = f.placeLink(QPointF(300, 100));
    f.window.ui().actionNew_Connection->trigger();
    f.mouse.press(EditorFixture::anchorOf(node));
    f.mouse.move(QPointF(200, 150));
    // While the pointer moves, the connection being drawn is already a network item of type
    // Connection.
    QCOMPARE(f.networkItems(Connection::Type).size(), 1);
    QTest::keyClick(f.window.ui().graphicsView, Qt::Key_Escape);
    QVERIFY(!f.window.sceneEditor().drawingConnection());
    QVERIFY(f.networkItems(Connection::Type).isEmpty());
    // The rest of the gesture finds nothing to finish.
    f.mouse.move(EditorFixture::anchorOf(link));
    f.mouse.release(EditorFixture::anchorOf(link));
    QVERIFY(f.networkItems(Connection::Type).isEmpty());
    QCOMPARE(f.window.undoHistory().undoCount(), 2);
}

// Switching from connection mode to link mode keeps the selected node selected, and the editor
// ends in LinkMode.
void TstSceneEditor::modeChangeKeepsSelection()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(100, 100));
    f.window.ui().actionNew_Connection->trigger();
    f.window.ui().actionNew_Link->trigger();
    QCOMPARE(f.selectedIds(), QList<int>{node->id()});
    QCOMPARE(f.window.sceneEditor().editMode(), SceneEditor::LinkMode);
}

// Node n at (100, 100), link l at (300, 100), joined by a straight connection along y = 100;
// with "point", the connection has an intermediate point at (200, 100).
void TstSceneEditor::contextMenu_data()
{
    // setup is "none", "point" (adds a point at (200, 100)) or "all" (Select All). at is where the
    // right click lands, actions the menu's action names in order, and selected the
    // space-separated keys of the items selected afterwards.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("selected");
    // Right-clicking an unselected component makes it the selection.
    QTest::addRow("unselected component") << "none" << QPointF(100, 100)
                                          << QStringList{"actionDelete_Components", "action_Properties"} << "n";
    QTest::addRow("connection away from points") << "point" << QPointF(235, 100)
                                                 << QStringList{"actionAdd_Point", "actionDelete_Components"} << "c";
    // (203, 101) is close enough to the point at (200, 100) to offer Remove Point; at (235, 100)
    // only Add Point appears.
    QTest::addRow("connection near a point") << "point" << QPointF(203, 101)
                                             << QStringList{"actionRemove_Point", "actionDelete_Components"} << "c";
    // Right-clicking one item of a larger selection keeps the whole selection and offers only
    // Delete.
    QTest::addRow("one item of several selected") << "all" << QPointF(300, 100)
                                                  << QStringList{"actionDelete_Components"} << "n l c";
    // On empty space the menu has no actions and the selection stays as it was.
    QTest::addRow("empty space") << "all" << QPointF(400, 400) << QStringList() << "n l c";
}

void TstSceneEditor::contextMenu()
{
    QFETCH(QString, setup);
    QFETCH(QPointF, at);
    QFETCH(QStringList, actions);
    QFETCH(QString, selected);
    EditorFixture f;
    QVERIFY(f.isReady());
    QMap<QString, DesignerItem *> items;
    items["n"] = f.placeNode(QPointF(100, 100));
    items["l"] = f.placeLink(QPointF(300, 100));
    auto *connection = f.drawConnection(static_cast<DesignerComponent *>(items["n"]),
                                        static_cast<DesignerComponent *>(items["l"]));
    items["c"] = connection;
    QVERIFY(connection);
    if (setup == "point")
        QCOMPARE(f.rightClick(QPointF(200, 100), "actionAdd_Point").size(), 2);
    f.mouse.click(QPointF(450, 450)); // nothing selected
    if (setup == "all")
        f.window.ui().actionSelect_All->trigger();

    QCOMPARE(f.rightClick(at), actions);
    QList<int> expected;
    // The keys in selected are turned into ids and sorted, so the test expects selectedIds in
    // ascending id order.
    for (const QString &name : selected.split(' '))
        expected << items[name]->id();
    std::sort(expected.begin(), expected.end());
    QCOMPARE(f.selectedIds(), expected);
}

// A point added from the menu at (180, 100) starts out selected, and undo and redo remove and
// restore it.
void TstSceneEditor::addAndRemovePointFromMenu()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Connection *c = f.drawConnection(f.placeNode(QPointF(100, 100)), f.placeLink(QPointF(300, 100)));
    QVERIFY(c);
    f.rightClick(QPointF(180, 100), "actionAdd_Point");
    QCOMPARE(c->points(), QList<QPointF>{QPointF(180, 100)});
    QCOMPARE(c->selectedPoints(), QList<QPointF>{QPointF(180, 100)});
    f.window.editUndo();
    QVERIFY(c->points().isEmpty());
    f.window.editRedo();
    QCOMPARE(c->points(), QList<QPointF>{QPointF(180, 100)});

    // (182, 102) is near enough to the point to offer Remove Point. Removing it merges the two
    // segments back into one straight line from n's anchor to l's.
    f.rightClick(QPointF(182, 102), "actionRemove_Point");
    QVERIFY(c->points().isEmpty());
    QCOMPARE(c->segments().first()->line(), QLineF(QPointF(100, 100), QPointF(300, 100)));
    f.window.editUndo();
    QCOMPARE(c->points(), QList<QPointF>{QPointF(180, 100)});
    // Undo splits the line again into two segments that meet at the restored point.
    QCOMPARE(c->segments().size(), 2);
}

// Regression: the menu opens within two units of the line, but the line itself is one unit
// wide; "Add Point" there used to record a command that added nothing.
void TstSceneEditor::addPointJustBesideTheLine()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Connection *c = f.drawConnection(f.placeNode(QPointF(100, 100)), f.placeLink(QPointF(300, 100)));
    QVERIFY(c);
    // The click is two units below the line, yet Add Point comes first in the menu and the point
    // lands on the line at (220, 100).
    QCOMPARE(f.rightClick(QPointF(220, 102), "actionAdd_Point").first(), QStringLiteral("actionAdd_Point"));
    QCOMPARE(c->points(), QList<QPointF>{QPointF(220, 100)});
    f.window.editUndo();
    QVERIFY(c->points().isEmpty());
}

// Regression: (0, 0) means "no final position" to addPoint, so undoing the removal of a point
// at the scene origin used to put it back in the middle of the merged segment.
void TstSceneEditor::removePointAtSceneOriginComesBack()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Connection *c = f.drawConnection(f.placeNode(QPointF(100, 100)), f.placeLink(QPointF(300, 100)));
    QVERIFY(c);
    f.rightClick(QPointF(200, 100), "actionAdd_Point");
    // Dragged past the corner, the point stops at the origin.
    f.mouse.drag(QPointF(200, 100), QPointF(-50, -80));
    QCOMPARE(c->points(), QList<QPointF>{QPointF(0, 0)});
    // (1, 1) is near enough to the point at the origin to offer Remove Point.
    f.rightClick(QPointF(1, 1), "actionRemove_Point");
    QVERIFY(c->points().isEmpty());
    f.window.editUndo();
    // Undo must put the point back exactly at (0, 0).
    QCOMPARE(c->points(), QList<QPointF>{QPointF(0, 0)});
}

// Runs on a bare QGraphicsScene, without the editor window, to test SceneGeometry::itemAt on its
// own.
void TstSceneEditor::hitTestSkipsMarkers()
{
    QGraphicsScene scene;
    auto *node = new GridNode(&scene, 7);
    node->setPos(100, 100);
    auto *cover = scene.addRect(QRectF(90, 90, 80, 80));
    // A Z value of 20000 puts the rectangle above the node at (120, 120).
    cover->setZValue(20000);
    QGraphicsItem *hit = nullptr;
    // A plain rectangle above the node hides it ...
    QCOMPARE(SceneGeometry::itemAt(&scene, QPointF(120, 120), false, &hit), nullptr);
    QCOMPARE(hit, cover);
    // ... a selection marker does not.
    cover->setData(DesignerItem::MarkerDataKey, true);
    QCOMPARE(SceneGeometry::itemAt(&scene, QPointF(120, 120), false, &hit), node);
    QVERIFY(hit != cover);
    QCOMPARE(SceneGeometry::itemAt(&scene, QPointF(120, 120), true), node);
    // Where nothing lies, the result and the reported hit are both null.
    QCOMPARE(SceneGeometry::itemAt(&scene, QPointF(600, 600), false, &hit), nullptr);
    QCOMPARE(hit, nullptr);
}

void TstSceneEditor::clampToScene_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QPointF>("clamped");
    // Points inside the rectangle, including fractions, come back unchanged; each coordinate
    // outside is clamped on its own axis, so (-3, -0.5) becomes (0, 0) and (1200, 1000.5) becomes
    // (1000, 1000).
    QTest::addRow("inside") << QPointF(10.5, 999) << QPointF(10.5, 999);
    QTest::addRow("above and left") << QPointF(-3, -0.5) << QPointF(0, 0);
    QTest::addRow("below and right") << QPointF(1200, 1000.5) << QPointF(1000, 1000);
}

void TstSceneEditor::clampToScene()
{
    QFETCH(QPointF, pos);
    QFETCH(QPointF, clamped);
    // The scene rectangle runs from 0 to 1000 on both axes, so 1000 itself still counts as inside.
    QGraphicsScene scene(0, 0, 1000, 1000);
    QCOMPARE(SceneGeometry::clampToScene(&scene, pos), clamped);
}

// QTEST_MAIN supplies main and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstSceneEditor)
#include "tst_sceneeditor.moc"
