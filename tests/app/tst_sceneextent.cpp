/*
 * Qt Test cases for the size of the editor's scene. The scene starts at 0, 0, 1000, 1000 and must
 * grow when a component is placed, dragged, loaded, duplicated or moved with keys beyond it. Each
 * grown scene must leave at least 200 units to the right and below and stay reachable by
 * scrolling. A drag stops at the current border, and a new network resets the size. Two helpers
 * read the scene rectangle and a component's scene bounding rectangle, which the checks compare.
 */
#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "editor/selection.h"
#include "model/gridnode.h"
#include "settings/settingsstore.h"
#include "support/editorfixture.h"
#include "support/modalscript.h"
#include "support/networkbuilder.h"
#include "support/networkfile.h"
#include "support/testsettings.h"

namespace {

QRectF sceneRectOf(EditorFixture &f)
{
    return f.window.scene()->sceneRect();
}

// The component with its label, in scene coordinates.
QRectF drawn(const DesignerComponent *component)
{
    return component->sceneBoundingRect();
}

} // namespace

class TstSceneExtent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Besides the common reset, opening the last network is turned off for each test.
    void init()
    {
        resetTestSettings();
        setOpenLastNetwork(false);
    }

    void growsToHoldTheNetwork_data();
    void growsToHoldTheNetwork();
    void dragStopsAtTheGrownBorder();
    void newNetworkStartsAt1000();
};

void TstSceneExtent::growsToHoldTheNetwork_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("placed at the right edge") << "place";
    QTest::addRow("dragged beyond, twice") << "drag";
    QTest::addRow("loaded far away") << "load";
    QTest::addRow("duplicated past the corner") << "duplicate";
    QTest::addRow("moved with keys past the bottom") << "keys";
}

// However a component gets beyond the first 1000 x 1000 units, the scene takes it in with room
// to spare to the right and below, and the scroll bars reach it.
void TstSceneExtent::growsToHoldTheNetwork()
{
    QFETCH(QString, how);
    EditorFixture f;
    QVERIFY(f.isReady());
    QTemporaryDir folder;
    DesignerComponent *component = nullptr;
    if (how == QLatin1String("load")) {
        // One node at (4000, 3000), far past the starting 1000 x 1000.
        const QByteArray far = networkDocument({{QStringLiteral("GridNode"), QStringLiteral("Far"), {4000, 3000}}});
        QVERIFY(openNetwork(f.window, folder, far));
        component = findComponent(f.window.scene(), QStringLiteral("Far"));
    } else {
        // Placing at (990, 990) already puts part of the node past 1000, so even the "place" row
        // needs the scene to grow.
        component = f.placeNode(QPointF(990, 990));
        QVERIFY(component);
        if (how == QLatin1String("drag")) {
            // Each drag stops at the scene's border as it is; the next one goes further.
            f.mouse.drag(EditorFixture::anchorOf(component), QPointF(2000, 990));
            const qreal first = EditorFixture::anchorOf(component).x();
            QVERIFY(first > 1000);
            f.mouse.drag(EditorFixture::anchorOf(component), QPointF(3000, 990));
            QVERIFY(EditorFixture::anchorOf(component).x() > first);
        } else if (how == QLatin1String("duplicate")) {
            // After 20 duplicates the selected copy sits (400, 400) from the original, which fits
            // each copy landing (20, 20) from the one before.
            for (int i = 0; i < 20; ++i)
                f.window.ui().actionDuplicate->trigger();
            component = DesignerComponent::fromItem(f.window.selection().items().first());
            QCOMPARE(component->pos(), f.networkItems().first()->pos() + QPointF(400, 400));
        } else if (how == QLatin1String("keys")) {
            // 40 Shift+Down presses move the node 400 units, 10 per press: from (990, 990) to
            // (990, 1390).
            for (int i = 0; i < 40; ++i)
                QTest::keyClick(f.window.ui().graphicsView, Qt::Key_Down, Qt::ShiftModifier);
            QCOMPARE(EditorFixture::anchorOf(component), QPointF(990, 1390));
        }
    }

    const QRectF rect = sceneRectOf(f);
    const QRectF item = drawn(component);
    // The grown rectangle must hold the whole drawn component, with at least 200 units to spare on
    // the right and the bottom.
    QVERIFY(rect.contains(item));
    QVERIFY(rect.right() - item.right() >= 200);
    QVERIFY(rect.bottom() - item.bottom() >= 200);
    QGraphicsView *view = f.window.ui().graphicsView;
    // After ensureVisible, the component's view rectangle must lie fully inside the viewport, so
    // the scroll range covers the grown scene.
    view->ensureVisible(component);
    QVERIFY(view->viewport()->rect().contains(view->mapFromScene(item).boundingRect()));
}

// The border stops a drag where the scene ends now, also after it has grown.
void TstSceneExtent::dragStopsAtTheGrownBorder()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    GridNode *node = f.placeNode(QPointF(990, 500));
    QVERIFY(node);
    // Placing at x 990 has already grown the scene, so the border is past 1000.
    const qreal border = sceneRectOf(f).right();
    QVERIFY(border > 1000);
    f.mouse.press(EditorFixture::anchorOf(node));
    // The first move crosses the old border at 1000; the second aims 500 past the grown one, and
    // the anchor stops exactly on it.
    f.mouse.move(QPointF(1100, 500));
    f.mouse.move(QPointF(border + 500, 500));
    f.mouse.release(QPointF(border + 500, 500));
    QCOMPARE(EditorFixture::anchorOf(node), QPointF(border, 500));
}

void TstSceneExtent::newNetworkStartsAt1000()
{
    EditorFixture f;
    QVERIFY(f.isReady());
    QVERIFY(f.placeNode(QPointF(990, 990)));
    QVERIFY(sceneRectOf(f) != QRectF(0, 0, 1000, 1000));
    // The script is queued before the action so the question that New asks about the unsaved node
    // is answered with Discard.
    ModalScript script;
    script.then(ModalScript::click(QMessageBox::Discard));
    f.window.ui().action_New->trigger();
    // The new network brings the scene back to its starting size.
    QCOMPARE(sceneRectOf(f), QRectF(0, 0, 1000, 1000));
}

QTEST_MAIN(TstSceneExtent)
#include "tst_sceneextent.moc"
