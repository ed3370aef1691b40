/*
 * Tests GridNode and Link in a real QGraphicsScene. It checks which picture a grid node shows for
 * each red level, that nodes on one level share one pixmap, and that pictures come back after the
 * pixmap cache is emptied. It also checks the starting power, latency and bandwidth, and what a
 * clone keeps. Pictures are compared by cache key, since pixmaps holding the same data report the
 * same key, except after a cache flush, where whole images are compared. Each test builds its own
 * scene, so no state passes between tests.
 */
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPixmapCache>
#include <QTest>

#include "model/gridnode.h"
#include "model/link.h"

// Grid nodes and links: their values, the grid node's picture by red level, and clones.
class TstGridNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void pictureForLevel_data();
    void pictureForLevel();
    void redLevelShowsPicture_data();
    void redLevelShowsPicture();
    void startingPictures();
    void linkRedLevelChangesNothingVisible();
    void picturesAreShared();
    void picturesSurviveACacheFlush();
    void valuesStartAtZero();
    void valuesAreStoredUnchanged();
    void cloneIsAPreview_data();
    void cloneIsAPreview();

private:
    // Cache key of the pixmap a component shows now; equal keys mean the two components share one
    // pixmap's data.
    static qint64 pictureKey(const DesignerComponent &component)
    {
        return component.pictureItem()->pixmap().cacheKey();
    }
};

void TstGridNode::pictureForLevel_data()
{
    // The rows imply the picture number is the level divided by 5 and rounded down, from 1 to 20:
    // 9 gives 1, 50 gives 10, 99 gives 19. Every level of 100 or more gives 20, and every level
    // below 5, negatives included, gives the plain picture.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("picture");
    QTest::addRow("zero") << 0 << "gridnode-comp.png";
    QTest::addRow("4, below the first step") << 4 << "gridnode-comp.png";
    QTest::addRow("first step") << 5 << "gridnode-comp-1.png";
    QTest::addRow("9") << 9 << "gridnode-comp-1.png";
    QTest::addRow("half") << 50 << "gridnode-comp-10.png";
    QTest::addRow("95") << 95 << "gridnode-comp-19.png";
    QTest::addRow("99") << 99 << "gridnode-comp-19.png";
    QTest::addRow("100, fully red") << 100 << "gridnode-comp-20.png";
    QTest::addRow("105") << 105 << "gridnode-comp-20.png";
    QTest::addRow("saturated") << 1000 << "gridnode-comp-20.png";
    QTest::addRow("negative") << -1 << "gridnode-comp.png";
    QTest::addRow("negative step") << -12 << "gridnode-comp.png";
}

void TstGridNode::pictureForLevel()
{
    QFETCH(int, level);
    QFETCH(QString, picture);
    // Only the path is compared here; loading the picture itself is left to redLevelShowsPicture.
    QCOMPARE(GridNode::pictureForLevel(level), QStringLiteral(":/Netsmith/images/images/") + picture);
}

void TstGridNode::redLevelShowsPicture_data()
{
    // Reuses the same rows, so the path rule and the picture a node really shows are checked
    // against one table.
    pictureForLevel_data();
}

void TstGridNode::redLevelShowsPicture()
{
    QFETCH(int, level);
    QFETCH(QString, picture);
    QGraphicsScene scene;
    GridNode node(&scene, 1);
    node.setRedLevel(level);
    // Negative levels are stored as 0, but large ones are not capped: setting 1000 reads back 1000
    // even though the picture stops at number 20.
    QCOMPARE(node.redLevel(), qMax(level, 0));
    // Pixmaps loaded from one file share their data, and so their cache key.
    const QPixmap expected(QStringLiteral(":/Netsmith/images/images/") + picture);
    // A null pixmap would mean the resource path is wrong, and its key would make the next
    // comparison meaningless.
    QVERIFY(!expected.isNull());
    QCOMPARE(pictureKey(node), expected.cacheKey());
    // The icon height stays 48 at every level, so a new picture does not change the item's size.
    QCOMPARE(node.iconHeight(), 48);
}

void TstGridNode::startingPictures()
{
    QGraphicsScene scene;
    GridNode node(&scene, 1);
    Link link(&scene, 2);
    // A new grid node starts on the plain level-zero picture, and a link has a picture of its own.
    QCOMPARE(pictureKey(node), QPixmap(QStringLiteral(":/Netsmith/images/images/gridnode-comp.png")).cacheKey());
    QCOMPARE(pictureKey(link), QPixmap(QStringLiteral(":/Netsmith/images/images/link-comp.png")).cacheKey());
    QVERIFY(pictureKey(node) != pictureKey(link));
}

void TstGridNode::linkRedLevelChangesNothingVisible()
{
    QGraphicsScene scene;
    Link link(&scene, 1);
    const qint64 before = pictureKey(link);
    // A link keeps the red level it is given but has no level pictures, so its pixmap is the very
    // one it showed before.
    link.setRedLevel(60);
    QCOMPARE(link.redLevel(), 60);
    QCOMPARE(pictureKey(link), before);
}

void TstGridNode::picturesAreShared()
{
    QGraphicsScene scene;
    GridNode a(&scene, 1);
    GridNode b(&scene, 2);
    GridNode c(&scene, 3);
    // Three new nodes share the level-zero pixmap instead of each loading its own.
    QCOMPARE(pictureKey(b), pictureKey(a));
    QCOMPARE(pictureKey(c), pictureKey(a));

    a.setRedLevel(50);
    QCOMPARE(pictureKey(a), QPixmap(GridNode::pictureForLevel(50)).cacheKey());
    QCOMPARE(pictureKey(b), pictureKey(c));
    b.setRedLevel(54);
    // 54 falls in the same step as 50 (54 / 5 rounds down to 10), so b takes the pixmap a already
    // shows.
    QCOMPARE(pictureKey(b), pictureKey(a));
    a.setRedLevel(0);
    // 3 is below the first step, so after these calls all three nodes show the level-zero pixmap
    // again.
    b.setRedLevel(3);
    QCOMPARE(pictureKey(a), pictureKey(c));
    QCOMPARE(pictureKey(b), pictureKey(c));
}

void TstGridNode::picturesSurviveACacheFlush()
{
    QGraphicsScene scene;
    GridNode before(&scene, 1);
    const QImage levelZero = before.pictureItem()->pixmap().toImage();
    // Keys of pixmaps loaded again after the flush could differ from earlier ones, so from here
    // the test compares image contents rather than cache keys.
    QPixmapCache::clear();

    GridNode node(&scene, 2);
    QCOMPARE(node.pictureItem()->pixmap().toImage(), levelZero);
    node.setRedLevel(100);
    const QImage full = node.pictureItem()->pixmap().toImage();
    // The file's image is converted to the pixmap image's format, so the comparison looks at the
    // pixels and not at how they are stored.
    QCOMPARE(full, QImage(GridNode::pictureForLevel(100)).convertToFormat(full.format()));
    QVERIFY(full != levelZero);
    // Flushing again between two level changes checks that going back to level 0 does not rely on
    // a pixmap kept from before.
    QPixmapCache::clear();
    node.setRedLevel(0);
    QCOMPARE(node.pictureItem()->pixmap().toImage(), levelZero);
    QCOMPARE(node.iconHeight(), 48);
}

void TstGridNode::valuesStartAtZero()
{
    QGraphicsScene scene;
    GridNode node(&scene, 1);
    Link link(&scene, 2);
    QCOMPARE(node.power(), 0.0);
    QCOMPARE(link.latency(), 0.0);
    QCOMPARE(link.bandwidth(), 0.0);
}

void TstGridNode::valuesAreStoredUnchanged()
{
    QGraphicsScene scene;
    GridNode node(&scene, 1);
    Link link(&scene, 2);
    node.setPower(2.5e9);
    link.setLatency(1.5e-05);
    link.setBandwidth(1.25e8);
    QCOMPARE(node.power(), 2.5e9);
    QCOMPARE(link.latency(), 1.5e-05);
    QCOMPARE(link.bandwidth(), 1.25e8);
}

void TstGridNode::cloneIsAPreview_data()
{
    QTest::addColumn<bool>("isNode");
    QTest::addColumn<bool>("visible");
    QTest::addRow("grid node") << true << true;
    QTest::addRow("hidden grid node") << true << false;
    QTest::addRow("link") << false << true;
}

void TstGridNode::cloneIsAPreview()
{
    QFETCH(bool, isNode);
    QFETCH(bool, visible);
    QGraphicsScene scene;
    DesignerComponent *original = nullptr;
    if (isNode) {
        auto *node = new GridNode(&scene, 7);
        node->setPower(2.5e9);
        original = node;
    } else {
        auto *link = new Link(&scene, 7);
        link->setLatency(0.5);
        link->setBandwidth(100);
        original = link;
    }
    original->setName(QStringLiteral("Host 7"));
    original->setPos(30, 40);
    original->setZValue(10001);
    original->setVisible(visible);

    // The checks below show what the clone keeps: id, scene, position, stacking value, visibility
    // and name. Its power, latency and bandwidth start at 0 again.
    DesignerItem *clone = original->clone();
    QVERIFY(clone != original);
    QCOMPARE(clone->type(), original->type());
    QCOMPARE(clone->id(), 7);
    QCOMPARE(clone->scene(), &scene);
    QCOMPARE(clone->pos(), QPointF(30, 40));
    QCOMPARE(clone->zValue(), 10001.0);
    QCOMPARE(clone->isVisible(), visible);
    QCOMPARE(static_cast<DesignerComponent *>(clone)->name(), QStringLiteral("Host 7"));
    if (isNode) {
        QCOMPARE(static_cast<GridNode *>(clone)->power(), 0.0);
    } else {
        QCOMPARE(static_cast<Link *>(clone)->latency(), 0.0);
        QCOMPARE(static_cast<Link *>(clone)->bandwidth(), 0.0);
    }
}

// QTEST_MAIN supplies main(), which creates the application object the graphics classes need and
// runs every private slot as a test.
QTEST_MAIN(TstGridNode)
#include "tst_gridnode.moc"
