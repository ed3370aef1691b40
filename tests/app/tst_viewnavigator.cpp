/*
 * Tests the editor's view navigator through the real main window: wheel and key zoom, fitting the
 * network into the viewport, panning with the middle button or Space and the left button, and
 * editing gestures at zooms other than 100%. Each test builds a fresh EditorFixture and reaches
 * the graphics view and the navigator through two small helpers. It drives them with synthetic
 * wheel events, key clicks and the fixture's mouse, or by calling zoomAround and centreOn
 * directly. Results are checked in viewport pixels through the view's own mapping, so they hold
 * whatever transform the navigator has applied.
 */
#include <QAction>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

#include "editor/drawingtools.h"
#include "editor/sceneeditor.h"
#include "editor/selection.h"
#include "editor/selectiondragger.h"
#include "editor/viewnavigator.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "support/editorfixture.h"
#include "support/networkfile.h"
#include "support/testsettings.h"

namespace {

QGraphicsView *viewOf(EditorFixture &f)
{
    return f.window.ui().graphicsView;
}

ViewNavigator &navigatorOf(EditorFixture &f)
{
    return f.window.drawingTools().navigator();
}

void wheel(QGraphicsView *view, const QPoint &pos, int notches, Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = view->viewport();
    // One wheel notch is 120 angle-delta units, so notches 2 sends a delta of 240 and -1 sends
    // -120; the pixel delta stays empty so only the angle delta can drive the handler.
    QWheelEvent event(QPointF(pos), QPointF(viewport->mapToGlobal(pos)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // Sent straight to the viewport, where QGraphicsView takes its wheel events, and
    // synchronously, so the zoom or scroll has changed by the time sendEvent returns.
    QApplication::sendEvent(viewport, &event);
}

QPoint scrollOf(QGraphicsView *view)
{
    // Scroll offsets in viewport pixels; comparing them before and after a gesture gives how far
    // the drawing moved.
    return QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
}

// Rounds up to a multiple of 2, so that at 50% every whole position below is a whole pixel.
qreal evenAbove(qreal value)
{
    // For example, evenAbove(101) is 2 * ceil(50.5) = 102, and evenAbove(-37.4) is 2 * ceil(-18.7)
    // = -36.
    return 2 * std::ceil(value / 2);
}

} // namespace

class TstViewNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }

    void wheelZoomKeepsThePointUnderThePointer_data();
    void wheelZoomKeepsThePointUnderThePointer();
    void wheelZoomIsBounded();
    void wheelWithoutCtrlScrolls();
    void zoomKeys_data();
    void zoomKeys();
    void fitShowsEveryComponent_data();
    void fitShowsEveryComponent();
    void fitOfAnEmptyNetworkShowsTheActualSize();
    void panInEveryMode_data();
    void panInEveryMode();
    void panDuringADragKeepsTheDrag();
    void gesturesAtOtherZooms_data();
    void gesturesAtOtherZooms();
    void aNewOrOpenedNetworkStartsAtTheTopLeft_data();
    void aNewOrOpenedNetworkStartsAtTheTopLeft();
};

void TstViewNavigator::wheelZoomKeepsThePointUnderThePointer_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("notches");
    // The rows cover zooming in and out, with the pointer near opposite corners; the starting zoom
    // is first set around the viewport centre.
    QTest::addRow("in near the top left") << 1.0 << QPoint(100, 80) << 1;
    QTest::addRow("in twice near the bottom right") << 1.0 << QPoint(600, 450) << 2;
    QTest::addRow("out from 300%") << 3.0 << QPoint(300, 200) << -1;
}

void TstViewNavigator::wheelZoomKeepsThePointUnderThePointer()
{
    QFETCH(double, start);
    QFETCH(QPoint, pointer);
    QFETCH(int, notches);
    EditorFixture f;
    QVERIFY(f.isReady());
    QGraphicsView *view = viewOf(f);
    // Guards the rows against a viewport too small to hold the pointer, where the check below
    // would mean nothing.
    QVERIFY(view->viewport()->rect().contains(pointer));
    navigatorOf(f).zoomAround(start, view->viewport()->rect().center());
    // Taken after the starting zoom, because zoomAround may itself have scrolled the view.
    const QPointF under = view->mapToScene(pointer);

    wheel(view, pointer, notches, Qt::ControlModifier);

    const double zoom = navigatorOf(f).zoom();
    QCOMPARE_NE(zoom, start);
    // Positive notches must zoom in and negative ones out.
    QCOMPARE(zoom > start, notches > 0);
    // The remembered scene point is mapped back to viewport pixels after the zoom; a one-pixel
    // tolerance absorbs the rounding of the integer scroll bar values.
    const QPointF now = view->viewportTransform().map(under);
    QVERIFY2(QLineF(now, QPointF(pointer)).length() <= 1,
             qPrintable(QStringLiteral("the point moved to (%1, %2)").arg(now.x()).arg(now.y())));
    // The label shows the rounded percentage, e.g. a zoom of 1.25 reads "125%".
    QCOMPARE(f.window.ui().zoomLabel->text(), QStringLiteral("%1%").arg(qRound(zoom * 100)));
}

void TstViewNavigator::wheelZoomIsBounded()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    QGraphicsView *view = viewOf(f);
    // Thirty notches in and sixty out are taken to reach each bound from 100%; the comparisons
    // then prove the zoom is clamped exactly at 8.0 and 0.1 and the label follows.
    for (int i = 0; i < 30; ++i)
        wheel(view, QPoint(200, 200), 1, Qt::ControlModifier);
    QCOMPARE(navigatorOf(f).zoom(), 8.0);
    QCOMPARE(f.window.ui().zoomLabel->text(), QStringLiteral("800%"));
    for (int i = 0; i < 60; ++i)
        wheel(view, QPoint(200, 200), -1, Qt::ControlModifier);
    QCOMPARE(navigatorOf(f).zoom(), 0.1);
    QCOMPARE(f.window.ui().zoomLabel->text(), QStringLiteral("10%"));
}

void TstViewNavigator::wheelWithoutCtrlScrolls()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    QGraphicsView *view = viewOf(f);
    // Without Ctrl, a negative delta must scroll the view down rather than zoom.
    wheel(view, QPoint(200, 200), -2, Qt::NoModifier);
    QCOMPARE(navigatorOf(f).zoom(), 1.0);
    QVERIFY(view->verticalScrollBar()->value() > 0);
}

void TstViewNavigator::zoomKeys_data()
{
    QTest::addColumn<QList<int>>("keys"); // each a key pressed with Ctrl
    QTest::addColumn<double>("zoom");
    // Ctrl++ twice gives 1.5 and Ctrl+= once gives 1.25, so Plus and Equal act alike; Ctrl+0 must
    // restore 1.0 whatever came before.
    QTest::addRow("Ctrl++ twice") << QList<int>{Qt::Key_Plus, Qt::Key_Plus} << 1.5;
    QTest::addRow("Ctrl+=") << QList<int>{Qt::Key_Equal} << 1.25;
    QTest::addRow("Ctrl+- three times") << QList<int>{Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Minus} << 0.5;
    QTest::addRow("Ctrl+0 after zooming") << QList<int>{Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Minus, Qt::Key_0}
                                          << 1.0;
}

void TstViewNavigator::zoomKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(double, zoom);
    EditorFixture f;
    QVERIFY(f.isReady());
    for (int key : keys)
        QTest::keyClick(viewOf(f), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(navigatorOf(f).zoom(), zoom);
}

// Components as far apart as the case needs, loaded from a document.
void TstViewNavigator::fitShowsEveryComponent_data()
{
    QTest::addColumn<QList<QPointF>>("positions");
    QTest::addColumn<bool>("zoomsOut");
    // The first two rows need a zoom below 100% to fit; the small group fits at the actual size,
    // so there the zoom must not drop below 1.
    QTest::addRow("beyond the first 1000 units") << QList<QPointF>{{100, 100}, {2600, 1900}, {1200, 3000}} << true;
    QTest::addRow("at the top-left corner") << QList<QPointF>{{0, 0}, {900, 700}} << true;
    QTest::addRow("a small group") << QList<QPointF>{{400, 300}, {500, 360}} << false;
}

void TstViewNavigator::fitShowsEveryComponent()
{
    QFETCH(QList<QPointF>, positions);
    QFETCH(bool, zoomsOut);
    EditorFixture f;
    QVERIFY(f.isReady());
    QTemporaryDir folder;
    QList<PlacedComponent> components;
    for (int i = 0; i < positions.size(); ++i)
        components.append({QStringLiteral("GridNode"), QStringLiteral("N%1").arg(i), positions.at(i)});
    QVERIFY(openNetwork(f.window, folder, networkDocument(components)));

    f.window.ui().actionFit_Network->trigger();

    QGraphicsView *view = viewOf(f);
    const QRect viewport = view->viewport()->rect();
    QRect shown;
    for (DesignerItem *item : f.networkItems()) {
        // Each item's scene bounds are mapped to viewport pixels; every one must lie inside the
        // viewport, and their union is the drawn extent of the network.
        const QRect drawn = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
        // The failure message names the component that is cut off.
        QVERIFY2(viewport.contains(drawn), qPrintable(static_cast<DesignerComponent *>(item)->name()));
        shown |= drawn;
    }
    QCOMPARE(navigatorOf(f).zoom() < 1, zoomsOut);
    // Centred: as much room on the left as on the right, above as below.
    QVERIFY(std::abs(shown.left() - (viewport.right() - shown.right())) <= 2);
    QVERIFY(std::abs(shown.top() - (viewport.bottom() - shown.bottom())) <= 2);
}

void TstViewNavigator::fitOfAnEmptyNetworkShowsTheActualSize()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    // Zooming to 300% first lets the test see the fit reset it: with no components it must go back
    // to 1.0, with the scene origin at the viewport's top-left.
    navigatorOf(f).zoomAround(3, QPoint(300, 300));
    f.window.ui().actionFit_Network->trigger();
    QCOMPARE(navigatorOf(f).zoom(), 1.0);
    QCOMPARE(viewOf(f)->mapToScene(QPoint(0, 0)), QPointF(0, 0));
}

// A node lies under the whole pan; whatever the mode, the drawing moves and the network stays.
void TstViewNavigator::panInEveryMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("space"); // Space and the left button, or the middle button
    // Each of the four editing modes is paired with both pan gestures, giving eight rows.
    for (const char *mode : {"actionPencil", "actionNew_Node", "actionNew_Link", "actionNew_Connection"}) {
        QTest::addRow("%s, middle button", mode) << mode << false;
        QTest::addRow("%s, Space and left button", mode) << mode << true;
    }
}

void TstViewNavigator::panInEveryMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, space);
    EditorFixture f;
    QVERIFY(f.isReady());
    QGraphicsView *view = viewOf(f);
    view->horizontalScrollBar()->setValue(150);
    view->verticalScrollBar()->setValue(150);
    // The node sits where the pan starts, so the press lands on it; had the mode's own gesture
    // taken the press, the node would move or be selected, or a connection or rubber band would
    // begin, which the final checks rule out.
    const QPointF start = view->mapToScene(QPoint(300, 250));
    GridNode *node = f.placeNode(start);
    QVERIFY(node);
    f.mouse.click(view->mapToScene(QPoint(40, 40))); // nothing selected
    // Counted after placing the node and clearing the selection, so the pan itself must add no
    // undo command.
    const int commands = f.window.undoHistory().undoCount();
    f.window.findChild<QAction *>(mode)->trigger();
    // Taken after the mode switch, so that only the pan can change the offsets.
    const QPoint scrolled = scrollOf(view);

    const Qt::MouseButton button = space ? Qt::LeftButton : Qt::MiddleButton;
    // Space is held on the view for the whole drag and released only after the button.
    if (space)
        QTest::keyPress(view, Qt::Key_Space);
    f.mouse.press(start, button);
    // The pointer goes 60 pixels left and 40 up: the drawing follows it. (The positions are
    // pixels of the view, taken to the scene as it is shown at each step.)
    f.mouse.move(view->mapToScene(QPoint(270, 230)));
    f.mouse.move(view->mapToScene(QPoint(240, 210)));
    f.mouse.release(view->mapToScene(QPoint(240, 210)), button);
    if (space)
        QTest::keyRelease(view, Qt::Key_Space);

    // Moving 60 left and 40 up must raise both offsets, e.g. from (150, 150) to (210, 190) if the
    // mode switch left them alone.
    QCOMPARE(scrollOf(view), scrolled + QPoint(60, 40));
    QCOMPARE(f.networkItems().size(), 1);
    // The node stays where it was in scene units; only the view moved.
    QCOMPARE(EditorFixture::anchorOf(node), start);
    QCOMPARE(f.window.undoHistory().undoCount(), commands);
    QVERIFY(f.window.selection().isEmpty());
    QVERIFY(!f.window.sceneEditor().drawingConnection());
    QVERIFY(!f.window.selectionDragger().rubberBand());
    QVERIFY(!navigatorOf(f).isPanning());
}

// A node being dragged with the left button is still dragged after the middle button has
// moved the drawing: it lands under the pointer, in one move.
void TstViewNavigator::panDuringADragKeepsTheDrag()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    QGraphicsView *view = viewOf(f);
    view->horizontalScrollBar()->setValue(100);
    view->verticalScrollBar()->setValue(100);
    const QPointF start = view->mapToScene(QPoint(200, 200));
    GridNode *node = f.placeNode(start);
    QVERIFY(node);
    const int commands = f.window.undoHistory().undoCount();

    // A left press on the node and two moves start a selection drag, leaving the pointer 30 and 20
    // scene units from where it began.
    f.mouse.press(start);
    f.mouse.move(start + QPointF(10, 10));
    f.mouse.move(start + QPointF(30, 20));
    QVERIFY(f.window.selectionDragger().isDragging());
    // The middle button is pressed at the pointer's current viewport pixel, so the pan starts
    // exactly where the drag left the pointer.
    const QPoint panFrom = f.mouse.viewportPos(start + QPointF(30, 20));
    f.mouse.press(view->mapToScene(panFrom), Qt::MiddleButton);
    f.mouse.move(view->mapToScene(panFrom - QPoint(50, 30)));
    f.mouse.release(view->mapToScene(panFrom - QPoint(50, 30)), Qt::MiddleButton);
    // The left-button drag must survive the pan.
    QVERIFY(f.window.selectionDragger().isDragging());
    // The target is taken in the panned view; the node must land exactly there, and the whole drag
    // must record exactly one undo command.
    const QPointF end = view->mapToScene(QPoint(260, 240));
    f.mouse.move(end);
    f.mouse.release(end);

    QCOMPARE(f.window.undoHistory().undoCount(), commands + 1);
    QCOMPARE(EditorFixture::anchorOf(node), end);
}

// The gestures of the editor at 50% and 200%, through the view: placing, connecting, bending,
// picking a point within 4 scene units, the rubber band and a drag, all in scene units.
void TstViewNavigator::gesturesAtOtherZooms_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addRow("50%") << 0.5;
    QTest::addRow("200%") << 2.0;
}

void TstViewNavigator::gesturesAtOtherZooms()
{
    QFETCH(double, zoom);
    EditorFixture f;
    QVERIFY(f.isReady());
    QGraphicsView *view = viewOf(f);
    navigatorOf(f).zoomAround(zoom, view->viewport()->rect().center());
    QCOMPARE(navigatorOf(f).zoom(), zoom);
    const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
    // Every point used below lies within about (300, 260) of o, and o is at most 2 units inside
    // the visible area, so this size keeps all of them on screen.
    QVERIFY(visible.width() > 320 && visible.height() > 260);
    const QPointF o(evenAbove(visible.left()), evenAbove(visible.top()));

    GridNode *n1 = f.placeNode(o + QPointF(60, 60));
    Link *l1 = f.placeLink(o + QPointF(260, 60));
    GridNode *n2 = f.placeNode(o + QPointF(260, 200));
    QVERIFY(n1 && l1 && n2);
    // The anchors must equal the requested scene points exactly, so clicks go through the view at
    // this zoom without rounding.
    QCOMPARE(EditorFixture::anchorOf(n1), o + QPointF(60, 60));
    QCOMPARE(EditorFixture::anchorOf(n2), o + QPointF(260, 200));
    // c1 runs from n1 to l1 and c2 from l1 to n2; the source and destination follow the direction
    // of each drag.
    Connection *c1 = f.drawConnection(n1, l1);
    Connection *c2 = f.drawConnection(l1, n2);
    QVERIFY(c1 && c2);
    QCOMPARE(c1->source(), n1);
    QCOMPARE(c1->destination(), l1);

    // The selected straight connection bends where its middle marker is dragged to.
    f.mouse.click(o + QPointF(160, 60));
    QCOMPARE(f.selectedIds(), QList<int>{c1->id()});
    f.mouse.drag(o + QPointF(160, 60), o + QPointF(160, 120));
    QCOMPARE(c1->points(), QList<QPointF>{o + QPointF(160, 120)});

    // A click 2.8 units from the point takes the point alone.
    f.mouse.click(o + QPointF(300, 260)); // empty space
    f.mouse.click(o + QPointF(162, 122));
    QCOMPARE(f.selectedIds(), QList<int>{c1->id()});
    // c1 stays the selected item, and its bend point is now marked as selected.
    QVERIFY(c1->isPointSelected(o + QPointF(160, 120)));

    // The rubber band over the top row takes n1, l1 and what it crosses, not n2.
    f.mouse.drag(o + QPointF(10, 20), o + QPointF(290, 100));
    const QList<int> selected = f.selectedIds();
    QVERIFY(selected.contains(n1->id()) && selected.contains(l1->id()));
    QVERIFY(!selected.contains(n2->id()));

    // A drag moves by the scene distance the pointer went.
    f.mouse.click(o + QPointF(300, 260));
    f.mouse.drag(o + QPointF(260, 200), o + QPointF(290, 180));
    QCOMPARE(EditorFixture::anchorOf(n2), o + QPointF(290, 180));
    // n2 moves by (30, -20), and the last segment of c2 must end at its new anchor.
    QCOMPARE(c2->segments().last()->line().p2(), o + QPointF(290, 180));
}

void TstViewNavigator::aNewOrOpenedNetworkStartsAtTheTopLeft_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QList<QPointF>>("positions"); // of the network opened next
    // The "new" row loads nothing; the last row puts a node at (-700, -500), so its scene area
    // begins above and to the left of the origin.
    QTest::addRow("new") << "new" << QList<QPointF>{};
    QTest::addRow("opened") << "open" << QList<QPointF>{{200, 150}, {500, 300}};
    QTest::addRow("opened, reaching above and left of the origin")
        << "open" << QList<QPointF>{{-700, -500}, {300, 200}};
}

// The previous network was zoomed into and scrolled to its far corner: the next one is shown
// from its own top-left corner at the actual size (a click near the view's left edge once
// placed a node hundreds of units to the right, where the old scrolling had been).
void TstViewNavigator::aNewOrOpenedNetworkStartsAtTheTopLeft()
{
    QFETCH(QString, next);
    QFETCH(QList<QPointF>, positions);
    EditorFixture f;
    QVERIFY(f.isReady());
    QTemporaryDir folder;
    QVERIFY(openNetwork(f.window, folder,
                        networkDocument({{"GridNode", "Near", {100, 100}}, {"GridNode", "Far", {2600, 1900}}}),
                        "large.net"));
    QGraphicsView *view = viewOf(f);
    // Zoomed to 200% and centred on Far at (2600, 1900), the view's top-left lies beyond x 1000,
    // far from any starting position.
    navigatorOf(f).zoomAround(2, QPoint(0, 0));
    navigatorOf(f).centreOn(f.networkItems(GridNode::Type).findComponentByName("Far"));
    QVERIFY(view->mapToScene(QPoint(0, 0)).x() > 1000);
    // Attached after the setup, so it counts only the zoom change caused by loading the next
    // network.
    QSignalSpy zoomed(&navigatorOf(f), &ViewNavigator::zoomChanged);

    if (next == "new") {
        f.window.fileNew();
    } else {
        QList<PlacedComponent> components;
        for (int i = 0; i < positions.size(); ++i)
            components.append({QStringLiteral("GridNode"), QStringLiteral("N%1").arg(i), positions.at(i)});
        QVERIFY(openNetwork(f.window, folder, networkDocument(components), "next.net"));
    }
    QCOMPARE(navigatorOf(f).zoom(), 1.0);
    // Exactly one zoomChanged, carrying 1.0, must accompany the reset.
    QCOMPARE(zoomed.size(), 1);
    QCOMPARE(zoomed.first().first().toDouble(), 1.0);
    const QRectF area = f.window.scene()->sceneRect();
    // Viewport pixel (0, 0) must show the scene area's top-left corner, not the origin.
    QCOMPARE(view->mapToScene(QPoint(0, 0)), area.topLeft());
    for (DesignerItem *item : f.networkItems()) {
        // Only items lying within one viewport width of the area's left edge must be on screen;
        // those further right may be scrolled out of view.
        if (item->sceneBoundingRect().right() < area.left() + view->viewport()->width())
            QVERIFY(view->viewport()->rect().contains(view->mapFromScene(item->sceneBoundingRect().center())));
    }
}

QTEST_MAIN(TstViewNavigator)
#include "tst_viewnavigator.moc"
