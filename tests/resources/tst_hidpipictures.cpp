#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QIcon>
#include <QPixmap>
#include <QtTest>

#include "model/gridnode.h"
#include "model/link.h"

// On a screen with a device pixel ratio of 2, Qt loads each picture's "@2x" twin in place of
// the name asked for. Whatever lays out the drawing or the tool bars must still see the
// picture's own size, not the twin's pixel count.
class TstHiDpiPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void twinLoadedAtPictureSize_data();
    void twinLoadedAtPictureSize();
    void componentKeepsItsSize_data();
    void componentKeepsItsSize();
};

namespace {

const QString folder = QStringLiteral(":/Netsmith/images/images/");

} // namespace

void TstHiDpiPictures::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TstHiDpiPictures::twinLoadedAtPictureSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    QTest::newRow("idle node") << "gridnode-comp.png" << 48;
    QTest::newRow("busy node") << "gridnode-comp-7.png" << 48;
    QTest::newRow("link") << "link-comp.png" << 48;
    QTest::newRow("preferences page") << "config-network-icon.png" << 48;
    QTest::newRow("window icon") << "designer-icon-32.png" << 32;
    QTest::newRow("new node") << "gridnode-icon.png" << 32;
    QTest::newRow("zoom in") << "zoom-in-icon.png" << 22;
    QTest::newRow("undo") << "undo-icon.png" << 16;
}

void TstHiDpiPictures::twinLoadedAtPictureSize()
{
    QFETCH(QString, file);
    QFETCH(int, size);

    // Actions, the window and the preferences pages show their pictures through icons.
    const QIcon icon(folder + file);
    QCOMPARE(icon.actualSize(QSize(size, size)), QSize(size, size));
    const QPixmap shown = icon.pixmap(QSize(size, size));
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    QCOMPARE(shown.size(), QSize(2 * size, 2 * size));
    const QImage twin(folder + file.replace(QStringLiteral(".png"), QStringLiteral("@2x.png")));
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             twin.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TstHiDpiPictures::componentKeepsItsSize_data()
{
    QTest::addColumn<bool>("node");
    QTest::addColumn<int>("level");
    QTest::newRow("idle node") << true << 0;
    QTest::newRow("node with one task") << true << 5;
    QTest::newRow("fully loaded node") << true << 100;
    QTest::newRow("link") << false << 0;
}

// Connections meet a component at half its picture's height; on a HiDPI screen they must
// still meet it in the middle of the picture, not at its foot.
void TstHiDpiPictures::componentKeepsItsSize()
{
    QFETCH(bool, node);
    QFETCH(int, level);

    QGraphicsScene scene;
    std::unique_ptr<DesignerComponent> component;
    if (node)
        component = std::make_unique<GridNode>(&scene, 1);
    else
        component = std::make_unique<Link>(&scene, 1);
    component->setRedLevel(level);

    QCOMPARE(component->pictureItem()->pixmap().devicePixelRatio(), 2.0);
    QCOMPARE(component->iconHeight(), 48);
    QCOMPARE(component->pictureItem()->boundingRect().size(), QSizeF(48, 48));
    QCOMPARE(component->boundingRect().width(), 48.0);
}

int main(int argc, char **argv)
{
    // As a screen set to 200 % would: the pictures' twins take their place.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstHiDpiPictures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpipictures.moc"
