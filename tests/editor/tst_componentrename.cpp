#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QTest>

#include "editor/changelinkproperties.h"
#include "editor/changenodeproperties.h"
#include "editor/editingcontext.h"
#include "model/componentlabel.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "support/networkbuilder.h"

// Renaming a grid node or a link through the history: the picture stays where it is however
// the name's width changes (the label grows or shrinks on both sides of it), the connections
// meet it where they did, and undo puts every part back exactly.
class TstComponentRename : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureStaysAndUndoRestoresAll_data();
    void pictureStaysAndUndoRestoresAll();
};

namespace {

// Everything renaming may touch, in scene coordinates.
struct Drawn
{
    QString name;
    QPointF position;
    QPointF picture;
    QRectF label;
    QRectF bounds;
    QList<QPolygonF> connections;
    QList<QRectF> markers;

    bool operator==(const Drawn &other) const
    {
        return name == other.name && position == other.position && picture == other.picture && label == other.label
            && bounds == other.bounds && connections == other.connections && markers == other.markers;
    }

};

Drawn drawn(const DesignerComponent *component)
{
    Drawn d{component->name(), component->pos(), component->pictureItem()->scenePos(),
            component->labelItem()->sceneBoundingRect(), component->sceneBoundingRect(), {}, {}};
    for (DesignerItem *item : ItemQueries::itemsOfType(component->scene(), Connection::Type)) {
        QPolygonF line;
        for (QGraphicsItem *segment : item->childItems())
            line << segment->sceneBoundingRect().topLeft() << segment->sceneBoundingRect().bottomRight();
        d.connections << line;
    }
    for (QGraphicsItem *child : component->childItems()) {
        if (child->data(DesignerItem::MarkerDataKey).toBool())
            d.markers << child->sceneBoundingRect();
    }
    return d;
}

} // namespace

void TstComponentRename::pictureStaysAndUndoRestoresAll_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    for (const char *kind : {"N", "L"}) {
        QTest::addRow("%s short to wide", kind) << kind << "X" << "A name much wider than the picture";
        QTest::addRow("%s wide to wider", kind) << kind << "A name wider than the picture"
                                                << "A name very much wider than the picture is";
        QTest::addRow("%s wide to short", kind) << kind << "A name wider than the picture" << "X";
        QTest::addRow("%s two lines", kind) << kind << "Y" << "Wider than the picture\nand two lines high";
    }
}

void TstComponentRename::pictureStaysAndUndoRestoresAll()
{
    QFETCH(QString, kind);
    QFETCH(QString, before);
    QFETCH(QString, after);
    EditingContext context;
    buildNetwork(context.scene(), QStringLiteral("N Left 1e9; %1 Middle 1e9 0.001; N Right 1e9; C Left Middle; "
                                                 "C Middle Right")
                                      .arg(kind));
    DesignerComponent *component = findComponent(context.scene(), "Middle");
    component->setName(before);
    // An odd position, so that working the position out again could miss it in the last bit.
    component->moveTo(QPointF(300.1, 200.7));
    component->setSelected(true);
    const Drawn original = drawn(component);

    const auto rename = [&] {
        if (auto *node = qgraphicsitem_cast<GridNode *>(component))
            return static_cast<Command *>(new ChangeNodeProperties(node, after, node->power()));
        auto *link = static_cast<Link *>(component);
        return static_cast<Command *>(new ChangeLinkProperties(link, after, link->bandwidth(), link->latency()));
    };
    context.executeCommand(rename());
    const Drawn renamed = drawn(component);
    QCOMPARE(renamed.name, after);
    QCOMPARE(renamed.picture, original.picture);
    // The name is centred under the picture.
    const QRectF picture = component->pictureItem()->sceneBoundingRect();
    const QSizeF name = component->labelItem()->nameSize();
    const qreal nameCentre = component->labelItem()->scenePos().x() + name.width() / 2;
    QCOMPARE(nameCentre, picture.center().x());
    // Connections still meet the component at its picture's middle, to the unit the anchors
    // round the width to.
    QVERIFY(qAbs(Connection::anchor(component).x() - picture.center().x()) <= 1);
    // The markers went with the new outline.
    QCOMPARE(renamed.markers.size(), 4);
    QCOMPARE(renamed.markers.first().center(), renamed.bounds.topLeft() + QPointF(1.5, 1.5));

    context.undo();
    QVERIFY(drawn(component) == original);
    QCOMPARE(component->pos(), original.position);
    context.redo();
    QVERIFY(drawn(component) == renamed);
    context.undo();
    QVERIFY(drawn(component) == original);
}

QTEST_MAIN(TstComponentRename)
#include "tst_componentrename.moc"
