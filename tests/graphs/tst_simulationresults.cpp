/*
 * Checks the simulation results dialog, which turns a list of SimulationGraphic pointers given to
 * setGraphics into one tab per graph, each holding a SimulationGraphicView. Each test builds its
 * own graphics and dialog, then finds child widgets by object name ("graphsTab", "okBtn",
 * "saveGraphBtn") and inspects tab texts, what the views drew (through DrawnGraph), and what
 * saveCurrentGraph writes for PNG, SVG and CSV. The TwoGraphs fixture makes the second tab
 * current, so saving should write only that graph. ModalScript answers the file dialog and message
 * boxes that the save button opens, so no test waits on a user.
 */
#include <QGraphicsTextItem>
#include <QImage>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include "graphs/simulationgraphic.h"
#include "graphs/simulationgraphicview.h"
#include "graphs/simulationresults.h"
#include "graphs/csvtable.h"
#include "support/drawngraph.h"
#include "support/modalscript.h"

namespace {

// Tests dereference the result without a null check, so the dialog's tab widget must keep the
// object name "graphsTab".
QTabWidget *tabsOf(SimulationResults &results)
{
    return results.findChild<QTabWidget *>(QStringLiteral("graphsTab"));
}

} // namespace

// The results window: one tab per graph, each with its own view.
class TstSimulationResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabPerGraph_data();
    void tabPerGraph();
    void emptyListKeepsPlaceholder();
    void viewsKeepTheirOwnCopies();
    void okAccepts();
    void savesShownGraph_data();
    void savesShownGraph();
    void saveButtonAsksForFile();
    void saveErrorsAreExplained();
};

// An empty title falls back to "Graph N", where N is the graph's 1-based position in the list: the
// second of two graphs gets "Graph 2" even when the first one has a title.
void TstSimulationResults::tabPerGraph_data()
{
    QTest::addColumn<QList<QByteArray>>("titles");
    QTest::addColumn<QStringList>("tabTexts");

    QTest::addRow("titled, then untitled")
        << QList<QByteArray>{"Throughput", ""} << QStringList{"Throughput", "Graph 2"};
    QTest::addRow("all untitled")
        << QList<QByteArray>{"", "", ""} << QStringList{"Graph 1", "Graph 2", "Graph 3"};
    QTest::addRow("one graph") << QList<QByteArray>{"only"} << QStringList{"only"};
    // A single "&" in a tab text would turn into a shortcut mark and vanish.
    QTest::addRow("ampersand shown as written")
        << QList<QByteArray>{"R&D"} << QStringList{"R&&D"};
}

void TstSimulationResults::tabPerGraph()
{
    QFETCH(QList<QByteArray>, titles);
    QFETCH(QStringList, tabTexts);
    // The unique_ptr vector keeps every graphic alive for the whole test, while the plain list
    // only carries the pointers that setGraphics takes.
    std::vector<std::unique_ptr<SimulationGraphic>> graphs;
    QList<SimulationGraphic *> list;
    for (const QByteArray &title : std::as_const(titles)) {
        graphs.push_back(std::make_unique<SimulationGraphic>());
        graphs.back()->setTitle(title.constData());
        list.append(graphs.back().get());
    }
    SimulationResults results;
    results.setGraphics(list);

    QTabWidget *tabs = tabsOf(results);
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i) {
        texts << tabs->tabText(i);
        QVERIFY(qobject_cast<SimulationGraphicView *>(tabs->widget(i)));
    }
    QCOMPARE(texts, tabTexts);
    // The first graph's tab is the one shown after setGraphics, whatever the number of graphs.
    QCOMPARE(tabs->currentIndex(), 0);
}

void TstSimulationResults::emptyListKeepsPlaceholder()
{
    SimulationResults results;
    // An empty list leaves the dialog as built, with its single placeholder tab and its default
    // title.
    results.setGraphics({});
    QTabWidget *tabs = tabsOf(results);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Graph"));
    QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("Graph"));
    QCOMPARE(results.windowTitle(), QStringLiteral("Simulation Results"));
}

void TstSimulationResults::viewsKeepTheirOwnCopies()
{
    auto first = std::make_unique<SimulationGraphic>();
    first->setTitle("first");
    auto *a = first->createCurve();
    a->setText("alpha");
    a->addPoint(0, 0);
    a->addPoint(1, 2);
    auto second = std::make_unique<SimulationGraphic>();
    auto *b = second->createCurve();
    b->setText("beta");
    b->addPoint(5, 5);
    b->addPoint(6, 1);

    SimulationResults results;
    results.setGraphics({first.get(), second.get()});
    // The window is shown after the run's graphs are gone: the views draw from their copies.
    first.reset();
    second.reset();
    results.resize(700, 600);
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));

    QTabWidget *tabs = tabsOf(results);
    const QStringList names{QStringLiteral("alpha"), QStringLiteral("beta")};
    for (int i = 0; i < 2; ++i) {
        tabs->setCurrentIndex(i);
        auto *view = qobject_cast<SimulationGraphicView *>(tabs->widget(i));
        // qWaitFor polls until DrawnGraph finds curves or its default timeout passes, because a
        // view draws only after its tab has been made current and shown.
        QVERIFY(QTest::qWaitFor([view] { return !DrawnGraph(*view).curves.isEmpty(); }));
        const DrawnGraph drawn(*view);
        QCOMPARE(drawn.legendTexts.size(), 1);
        QCOMPARE(drawn.legendTexts.first()->toPlainText(), names.at(i));
        // Each curve has two points, so its path has one element per point.
        QCOMPARE(drawn.curves.first()->path().elementCount(), 2);
    }
}

void TstSimulationResults::okAccepts()
{
    SimulationResults results;
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    auto *ok = results.findChild<QPushButton *>(QStringLiteral("okBtn"));
    // The "&" marks the mnemonic, so Alt+O also presses the button.
    QCOMPARE(ok->text(), QStringLiteral("&Ok"));
    QVERIFY(ok->isDefault());
    ok->click();
    QCOMPARE(results.result(), int(QDialog::Accepted));
    QVERIFY(!results.isVisible());
}

namespace {

// Two graphs; the second, with markup and a comma in its names, is the one saved.
struct TwoGraphs
{
    // Members are destroyed in reverse order, so the dialog goes before the two graphics it was
    // given.
    SimulationGraphic first;
    SimulationGraphic second;
    SimulationResults results;
    TwoGraphs()
    {
        first.setTitle("First");
        auto *a = first.createCurve();
        a->addPoint(0, 1);
        a->addPoint(1, 2);
        // The angle brackets, the comma in the x label and the "&" in the curve name test escaping
        // in SVG and quoting in CSV.
        second.setTitle("Speed <test>");
        second.setXText("time, s");
        second.setYText("speed");
        auto *b = second.createCurve();
        b->setText("fast & loud");
        b->addPoint(0.1, 1.00716);
        // 1e7 must be written as "10000000" and 1/3 with all 16 significant digits, so the CSV
        // number formatting is checked in both directions.
        b->addPoint(1e7, -2.5);
        auto *c = second.createCurve();
        c->setText("slow");
        c->addPoint(3, 1.0 / 3.0);
        results.setGraphics({&first, &second});
        results.resize(700, 600);
        results.show();
        // With the second tab current, every save in the tests below writes "Speed <test>" and not
        // "First".
        tabsOf(results)->setCurrentIndex(1);
    }
    // Saving tests call this first, so the current view has drawn its curves before anything is
    // saved.
    bool drawn()
    {
        auto *view = qobject_cast<SimulationGraphicView *>(tabsOf(results)->currentWidget());
        return QTest::qWaitFor([view] { return !DrawnGraph(*view).curves.isEmpty(); });
    }
};

} // namespace

void TstSimulationResults::savesShownGraph_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("PNG") << "graph.png";
    // The upper-case ".SVG" checks that the suffix is matched without regard to case.
    QTest::addRow("SVG") << "graph.SVG";
    QTest::addRow("CSV") << "graph.csv";
}

void TstSimulationResults::savesShownGraph()
{
    QFETCH(QString, name);
    TwoGraphs graphs;
    QVERIFY(graphs.drawn());
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QString error;
    // On failure saveCurrentGraph fills error, and QVERIFY2 prints it with the failure.
    QVERIFY2(graphs.results.saveCurrentGraph(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    if (name.endsWith(".png")) {
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        // The whole drawing area and the labels under it.
        const QWidget *view = tabsOf(graphs.results)->currentWidget();
        // The PNG must cover about the whole view: at least its width minus 25 px and more than
        // its height minus 105 px, which leaves room for margins and the labels under the plot.
        QVERIFY(image.width() >= view->width() - 25 && image.height() > view->height() - 105);
        // The curves are in it, in their pens' colour (gray by default).
        bool gray = false;
        // The scan stops at the first pixel that is exactly Qt::gray, so one curve pixel is
        // enough.
        for (int y = 0; y < image.height() && !gray; ++y) {
            for (int x = 0; x < image.width() && !gray; ++x)
                gray = image.pixelColor(x, y) == QColor(Qt::gray);
        }
        QVERIFY(gray);
    } else if (name.endsWith(".SVG")) {
        QSvgRenderer renderer(bytes);
        QVERIFY(renderer.isValid());
        const QString svg = QString::fromUtf8(bytes);
        // The title is escaped as XML text, so "<" and ">" become "&lt;" and "&gt;".
        QVERIFY(svg.contains("<title>Speed &lt;test&gt;</title>"));
        QVERIFY2(svg.contains("fast &amp; loud"), qPrintable(svg.left(400)));
        QVERIFY(svg.contains(">speed<"));
    } else {
        const QList<QStringList> rows = parseCsv(bytes);
        // Only the current graph is written: a header of "curve" and the two axis texts, then one
        // row per point tagged with its curve's name. "time, s" comes back as a single field only
        // if it was quoted.
        const QList<QStringList> expected{{"curve", "time, s", "speed"},
                                          {"fast & loud", "0.1", "1.00716"},
                                          {"fast & loud", "10000000", "-2.5"},
                                          {"slow", "3", "0.3333333333333333"}};
        QCOMPARE(rows, expected);
        // Parsing the written text gives back exactly 1/3, so the value round-trips as a double.
        QCOMPARE(rows.at(3).at(2).toDouble(), 1.0 / 3.0);
    }
}

void TstSimulationResults::saveButtonAsksForFile()
{
    TwoGraphs graphs;
    QVERIFY(graphs.drawn());
    QTemporaryDir dir;
    // A name typed without a suffix gets the one of the chosen filter, PNG first.
    auto *save = graphs.results.findChild<QPushButton *>(QStringLiteral("saveGraphBtn"));
    QCOMPARE(save->text(), QStringLiteral("&Save Graph..."));
    QVERIFY(save->isEnabled());
    {
        // The block ends the first script before the cancel script is made, so each click meets
        // only one script.
        ModalScript script;
        // "speed" has no suffix, so the file gets the PNG filter's suffix and lands as speed.png.
        script.then(ModalScript::chooseFile(dir.filePath("speed")));
        save->click();
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.seen().size(), 1);
    }
    QImage image;
    QVERIFY(image.load(dir.filePath("speed.png"), "PNG"));

    // Cancelled: nothing written, no message.
    ModalScript cancel;
    cancel.then(ModalScript::reject());
    save->click();
    QCOMPARE(cancel.seen().size(), 1);
    // After the cancel, the folder still holds only the earlier file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"speed.png"});
}

void TstSimulationResults::saveErrorsAreExplained()
{
    TwoGraphs graphs;
    QVERIFY(graphs.drawn());
    QTemporaryDir dir;
    QString error;
    // ".jpg" is not a supported suffix, and the error lists the three that are.
    QVERIFY(!graphs.results.saveCurrentGraph(dir.filePath("graph.jpg"), &error));
    QVERIFY(error.contains(".png") && error.contains(".svg") && error.contains(".csv"));

    // A failure to write names the file and leaves what was there before untouched.
    const QString folder = dir.filePath("no such folder");
    // The folder does not exist, so writing fails and the message names the file.
    QVERIFY(!graphs.results.saveCurrentGraph(folder + "/graph.csv", &error));
    QVERIFY2(error.contains("graph.csv"), qPrintable(error));

    // Through the button the reason is shown in a message box.
    ModalScript script;
    // The scripted dialog picks a ".gif" name, then dismisses the warning that follows with Ok.
    script.then(ModalScript::chooseFile(dir.filePath("graph.gif")))
        .then(ModalScript::click(QMessageBox::Ok));
    graphs.results.findChild<QPushButton *>(QStringLiteral("saveGraphBtn"))->click();
    QCOMPARE(script.seen().size(), 2);
    // The second dialog seen is the warning, and its text names the rejected file.
    QCOMPARE(script.seen().at(1).kind, QStringLiteral("warning"));
    QVERIFY(script.seen().at(1).text.contains("graph.gif"));

    // Without a graph there is nothing to save, and the button says so by being disabled.
    SimulationResults empty;
    QVERIFY(!empty.findChild<QPushButton *>(QStringLiteral("saveGraphBtn"))->isEnabled());
    QVERIFY(!empty.saveCurrentGraph(dir.filePath("x.png"), &error));
}

QTEST_MAIN(TstSimulationResults)
#include "tst_simulationresults.moc"
