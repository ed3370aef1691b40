#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "app/netsmith.h"
#include "batch/runprocess.h"
#include "settings/settingsstore.h"
#include "support/runwindow.h"
#include "support/testsettings.h"

// tarvello-run prints the lines the window's output panel shows for a run of the same
// template on the same network, under the same preferences (it reads the same settings).
class TstBatchRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }
    void sameLinesAsTheWindow_data();
    void sameLinesAsTheWindow();
};

void TstBatchRun::sameLinesAsTheWindow_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("deployment");
    QTest::addColumn<bool>("progress");
    QTest::addColumn<bool>("debug");
    QTest::addRow("master and workers") << "master_worker.py" << "master_worker_deployment.xml" << true << false;
    QTest::addRow("ping pong, debug mode") << "ping_pong.py" << "ping_pong_deployment.xml" << true << true;
    QTest::addRow("components, output only") << "components.py" << "master_worker_deployment.xml" << false << false;
    QTest::addRow("graphs") << "graphs.py" << "master_worker_deployment.xml" << true << false;
}

void TstBatchRun::sameLinesAsTheWindow()
{
    QFETCH(QString, script);
    QFETCH(QString, deployment);
    QFETCH(bool, progress);
    QFETCH(bool, debug);

    RunWindow f;
    QVERIFY(f.isValid());
    RunWindow::setFlags(true, true, progress, false, false);
    setDebugMode(debug);
    const QString scriptPath = RunWindow::examplesDir() + "/" + script;
    const QString deployPath = RunWindow::examplesDir() + "/" + deployment;
    const QString entry = RunWindow::addTemplate(scriptPath);
    // The results question, when the template built graphs, is answered no.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    answer.start(50);
    f.window().run(entry, scriptPath, deployPath);
    answer.stop();

    QStringList window = f.outputLines();
    const qsizetype running = window.indexOf("Running...");
    QVERIFY2(running > 0, qPrintable(window.join('\n')));
    window = window.mid(running + 1);
    QVERIFY(window.contains("Main function returned 0"));
    // The window adds the run's statistics, a line and one per host (its wall time differs
    // from run to run); tarvello-run prints none.
    const qsizetype statistics = window.indexOf(QRegularExpression("Run statistics: .*"));
    QVERIFY2(statistics > 0, qPrintable(window.join('\n')));
    window.remove(statistics, 1 + 3);

    const RunProcess::Result result =
        RunProcess::run({RunWindow::examplesDir() + "/grid.net", scriptPath, deployPath});
    QCOMPARE(result.exitCode, 0);
    QStringList batch = result.outLines();
    // The printed text ends with a line feed; the panel's last paragraph has none.
    QCOMPARE(batch.takeLast(), QString());
    QCOMPARE(batch, window);
}

QTEST_MAIN(TstBatchRun)
#include "tst_batchrun.moc"
