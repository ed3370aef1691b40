#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtTest>

// The pictures that the window, the network items and the preferences dialog load are
// compiled in, each at the size it is drawn at and with its twin for HiDPI screens.
class TstPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void compiledInWithTwin_data();
    void compiledInWithTwin();
    void nodeSeriesGrowsRedder_data();
    void nodeSeriesGrowsRedder();
};

namespace {

const QString folder = QStringLiteral(":/Netsmith/images/images/");

QString twinOf(QString file)
{
    return file.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

QString nodePicture(int step)
{
    return step == 0 ? QStringLiteral("gridnode-comp.png") : QStringLiteral("gridnode-comp-%1.png").arg(step);
}

// The picture as it shows on a white page, so that its transparent border counts as white.
QImage onWhite(const QImage &picture)
{
    QImage page(picture.size(), QImage::Format_RGB32);
    // A twin's ratio of 2, taken from its file name, must not shrink it onto a quarter.
    page.setDevicePixelRatio(picture.devicePixelRatio());
    page.fill(Qt::white);
    QPainter p(&page);
    p.drawImage(0, 0, picture);
    return page;
}

struct Mean {
    double red = 0, green = 0, blue = 0;
};

// Mean colour from 0 to 1, over every pixel, or over the visible part only weighted by alpha.
Mean meanColour(const QImage &image, bool visibleOnly = false)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Mean sum;
    double weight = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            const double w = visibleOnly ? qAlpha(pixel) / 255.0 : 1.0;
            sum.red += w * qRed(pixel) / 255.0;
            sum.green += w * qGreen(pixel) / 255.0;
            sum.blue += w * qBlue(pixel) / 255.0;
            weight += w;
        }
    }
    return {sum.red / weight, sum.green / weight, sum.blue / weight};
}

// The share of the square that the drawing covers, from 0 to 1.
double coverage(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            sum += qAlpha(argb.pixel(x, y)) / 255.0;
    return sum / (argb.width() * argb.height());
}

} // namespace

void TstPictures::initTestCase()
{
    // The pictures live in the core library; nothing else of it is used here, so the
    // linker would leave it out unless the test asks for them by name.
    Q_INIT_RESOURCE(resources);
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
}

void TstPictures::compiledInWithTwin_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");

    QTest::newRow("window icon") << "designer-icon-32.png" << 32;
    QTest::newRow("new node") << "gridnode-icon.png" << 32;
    QTest::newRow("new link") << "link-icon.png" << 32;
    for (const char *file : {"arrow-icon.png", "stop-icon.png", "delete-icon.png", "undo-icon.png",
                             "redo-icon.png", "edit-icon.png", "copy-icon.png", "paste-icon.png",
                             "cut-icon.png", "run-icon.png", "pause.png", "new_net.png"})
        QTest::newRow(file) << QString::fromLatin1(file) << 16;
    for (const char *file : {"zoom-in-icon.png", "zoom-out-icon.png", "zoom-actual-icon.png",
                             "zoom-fit-icon.png", "find-icon.png", "export-drawing-icon.png",
                             "timeline-icon.png", "duplicate-icon.png", "step-icon.png",
                             "run-speed-icon.png", "check-network-icon.png", "run-sweep-icon.png",
                             "about-icon.png", "shortcuts-icon.png", "user-guide-icon.png",
                             "recent-files-icon.png"})
        QTest::newRow(file) << QString::fromLatin1(file) << 22;
    for (int step = 0; step <= 20; ++step)
        QTest::newRow(qPrintable(nodePicture(step))) << nodePicture(step) << 48;
    QTest::newRow("link picture") << "link-comp.png" << 48;
    QTest::newRow("general page") << "config-general-icon.png" << 48;
    QTest::newRow("network page") << "config-network-icon.png" << 48;
}

void TstPictures::compiledInWithTwin()
{
    QFETCH(QString, file);
    QFETCH(int, size);

    const QImage image(folder + file);
    QVERIFY2(!image.isNull(), qPrintable(file + " is not a compiled-in picture"));
    QCOMPARE(image.size(), QSize(size, size));
    // Drawn over the scene and over tool bars, so the background must stay see-through.
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);

    const QImage twin(folder + twinOf(file));
    QVERIFY2(!twin.isNull(), qPrintable(twinOf(file) + " is not a compiled-in picture"));
    QCOMPARE(twin.size(), QSize(2 * size, 2 * size));
    // The twin shows the same drawing: about as much of it is covered, in about the same
    // colours.
    const Mean small = meanColour(image, true), large = meanColour(twin, true);
    for (const auto &[a, b] : {std::pair{small.red, large.red}, {small.green, large.green}, {small.blue, large.blue}})
        QVERIFY2(qAbs(a - b) < 0.06, qPrintable(QStringLiteral("colours %1 and %2").arg(a).arg(b)));
    QVERIFY2(qAbs(coverage(image) - coverage(twin)) < 0.06,
             qPrintable(QStringLiteral("covers %1 against %2").arg(coverage(image)).arg(coverage(twin))));

    // Screens at a device pixel ratio of 1 keep the picture of the given name.
    const QPixmap pixmap(folder + file);
    QCOMPARE(pixmap.size(), QSize(size, size));
    QCOMPARE(pixmap.devicePixelRatio(), 1.0);
    QCOMPARE(QIcon(folder + file).pixmap(QSize(size, size)).size(), QSize(size, size));
}

void TstPictures::nodeSeriesGrowsRedder_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("pictures") << "";
    QTest::newRow("HiDPI twins") << "@2x";
}

// The series shows a grid node's load: one drawing (the same outline at every step) whose
// colour moves from grey-blue toward red. A host with a single task already has the first
// step, so it must show at a glance; each further step is redder still.
void TstPictures::nodeSeriesGrowsRedder()
{
    QFETCH(QString, suffix);
    const auto load = [&suffix](int step) {
        QString file = nodePicture(step);
        file.replace(QStringLiteral(".png"), suffix + QStringLiteral(".png"));
        const QImage image = QImage(folder + file).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            qWarning("%s is missing", qPrintable(file));
        return image;
    };
    // Mean of red minus green over the picture on white, from -1 to 1.
    const auto redness = [](const QImage &image) {
        const Mean mean = meanColour(onWhite(image));
        return mean.red - mean.green;
    };

    const QImage idle = load(0);
    QVERIFY(!idle.isNull());
    const Mean idleColour = meanColour(idle, true);
    QVERIFY2(idleColour.blue > idleColour.red, "the idle node is not grey-blue");

    double previous = redness(idle);
    for (int step = 1; step <= 20; ++step) {
        const QImage image = load(step);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), idle.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(qAlpha(image.pixel(x, y)) == qAlpha(idle.pixel(x, y)),
                         qPrintable(QStringLiteral("step %1 differs in shape at %2,%3").arg(step).arg(x).arg(y)));
        const double current = redness(image);
        const double least = step == 1 ? 0.08 : 0.0;
        QVERIFY2(current - previous > least,
                 qPrintable(QStringLiteral("step %1 is only %2 redder than the step before").arg(step).arg(current - previous)));
        previous = current;
    }
    // Fully loaded, the node's own pixels are strongly red.
    const Mean full = meanColour(load(20), true);
    QVERIFY2(full.red - full.green > 0.5 && full.red - full.blue > 0.5,
             qPrintable(QStringLiteral("red %1, green %2, blue %3").arg(full.red).arg(full.green).arg(full.blue)));
}

QTEST_MAIN(TstPictures)
#include "tst_pictures.moc"
