/*
 * Tests the sweep summary window on a sweep written once to a temporary folder. initTestCase saves
 * a plan of four runs that vary Alpha.power, plus status files for the first three runs only. Each
 * test then loads that folder into a new SummaryWindow and reads its table. Rows are identified by
 * the run number in column 0, which counts from 1.
 */
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "batch/runstatus.h"
#include "rundisplay/summarywindow.h"
#include "batch/sweepplan.h"

// The summary table of a sweep sorts by what its cells mean: property values by their
// quantity in SimGrid's units, times as numbers, runs without a value last.
class TstSummaryWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sortsByMeaning_data();
    void sortsByMeaning();
    void simulatedTimeShowsAsTheOutputPanelDoes();

private:
    // The runs in the table's order, by their numbers.
    static QStringList runOrder(QTableWidget *table);

    // Lives as long as the test object, so the plan and statuses written in initTestCase stay for
    // every test.
    QTemporaryDir folder;
};

void TstSummaryWindow::initTestCase()
{
    // Four runs of one parameter whose values as text sort otherwise than as powers; the
    // fourth has not finished.
    SweepPlan plan;
    plan.baseDir = folder.path();
    plan.network = QStringLiteral("grid.net");
    plan.script = QStringLiteral("compute.py");
    plan.parameters = {{QStringLiteral("Alpha.power"), {"1e9", "500Mf", "2Gf", "80Mf"}}};
    QString error;
    QVERIFY2(plan.save(folder.filePath("plan.json"), &error), qPrintable(error));
    // Run 0 gets 1/3 to test rounding on display. The wall times 0.3, 0.2 and 0.1 fall as run
    // grows, which gives the reverse order when sorted.
    const double times[] = {1.0 / 3, 12.5, 0.25};
    for (int run = 0; run < 3; ++run) {
        RunStatus status;
        status.run = run;
        status.parameters = plan.parametersOf(run);
        status.state = RunStatus::Succeeded;
        status.exitCode = 0;
        status.simulatedTime = times[run];
        status.wallTime = 0.1 * (3 - run);
        // Each status goes into its run's folder, named by SweepPlan from the run and the run
        // count.
        const QString runFolder = folder.filePath(SweepPlan::runFolderName(run, plan.runCount()));
        QVERIFY(QDir().mkpath(runFolder));
        QVERIFY2(status.save(runFolder + "/status.json", &error), qPrintable(error));
    }
}

void TstSummaryWindow::sortsByMeaning_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("runs");
    // Powers 1e9, 500Mf, 2Gf and 80Mf sorted ascending by quantity give 80M (run 4), 500M (run 2),
    // 1G (run 1), 2G (run 3); as text they would sort 1, 3, 2, 4. Run 4 has no status yet still
    // sorts by its planned value.
    QTest::newRow("power in units") << "Alpha.power" << Qt::AscendingOrder << QStringList{"4", "2", "1", "3"};
    QTest::newRow("simulated time") << "simulated time" << Qt::AscendingOrder << QStringList{"3", "1", "2", "4"};
    QTest::newRow("wall time") << "wall time" << Qt::AscendingOrder << QStringList{"3", "2", "1", "4"};
}

void TstSummaryWindow::sortsByMeaning()
{
    QFETCH(QString, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, runs);
    SummaryWindow window;
    QString error;
    QVERIFY2(window.load(folder.path(), &error), qPrintable(error));
    QTableWidget *table = window.table();
    QCOMPARE(runOrder(table), (QStringList{"1", "2", "3", "4"}));
    // Finds the column by its header text; if a header were repeated, the last match would win.
    int index = -1;
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->horizontalHeaderItem(c)->text() == column)
            index = c;
    }
    QVERIFY(index >= 0);
    table->sortByColumn(index, order);
    QCOMPARE(runOrder(table), runs);
}

void TstSummaryWindow::simulatedTimeShowsAsTheOutputPanelDoes()
{
    SummaryWindow window;
    QString error;
    QVERIFY2(window.load(folder.path(), &error), qPrintable(error));
    QTableWidget *table = window.table();
    int column = -1;
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->horizontalHeaderItem(c)->text() == "simulated time")
            column = c;
    }
    QVERIFY(column >= 0);
    // Shown with six significant digits, and left blank for run 4, which has not finished.
    QCOMPARE(table->item(0, column)->text(), QStringLiteral("0.333333"));
    // Every digit, as summary.csv has it.
    QCOMPARE(table->item(0, column)->toolTip(), QStringLiteral("0.3333333333333333"));
    QCOMPARE(table->item(1, column)->text(), QStringLiteral("12.5"));
    QCOMPARE(table->item(3, column)->text(), QString());
}

// Reads the run number from column 0 of each row, in the table's current order.
QStringList TstSummaryWindow::runOrder(QTableWidget *table)
{
    QStringList order;
    for (int row = 0; row < table->rowCount(); ++row)
        order << table->item(row, 0)->text();
    return order;
}

QTEST_MAIN(TstSummaryWindow)
#include "tst_summarywindow.moc"
