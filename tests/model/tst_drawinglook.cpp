#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <memory>

#include "model/componentlabel.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/selectionmarker.h"
#include "model/textplate.h"
#include "support/markers.h"

// How the drawing reads on screen, judged on its pixels: connections dark and wider than a
// hairline, names and run messages on plates that no line crosses, selection markers that
// stand out, and run messages that look unlike names.
class TstDrawingLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { scene.reset(); }

    void connectionTraceIsDarkAndWide_data();
    void connectionTraceIsDarkAndWide();
    void lineCrossingATextStaysUnderItsPlate_data();
    void lineCrossingATextStaysUnderItsPlate();
    void plateCoversTheTextInsideTheItem_data();
    void plateCoversTheTextInsideTheItem();
    void selectionMarkersStandOut_data();
    void selectionMarkersStandOut();
    void runMessageLooksUnlikeAName();
    void clearedMessageLeavesNoPlate();

private:
    GridNode *addNode(const QString &name, const QPointF &anchor);
    Connection *join(GridNode *from, GridNode *to);
    // The scene's rectangle (0, 0, 600, 400) drawn on white, antialiased as the window's view.
    QImage render() const;

    std::unique_ptr<QGraphicsScene> scene;
    int nextId = 0;
};

namespace {

const QSize sceneSize(600, 400);

int lightness(QRgb pixel)
{
    return QColor(pixel).lightness();
}

int channelDistance(QRgb a, QRgb b)
{
    return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))), qAbs(qBlue(a) - qBlue(b)));
}

// The largest difference of any channel between two pictures, over a rectangle of pixels.
int largestDifference(const QImage &a, const QImage &b, const QRect &area)
{
    int largest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            largest = qMax(largest, channelDistance(a.pixel(x, y), b.pixel(x, y)));
    }
    return largest;
}

// The pixels wholly inside a rectangle of the scene.
QRect pixelsInside(const QRectF &rect)
{
    return QRect(QPoint(qCeil(rect.left()), qCeil(rect.top())),
                 QPoint(qFloor(rect.right()) - 1, qFloor(rect.bottom()) - 1));
}

} // namespace

void TstDrawingLook::init()
{
    scene = std::make_unique<QGraphicsScene>(QRectF(QPointF(), sceneSize));
    nextId = 0;
}

GridNode *TstDrawingLook::addNode(const QString &name, const QPointF &anchor)
{
    auto *node = new GridNode(scene.get(), nextId++);
    node->setName(name);
    // Placed so that its connections meet it exactly at the anchor given.
    node->setPos(anchor - (Connection::anchor(node) - node->pos()));
    return node;
}

Connection *TstDrawingLook::join(GridNode *from, GridNode *to)
{
    auto *connection = new Connection(scene.get(), nextId++);
    connection->load(from, to, {});
    return connection;
}

QImage TstDrawingLook::render() const
{
    QImage image(sceneSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene->render(&painter, QRectF(QPointF(), sceneSize), QRectF(QPointF(), sceneSize));
    painter.end();
    return image;
}

void TstDrawingLook::connectionTraceIsDarkAndWide_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addRow("horizontal") << QPointF(50, 200) << QPointF(550, 200);
    QTest::addRow("vertical") << QPointF(300, 30) << QPointF(300, 370);
}

void TstDrawingLook::connectionTraceIsDarkAndWide()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    join(addNode(QString(), from), addNode(QString(), to));
    const QImage image = render();

    // Across the middle of the line, far from both pictures.
    const QPoint middle = ((from + to) / 2).toPoint();
    const bool horizontal = from.y() == to.y();
    int dark = 0;
    int darkest = 255;
    for (int i = -6; i <= 6; ++i) {
        const QPoint at = horizontal ? middle + QPoint(0, i) : middle + QPoint(i, 0);
        const int l = lightness(image.pixel(at));
        darkest = qMin(darkest, l);
        // Darker than the grey connections once were, even where antialiasing blends it.
        if (l < QColor(Qt::gray).lightness())
            ++dark;
    }
    QVERIFY2(dark >= 2, qPrintable(QStringLiteral("%1 dark pixels across the line").arg(dark)));
    QVERIFY2(darkest < 130, qPrintable(QStringLiteral("darkest lightness %1").arg(darkest)));
    // Nothing else of the line: it is drawn once, one to two pixels wide, not smeared.
    QVERIFY2(dark <= 3, qPrintable(QStringLiteral("%1 dark pixels across the line").arg(dark)));
}

void TstDrawingLook::lineCrossingATextStaysUnderItsPlate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("diagonal");
    QTest::addRow("name, level line") << "a name well wider than its picture" << QString() << false;
    QTest::addRow("name, slanting line") << "a name well wider than its picture" << QString() << true;
    QTest::addRow("right-to-left name") << "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 node 7" << QString() << false;
    QTest::addRow("two-line name") << "first line\nsecond line" << QString() << true;
    QTest::addRow("run message") << "N" << "a message the script left behind" << false;
}

void TstDrawingLook::lineCrossingATextStaysUnderItsPlate()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, diagonal);
    GridNode *crossed = addNode(name, QPointF(300, 150));
    QGraphicsItem *text = crossed->labelItem();
    if (!message.isEmpty()) {
        crossed->setMessage(message);
        text = crossed->messageItem();
    }
    const QRectF textRect = text->sceneBoundingRect();
    const QPointF centre = textRect.center();
    const QPointF slope = diagonal ? QPointF(250, 120) : QPointF(250, 0);
    Connection *line = join(addNode(QString(), centre - slope), addNode(QString(), centre + slope));

    const QImage crossedImage = render();
    line->setVisible(false);
    const QImage clearImage = render();
    // The line is there, outside the text ...
    const QRect outside = pixelsInside(QRectF(centre - slope / 2, QSizeF(1, 1)).adjusted(-2, -2, 2, 2));
    QVERIFY(largestDifference(crossedImage, clearImage, outside) > 100);
    // ... and at most a faint trace of it shows through the plate, where the text lies.
    const QRectF textArea = textRect.adjusted(4, 4, -4, -4);
    const int trace = largestDifference(crossedImage, clearImage, pixelsInside(textArea));
    QVERIFY2(trace <= 40, qPrintable(QStringLiteral("the line changes the text area by %1").arg(trace)));
}

void TstDrawingLook::plateCoversTheTextInsideTheItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QColor>("fill");
    const QColor label = TextPlate::fillColor(TextPlate::Label);
    const QColor run = TextPlate::fillColor(TextPlate::RunMessage);
    QTest::addRow("name") << "Host 12" << QString() << label;
    QTest::addRow("right-to-left name") << "\u05e9\u05dc\u05d5\u05dd" << QString() << label;
    QTest::addRow("run message") << "N" << "3 tasks" << run;
}

void TstDrawingLook::plateCoversTheTextInsideTheItem()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QColor, fill);
    // On black, where the light plate shows plainly and the item's own pixels stand out.
    scene->setBackgroundBrush(Qt::black);
    GridNode *node = addNode(name, QPointF(300, 200));
    QGraphicsItem *text = node->labelItem();
    if (!message.isEmpty()) {
        node->setMessage(message);
        text = node->messageItem();
    }
    node->pictureItem()->setVisible(false);
    const QImage image = render();
    const QRectF item = text->sceneBoundingRect();

    // The plate fills the text's rectangle (the item's but for a margin of 4) and the margin
    // up to its border: pixels just inside the text's corners and the middles of the margin
    // hold the plate's colour over black. (The left edge of a run's message holds its strip.)
    const QColor expected = QColor::fromRgb(qRgb(fill.red() * fill.alpha() / 255, fill.green() * fill.alpha() / 255,
                                                 fill.blue() * fill.alpha() / 255));
    const QRectF textRect = item.adjusted(4.5, 4.5, -4.5, -4.5);
    for (const QPointF &at : {textRect.topRight(), textRect.bottomRight(), item.center() - QPointF(0, item.height() / 2 - 3),
                              item.center() + QPointF(0, item.height() / 2 - 3),
                              item.center() + QPointF(item.width() / 2 - 3, 0)}) {
        const QRgb pixel = image.pixel(QPoint(qFloor(at.x()), qFloor(at.y())));
        QVERIFY2(channelDistance(pixel, expected.rgb()) <= 12,
                 qPrintable(QStringLiteral("%1 at (%2, %3)").arg(QColor(pixel).name()).arg(at.x()).arg(at.y())));
    }
    // Nothing of it on the pixels the item's edges pass through, nor on the next ones out (but
    // for the faint bleed of antialiasing): the view repaints the item's rectangle only.
    const QRect edges(QPoint(qFloor(item.left()), qFloor(item.top())), QPoint(qCeil(item.right()) - 1, qCeil(item.bottom()) - 1));
    const auto dark = [&image](int x, int y) { return channelDistance(image.pixel(x, y), qRgb(0, 0, 0)) <= 16; };
    for (int x = edges.left() - 1; x <= edges.right() + 1; ++x) {
        for (int y : {edges.top() - 1, edges.top(), edges.bottom(), edges.bottom() + 1})
            QVERIFY2(dark(x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }
    for (int y = edges.top() - 1; y <= edges.bottom() + 1; ++y) {
        for (int x : {edges.left() - 1, edges.left(), edges.right(), edges.right() + 1})
            QVERIFY2(dark(x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }
}

void TstDrawingLook::selectionMarkersStandOut_data()
{
    QTest::addColumn<bool>("component");
    QTest::addColumn<bool>("bent");
    QTest::addRow("corners of a component") << true << false;
    QTest::addRow("middle of a straight connection") << false << false;
    QTest::addRow("point of a bent connection") << false << true;
}

void TstDrawingLook::selectionMarkersStandOut()
{
    QFETCH(bool, component);
    QFETCH(bool, bent);
    GridNode *node = addNode(QStringLiteral("Host"), QPointF(100, 100));
    Connection *connection = join(node, addNode(QString(), QPointF(500, 300)));
    DesignerItem *selected = connection;
    if (component) {
        selected = node;
        node->setSelected(true);
    } else if (bent) {
        connection->splitSegment(connection->segments().first(), QPointF(300, 120));
        connection->selectPoint(QPointF(300, 120));
    } else {
        connection->setSelected(true);
    }
    const QList<QRectF> markers = markerRects(selected);
    QCOMPARE(markers.size(), component ? 4 : 1);
    const QImage image = render();

    // Each marker is a solid square of at least 5 x 5 pixels of its colour, whatever lies under it.
    for (const QRectF &area : markers) {
        const QPointF centre = selected->mapToScene(area.center());
        const QRect square(QPoint(qFloor(centre.x() - 2.5), qFloor(centre.y() - 2.5)), QSize(5, 5));
        for (int y = square.top(); y <= square.bottom(); ++y) {
            for (int x = square.left(); x <= square.right(); ++x) {
                QVERIFY2(channelDistance(image.pixel(x, y), SelectionMarker::color().rgb()) <= 40,
                         qPrintable(QStringLiteral("%1 at (%2, %3)").arg(QColor(image.pixel(x, y)).name()).arg(x).arg(y)));
            }
        }
    }
    // A strong colour, unlike the greys of the lines and texts.
    QVERIFY(SelectionMarker::color().saturation() > 200);
}

void TstDrawingLook::runMessageLooksUnlikeAName()
{
    GridNode *node = addNode(QStringLiteral("Host"), QPointF(300, 200));
    node->setMessage(QStringLiteral("busy"));
    const QImage image = render();
    // Right of the last letter, between the text and the plate's border.
    const auto besideText = [&image](QGraphicsItem *item) {
        const QRectF r = item->sceneBoundingRect();
        return QColor(image.pixel(QPoint(qFloor(r.right()) - 3, qFloor(r.center().y()))));
    };
    const QColor name = besideText(node->labelItem());
    const QColor message = besideText(node->messageItem());
    // The name's plate is a light neutral, the message's a light yellow.
    QVERIFY2(name.lightness() > 230 && qAbs(name.red() - name.blue()) < 12, qPrintable(name.name()));
    QVERIFY2(message.lightness() > 200 && message.red() - message.blue() > 40, qPrintable(message.name()));
    // Its strip at the left edge: a strong amber next to the light plate.
    const QRectF r = node->messageItem()->sceneBoundingRect();
    const QColor strip(image.pixel(QPoint(qFloor(r.left()) + 2, qFloor(r.center().y()))));
    QVERIFY2(strip.red() > 170 && strip.blue() < 90, qPrintable(strip.name()));
    // The text is set apart too, and says where it comes from.
    QVERIFY(node->messageItem()->font().italic());
    QVERIFY(node->messageItem()->toolTip().contains(QStringLiteral("last run")));
}

void TstDrawingLook::clearedMessageLeavesNoPlate()
{
    GridNode *node = addNode(QStringLiteral("Host"), QPointF(300, 200));
    const QImage before = render();
    node->setMessage(QStringLiteral("Executing task t"));
    QVERIFY(render() != before);
    node->setMessage(QString());
    QCOMPARE(render(), before);
}

QTEST_MAIN(TstDrawingLook)
#include "tst_drawinglook.moc"
