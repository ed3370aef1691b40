/*
 * Qt Test cases for selecting and dragging. They cover rubber bands, plain and Ctrl clicks on
 * components, empty space and connection points, Select All, and drags that move components or
 * points. A drag moves copies that follow the pointer while the originals stay put; release
 * commits one undoable command, and Escape or a right click drops the copies. The Network helper
 * builds one small layout through the fixture's mouse and turns short names into sorted ids for
 * comparing with selectedIds.
 */
#include <QAction>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QTest>

#include "editor/sceneeditor.h"
#include "editor/selection.h"
#include "editor/selectiondragger.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "support/editorfixture.h"
#include "support/testsettings.h"

// A small network built with the mouse: node n1 at (100, 100), link l1 at (300, 100) and node
// n2 at (300, 300), joined by c1 (n1 to l1, straight along y = 100) and c2 (l1 to n2, straight
// along x = 300).
class Network
{
public:
    // Any refused drawing leaves c1 or c2 null; isComplete reports that, and also an unexpected
    // selection.
    explicit Network(EditorFixture &f)
        : f(f)
    {
        n1 = f.placeNode(QPointF(100, 100));
        l1 = f.placeLink(QPointF(300, 100));
        n2 = f.placeNode(QPointF(300, 300));
        c1 = f.drawConnection(n1, l1);
        c2 = f.drawConnection(l1, n2);
        f.mouse.click(QPointF(600, 450)); // empty space: nothing selected
    }

    // Tests check this before using the members, since a null member would be dereferenced later.
    bool isComplete() const { return n1 && l1 && n2 && c1 && c2 && f.window.selection().isEmpty(); }

    // Gives c2 intermediate points through its context menu; they end up selected.
    void addPoints(const QList<QPointF> &at)
    {
        // Each right click both opens the menu at p and triggers Add Point there.
        for (const QPointF &p : at)
            f.rightClick(p, QStringLiteral("actionAdd_Point"));
    }

    DesignerItem *byName(const QString &name) const
    {
        const QMap<QString, DesignerItem *> items{{"n1", n1}, {"l1", l1}, {"n2", n2}, {"c1", c1}, {"c2", c2}};
        return items.value(name);
    }

    // Empty parts are skipped, so an empty string gives an empty list, as the "over nothing" row
    // expects. The ids are sorted to match the order selectedIds is compared in.
    QList<int> ids(const QString &names) const
    {
        QList<int> result;
        for (const QString &name : names.split(' ', Qt::SkipEmptyParts))
            result << byName(name)->id();
        std::sort(result.begin(), result.end());
        return result;
    }

    // A reference to the test's fixture; the Network must not outlive it.
    EditorFixture &f;
    GridNode *n1 = nullptr;
    Link *l1 = nullptr;
    GridNode *n2 = nullptr;
    Connection *c1 = nullptr;
    Connection *c2 = nullptr;
};

class TstSelectionDragger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }

    void rubberBand_data();
    void rubberBand();
    void clickOnEmptySpace_data();
    void clickOnEmptySpace();
    void ctrlClickTogglesComponents();
    void clickOnSelectedComponentKeepsSelection();
    void clicksOnConnectionPoints();
    void selectAll();
    void dragNodeConnectionFollows();
    void dragOneSelectedPoint();
    void rubberBandPointsStayWhenDraggedByComponent();
    void bendStraightConnection();
    void dragEndedBeforeRelease_data();
    void dragEndedBeforeRelease();
    void dragStopsAtSceneBorder();
    void clickWithoutMoveRecordsNothing();
};

void TstSelectionDragger::rubberBand_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QString>("selected");
    // From (50, 50) to (350, 180): n1, l1 and all of c1 lie inside, and c2 only in part (it runs
    // down x = 300 to y = 300), yet c2 is selected.
    QTest::addRow("down and right") << QPointF(50, 50) << QPointF(350, 180) << "n1 l1 c1 c2";
    QTest::addRow("up and left") << QPointF(350, 180) << QPointF(50, 50) << "n1 l1 c1 c2";
    // A band dragged up and right still gives the same rectangle: it takes n1 and the first 40
    // units of c1.
    QTest::addRow("up and right") << QPointF(20, 170) << QPointF(140, 60) << "n1 c1";
    // A band around c2's middle, (300, 200), takes only c2, with no component in it.
    QTest::addRow("over one connection only") << QPointF(280, 180) << QPointF(320, 220) << "c2";
    QTest::addRow("over nothing") << QPointF(400, 150) << QPointF(500, 250) << "";
}

void TstSelectionDragger::rubberBand()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QString, selected);
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    // The press lands on empty space, so moving draws a band instead of dragging.
    f.mouse.press(from);
    f.mouse.move((from + to) / 2);
    f.mouse.move(to);
    QGraphicsRectItem *band = f.window.selectionDragger().rubberBand();
    QVERIFY(band);
    // The band's rectangle is normalized, so any drag direction gives the same rectangle.
    QCOMPARE(band->rect(), QRectF(from, to).normalized());
    f.mouse.release(to);
    QVERIFY(!f.window.selectionDragger().rubberBand());
    QCOMPARE(f.selectedIds(), net.ids(selected));
    // Each item's own selected flag must agree with the selection's ids.
    for (DesignerItem *item : f.networkItems())
        QCOMPARE(item->isSelected(), f.selectedIds().contains(item->id()));
}

void TstSelectionDragger::clickOnEmptySpace_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("kept");
    QTest::addRow("plain") << Qt::KeyboardModifiers(Qt::NoModifier) << false;
    QTest::addRow("with Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
}

// After Select All, a plain click on empty space clears the selection, while a Ctrl click leaves
// it whole.
void TstSelectionDragger::clickOnEmptySpace()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, kept);
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    f.window.ui().actionSelect_All->trigger();
    f.mouse.click(QPointF(500, 400), Qt::LeftButton, modifiers);
    QCOMPARE(f.selectedIds(), kept ? net.ids("n1 l1 n2 c1 c2") : QList<int>());
    QCOMPARE(net.n1->isSelected(), kept);
}

// Ctrl clicks add n1, add l1, then take n1 out again; a plain click on n2 replaces the whole
// selection.
void TstSelectionDragger::ctrlClickTogglesComponents()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    f.mouse.click(QPointF(100, 100), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f.selectedIds(), net.ids("n1"));
    f.mouse.click(QPointF(300, 100), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f.selectedIds(), net.ids("n1 l1"));
    f.mouse.click(QPointF(100, 100), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f.selectedIds(), net.ids("l1"));
    QVERIFY(!net.n1->isSelected());
    QVERIFY(net.l1->isSelected());
    f.mouse.click(QPointF(300, 300));
    QCOMPARE(f.selectedIds(), net.ids("n2"));
    QVERIFY(!net.l1->isSelected());
}

// A plain click on a component that is already selected keeps the other selected items.
void TstSelectionDragger::clickOnSelectedComponentKeepsSelection()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    f.mouse.click(QPointF(100, 100));
    f.mouse.click(QPointF(300, 100), Qt::LeftButton, Qt::ControlModifier);
    f.mouse.click(QPointF(100, 100));
    QCOMPARE(f.selectedIds(), net.ids("n1 l1"));
    // ... so that all of it is dragged together.
    const QPointF n1At = net.n1->pos(), l1At = net.l1->pos();
    f.mouse.drag(QPointF(100, 100), QPointF(130, 150));
    QCOMPARE(net.n1->pos(), n1At + QPointF(30, 50));
    QCOMPARE(net.l1->pos(), l1At + QPointF(30, 50));
}

void TstSelectionDragger::clicksOnConnectionPoints()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    // Two points on c2 at thirds of its length from (300, 100) to (300, 300).
    const QPointF p1(300, 160), p2(300, 240);
    net.addPoints({p1, p2});
    f.mouse.click(QPointF(500, 400));
    QVERIFY(f.window.selection().isEmpty());
    Connection *c2 = net.c2;

    // A point of an unselected connection: the connection with just that point.
    f.mouse.click(p1);
    QCOMPARE(f.selectedIds(), net.ids("c2"));
    QCOMPARE(c2->selectedPoints(), QList<QPointF>{p1});
    // Ctrl adds and removes single points; the last one takes the connection with it.
    f.mouse.click(p2 + QPointF(2, 2), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(c2->selectedPoints().size(), 2);
    f.mouse.click(p1, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(c2->selectedPoints(), QList<QPointF>{p2});
    f.mouse.click(p2, Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(f.window.selection().isEmpty());
    QVERIFY(!c2->isSelected());
    // Elsewhere on the line: the whole connection, every point.
    f.mouse.click(QPointF(300, 200));
    QCOMPARE(f.selectedIds(), net.ids("c2"));
    QCOMPARE(c2->selectedPoints().size(), 2);
    // A selected point of the selected connection: everything stays, ready to be dragged.
    f.mouse.click(p2);
    QCOMPARE(c2->selectedPoints().size(), 2);
    // Ctrl on the line with points selected takes the connection out.
    f.mouse.click(QPointF(300, 200), Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(f.window.selection().isEmpty());
    QVERIFY(!c2->isSelected());
    // With other items selected too, a plain click on an unselected point keeps only it.
    f.mouse.click(p2);
    f.mouse.click(QPointF(100, 100), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(f.selectedIds(), net.ids("n1 c2"));
    f.mouse.click(p1);
    QCOMPARE(f.selectedIds(), net.ids("c2"));
    QCOMPARE(c2->selectedPoints(), QList<QPointF>{p1});
    QVERIFY(!net.n1->isSelected());
}

void TstSelectionDragger::selectAll()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    f.window.ui().actionSelect_All->trigger();
    QVERIFY(f.window.selection().isEmpty());
    Network net(f);
    QVERIFY(net.isComplete());
    net.addPoints({QPointF(300, 160), QPointF(300, 240)});
    f.mouse.click(QPointF(500, 400));
    f.window.ui().actionSelect_All->trigger();
    QCOMPARE(f.selectedIds(), net.ids("n1 l1 n2 c1 c2"));
    QCOMPARE(net.c2->selectedPoints().size(), 2);
}

// Pressing on n1 and moving to (150, 180) moves a copy of n1, not n1 itself. On release the move
// is committed as one command, the connection follows, and undo and redo move it back and forth.
void TstSelectionDragger::dragNodeConnectionFollows()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    const QPointF n1At = net.n1->pos();
    const QPointF l1At = net.l1->pos();
    const QLineF c1Line = net.c1->segments().first()->line();
    const int commands = f.window.undoHistory().undoCount();

    f.mouse.press(QPointF(100, 100));
    f.mouse.move(QPointF(110, 120));
    f.mouse.move(QPointF(130, 160));
    f.mouse.move(QPointF(150, 180));
    // The node stays put; its copy follows the pointer with a copy of the connection.
    const ItemSet &copies = f.window.selectionDragger().dragCopies();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(net.n1->pos(), n1At);
    QCOMPARE(copies.first()->id(), net.n1->id());
    // The copy carries n1's id and sits at n1's position plus the pointer's travel: (150, 180) -
    // (100, 100) = (50, 80).
    QCOMPARE(copies.first()->pos(), n1At + QPointF(50, 80));
    f.mouse.release(QPointF(150, 180));

    QVERIFY(copies.isEmpty());
    QCOMPARE(f.window.undoHistory().undoCount(), commands + 1);
    QCOMPARE(net.n1->pos(), n1At + QPointF(50, 80));
    QCOMPARE(net.l1->pos(), l1At);
    // c1 now starts at n1's new anchor, (100, 100) + (50, 80) = (150, 180), and still ends at l1.
    QCOMPARE(net.c1->segments().first()->line(), QLineF(QPointF(150, 180), c1Line.p2()));
    QCOMPARE(f.networkItems().size(), 5); // no copy left behind
    f.window.editUndo();
    QCOMPARE(net.n1->pos(), n1At);
    QCOMPARE(net.c1->segments().first()->line(), c1Line);
    f.window.editRedo();
    QCOMPARE(net.n1->pos(), n1At + QPointF(50, 80));
}

void TstSelectionDragger::dragOneSelectedPoint()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    const QPointF p1(300, 160), p2(300, 240);
    net.addPoints({p1, p2});
    // Clicking p2 selects c2 with p2; a plain click on the unselected p1 then keeps only p1
    // selected.
    f.mouse.click(p2); // the connection with p2
    f.mouse.click(p1); // then only p1
    const QPointF l1At = net.l1->pos(), n2At = net.n2->pos();

    // Only the selected point moves, by (40, -10); p2, l1 and n2 stay where they were, and the
    // moved point stays selected.
    f.mouse.drag(p1, p1 + QPointF(40, -10));
    QCOMPARE(net.c2->points(), (QList<QPointF>{p1 + QPointF(40, -10), p2}));
    QCOMPARE(net.l1->pos(), l1At);
    QCOMPARE(net.n2->pos(), n2At);
    QCOMPARE(net.c2->selectedPoints(), QList<QPointF>{p1 + QPointF(40, -10)});

    f.mouse.click(QPointF(500, 400)); // deselect before undoing
    f.window.editUndo();
    QCOMPARE(net.c2->points(), (QList<QPointF>{p1, p2}));
    // Undo brings back the selection the drag had, c2 with only p1, even though the selection was
    // cleared before.
    QCOMPARE(f.selectedIds(), net.ids("c2"));
    QCOMPARE(net.c2->selectedPoints(), QList<QPointF>{p1});
}

void TstSelectionDragger::rubberBandPointsStayWhenDraggedByComponent()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    const QPointF p(400, 200);
    // The point added at (300, 200) is dragged to (400, 200), so c2 runs from l1 out to the right
    // and back to n2.
    net.addPoints({QPointF(300, 200)});
    f.mouse.drag(QPointF(300, 200), p); // bend c2 out to the right
    QCOMPARE(net.c2->points(), QList<QPointF>{p});
    f.mouse.click(QPointF(600, 450));

    // The band takes n2 and c2's end, not its point.
    f.mouse.drag(QPointF(250, 260), QPointF(350, 350));
    QCOMPARE(f.selectedIds(), net.ids("n2 c2"));
    // This allows either no selected point at all or only points other than p.
    QVERIFY(net.c2->selectedPoints().isEmpty() || !net.c2->isPointSelected(p));
    const QPointF n2At = net.n2->pos();
    // Dragging n2 by (-50, 20) moves n2 and the end of c2's last segment; the bend point stays at
    // p.
    f.mouse.drag(QPointF(300, 300), QPointF(250, 320));
    QCOMPARE(net.n2->pos(), n2At + QPointF(-50, 20));
    QCOMPARE(net.c2->points(), QList<QPointF>{p});
    // The last segment ends at n2's new anchor, (300, 300) + (-50, 20) = (250, 320).
    QCOMPARE(net.c2->segments().last()->line().p2(), QPointF(250, 320));
}

void TstSelectionDragger::bendStraightConnection()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    f.mouse.click(QPointF(200, 100)); // c1, with its marker in the middle
    QCOMPARE(f.selectedIds(), net.ids("c1"));
    QVERIFY(net.c1->markerContains(QPointF(200, 100)));
    const int commands = f.window.undoHistory().undoCount();

    // Dragging the marker of a straight connection makes a copy with one point under the pointer,
    // while c1 itself stays straight until release.
    f.mouse.press(QPointF(200, 100));
    f.mouse.move(QPointF(200, 80));
    f.mouse.move(QPointF(210, 60));
    f.mouse.move(QPointF(220, 40));
    const ItemSet &copies = f.window.selectionDragger().dragCopies();
    QCOMPARE(copies.size(), 1);
    auto *copy = static_cast<Connection *>(copies.first());
    QCOMPARE(copy->points(), QList<QPointF>{QPointF(220, 40)});
    QVERIFY(net.c1->points().isEmpty());
    f.mouse.release(QPointF(220, 40));

    QCOMPARE(f.window.undoHistory().undoCount(), commands + 1);
    // Release gives c1 that point, selected, as one command.
    QCOMPARE(net.c1->points(), QList<QPointF>{QPointF(220, 40)});
    QCOMPARE(net.c1->selectedPoints(), QList<QPointF>{QPointF(220, 40)});
    QCOMPARE(f.selectedIds(), net.ids("c1"));
    // Only c1 and c2 remain, so the drag copy of c1 is gone.
    QCOMPARE(f.networkItems(Connection::Type).size(), 2);
    f.window.editUndo();
    QVERIFY(net.c1->points().isEmpty());
}

void TstSelectionDragger::dragEndedBeforeRelease_data()
{
    // true ends the drag with Escape; false ends it with a right-button press and release.
    QTest::addColumn<bool>("escape");
    QTest::addRow("Escape") << true;
    QTest::addRow("right button clicked") << false;
}

void TstSelectionDragger::dragEndedBeforeRelease()
{
    QFETCH(bool, escape);
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    const QPointF n1At = net.n1->pos();
    const int commands = f.window.undoHistory().undoCount();
    f.mouse.press(QPointF(100, 100));
    f.mouse.move(QPointF(120, 120));
    f.mouse.move(QPointF(140, 140));
    // The drag is under way once the press on n1 has been followed by moves.
    QVERIFY(f.window.selectionDragger().isDragging());
    if (escape) {
        QTest::keyClick(f.window.ui().graphicsView, Qt::Key_Escape);
    } else {
        f.mouse.press(QPointF(140, 140), Qt::RightButton);
        f.mouse.release(QPointF(140, 140), Qt::RightButton);
    }
    QVERIFY(!f.window.selectionDragger().isDragging());
    // Ending the drag drops its copies, so the network still holds its five items.
    QCOMPARE(f.networkItems().size(), 5);
    // The later move and left release find no drag, so n1 stays put and no command is recorded.
    f.mouse.move(QPointF(160, 160));
    f.mouse.release(QPointF(160, 160));
    QCOMPARE(net.n1->pos(), n1At);
    QCOMPARE(f.window.undoHistory().undoCount(), commands);
}

void TstSelectionDragger::dragStopsAtSceneBorder()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    // Pressing on n2 and moving to (-200, -100) would move it by (-500, -400), to anchor (-200,
    // -100).
    f.mouse.press(QPointF(300, 300));
    f.mouse.move(QPointF(200, 200));
    f.mouse.move(QPointF(-100, -50));
    f.mouse.move(QPointF(-200, -100));
    auto *copy = static_cast<DesignerComponent *>(f.window.selectionDragger().dragCopies().first());
    // Instead the copy's anchor stops at (0, 0) on both axes, and the release commits that clamped
    // position.
    QCOMPARE(EditorFixture::anchorOf(copy), QPointF(0, 0));
    f.mouse.release(QPointF(-200, -100));
    QCOMPARE(EditorFixture::anchorOf(net.n2), QPointF(0, 0));
}

void TstSelectionDragger::clickWithoutMoveRecordsNothing()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    Network net(f);
    QVERIFY(net.isComplete());
    const int commands = f.window.undoHistory().undoCount();
    // Clicking without moving records no command, even on a component that is already selected.
    f.mouse.click(QPointF(100, 100));
    f.mouse.click(QPointF(100, 100));
    QCOMPARE(f.window.undoHistory().undoCount(), commands);
    // A drag that comes back to where it started still moves, by nothing.
    f.mouse.press(QPointF(100, 100));
    f.mouse.move(QPointF(150, 150));
    f.mouse.move(QPointF(100, 100));
    f.mouse.release(QPointF(100, 100));
    // The drag counts as one command though its net travel is zero.
    QCOMPARE(f.window.undoHistory().undoCount(), commands + 1);
}

// QTEST_MAIN supplies main, and the moc include is needed for the Q_OBJECT class declared in this
// source file.
QTEST_MAIN(TstSelectionDragger)
#include "tst_selectiondragger.moc"
