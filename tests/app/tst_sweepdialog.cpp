/*
 * Tests the sweep runner of the main window. A sweep file is written into a temporary folder and
 * run, and the summary window it shows is inspected from a slot on summaryShown before that window
 * is closed. The first test copies an example network, writes a compute template and a deployment
 * beside it, then checks the table size, the header, the parameter choices and the time graph. The
 * second test writes an unreadable sweep and answers the error message box from a polling timer.
 */
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/netsmith.h"
#include "batch/runprocess.h"
#include "rundisplay/summarywindow.h"
#include "rundisplay/sweepdialog.h"
#include "graphs/simulationgraphic.h"
#include "support/testsettings.h"

// Simulation > Run Sweep...: the sweep runs through tarvello-run, then its summary shows as a
// table, with the simulated time against a parameter as a graph.
class TstSweepDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }
    void runsTheSweepAndShowsItsSummary();
    void refusedSweepIsSaid();
};

void TstSweepDialog::runsTheSweepAndShowsItsSummary()
{
    QTemporaryDir folder;
    QVERIFY(QFile::copy(RunProcess::examples() + "/grid.net", folder.filePath("grid.net")));
    RunProcess::writeFile(folder.filePath("compute.py"), RunProcess::computeTemplate);
    RunProcess::writeFile(folder.filePath("alpha.xml"), RunProcess::computeDeployment("Alpha", "1e9"));
    // Three powers by two latencies give 3 × 2 = 6 runs, the row count checked below; "2Gf" is a
    // power written with a unit, and the curve expects it as 2e9.
    const QString sweep = RunProcess::writeFile(folder.filePath("powers.toml"), R"(network = "grid.net"
template = "compute.py"
deployment = "alpha.xml"

[parameters]
"Alpha.power" = [1e9, "2Gf", 4e9]
"LA.latency" = [0, "1ms"]
)");

    Netsmith window;
    QStringList header;
    int rows = 0;
    QStringList choices;
    QList<QList<QPointF>> curves;
    QStringList curveNames;
    // Everything is read inside the slot, while the summary is still shown, into locals captured
    // by reference; a zero timer then accepts the summary from the event loop.
    QObject::connect(&window.sweepDialog(), &SweepDialog::summaryShown, &window, [&](QWidget *shown) {
        auto *summary = qobject_cast<SummaryWindow *>(shown);
        QTableWidget *table = summary->table();
        rows = table->rowCount();
        for (int c = 0; c < table->columnCount(); ++c)
            header << table->horizontalHeaderItem(c)->text();
        for (int i = 0; i < summary->parameterBox()->count(); ++i)
            choices << summary->parameterBox()->itemText(i);
        // The unique_ptr deletes the graph at the end of the slot; a null graph leaves the curve
        // lists empty.
        std::unique_ptr<SimulationGraphic> graph(summary->timeGraph("Alpha.power"));
        for (int c = 0; graph && c < graph->curveCount(); ++c) {
            curves << graph->curve(c)->points();
            curveNames << QString::fromUtf8(graph->curve(c)->text());
        }
        QTimer::singleShot(0, summary, &QDialog::accept);
    });
    // The checks below rely on the slot having run within this call.
    QVERIFY(window.sweepDialog().run(sweep));

    QCOMPARE(rows, 6);
    QCOMPARE(header, (QStringList{"run", "folder", "Alpha.power", "LA.latency", "state", "exit code",
                                  "simulated time", "wall time", "message"}));
    QCOMPARE(choices, (QStringList{"Alpha.power", "LA.latency"}));
    // One curve per latency, the time falling with the power as 1e9 flops / power.
    QCOMPARE(curveNames, (QStringList{"LA.latency=0", "LA.latency=1ms"}));
    // Points are (power, simulated time): 1e9 / 2e9 = 0.5 and 1e9 / 4e9 = 0.25, the same for both
    // latencies.
    const QList<QPointF> expected{{1e9, 1}, {2e9, 0.5}, {4e9, 0.25}};
    QCOMPARE(curves, (QList<QList<QPointF>>{expected, expected}));
    // The summary is also written as a CSV file, in a results folder named after the sweep file.
    QVERIFY(QFile::exists(folder.filePath("powers-results/summary.csv")));
}

void TstSweepDialog::refusedSweepIsSaid()
{
    QTemporaryDir folder;
    // An unterminated array, so the sweep file cannot be parsed.
    const QString sweep = RunProcess::writeFile(folder.filePath("broken.toml"), "network = [\n");
    Netsmith window;
    bool summaryShown = false;
    QObject::connect(&window.sweepDialog(), &SweepDialog::summaryShown, &window, [&] { summaryShown = true; });
    QString said;
    QTimer answer;
    // Polls every 20 ms for a message box, keeps its text and accepts it, so that run can return.
    QObject::connect(&answer, &QTimer::timeout, [&said] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    answer.start(20);
    QVERIFY(!window.sweepDialog().run(sweep));
    // The message must start with the runner's prefix and the full path of the sweep file.
    QVERIFY2(said.startsWith("tarvello-run: The sweep " + sweep + " cannot be used"), qPrintable(said));
    QVERIFY(!summaryShown);
}

QTEST_MAIN(TstSweepDialog)
#include "tst_sweepdialog.moc"
