#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include "editor/exportdrawingdialog.h"
#include "editor/selection.h"
#include "settings/settingsstore.h"
#include "support/editorfixture.h"
#include "support/modalscript.h"
#include "support/networkbuilder.h"
#include "support/networkfile.h"
#include "support/testsettings.h"

namespace {

// Grid node A and link L joined through a bend; grid node B below L, joined to it.
QByteArray network(const QPointF &farthest = QPointF(300, 300))
{
    return networkDocument({{QStringLiteral("GridNode"), QStringLiteral("A"), {100, 100}},
                            {QStringLiteral("Link"), QStringLiteral("L"), {300, 100}},
                            {QStringLiteral("GridNode"), QStringLiteral("B"), farthest}},
                           {{QStringLiteral("A"), QStringLiteral("L")}, {QStringLiteral("L"), QStringLiteral("B")}},
                           {{QPointF(200, 160)}});
}

// The choices of one export; width 0 means a size by scale.
struct Choice
{
    bool selection = false;
    bool svg = false;
    double scale = 1;
    int width = 0;
    QString path;
};

// Presses the button once the step of the script that calls this has returned: a message the
// press brings up is then answered by the script's next step.
void pressLater(QPushButton *button)
{
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
}

// File > Export Drawing... with the choices made in the dialog and Export pressed; the
// dialog's size line as it read then.
QString exportDrawing(Netsmith &window, const Choice &choice, ModalScript &script)
{
    QString sizeText;
    script.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<ExportDrawingDialog *>(modal);
        if (!dialog)
            return;
        (choice.selection ? dialog->selectionRadio : dialog->wholeRadio)->setChecked(true);
        dialog->formatCombo->setCurrentIndex(choice.svg ? 1 : 0);
        if (choice.width > 0) {
            dialog->widthRadio->setChecked(true);
            dialog->widthSpin->setValue(choice.width);
        } else {
            (choice.scale == 2 ? dialog->doubleSizeRadio : dialog->actualSizeRadio)->setChecked(true);
        }
        dialog->pathEdit->setText(choice.path);
        sizeText = dialog->sizeLabel->text();
        pressLater(dialog->exportButton);
    });
    window.ui().actionExport_Drawing->trigger();
    return sizeText;
}

// The text of every <text> element, or a message when the file is not well-formed XML; the
// height of the drawing from the view box.
QStringList svgTexts(const QString &path, double *height)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot open")};
    QXmlStreamReader reader(&file);
    QStringList texts;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("svg"))
            *height = reader.attributes().value(QLatin1String("viewBox")).split(u' ').value(3).toDouble();
        else if (reader.name() == QLatin1String("text"))
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    if (reader.hasError())
        return {QStringLiteral("not XML: ") + reader.errorString()};
    return texts;
}

} // namespace

class TstDrawingExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        resetTestSettings();
        setOpenLastNetwork(false);
    }

    void pngOfTheDialogsSize_data();
    void pngOfTheDialogsSize();
    void pngShowsNoSelectionMarkers();
    void svgParsesAndKeepsNamesAsText_data();
    void svgParsesAndKeepsNamesAsText();
    void failedExportSaysWhyAndKeepsTheDialog_data();
    void failedExportSaysWhyAndKeepsTheDialog();
};

void TstDrawingExport::pngOfTheDialogsSize_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("width");
    QTest::addRow("actual size") << 1.0 << 0;
    QTest::addRow("double size") << 2.0 << 0;
    QTest::addRow("a width of 300 pixels") << 1.0 << 300;
}

// The picture has the size the dialog announced: at 1x one pixel per scene unit around the
// network, twice that at 2x, and the width asked for with the same proportions.
void TstDrawingExport::pngOfTheDialogsSize()
{
    QFETCH(double, scale);
    QFETCH(int, width);
    EditorFixture f;
    QTemporaryDir folder;
    QVERIFY(f.isReady() && openNetwork(f.window, folder, network()));
    ModalScript script;
    const QString actual = folder.filePath(QStringLiteral("actual.png"));
    exportDrawing(f.window, {false, false, 1, 0, actual}, script);
    const QImage one(actual);
    QVERIFY(!one.isNull());
    // A to B spans 200 units and more across and down, pictures and labels included.
    QVERIFY(one.width() >= 250 && one.width() <= 350);
    QVERIFY(one.height() >= 250 && one.height() <= 350);

    const QString path = folder.filePath(QStringLiteral("picture.png"));
    const QString announced = exportDrawing(f.window, {false, false, scale, width, path}, script);
    const QImage picture(path);
    QVERIFY(!picture.isNull());
    QCOMPARE(announced, QStringLiteral("%1 x %2 pixels").arg(picture.width()).arg(picture.height()));
    const QSize expected = width > 0 ? QSize(width, qRound(one.height() * double(width) / one.width()))
                                     : QSize(one.width() * scale, one.height() * scale);
    QVERIFY2(std::abs(picture.width() - expected.width()) <= 1 && std::abs(picture.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())));
    QCOMPARE(script.seen().size(), 2); // the two dialogs, no message
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(picture.width() - 1, picture.height() - 1), QColor(Qt::white));
}

// The same network, everything selected or nothing: the same picture.
void TstDrawingExport::pngShowsNoSelectionMarkers()
{
    EditorFixture f;
    QTemporaryDir folder;
    QVERIFY(f.isReady() && openNetwork(f.window, folder, network()));
    ModalScript script;
    const QString plain = folder.filePath(QStringLiteral("plain.png"));
    exportDrawing(f.window, {false, false, 1, 0, plain}, script);
    f.window.ui().actionSelect_All->trigger();
    QCOMPARE(f.window.selection().size(), 5);
    const QString selected = folder.filePath(QStringLiteral("selected.png"));
    exportDrawing(f.window, {false, false, 1, 0, selected}, script);

    const QImage a(plain);
    const QImage b(selected);
    QVERIFY(!a.isNull());
    QCOMPARE(a, b);
    int drawn = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            drawn += a.pixelColor(x, y) != QColor(Qt::white);
    }
    QVERIFY(drawn > 1000); // three pictures, their names and the lines
}

void TstDrawingExport::svgParsesAndKeepsNamesAsText_data()
{
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("height");
    // From the top of A and L down to B's name, or to the names of A and L only: the line from
    // L down to B is not part of the selected part.
    QTest::addRow("whole network") << false << QStringList{"A", "B", "L"} << 290.0;
    QTest::addRow("the selection") << true << QStringList{"A", "L"} << 90.0;
}

void TstDrawingExport::svgParsesAndKeepsNamesAsText()
{
    QFETCH(bool, selection);
    QFETCH(QStringList, names);
    QFETCH(double, height);
    EditorFixture f;
    QTemporaryDir folder;
    QVERIFY(f.isReady() && openNetwork(f.window, folder, network()));
    f.mouse.click(EditorFixture::anchorOf(findComponent(f.window.scene(), QStringLiteral("A"))));
    f.mouse.click(EditorFixture::anchorOf(findComponent(f.window.scene(), QStringLiteral("L"))), Qt::LeftButton,
                  Qt::ControlModifier);
    ModalScript script;
    const QString path = folder.filePath(QStringLiteral("drawing.svg"));
    exportDrawing(f.window, {selection, true, 1, 0, path}, script);

    double drawnHeight = 0;
    QStringList texts = svgTexts(path, &drawnHeight);
    texts.sort();
    QCOMPARE(texts, names);
    QVERIFY2(std::abs(drawnHeight - height) <= 25, qPrintable(QString::number(drawnHeight)));
    // The selection stays as it was.
    QCOMPARE(f.window.selection().size(), 2);
}

void TstDrawingExport::failedExportSaysWhyAndKeepsTheDialog_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addRow("folder missing") << false << 1.0 << "missing/picture.png" << "No such file or directory";
    QTest::addRow("picture too large") << false << 2.0 << "large.png" << "is too large";
    QTest::addRow("empty network") << true << 1.0 << "empty.png" << "nothing to export";
}

void TstDrawingExport::failedExportSaysWhyAndKeepsTheDialog()
{
    QFETCH(bool, empty);
    QFETCH(double, scale);
    QFETCH(QString, file);
    QFETCH(QString, message);
    EditorFixture f;
    QTemporaryDir folder;
    // B far away: twice the drawing is wider than a picture can be.
    QVERIFY(f.isReady() && (empty || openNetwork(f.window, folder, network(QPointF(9000, 300)))));
    const QString path = folder.filePath(file);
    ModalScript script;
    QString stillShown;
    script.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<ExportDrawingDialog *>(modal);
        if (!dialog)
            return;
        (scale == 2 ? dialog->doubleSizeRadio : dialog->actualSizeRadio)->setChecked(true);
        dialog->pathEdit->setText(path);
        pressLater(dialog->exportButton);
    });
    script.then([&](QWidget *modal) {
        ModalScript::click(QMessageBox::Ok)(modal);
        // Then the dialog again, with everything as it was.
        QTimer::singleShot(0, &script, [&] {
            if (auto *dialog = qobject_cast<ExportDrawingDialog *>(QApplication::activeModalWidget())) {
                stillShown = dialog->pathEdit->text();
                dialog->reject();
            }
        });
    });
    f.window.ui().actionExport_Drawing->trigger();

    QCOMPARE(script.seen().size(), 2);
    QCOMPARE(script.seen().at(1).kind, QStringLiteral("critical"));
    QCOMPARE(script.seen().at(1).title, QStringLiteral("Export Drawing"));
    QVERIFY2(script.seen().at(1).text.contains(message), qPrintable(script.seen().at(1).text));
    QCOMPARE(stillShown, path);
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TstDrawingExport)
#include "tst_drawingexport.moc"
