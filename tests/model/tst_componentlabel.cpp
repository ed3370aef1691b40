#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "model/componentlabel.h"
#include "model/gridnode.h"
#include "model/textplate.h"

// The name label of a component shows its text exactly as a QGraphicsTextItem with the same plain
// text does: the same text read back, the same size, the same pixels on the label's plate.
class TstComponentLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looksLikeATextItem_data();
    void looksLikeATextItem();
    void newTextIsFoundWhereItIsDrawn();
    void labelBelongsToItsComponent();

private:
    // The item alone in a scene, drawn on white, over a label's plate of the given rectangle
    // unless that is null.
    static QImage render(QGraphicsItem *item, const QSize &size, const QRectF &plate = QRectF());
};

QImage TstComponentLabel::render(QGraphicsItem *item, const QSize &size, const QRectF &plate)
{
    QGraphicsScene scene(0, 0, size.width(), size.height());
    scene.addItem(item);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!plate.isNull())
        TextPlate::paint(&painter, plate, TextPlate::Label);
    scene.render(&painter, QRectF(QPointF(), size), QRectF(QPointF(), size));
    painter.end();
    scene.removeItem(item);
    return image;
}

void TstComponentLabel::looksLikeATextItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("short name") << "N1";
    QTest::addRow("empty") << "";
    QTest::addRow("spaces only") << "   ";
    QTest::addRow("markup characters") << "Host <1> & \"2\"";
    QTest::addRow("long name") << "a rather long name for a grid node, number 123456789";
    QTest::addRow("accents and ligatures") << "N\u0153ud fi ffl e\u0301";
    QTest::addRow("wide script") << "\u65e5\u672c\u8a9e\u306e\u540d\u524d";
    QTest::addRow("outside the basic plane") << "host \U0001F600 \U0001D11E";
    QTest::addRow("tab") << "a\tb";
    QTest::addRow("line feeds") << "first\nsecond line\n\nfourth";
    QTest::addRow("trailing line feed") << "name\n";
    QTest::addRow("carriage return and line feed") << "a\r\nb";
    QTest::addRow("lone carriage return") << "a\rb";
    QTest::addRow("line separator") << "a\u2028b";
    QTest::addRow("paragraph separator") << "a\u2029bc";
    QTest::addRow("no-break space") << "a\u00a0b";
    QTest::addRow("zero-width space and joiner") << "a\u200bb\u200dc";
    QTest::addRow("frame marker") << "a\ufdd0b";
    QTest::addRow("control character") << "a\u0001b";
    QTest::addRow("Hebrew") << "\u05e9\u05dc\u05d5\u05dd";
    QTest::addRow("Arabic with Latin") << "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 node 7";
    QTest::addRow("Latin then Arabic line") << "node\n\u0627\u0644\u0639";
    QTest::addRow("right-to-left mark only") << "abc\u200f";
    QTest::addRow("Arabic digits") << "\u0661\u0662\u0663";
    QTest::addRow("isolates") << "a\u2067b\u2069c";
}

void TstComponentLabel::looksLikeATextItem()
{
    QFETCH(QString, text);
    QGraphicsTextItem reference;
    reference.setPlainText(text);
    ComponentLabel label(nullptr);
    label.setText(text);

    QCOMPARE(label.text(), reference.toPlainText());
    QCOMPARE(label.boundingRect(), reference.boundingRect());
    const QSize size = reference.boundingRect().size().toSize() + QSize(4, 4);
    // An empty label has no plate.
    const QRectF plate = text.isEmpty() ? QRectF() : reference.boundingRect();
    QCOMPARE(render(&label, size), render(&reference, size, plate));
}

void TstComponentLabel::newTextIsFoundWhereItIsDrawn()
{
    QGraphicsScene scene(0, 0, 1000, 1000);
    auto *label = new ComponentLabel(nullptr);
    scene.addItem(label);
    label->setText(QStringLiteral("A"));
    const QRectF small = label->boundingRect();
    // A query builds the scene's index with the small label in it.
    QCOMPARE(scene.items(small.center()), QList<QGraphicsItem *>{label});

    label->setText(QStringLiteral("A name several times as wide\nand two lines high"));
    const QRectF large = label->boundingRect();
    QVERIFY(large.width() > 3 * small.width());
    QVERIFY(large.height() > small.height());
    const QPointF farCorner = large.bottomRight() - QPointF(2, 2);
    QCOMPARE(scene.items(farCorner), QList<QGraphicsItem *>{label});

    label->setText(QString());
    QVERIFY(scene.items(farCorner).isEmpty());
}

void TstComponentLabel::labelBelongsToItsComponent()
{
    QGraphicsScene scene(0, 0, 1000, 1000);
    auto *node = new GridNode(&scene, 1);
    node->setName(QStringLiteral("a name wider than the picture"));
    node->setPos(100, 100);
    QGraphicsItem *label = node->labelItem();
    const QPointF onLabel = label->mapToScene(label->boundingRect().center());
    const QList<QGraphicsItem *> hits = scene.items(onLabel);
    QVERIFY(hits.contains(label));
    // Hit tests take the top-level item: the label is part of the component, no network item itself.
    QCOMPARE(label->topLevelItem(), node);
    QVERIFY(!DesignerItem::isNetworkItem(label));
}

QTEST_MAIN(TstComponentLabel)
#include "tst_componentlabel.moc"
