#include <QImage>
#include <QtTest>

// The pictures that the window, the network items and the preferences dialog load are
// compiled in, each at the size it is drawn at.
class TstPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void compiledInAtItsSize_data();
    void compiledInAtItsSize();
    void nodeSeriesGrowsRedder();
};

namespace {

QImage picture(const QString &file)
{
    return QImage(QStringLiteral(":/Netsmith/images/images/") + file);
}

QString nodePicture(int step)
{
    return step == 0 ? QStringLiteral("gridnode-comp.png") : QStringLiteral("gridnode-comp-%1.png").arg(step);
}

} // namespace

void TstPictures::initTestCase()
{
    // The pictures live in the core library; nothing else of it is used here, so the
    // linker would leave it out unless the test asks for them by name.
    Q_INIT_RESOURCE(resources);
}

void TstPictures::compiledInAtItsSize_data()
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
    for (int step = 0; step <= 20; ++step)
        QTest::newRow(qPrintable(nodePicture(step))) << nodePicture(step) << 48;
    QTest::newRow("link picture") << "link-comp.png" << 48;
    QTest::newRow("general page") << "config-general-icon.png" << 48;
    QTest::newRow("network page") << "config-network-icon.png" << 48;
}

void TstPictures::compiledInAtItsSize()
{
    QFETCH(QString, file);
    QFETCH(int, size);

    const QImage image = picture(file);
    QVERIFY2(!image.isNull(), qPrintable(file + " is not a compiled-in picture"));
    QCOMPARE(image.size(), QSize(size, size));
    // Drawn over the scene and over tool bars, so the background must stay see-through.
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

// The series shows a grid node's load: one drawing (the same outline at every step) whose
// colour moves from grey-blue toward red, a little more at every step.
void TstPictures::nodeSeriesGrowsRedder()
{
    const QImage first = picture(nodePicture(0)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!first.isNull());

    // Mean of red minus the mean of green and blue over the visible pixels, from -255 to 255.
    const auto redness = [](const QImage &image) {
        double sum = 0, weight = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const double alpha = qAlpha(pixel) / 255.0;
                sum += alpha * (qRed(pixel) - (qGreen(pixel) + qBlue(pixel)) / 2.0);
                weight += alpha;
            }
        }
        return sum / weight;
    };

    double previous = redness(first);
    QVERIFY2(previous < 0, "the unloaded node is not grey-blue");
    for (int step = 1; step <= 20; ++step) {
        const QImage image = picture(nodePicture(step)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!image.isNull(), qPrintable(nodePicture(step)));
        QCOMPARE(image.size(), first.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(qAlpha(image.pixel(x, y)) == qAlpha(first.pixel(x, y)),
                         qPrintable(QStringLiteral("%1 differs in shape at %2,%3").arg(nodePicture(step)).arg(x).arg(y)));
        const double current = redness(image);
        QVERIFY2(current > previous, qPrintable(nodePicture(step) + " is not redder than the step before"));
        previous = current;
    }
    QVERIFY2(previous > 100, "the fully loaded node is not mostly red");
}

QTEST_GUILESS_MAIN(TstPictures)
#include "tst_pictures.moc"
