/*
 * Qt Test checks of the behaviour GridNode and Link share through DesignerComponent: fixed type
 * numbers, the state of a new component, picture and label layout, selection markers, clamping of
 * the red level, the message item, the moved signal and deletion. Each data-driven test has a
 * _data function that adds named rows and a test that reads them back with QFETCH, so every row
 * runs as its own case. Each test builds its own QGraphicsScene, and markerRects reads back the
 * rectangles of a component's selection markers.
 */
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "model/connection.h"
#include "model/componentlabel.h"
#include "model/gridnode.h"
#include "model/link.h"
#include "support/markers.h"

// The parts every component shares: type numbers, picture and label layout, markers, the red
// level, the message and movement.
class TstDesignerComponent : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void typeNumbers_data();
    void typeNumbers();
    void newComponentState_data();
    void newComponentState();
    void labelLayout_data();
    void labelLayout();
    void selectionMarkers();
    void selectingTwiceKeepsFourMarkers();
    void renamingSelectedMovesMarkers();
    void redLevelNeverNegative_data();
    void redLevelNeverNegative();
    void messageAbovePicture();
    void moveByAnnouncesMovement();
    void setPosAnnouncesNothing();
    void deletingSelectedTakesMarkersAlong();

private:
    // Shared factory for the tests that run once per kind of component.
    static DesignerComponent *create(const QString &kind, QGraphicsScene *scene, int id);
};

DesignerComponent *TstDesignerComponent::create(const QString &kind, QGraphicsScene *scene, int id)
{
    // Only the exact string "GridNode" gives a grid node; any other kind, including a misspelt
    // one, gives a Link.
    if (kind == QLatin1String("GridNode"))
        return new GridNode(scene, id);
    return new Link(scene, id);
}

void TstDesignerComponent::typeNumbers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expected");
    // The expected values are QGraphicsItem::UserType (65536) plus 1, 2, 100, 101 and 102, so
    // changing any Type enum breaks its row here.
    QTest::addRow("DesignerItem") << int(DesignerItem::Type) << 65537;
    QTest::addRow("Connection") << int(Connection::Type) << 65538;
    QTest::addRow("DesignerComponent") << int(DesignerComponent::Type) << 65636;
    QTest::addRow("GridNode") << int(GridNode::Type) << 65637;
    QTest::addRow("Link") << int(Link::Type) << 65638;
}

void TstDesignerComponent::typeNumbers()
{
    QFETCH(int, type);
    QFETCH(int, expected);
    QCOMPARE(type, expected);
}

void TstDesignerComponent::newComponentState_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("type");
    QTest::addRow("grid node") << "GridNode" << int(GridNode::Type);
    QTest::addRow("link") << "Link" << int(Link::Type);
}

void TstDesignerComponent::newComponentState()
{
    QFETCH(QString, kind);
    QFETCH(int, type);
    QGraphicsScene scene;
    // The component lives on the heap and is handed to the stack scene, which deletes its items
    // when it goes out of scope at the end of the test.
    DesignerComponent *component = create(kind, &scene, 42);
    QCOMPARE(component->scene(), &scene);
    QCOMPARE(component->id(), 42);
    QCOMPARE(component->type(), type);
    QCOMPARE(component->typeName(), kind);
    QVERIFY(component->isComponent());
    QVERIFY(!component->isSelected());
    QCOMPARE(component->redLevel(), 0);
    QCOMPARE(component->zValue(), 10000.0);
    QCOMPARE(component->name(), QString());
    QVERIFY(!component->messageItem());
    // The icon height and the picture's pixmap both start at 48 pixels, the size the layout test
    // relies on.
    QCOMPARE(component->iconHeight(), 48);
    QCOMPARE(component->pictureItem()->pixmap().size(), QSize(48, 48));
    QVERIFY(markerRects(component).isEmpty());
    // A new component carries no QGraphicsItem flags at all.
    QCOMPARE(component->flags(), QGraphicsItem::GraphicsItemFlags());
}

void TstDesignerComponent::labelLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wide");
    QTest::addRow("short name under the picture") << "A" << false;
    QTest::addRow("empty name") << "" << false;
    // The row's wide flag must match the real label width in the test font, or the comparison at
    // the start of the test fails.
    QTest::addRow("wide name, picture centred over it") << "A rather long component name" << true;
}

void TstDesignerComponent::labelLayout()
{
    QFETCH(QString, name);
    QFETCH(bool, wide);
    QGraphicsScene scene;
    GridNode node(&scene, 1);
    node.setName(name);
    QCOMPARE(node.name(), name);

    const QRectF p = node.pictureItem()->boundingRect();
    const QRectF l = node.labelItem()->boundingRect();
    QCOMPARE(p, QRectF(0, 0, 48, 48));
    QCOMPARE(l.width() > p.width(), wide);
    if (wide) {
        // For a label 200 wide, the picture is centred over it at x = (200 - 48) / 2 = 76, and the
        // label starts at x 0.
        QCOMPARE(node.pictureItem()->pos(), QPointF((l.width() - 48) / 2, 0));
        // The y of 50 puts the label 2 pixels below the 48-high picture.
        QCOMPARE(node.labelItem()->pos(), QPointF(0, 50));
    } else {
        QCOMPARE(node.pictureItem()->pos(), QPointF(0, 0));
        // For a label 20 wide, the picture stays at the origin and the label is centred under it
        // at x = (48 - 20) / 2 = 14.
        QCOMPARE(node.labelItem()->pos(), QPointF((48 - l.width()) / 2, 50));
    }
    // Width is the larger of picture and label, so the empty name still gives 48; height is 50
    // plus the label's height.
    QCOMPARE(node.boundingRect(), QRectF(0, 0, qMax(48.0, l.width()), 50 + l.height()));
}

void TstDesignerComponent::selectionMarkers()
{
    QGraphicsScene scene;
    Link link(&scene, 1);
    link.setName(QStringLiteral("L1"));
    const QRectF b = link.boundingRect();

    link.setSelected(true);
    QVERIFY(link.isSelected());
    // Four 3 x 3 squares on the bounding rectangle's corners, in the order top-left, top-right,
    // bottom-left, bottom-right; the list comparison makes that order part of the contract.
    const QList<QRectF> expected{QRectF(b.left(), b.top(), 3, 3), QRectF(b.right() - 3, b.top(), 3, 3),
                                 QRectF(b.left(), b.bottom() - 3, 3, 3),
                                 QRectF(b.right() - 3, b.bottom() - 3, 3, 3)};
    QCOMPARE(markerRects(&link), expected);

    link.setSelected(false);
    QVERIFY(!link.isSelected());
    QVERIFY(markerRects(&link).isEmpty());
}

void TstDesignerComponent::selectingTwiceKeepsFourMarkers()
{
    QGraphicsScene scene;
    GridNode node(&scene, 1);
    node.setSelected(true);
    // A second selection, here with an explicit rectangle, must replace the markers rather than
    // add four more.
    node.setSelected(true, QRectF(0, 0, 5, 5));
    QCOMPARE(markerRects(&node).size(), 4);
}

void TstDesignerComponent::renamingSelectedMovesMarkers()
{
    QGraphicsScene scene;
    GridNode node(&scene, 1);
    node.setName(QStringLiteral("N"));
    node.setSelected(true);
    // Renaming while selected widens the bounding rectangle, so the markers must be placed again
    // from the new one.
    node.setName(QStringLiteral("A much wider name for the node"));
    const QRectF b = node.boundingRect();
    QVERIFY(b.width() > 48);
    const QList<QRectF> markers = markerRects(&node);
    QCOMPARE(markers.size(), 4);
    // The bottom-right and top-right markers both depend on the right edge, the one that moves
    // when the name widens.
    QCOMPARE(markers.at(3), QRectF(b.right() - 3, b.bottom() - 3, 3, 3));
    QCOMPARE(markers.at(1).topLeft(), QPointF(b.right() - 3, b.top()));
}

void TstDesignerComponent::redLevelNeverNegative_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("stored");
    // Each kind gets four rows: -5 is clamped to 0, while 0, 37 and 250 are stored unchanged.
    for (const char *kind : {"GridNode", "Link"}) {
        QTest::addRow("%s -5", kind) << kind << -5 << 0;
        QTest::addRow("%s 0", kind) << kind << 0 << 0;
        QTest::addRow("%s 37", kind) << kind << 37 << 37;
        QTest::addRow("%s 250", kind) << kind << 250 << 250;
    }
}

void TstDesignerComponent::redLevelNeverNegative()
{
    QFETCH(QString, kind);
    QFETCH(int, level);
    QFETCH(int, stored);
    QGraphicsScene scene;
    DesignerComponent *component = create(kind, &scene, 1);
    component->setRedLevel(level);
    QCOMPARE(component->redLevel(), stored);
}

void TstDesignerComponent::messageAbovePicture()
{
    QGraphicsScene scene;
    GridNode node(&scene, 1);
    node.setMessage(QStringLiteral("3 tasks"));
    QGraphicsTextItem *message = node.messageItem();
    QVERIFY(message);
    QCOMPARE(message->parentItem(), &node);
    QCOMPARE(message->toPlainText(), QStringLiteral("3 tasks"));
    // Placed in the node's own coordinates, 10 pixels above the picture's top at y 0.
    QCOMPARE(message->pos(), QPointF(0, -10));

    node.setMessage(QString());
    // Clearing the message keeps the same item and only empties its text.
    QCOMPARE(node.messageItem(), message);
    QCOMPARE(message->toPlainText(), QString());
}

void TstDesignerComponent::moveByAnnouncesMovement()
{
    QGraphicsScene scene;
    GridNode node(&scene, 1);
    node.setPos(10, 20);
    // The spy is attached after the first setPos, so the initial placement is not counted.
    QSignalSpy spy(&node, &DesignerComponent::moved);
    // Starting from (10, 20), moving by (5, -3) must emit moved exactly once and end at (15, 17).
    node.moveBy(5, -3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(node.pos(), QPointF(15, 17));
}

void TstDesignerComponent::setPosAnnouncesNothing()
{
    QGraphicsScene scene;
    Link link(&scene, 1);
    QSignalSpy spy(&link, &DesignerComponent::moved);
    // Unlike moveBy, setPos emits no moved signal.
    link.setPos(100, 100);
    QCOMPARE(spy.count(), 0);
}

void TstDesignerComponent::deletingSelectedTakesMarkersAlong()
{
    QGraphicsScene scene;
    auto *node = new GridNode(&scene, 1);
    node->setSelected(true);
    // The scene holds more than four items: at least the node and its four markers.
    QVERIFY(scene.items().size() > 4);
    delete node;
    // The markers must be removed together with the node; any marker left behind would keep the
    // scene non-empty.
    QVERIFY(scene.items().isEmpty());
}

QTEST_MAIN(TstDesignerComponent)
#include "tst_designercomponent.moc"
