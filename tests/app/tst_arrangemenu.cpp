/*
 * Drives the Arrange action of DrawingTools through an EditorFixture window. It reads the undo
 * history, the scene rectangle the view shows and the status bar. One test arranges a small
 * node–link–node network and undoes it; the other triggers Arrange on an empty network.
 */
#include <QAction>
#include <QGraphicsView>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include "editor/drawingtools.h"
#include "editor/scenegeometry.h"
#include "editor/viewnavigator.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "support/editorfixture.h"
#include "support/testsettings.h"

// Network > Arrange in the window: one entry of the Network menu, one command, the view fitted
// to what it arranged; on an empty network a note and no command.
class TstArrangeMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }
    void arrangeIsOneCommandAndFitsTheView();
    void emptyNetworkRecordsNothing();
};

void TstArrangeMenu::arrangeIsOneCommandAndFitsTheView()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    QAction *arrange = f.window.drawingTools().arrangeAction();
    QVERIFY(f.window.ui().menuNetwork->actions().contains(arrange));
    GridNode *a = f.placeNode(QPointF(100, 100));
    Link *l = f.placeLink(QPointF(2600, 1900));
    GridNode *b = f.placeNode(QPointF(150, 1800));
    QVERIFY(f.drawConnection(a, l) && f.drawConnection(l, b));
    // The count is taken after the placements and connections, so only the arrange itself is
    // measured.
    const int before = f.window.undoHistory().undoCount();

    arrange->trigger();
    QCOMPARE(f.window.undoHistory().undoCount(), before + 1);
    QCOMPARE(f.window.undoHistory().undoText(), QStringLiteral("Arrange"));
    // The whole arranged network is in view.
    QGraphicsView *view = f.window.ui().graphicsView;
    // The viewport rectangle mapped into scene coordinates is what the view currently shows.
    const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
    QVERIFY2(visible.contains(SceneGeometry::networkBounds(f.window.scene())), "the view does not show the network");
    QVERIFY(f.window.isDirty());

    f.window.editUndo();
    // Undo puts the link back where it was placed. That is the click point less half its width,
    // truncated to an int, and less half its icon height; a width of 81 gives 81 / 2 = 40.
    QCOMPARE(l->pos(), QPointF(2600, 1900) - QPointF(int(l->boundingRect().width()) / 2, l->iconHeight() / 2));
}

void TstArrangeMenu::emptyNetworkRecordsNothing()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    f.window.drawingTools().arrangeAction()->trigger();
    QCOMPARE(f.window.undoHistory().undoCount(), 0);
    QCOMPARE(f.window.statusBar()->currentMessage(), QStringLiteral("The network is empty: nothing to arrange."));
    QVERIFY(!f.window.isDirty());
}

QTEST_MAIN(TstArrangeMenu)
#include "tst_arrangemenu.moc"
